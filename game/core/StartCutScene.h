#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class AudioSource;
class TypeRegistry;
} // namespace engine

namespace game {

// The opening cut-scene of a first run: a fade, then a clip whose events drive the doors,
// the cut-scene cat and granny and their sounds. Its end (or a rewarded skip) shows the
// playable world and the onboarding; later runs show them at once.
class StartCutScene : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> FollowGranny;
    engine::Ref<engine::GameObject> GameDoors;
    engine::Ref<engine::GameObject> TutorialObject;
    engine::Ref<engine::GameObject> StartPanel;
    engine::Ref<engine::GameObject> FadeScreen;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Animator> CatAnim;
    engine::Ref<engine::Animator> GrannyAim;
    engine::Ref<engine::Animator> DoorAnim;
    engine::Ref<engine::AudioSource> OpenAudio;
    engine::Ref<engine::AudioSource> close;
    engine::Ref<engine::AudioSource> letter;
    engine::Ref<engine::AudioSource> footsteps;
    engine::Ref<engine::AudioSource> catmeow;
    engine::Ref<engine::AudioSource> granyspeak;
    // The play interface, hidden while the cut-scene plays and shown with the world.
    std::vector<engine::Ref<engine::GameObject>> hiddenWhilePlaying;
    // Where the cut-scene cat and granny go on each run or walk event, and how fast.
    std::vector<engine::Ref<engine::Transform>> catPath;
    std::vector<engine::Ref<engine::Transform>> grannyPath;
    float catSpeed = 2.5f;
    float grannySpeed = 0.9f;
    // The door's swing (degrees about its hinge) when open.
    float doorOpenAngle = -95;

    static constexpr float kFadeTime = 2.5f;

    static void Register(engine::TypeRegistry& r);

    void Start() override;

    void ShowCutScene();
    void EnableAnimator();
    void OpensAudio();
    void CloseAudio();
    void letterAudio();
    void footstepAudio();
    void catMeowAudio();
    void GrannyAudio();
    void CatIdle();
    void CatRun();
    void GrannyWalk();
    void GrannyIdle();
    void DoorOpen();
    void DoorClose();
    void CutSceneEnd();
    void SkipCutScene();

    bool Ended() const { return ended_; }

private:
    void ShowWorld();
    void WalkOn(const engine::Ref<engine::Animator>& who, const std::vector<engine::Ref<engine::Transform>>& path,
                size_t& next, float speed);
    bool ended_ = false;
    size_t catNext_ = 0;
    size_t grannyNext_ = 0;
};

} // namespace game
