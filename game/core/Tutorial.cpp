#include "game/core/Tutorial.h"

namespace game {

engine::Ref<Tutorial> Tutorial::instance;

void Tutorial::Awake() { instance = this; }

void Tutorial::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void Tutorial::ShowMsg(const std::string& msg) {
    DisableTutorial(); // a new message restarts the full time
    if (TutorialTxt) TutorialTxt->text = msg;
    if (TutorialPanel) TutorialPanel->SetActive(true);
    Invoke("DisableTutorial", 3.5f);
}

void Tutorial::DisableTutorial() {
    CancelInvoke("DisableTutorial");
    if (TutorialPanel) TutorialPanel->SetActive(false);
}

} // namespace game
