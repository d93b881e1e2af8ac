/*
 * Puts a joystick, a look pad and two buttons on a canvas, moves them with made-up pointers and
 * touches, and checks what game code reads back from Controls. Input arrives in two ways: straight
 * through the event system's PointerDown, PointerMove and PointerUp, which act at once, or as
 * Input touches, which need a Frame() to be delivered. Between two frames of touch input the tests
 * call Input::BeginFrame(). Controls and Input are static, so the base fixture resets them around
 * each test.
 */
#include "UiTestSupport.h"

using namespace engine;

namespace {
class UiControlsTest : public uitest::UiTest {
protected:
    // Joystick base 200 x 200 at the screen centre, knob inside; pad on the right; Jump and Sprint buttons.
    void BuildControls() {
        root = MakeCanvas();
        stickObj = Box("Stick", root, {0, 0}, {200, 200});
        stick = stickObj->AddComponent<Joystick>();
        knob = Box("Knob", stickObj, {0, 0}, {60, 60});
        stick->handle = knob->GetComponent<RectTransform>();
        // Centred at (1560, 540), so it spans x 1360 to 1760 and stays clear of the stick's 860 to
        // 1060.
        padObj = Box("Pad", root, {600, 0}, {400, 400});
        pad = padObj->AddComponent<TouchPad>();
        pad->sensitivity = 0.5f;
        // Keeps its default buttonName, which the tests read as "Jump"; the second button has to
        // be renamed.
        jump = Box("Jump", root, {-600, 300}, {100, 100})->AddComponent<ControlButton>();
        sprint = Box("Sprint", root, {-600, -300}, {100, 100})->AddComponent<ControlButton>();
        sprint->buttonName = "Sprint";
        world->Frame(1 / 60.f);
    }
    void Frame() { world->Frame(1 / 60.f); }

public:
    // Public because the case lambdas reach these through a UiControlsTest&, which protected
    // access would refuse inside a TEST_F body.
    GameObject *root = nullptr, *stickObj = nullptr, *knob = nullptr, *padObj = nullptr;
    Joystick* stick = nullptr;
    TouchPad* pad = nullptr;
    ControlButton *jump = nullptr, *sprint = nullptr;
};
const glm::vec2 kCentre{960, 540};
} // namespace

TEST_F(UiControlsTest, JoystickDragGivesAxesWithDeadZoneAndClamp) {
    BuildControls();
    // The stick's radius is 100, so an offset of 50 reads 0.5, and (60, 80), of length 100, reads
    // (0.6, 0.8). (5, 5) is about 7 long, 0.07 of the radius, and falls in the dead zone. 50 still
    // reads exactly 0.5, so values past the dead zone are not rescaled.
    struct Case {
        glm::vec2 offset;
        float h, v;
    } cases[] = {
        {{50, 0}, 0.5f, 0},      {{0, -100}, 0, -1},      {{300, 0}, 1, 0}, // clamped to the rim
        {{5, 5}, 0, 0},          {{60, 80}, 0.6f, 0.8f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        // Pressed one pixel off centre to show that axes are measured from the stick's centre: 50
        // must read 0.5, not 0.49 as from the press point. The knob lies on top here, and the
        // press passes up to the Joystick on its parent.
        events->PointerDown(0, kCentre + glm::vec2(1, 0));
        events->PointerMove(0, kCentre + c.offset);
        EXPECT_NEAR(Controls::GetAxis("Horizontal"), c.h, 1e-4f);
        EXPECT_NEAR(Controls::GetAxis("Vertical"), c.v, 1e-4f);
        events->PointerUp(0, kCentre + c.offset);
        // Exact compares: release puts both the axis and the knob back to zero, not merely near
        // it.
        EXPECT_EQ(Controls::GetAxis("Horizontal"), 0);
        EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0));
    }
    // Through the input feed: a finger dragged right, knob follows.
    Input::AddTouch(2, TouchPhase::Began, kCentre);
    Frame();
    Input::BeginFrame();
    Input::AddTouch(2, TouchPhase::Moved, kCentre + glm::vec2(50, 0));
    Frame();
    EXPECT_NEAR(Controls::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(knob->GetComponent<RectTransform>()->anchoredPosition.x, 50, 1e-3f);
}

TEST_F(UiControlsTest, LookPadGivesThisFramesDragTimesSensitivity) {
    BuildControls();
    glm::vec2 p = kCentre + glm::vec2(600, 0);
    Input::AddTouch(1, TouchPhase::Began, p);
    Frame();
    Input::BeginFrame();
    // Half of the (30, -12) drag: 15 and -6.
    Input::AddTouch(1, TouchPhase::Moved, p + glm::vec2(30, -12));
    Frame();
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse X"), 15);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse Y"), -6);
    Input::BeginFrame();
    // Positions are absolute, so this is 4 px past the last one and reads 4 * 0.5 = 2; a total
    // since the press would read 17.
    Input::AddTouch(1, TouchPhase::Moved, p + glm::vec2(34, -12));
    Frame();
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse X"), 2);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse Y"), 0);
    Input::BeginFrame(); // finger held still
    Frame();
    EXPECT_EQ(Controls::GetAxis("Mouse X"), 0);
}

