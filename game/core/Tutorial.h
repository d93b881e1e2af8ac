#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The onboarding: the start, instruction, look and move pages of a first run, the pick and
// throw arrows, and the hint box that quests, items and the granny share. Lives on the
// onboarding object that the opening cut-scene shows; the hint box sits outside it, so it
// keeps working once the onboarding object is hidden.
class Tutorial : public engine::Component {
public:
    static engine::Ref<Tutorial> instance;

    // 0: the item to pick, 1: the granny to throw at.
    std::vector<engine::Ref<engine::Transform>> TutorialArrow;
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<engine::GameObject> instructionpanel;
    engine::Ref<engine::GameObject> lookPanel;
    engine::Ref<engine::GameObject> movePanel;
    engine::Ref<engine::GameObject> touchPad;
    engine::Ref<engine::GameObject> joyStick;
    engine::Ref<engine::GameObject> OthersBtns;
    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::Text> TutorialTxt;

    static constexpr float kStepDelay = 1.5f;
    static constexpr float kStepHintTime = 4.0f;
    static constexpr float kMsgTime = 3.5f;
    static constexpr const char* kPickHint = "Pik Any Item!";
    static constexpr const char* kThrowHint = "Throw The Item On Papa!";

    static void Register(engine::TypeRegistry& r);

    void Awake() override;
    void Start() override;
    // The look and move steps are passed by the first use of the look pad and the stick.
    void Update() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void SetOpenState();
    void StartPanel();
    void InstructionPanel();
    void LookPanel();
    void Look();
    void MovePanel();
    void MoveJoy();
    void ItemPik();
    void ItemThrow();
    void EndTutorial();
    // Only arrow `index` shown (none for an index outside the list).
    void ShowArrow(int index);
    // A step hint for 4 s, only while the tutorial is not done ("GameTut" not 1).
    void ShowTutorial(const std::string& msg);
    // Shows msg in the hint box for 3.5 s; a new message replaces the shown one.
    void ShowMsg(const std::string& msg);
    void DisableTutorial();

private:
    void ShowHint(const std::string& msg, float seconds);
    // The pages are passed: later runs never repeat them.
    void MarkStepsSeen();
    bool lookPending_ = false;
    bool movePending_ = false;
};

} // namespace game
