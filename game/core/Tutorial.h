#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

// The onboarding component. So far only its hint box, which quests, items and the
// granny share; the onboarding pages arrive with the tutorial work.
class Tutorial : public engine::Component {
public:
    static engine::Ref<Tutorial> instance;

    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::Text> TutorialTxt;

    void Awake() override;
    void OnDestroy() override;

    // Shows msg in the hint box for 3.5 s; a new message replaces the shown one.
    void ShowMsg(const std::string& msg);
    void DisableTutorial();
};

} // namespace game
