#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

// Whack-a-mole: the cat steps into the board's zone, presses play, reads the instructions
// and hits the moles that rise one at a time for 45 s.
class MoleGame : public engine::Component {
public:
    bool isPlaying = false;
    engine::Ref<engine::GameObject> PlayBtn;
    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::GameObject> InGame;
    engine::Ref<engine::GameObject> Success;
    std::vector<engine::Ref<engine::Transform>> Moles;
    int curr = 0;
    int next = 0;
    engine::Ref<engine::GameObject> Particles;
    int Score = 0;
    engine::Ref<engine::Text> ScoreTxt;
    float time = 45;
    engine::Ref<engine::Text> TimerTxt;
    engine::Ref<engine::Transform> Player;
    // Where the cat stands to play, in its parent's space.
    glm::vec3 playerSpot{11.25f, 1.46f, -1.15f};
    std::string clipPop;

    static constexpr float kGameTime = 45;
    static constexpr float kUp = 0.05f;
    static constexpr float kMoleMove = 0.3f;
    static constexpr float kMoleWait = 0.6f;

    static void Register(engine::TypeRegistry& r);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void PlayBtnStatus(bool en);
    void PlayGame();
    void StartGame();
    void StopGame();
    void AddScore();
    void ResetScore();
    // Delayed steps, called by name.
    void NextMole();
    void ShowNextMole();

private:
    void GetFirstMoles();
    void EndMoles();
    engine::Transform* MoleAt(int index) const;
    void MovePlayerToSpot();

    bool catInZone_ = false;
    // The rise whose end schedules the next step: the chain hangs on it.
    engine::Tween rise_;
};

// One mole of the board: a press on it scores for its game.
class Mole : public engine::Component {
public:
    engine::Ref<MoleGame> game;

    static void Register(engine::TypeRegistry& r);

    void OnMouseDown() override;
};

} // namespace game
