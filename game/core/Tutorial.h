#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

// The onboarding component. So far its hint box, which quests, items and the granny
// share, and the end of the onboarding; until the pages exist, a first run goes
// straight to that end a second after the scene starts.
class Tutorial : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    static engine::Ref<Tutorial> instance;

    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::Text> TutorialTxt;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows msg in the hint box for 3.5 s; a new message replaces the shown one.
    void ShowMsg(const std::string& msg);
    void DisableTutorial();
    // "FirstOpen" = 1 when 0.
    void SetOpenState();
    // End of the onboarding: the first quest is set up and the granny starts.
    void MoveJoy();
};

} // namespace game
