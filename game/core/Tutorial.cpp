#include "game/core/Tutorial.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/world/Granny.h"

namespace game {

engine::Ref<Tutorial> Tutorial::instance;

void Tutorial::Awake() { instance = this; }

void Tutorial::Start() {
    if (engine::Prefs::GetInt(keys::FirstOpen, 0) == 0) Invoke("MoveJoy", 1.0f);
    else Invoke("SetOpenState", 1.0f);
}

void Tutorial::SetOpenState() {
    if (engine::Prefs::GetInt(keys::FirstOpen, 0) == 0) engine::Prefs::SetInt(keys::FirstOpen, 1);
}

void Tutorial::MoveJoy() {
    SetOpenState();
    if (GameManager::instance) GameManager::instance->SetQuest(engine::Prefs::GetInt(keys::Quest, 0));
    if (Granny::instance) Granny::instance->GrannyMoveStart();
}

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

void Tutorial::Register(engine::TypeRegistry& r) {
    r.Add<Tutorial>("Tutorial")
        .Field("TutorialPanel", &Tutorial::TutorialPanel)
        .Field("TutorialTxt", &Tutorial::TutorialTxt)
        .Method("ShowMsg", &Tutorial::ShowMsg)
        .Method("DisableTutorial", &Tutorial::DisableTutorial)
        .Method("SetOpenState", &Tutorial::SetOpenState)
        .Method("MoveJoy", &Tutorial::MoveJoy);
}

} // namespace game
