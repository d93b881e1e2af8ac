/*
 * Walks a first-time player through a chain of pages whose progress is kept in Prefs. The page
 * handlers run in the order StartPanel, InstructionPanel, LookPanel, Look, MovePanel, MoveJoy;
 * then ItemPik and ItemThrow take over and EndTutorial hides the object. Stored flags keep a
 * finished step from running again, and Start uses them to restore the right arrow and controls on
 * a later run. Hints go through one box, which a delayed DisableTutorial closes.
 */
#include "game/core/Tutorial.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Controls.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/ShowObject.h"
#include "game/world/Granny.h"

namespace game {

engine::Ref<Tutorial> Tutorial::instance;

namespace {

bool Up(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// A key that was never written reads as 0, which the code here takes as "step not done yet".
int Stored(const char* key) { return engine::Prefs::GetInt(key, 0); }

// True when either axis has a finite, non-zero value; NaN or infinity does not count as input.
bool Moved(const char* a, const char* b) {
    float x = engine::Controls::GetAxis(a), y = engine::Controls::GetAxis(b);
    return (std::isfinite(x) && x != 0) || (std::isfinite(y) && y != 0);
}

} // namespace

void Tutorial::Register(engine::TypeRegistry& r) {
    // SetOpenState, Look, MoveJoy and DisableTutorial are also called by these names through
    // Invoke, so a rename must change both places.
    r.Add<Tutorial>("Tutorial")
        .Field("TutorialArrow", &Tutorial::TutorialArrow)
        .Field("startPanel", &Tutorial::startPanel)
        .Field("instructionpanel", &Tutorial::instructionpanel)
        .Field("lookPanel", &Tutorial::lookPanel)
        .Field("movePanel", &Tutorial::movePanel)
        .Field("touchPad", &Tutorial::touchPad)
        .Field("joyStick", &Tutorial::joyStick)
        .Field("OthersBtns", &Tutorial::OthersBtns)
        .Field("TutorialPanel", &Tutorial::TutorialPanel)
        .Field("TutorialTxt", &Tutorial::TutorialTxt)
        .Method("SetOpenState", &Tutorial::SetOpenState)
        .Method("StartPanel", &Tutorial::StartPanel)
        .Method("InstructionPanel", &Tutorial::InstructionPanel)
        .Method("LookPanel", &Tutorial::LookPanel)
        .Method("Look", &Tutorial::Look)
        .Method("MovePanel", &Tutorial::MovePanel)
        .Method("MoveJoy", &Tutorial::MoveJoy)
        .Method("ItemPik", &Tutorial::ItemPik)
        .Method("ItemThrow", &Tutorial::ItemThrow)
        .Method("EndTutorial", &Tutorial::EndTutorial)
        .Method("ShowArrow", &Tutorial::ShowArrow)
        .Method("ShowTutorial", &Tutorial::ShowTutorial)
        .Method("ShowMsg", &Tutorial::ShowMsg)
        .Method("DisableTutorial", &Tutorial::DisableTutorial);
}

void Tutorial::Awake() { instance = this; }

void Tutorial::OnDestroy() {
    // Clears the shared pointer only if it still names this object, so a newer Tutorial that has
    // taken over in Awake stays reachable.
    if (instance.Get() == this) instance = nullptr;
}

void Tutorial::Start() {
    // Read before the delayed SetOpenState below can store 1, so on a first run this block is
    // skipped and the pages stay as the scene set them.
    if (Stored(keys::FirstOpen) == 1) {
        ShowObject(startPanel, false);
        ShowObject(instructionpanel, false);
        ShowObject(lookPanel, false);
        ShowObject(movePanel, false);
        ShowObject(touchPad, true);
        ShowObject(joyStick, true);
        ShowObject(OthersBtns, true);
        // A run killed during the look or move step left their flags at 0; their input must
        // not replay the last page (and set the quest up again) now.
        MarkStepsSeen();
        // TutorialStatus is 0 until an item is picked, 1 until it is thrown and 2 afterwards, when
        // no arrow is left to show.
        switch (Stored(keys::TutorialStatus)) {
            case 0:
                ShowArrow(0);
                ShowTutorial(kPickHint);
                break;
            case 1: ShowArrow(1); break;
            default: ShowArrow(-1); break;
        }
    }
    Invoke("SetOpenState", 1.0f);
}

void Tutorial::Update() {
    if (Up(lookPanel) && Moved("Mouse X", "Mouse Y")) LookPanel();
    if (Up(movePanel) && Moved("Horizontal", "Vertical")) MovePanel();
}

void Tutorial::SetOpenState() {
    if (Stored(keys::FirstOpen) == 0) engine::Prefs::SetInt(keys::FirstOpen, 1);
}

void Tutorial::MarkStepsSeen() {
    engine::Prefs::SetInt(keys::LookPanel, 1);
    engine::Prefs::SetInt(keys::MovePanel, 1);
}

void Tutorial::OnDisable() {
    // Still 0 here when the object is disabled before StartPanel or the one-second SetOpenState
    // call has stored the first opening.
    if (Stored(keys::FirstOpen) == 0) {
        engine::Prefs::SetInt(keys::Start, 1);
        engine::Prefs::SetInt(keys::FirstOpen, 1);
    }
    MarkStepsSeen();
}

void Tutorial::OnApplicationQuit() {
    SetOpenState();
    MarkStepsSeen();
}

// ---- the pages ----

void Tutorial::StartPanel() {
    ShowObject(startPanel, false);
    SetOpenState();
    if (Stored(keys::StartPanel) == 0) {
        ShowObject(instructionpanel, true);
        engine::Prefs::SetInt(keys::StartPanel, 1);
    }
}

void Tutorial::InstructionPanel() {
    ShowObject(instructionpanel, false);
    if (Stored(keys::InstPanel) == 0) {
        ShowObject(lookPanel, true);
        ShowObject(touchPad, true);
        engine::Prefs::SetInt(keys::InstPanel, 1);
    }
}

// Can be called each frame by Update while the page is up, so everything after the guard has to
// happen once.
void Tutorial::LookPanel() {
    // Only while its page is up: a later use of the pad is plain looking.
    if (lookPending_ || !Up(lookPanel) || Stored(keys::LookPanel) != 0) return;
    lookPending_ = true;
    engine::Prefs::SetInt(keys::LookPanel, 1);
    // The page stays up for another 1.5 s so the player can try looking around; Look then swaps it
    // for the move page.
    Invoke("Look", kStepDelay);
}

void Tutorial::Look() {
    ShowObject(lookPanel, false);
    ShowObject(movePanel, true);
    ShowObject(joyStick, true);
}

void Tutorial::MovePanel() {
    // Also needs the stick to be visible, which Look arranges together with the move page.
    if (movePending_ || !Up(movePanel) || !Up(joyStick) || Stored(keys::MovePanel) != 0) return;
    movePending_ = true;
    engine::Prefs::SetInt(keys::MovePanel, 1);
    Invoke("MoveJoy", kStepDelay);
}

// End of the page chain: the first arrow and the remaining buttons appear, the stored quest is set
// up and the granny starts to move, so on a first run she is not started from here before the move
// step is passed.
void Tutorial::MoveJoy() {
    ShowObject(movePanel, false);
    ShowArrow(0);
    ShowObject(OthersBtns, true);
    ShowTutorial(kPickHint);
    if (GameManager::instance) GameManager::instance->SetQuest(Stored(keys::Quest));
    if (Granny::instance) Granny::instance->GrannyMoveStart();
}

// ---- the pick and throw steps ----

void Tutorial::ItemPik() {
    // Only the first pick moves the status from 0 to 1; later picks leave hint and arrow alone.
    if (Stored(keys::TutorialStatus) != 0) return;
    ShowTutorial(kThrowHint);
    ShowArrow(1);
    engine::Prefs::SetInt(keys::TutorialStatus, 1);
}

void Tutorial::ItemThrow() {
    // A throw counts only after a pick: at status 0 or 2 it changes nothing.
    if (Stored(keys::TutorialStatus) != 1) return;
    ShowArrow(-1);
    engine::Prefs::SetInt(keys::TutorialStatus, 2);
    // The hint box sits outside the object that EndTutorial deactivates, so it is closed
    // explicitly.
    DisableTutorial();
    EndTutorial();
}

void Tutorial::EndTutorial() {
    // From here on ShowTutorial returns early, while ShowMsg keeps working.
    if (Stored(keys::GameTut) == 0) engine::Prefs::SetInt(keys::GameTut, 1);
    gameObject()->SetActive(false);
}

void Tutorial::ShowArrow(int index) {
    // Hiding every arrow first means an index such as -1 simply clears them; empty list entries
    // are skipped.
    for (auto& a : TutorialArrow)
        if (a) a->gameObject()->SetActive(false);
    if (index >= 0 && index < int(TutorialArrow.size()) && TutorialArrow[size_t(index)])
        TutorialArrow[size_t(index)]->gameObject()->SetActive(true);
}

// ---- the hint box ----

void Tutorial::ShowHint(const std::string& msg, float seconds) {
    DisableTutorial(); // a new message restarts the full time
    if (TutorialTxt) TutorialTxt->text = msg;
    ShowObject(TutorialPanel, true);
    // With messages at 0 s and 2 s, each for 3.5 s, the box closes at 5.5 s; had the first call
    // not been cancelled, it would close at 3.5 s.
    Invoke("DisableTutorial", seconds);
}

void Tutorial::ShowTutorial(const std::string& msg) {
    // Once the tutorial is done a step hint must not clear the quest or play hint shown.
    if (Stored(keys::GameTut) == 1) return;
    ShowHint(msg, kStepHintTime);
}

void Tutorial::ShowMsg(const std::string& msg) { ShowHint(msg, kMsgTime); }

void Tutorial::DisableTutorial() {
    CancelInvoke("DisableTutorial");
    ShowObject(TutorialPanel, false);
}

} // namespace game