TEST_F(UiControlsTest, FirstUseFiresOncePerComponentAtTheFirstDrag) {
    BuildControls();
    int stickUses = 0, padUses = 0;
    stick->onFirstUse.AddListener([&] { ++stickUses; });
    pad->onFirstUse.AddListener([&] { ++padUses; });
    events->PointerDown(0, kCentre);
    EXPECT_EQ(stickUses, 0); // a press alone is not a drag
    // The second round repeats both drags, so a count of 2 would mean the event fired once per
    // drag.
    for (int i = 0; i < 2; ++i) {
        events->PointerDown(0, kCentre);
        events->PointerMove(0, kCentre + glm::vec2(40, 0));
        events->PointerUp(0, kCentre + glm::vec2(40, 0));
        glm::vec2 p = kCentre + glm::vec2(600, 0);
        events->PointerDown(1, p);
        events->PointerMove(1, p + glm::vec2(0, 40));
        events->PointerUp(1, p + glm::vec2(0, 40));
    }
    EXPECT_EQ(stickUses, 1);
    EXPECT_EQ(padUses, 1);
}

TEST_F(UiControlsTest, ButtonsJumpIsDownOneFrameSprintIsHeld) {
    BuildControls();
    glm::vec2 jumpAt = kCentre + glm::vec2(-600, 300), sprintAt = kCentre + glm::vec2(-600, -300);
    Input::AddTouch(4, TouchPhase::Began, jumpAt);
    Input::AddTouch(5, TouchPhase::Began, sprintAt);
    Frame();
    EXPECT_TRUE(Controls::GetButtonDown("Jump"));
    EXPECT_TRUE(Controls::GetButton("Sprint"));
    // No touch is fed for this frame, yet both fingers still count as down: a touch is held until
    // its Ended phase arrives.
    Input::BeginFrame();
    Frame();
    EXPECT_FALSE(Controls::GetButtonDown("Jump"));
    EXPECT_TRUE(Controls::GetButton("Jump"));
    EXPECT_TRUE(Controls::GetButton("Sprint"));
    Input::BeginFrame();
    Input::AddTouch(5, TouchPhase::Ended, sprintAt);
    Frame();
    EXPECT_FALSE(Controls::GetButton("Sprint"));
    EXPECT_TRUE(Controls::GetButtonUp("Sprint"));
}

TEST_F(UiControlsTest, HiddenOrDisabledControlsReadZeroAndSoDoTheirOverrides) {
    BuildControls();
    struct Case {
        const char* name;
        std::function<void(UiControlsTest&)> hide;
    } cases[] = {
        {"control object inactive", [](UiControlsTest& t) { t.stickObj->SetActive(false); }},
        {"parent panel inactive", [](UiControlsTest& t) { t.root->SetActive(false); }},
        {"component disabled", [](UiControlsTest& t) { t.stick->SetEnabled(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        events->PointerDown(0, kCentre);
        events->PointerMove(0, kCentre + glm::vec2(100, 0));
        // The stick must read full deflection first, or the zero after hiding would prove nothing.
        ASSERT_EQ(Controls::GetAxis("Horizontal"), 1);
        c.hide(*this);
        EXPECT_EQ(Controls::GetAxis("Horizontal"), 0);
        Controls::SetAxisOverride("Horizontal", 0.7f);
        EXPECT_EQ(Controls::GetAxis("Horizontal"), 0); // a hidden control hides its override too
        Controls::SetAxisOverride("Made Up", 0.3f);
        EXPECT_FLOAT_EQ(Controls::GetAxis("Made Up"), 0.3f); // no control at all: read as is
        // Undoes all three ways of hiding, whichever the case used, so the next case starts from a
        // visible stick.
        stickObj->SetActive(true);
        root->SetActive(true);
        stick->SetEnabled(true);
        // The override set while the stick was hidden was kept, and shows as soon as the stick is
        // back.
        EXPECT_FLOAT_EQ(Controls::GetAxis("Horizontal"), 0.7f);
        // Overrides outlast the case, so they are dropped here and the pointer released before the
        // next drag is measured.
        Controls::ClearOverrides();
        events->PointerUp(0, kCentre);
    }
    // Buttons follow the same rule: a press by name is lost on an inactive control, even after the
    // frame that would deliver it.
    jump->gameObject()->SetActive(false);
    Controls::PressButton("Jump");
    Frame();
    EXPECT_FALSE(Controls::GetButtonDown("Jump"));
}

TEST_F(UiControlsTest, ButtonOverridesPressForOneFrameAndHoldUntilReleased) {
    // BuildControls is not called, so no control owns these names and the overrides are read as
    // they are.
    Controls::PressButton("Jump");
    EXPECT_FALSE(Controls::GetButtonDown("Jump")); // takes effect with the next frame
    Frame();
    EXPECT_TRUE(Controls::GetButtonDown("Jump"));
    EXPECT_TRUE(Controls::GetButton("Jump"));
    Frame();
    EXPECT_FALSE(Controls::GetButton("Jump"));
    EXPECT_TRUE(Controls::GetButtonUp("Jump"));

    Controls::HoldButton("Sprint", true);
    Frame();
    EXPECT_TRUE(Controls::GetButtonDown("Sprint"));
    // Two more frames: the down edge has passed, while the hold lasts until it is set to false.
    Frame();
    Frame();
    EXPECT_FALSE(Controls::GetButtonDown("Sprint"));
    EXPECT_TRUE(Controls::GetButton("Sprint"));
    Controls::HoldButton("Sprint", false);
    Frame();
    EXPECT_FALSE(Controls::GetButton("Sprint"));
    EXPECT_TRUE(Controls::GetButtonUp("Sprint"));
}

