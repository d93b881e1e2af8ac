#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class Text;
class TypeRegistry;
} // namespace engine

namespace game {

// The mouse machine: a play button when the cat aims at it from close by, instructions,
// then the door opens and the mice run about for 45 s before they are called back.
class MouseMachine : public engine::Component {
public:
    // What the machine is doing; the play button shows only while idle.
    enum class State { Idle, Instructions, Running, Ending };

    engine::Ref<engine::Animator> anim;
    bool isPlaying = false; // a run is under way (from PlayGame until the door has closed)
    std::vector<engine::Ref<engine::Transform>> Mouse;
    engine::Ref<engine::GameObject> PlayBtn;
    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::GameObject> InGame;
    engine::Ref<engine::Text> TimerTxt;
    float Playtime = 45;
    engine::Ref<engine::GameObject> Particles;

    static constexpr float kRunTime = 45;
    static constexpr float kReleaseDelay = 0.2f;
    static constexpr float kDoorCloseDelay = 0.7f;

    static void Register(engine::TypeRegistry& r);

    void Update() override;

    void PlayBtnStatus(bool en);
    void PlayGame();
    void StartGame();
    void StopGame();
    // Delayed steps, called by name.
    void MouseMove();
    void DoorClose();

    State state() const { return state_; }

private:
    void Enter(State s);
    template <class F> void ForEachMouse(F&& f);

    State state_ = State::Idle;
};

} // namespace game
