/*
 * Runs the mouse machine as a cycle of four states: Idle, Instructions, Running, Ending and back
 * to Idle. The public methods check the state before acting, so a repeated or late button press
 * changes nothing. Two steps are delayed by name: MouseMove releases the mice after the door is
 * told to open, and DoorClose finishes the cycle after they are called back.
 */
#include "game/world/MouseMachine.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/world/MiniGameClock.h"
#include "game/world/Mouse.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void MouseMachine::Register(engine::TypeRegistry& r) {
    r.Add<MouseMachine>("MouseMachine")
        .Field("anim", &MouseMachine::anim)
        .Field("Mouse", &MouseMachine::Mouse)
        .Field("PlayBtn", &MouseMachine::PlayBtn)
        .Field("TutorialPanel", &MouseMachine::TutorialPanel)
        .Field("InGame", &MouseMachine::InGame)
        .Field("TimerTxt", &MouseMachine::TimerTxt)
        .Field("Playtime", &MouseMachine::Playtime)
        .Field("Particles", &MouseMachine::Particles)
        .Method("PlayBtnStatus", &MouseMachine::PlayBtnStatus)
        .Method("PlayGame", &MouseMachine::PlayGame)
        .Method("StartGame", &MouseMachine::StartGame)
        .Method("StopGame", &MouseMachine::StopGame)
        .Method("MouseMove", &MouseMachine::MouseMove)
        .Method("DoorClose", &MouseMachine::DoorClose);
}

// Sets state_ and isPlaying together so the two cannot disagree; isPlaying stays true through
// Ending.
void MouseMachine::Enter(State s) {
    state_ = s;
    isPlaying = s != State::Idle;
}

template <class F>
void MouseMachine::ForEachMouse(F&& f) {
    // Mouse here is the member list, which hides the class name, hence game::Mouse for the type.
    // Empty entries and objects without that component are skipped.
    for (auto& t : Mouse)
        if (t)
            if (game::Mouse* m = t->gameObject()->GetComponent<game::Mouse>()) f(*m);
}

// A request to show is refused outside Idle, while a request to hide goes through in any state.
void MouseMachine::PlayBtnStatus(bool en) { Show(PlayBtn, en && state_ == State::Idle); }

void MouseMachine::PlayGame() {
    if (state_ != State::Idle) return;
    Show(PlayBtn, false);
    Show(Particles, false);
    Enter(State::Instructions);
    Show(TutorialPanel, true);
}

void MouseMachine::StartGame() {
    if (state_ != State::Instructions) return;
    Enter(State::Running);
    Show(TutorialPanel, false);
    Show(InGame, true);
    if (anim) anim->SetBool("isOpen", true);
    Invoke("MouseMove", kReleaseDelay);
}

void MouseMachine::MouseMove() {
    if (state_ != State::Running) return;
    ForEachMouse([](game::Mouse& m) { m.MouseMoveStart(); });
}

void MouseMachine::Update() {
    // The clock also runs during the instructions, so a run can end before the door has opened.
    if (state_ != State::Instructions && state_ != State::Running) return;
    float dt = engine::Time::deltaTime();
    if (std::isfinite(dt)) Playtime -= dt;
    if (TimerTxt) TimerTxt->SetText(MiniGameClockText(Playtime));
    if (Playtime <= 0) StopGame();
}

void MouseMachine::StopGame() {
    // Ending is refused too, otherwise a second call would schedule DoorClose twice.
    if (state_ == State::Idle || state_ == State::Ending) return;
    Enter(State::Ending);
    // Refilled here for the next run, since PlayGame does not set it.
    Playtime = kRunTime;
    if (TimerTxt) TimerTxt->SetText(MiniGameClockText(kRunTime));
    Show(TutorialPanel, false);
    Show(InGame, false);
    // A release still pending would send the mice out again after the reset.
    CancelInvoke("MouseMove");
    ForEachMouse([](game::Mouse& m) { m.ResetMouse(); });
    // The 0.7 s delay outlasts the mice's 0.5 s glide home, so the door is told to close behind
    // them.
    Invoke("DoorClose", kDoorCloseDelay);
}

void MouseMachine::DoorClose() {
    if (anim) anim->SetBool("isOpen", false);
    Enter(State::Idle);
    Show(Particles, true);
}

} // namespace game
