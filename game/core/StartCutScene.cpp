/*
 * Plays the opening cutscene once and then hands over to the game. Start checks the stored flag:
 * either it goes straight to the world, or it hides the listed objects, waits out the fade and
 * enables the animator. Clip events then call the sound, walk and door methods by name. The clip's
 * end and a rewarded skip meet in CutSceneEnd, where ended_ lets only the first through.
 */
#include "game/core/StartCutScene.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/PrefKeys.h"
#include "game/core/ShowObject.h"

namespace game {

namespace {

void Sound(const engine::Ref<engine::AudioSource>& s) {
    if (s) s->Play();
}

} // namespace

// Clip events and Invoke find these methods by their text names, so renaming one means changing
// the string here and wherever it is used.
void StartCutScene::Register(engine::TypeRegistry& r) {
    r.Add<StartCutScene>("StartCutScene")
        .Field("player", &StartCutScene::player)
        .Field("FollowGranny", &StartCutScene::FollowGranny)
        .Field("GameDoors", &StartCutScene::GameDoors)
        .Field("TutorialObject", &StartCutScene::TutorialObject)
        .Field("StartPanel", &StartCutScene::StartPanel)
        .Field("FadeScreen", &StartCutScene::FadeScreen)
        .Field("CatAnim", &StartCutScene::CatAnim)
        .Field("GrannyAim", &StartCutScene::GrannyAim)
        .Field("DoorAnim", &StartCutScene::DoorAnim)
        .Field("OpenAudio", &StartCutScene::OpenAudio)
        .Field("close", &StartCutScene::close)
        .Field("letter", &StartCutScene::letter)
        .Field("footsteps", &StartCutScene::footsteps)
        .Field("catmeow", &StartCutScene::catmeow)
        .Field("granyspeak", &StartCutScene::granyspeak)
        .Field("hiddenWhilePlaying", &StartCutScene::hiddenWhilePlaying)
        .Field("catPath", &StartCutScene::catPath)
        .Field("grannyPath", &StartCutScene::grannyPath)
        .Field("catSpeed", &StartCutScene::catSpeed)
        .Field("grannySpeed", &StartCutScene::grannySpeed)
        .Field("doorOpenAngle", &StartCutScene::doorOpenAngle)
        .Method("ShowCutScene", &StartCutScene::ShowCutScene)
        .Method("EnableAnimator", &StartCutScene::EnableAnimator)
        .Method("OpensAudio", &StartCutScene::OpensAudio)
        .Method("CloseAudio", &StartCutScene::CloseAudio)
        .Method("letterAudio", &StartCutScene::letterAudio)
        .Method("footstepAudio", &StartCutScene::footstepAudio)
        .Method("catMeowAudio", &StartCutScene::catMeowAudio)
        .Method("GrannyAudio", &StartCutScene::GrannyAudio)
        .Method("CatIdle", &StartCutScene::CatIdle)
        .Method("CatRun", &StartCutScene::CatRun)
        .Method("GrannyWalk", &StartCutScene::GrannyWalk)
        .Method("GrannyIdle", &StartCutScene::GrannyIdle)
        .Method("DoorOpen", &StartCutScene::DoorOpen)
        .Method("DoorClose", &StartCutScene::DoorClose)
        .Method("CutSceneEnd", &StartCutScene::CutSceneEnd)
        .Method("SkipCutScene", &StartCutScene::SkipCutScene);
}

void StartCutScene::Start() {
    anim = GetComponent<engine::Animator>();
    if (engine::Prefs::GetInt(keys::StartCut, 0) != 1) {
        ShowCutScene();
        return;
    }
    // Marks the scene as over without playing it, so a later CutSceneEnd call does nothing.
    ended_ = true;
    ShowWorld();
}

void StartCutScene::ShowCutScene() {
    for (auto& o : hiddenWhilePlaying) ShowObject(o, false);
    ShowObject(FadeScreen, true);
    Invoke("EnableAnimator", kFadeTime);
}

void StartCutScene::EnableAnimator() {
    ShowObject(FadeScreen, false);
    // This class never disables the animator itself; for the clip to wait for the fade, it has to
    // be disabled in the scene data.
    if (anim) anim->SetEnabled(true);
}

// Shared by the skipped start and the normal end, so both leave the same objects on. The
// cutscene's own object is switched off last.
void StartCutScene::ShowWorld() {
    for (auto& o : hiddenWhilePlaying) ShowObject(o, true);
    ShowObject(player, true);
    ShowObject(FollowGranny, true);
    ShowObject(GameDoors, true);
    ShowObject(StartPanel, true);
    ShowObject(TutorialObject, true);
    gameObject()->SetActive(false);
}

void StartCutScene::CutSceneEnd() {
    // The clip's last event and a late skip reward both land here; the second would show
    // pages and objects the player has already moved past.
    if (ended_) return;
    ended_ = true;
    // If the end comes during the fade, the pending call must not start the clip afterwards.
    CancelInvoke("EnableAnimator");
    // Watched or skipped, the cutscene counts as seen, and the next Start goes straight to
    // ShowWorld.
    engine::Prefs::SetInt(keys::StartCut, 1);
    ShowWorld();
}

void StartCutScene::SkipCutScene() {
    // With no ads manager or no network there is no video to earn the skip, so the request is
    // dropped and the cutscene plays on.
    if (!Ads_Manager::instance) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    // The video can outlast this object, so the callback checks a Ref before ending the scene.
    engine::Ref<StartCutScene> self(this);
    Ads_Manager::instance->ShowRewardedVideo([self] {
        if (self) self->CutSceneEnd();
    });
}

// ---- clip events ----

void StartCutScene::OpensAudio() { Sound(OpenAudio); }
void StartCutScene::CloseAudio() { Sound(close); }
void StartCutScene::letterAudio() { Sound(letter); }
void StartCutScene::footstepAudio() { Sound(footsteps); }
void StartCutScene::catMeowAudio() { Sound(catmeow); }
void StartCutScene::GrannyAudio() { Sound(granyspeak); }

// Sends a character to the next waypoint of its path. Each call uses up one entry through next,
// and once the path is finished further calls do nothing.
void StartCutScene::WalkOn(const engine::Ref<engine::Animator>& who, const std::vector<engine::Ref<engine::Transform>>& path,
                           size_t& next, float speed) {
    if (!who || next >= path.size()) return;
    // The index advances before the waypoint is checked, so an unset entry costs one event and the
    // later events still match their own waypoints.
    const engine::Ref<engine::Transform>& to = path[next++];
    if (!to || !std::isfinite(speed) || speed <= 0) return;
    engine::Transform* t = who->transform();
    glm::vec3 goal = to->position();
    float d = glm::distance(t->position(), goal);
    if (!std::isfinite(d)) return;
    // Only the horizontal offset is used for facing, so the character turns towards a higher or
    // lower goal without tilting.
    glm::vec3 flat(goal.x - t->position().x, 0, goal.z - t->position().z);
    // The squared length is compared, so 1e-6 means 0.001 units. A goal closer than that
    // horizontally gives no usable direction, and the turn is left out.
    if (glm::dot(flat, flat) > 1e-6f) engine::DOLookAt(t, t->position() + flat, 0.2f);
    // Duration is distance over speed: 6 units at speed 2 take 3 s. The 0.05 s floor covers tiny
    // distances, such as 0.05 units at speed 2, which would give 0.025 s. Linear easing keeps the
    // pace constant.
    engine::DOMove(t, goal, std::max(d / speed, 0.05f)).SetEase(engine::Ease::Linear);
}

void StartCutScene::CatIdle() {
    if (CatAnim) CatAnim->Play("Arm_Cat|Idle_1");
}

void StartCutScene::CatRun() {
    if (CatAnim) CatAnim->Play("Arm_Cat|Run_F_IP");
    WalkOn(CatAnim, catPath, catNext_, catSpeed);
}

// MoveSpeed only feeds the animator; the actual travel speed is grannySpeed. Setting it back to 0
// in GrannyIdle changes the animation and leaves a move under way to reach its waypoint.
void StartCutScene::GrannyWalk() {
    if (GrannyAim) GrannyAim->SetFloat("MoveSpeed", 0.2f);
    WalkOn(GrannyAim, grannyPath, grannyNext_, grannySpeed);
}

void StartCutScene::GrannyIdle() {
    if (GrannyAim) GrannyAim->SetFloat("MoveSpeed", 0);
}

void StartCutScene::DoorOpen() {
    if (!DoorAnim) return;
    DoorAnim->Play("DoorsOpen");
    // The turn is a tween to an absolute local angle, so a repeated open event doesn't swing the
    // door any further.
    engine::DOLocalRotate(DoorAnim->transform(), glm::vec3(0, doorOpenAngle, 0), 0.8f);
}

void StartCutScene::DoorClose() {
    if (!DoorAnim) return;
    DoorAnim->Play("DoorsClose");
    // Closing returns to zero local rotation, so the door's shut pose has to be the unrotated one.
    engine::DOLocalRotate(DoorAnim->transform(), glm::vec3(0), 0.8f);
}

} // namespace game
