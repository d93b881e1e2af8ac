/*
 * Checks where a pointer's press, click and drag end up. The topmost graphic that accepts rays is
 * hit, and the event then goes to the nearest object at or above it that handles that kind of
 * event; a press that hits no UI is offered to worldPicker instead. Most tests call the event
 * system directly and see results at once, while the touch test feeds Input and needs a frame per
 * step. Expected positions rely on the fixture's 1920 x 1080 screen, with y pointing up.
 */
#include "UiTestSupport.h"

#include <functional>

using namespace engine;
using uitest::UiProbe;

namespace {
class UiPointerTest : public uitest::UiTest {};
} // namespace

TEST_F(UiPointerTest, PressGoesToTheTopmostVisibleTarget) {
    // Back (full screen) < Target (centre) < Cover (full screen, drawn last), each with a probe.
    struct Case {
        const char* name;
        // Changes the finished scene before the tap; Cover's parent is the Overlay layer, reached
        // through parent().
        std::function<void(GameObject& cover, GameObject& target)> setup;
        const char* expected; // who gets the press
    } cases[] = {
        {"cover on top wins", [](GameObject&, GameObject&) {}, "Cover"},
        {"hidden cover does not block", [](GameObject& c, GameObject&) { c.SetActive(false); }, "Target"},
        {"cover under a hidden parent", [](GameObject& c, GameObject&) { c.parent()->SetActive(false); }, "Target"},
        {"cover not a raycast target", [](GameObject& c, GameObject&) { c.GetComponent<Image>()->raycastTarget = false; }, "Target"},
        {"cover graphic disabled", [](GameObject& c, GameObject&) { c.GetComponent<Image>()->SetEnabled(false); }, "Target"},
        {"cover in a group that lets rays through",
         [](GameObject& c, GameObject&) { c.parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Target"},
        {"group switched off blocks again",
         [](GameObject& c, GameObject&) {
             // The group sits on the parent and governs Cover below it. Once disabled it has no
             // say, so its blocksRaycasts = false no longer counts.
             auto* g = c.parent()->AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         "Cover"},
        {"target hidden too: the back gets it",
         [](GameObject& c, GameObject& t) {
             c.SetActive(false);
             t.SetActive(false);
         },
         "Back"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case alters its objects, so each gets a new world. The old event system goes with
        // the old world, so events must be fetched again, after AddUiSystems has added the new
        // one.
        world = std::make_unique<World>();
        AddUiSystems(*world);
        events = world->GetSystem<EventSystem>();
        GameObject* root = MakeCanvas();
        GameObject* back = FullScreen("Back", root);
        GameObject* target = Box("Target", root, {0, 0}, {200, 100});
        GameObject* layer = FullScreen("Overlay", root);
        // The layer's own Image must not take rays, or it would catch the press in the cases where
        // Cover steps aside.
        layer->GetComponent<Image>()->raycastTarget = false;
        GameObject* cover = FullScreen("Cover", layer);
        for (auto* o : {back, target, cover}) o->AddComponent<UiProbe>();
        c.setup(*cover, *target);

        Tap({960, 540});
        // Names are joined with "+", so a press that reached two probes would read "Back+Target"
        // and fail, and one that reached none stays empty.
        std::string got;
        for (auto* o : {back, target, cover})
            if (o->GetComponent<UiProbe>()->downs) got += (got.empty() ? "" : "+") + o->name;
        EXPECT_EQ(got, c.expected);
        // The hit test must name the same object that received the press; the null check turns
        // "nothing hit" into an empty name.
        EXPECT_EQ(events->RaycastTop({960, 540}) ? events->RaycastTop({960, 540})->name : "", c.expected);
    }
}

TEST_F(UiPointerTest, LaterCanvasBySortingOrderIsOnTop) {
    GameObject* high = MakeCanvas("High");
    // Set before the next MakeCanvas, which points canvas at the new one.
    canvas->sortingOrder = 5;
    GameObject* a = FullScreen("A", high);
    GameObject* low = MakeCanvas("Low"); // created later but sorts below
    GameObject* b = FullScreen("B", low);
    (void)b;
    EXPECT_EQ(events->RaycastTop({10, 10}), a);
    // Runs from back to front, so the last entry is the topmost and must agree with the hit test.
    // The canvas objects have no graphic of their own, hence two entries.
    auto order = ui::GraphicsInDrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back()->gameObject(), a);
}

TEST_F(UiPointerTest, ClickNeedsTheReleaseOverThePressedObjectAndAnInteractableButton) {
    GameObject* root = MakeCanvas();
    GameObject* play = Box("Play", root, {0, 0}, {200, 100});
    auto* button = play->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // A label on top, not a handler itself: the click bubbles to the button.
    GameObject* label = FullScreen("Label", play);
    label->AddComponent<Text>()->text = "Play";
    // Box adds an Image; with it off, the Text is the graphic that gets hit.
    label->GetComponent<Image>()->SetEnabled(false);

    Tap({960, 540});
    EXPECT_EQ(clicks, 1);

    events->PointerDown(-1, {960, 540});
    EXPECT_TRUE(button->isPressed());
    // The button spans x 860 to 1060 and y 490 to 590. Releasing outside gives no click but still
    // ends the pressed state.
    events->PointerUp(-1, {10, 10}); // released off the button
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    button->interactable = false;
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    // Switched back on so that the group on the canvas is the one thing left to refuse the next
    // tap.
    button->interactable = true;
    root->AddComponent<CanvasGroup>()->interactable = false;
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    // The tint is read after a frame; a button barred by a group above it shows the same disabled
    // colour.
    world->Frame(1 / 60.f);
    EXPECT_EQ(play->GetComponent<Image>()->tint, button->disabledColor);
}

TEST_F(UiPointerTest, EachTouchIsItsOwnPointer) {
    GameObject* root = MakeCanvas();
    auto* left = Box("Left", root, {-600, 0}, {200, 200})->AddComponent<Button>();
    auto* right = Box("Right", root, {600, 0}, {200, 200})->AddComponent<Button>();
    int l = 0, r = 0;
    left->onClick.AddListener([&] { ++l; });
    right->onClick.AddListener([&] { ++r; });

    Input::AddTouch(0, TouchPhase::Began, {360, 540});
    Input::AddTouch(1, TouchPhase::Began, {1560, 540});
    world->Frame(1 / 60.f);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_TRUE(events->IsPointerOverGameObject(1));
    Input::BeginFrame();
    // Only touch 1 is fed. Touch 0 stays down, so Left is still pressed and has no click yet.
    Input::AddTouch(1, TouchPhase::Ended, {1560, 540});
    world->Frame(1 / 60.f);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(l, 0);
    EXPECT_TRUE(left->isPressed());
    Input::BeginFrame();
    Input::AddTouch(0, TouchPhase::Ended, {360, 540});
    world->Frame(1 / 60.f);
    EXPECT_EQ(l, 1);
    // One frame after its Ended phase the touch is forgotten and no longer counts as over
    // anything.
    Input::BeginFrame();
    world->Frame(1 / 60.f);
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
}

TEST_F(UiPointerTest, PressOffTheUiReachesThePickedObjectsOnMouseDown) {
    GameObject* root = MakeCanvas();
    Box("Pause", root, {0, 0}, {200, 200});
    GameObject* vase = world->CreateObject("Vase");
    auto* a = vase->AddComponent<UiProbe>();
    // A second probe on the same object, switched off: a pick calls OnMouseDown on enabled
    // components alone.
    auto* off = vase->AddComponent<UiProbe>();
    off->SetEnabled(false);
    int picks = 0;
    // Starts at a point no tap uses, so a picker that never ran would show.
    glm::vec2 asked{-1};
    events->worldPicker = [&](glm::vec2 p) {
        ++picks;
        asked = p;
        return vase;
    };

    Tap({100, 100});
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(asked, glm::vec2(100, 100));
    EXPECT_EQ(a->mouseDowns, 1);
    EXPECT_EQ(off->mouseDowns, 0);

    Tap({960, 540}); // over the pause button: the world is not asked
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(a->mouseDowns, 1);

    // The picker still returns the vase, but an inactive object gets no OnMouseDown.
    vase->SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(a->mouseDowns, 1);
    events->worldPicker = [](glm::vec2) -> GameObject* { return nullptr; };
    Tap({100, 100}); // nothing picked: nothing happens
}

TEST_F(UiPointerTest, DragEventsFollowTheThresholdAndGoToTheNearestDragHandler) {
    // Sums the deltas as well as the order of calls, since a wrong starting point would show in
    // the total alone.
    struct Recorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        std::vector<std::string> log;
        glm::vec2 total{0};
        void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
        void OnDrag(PointerEventData& e) override {
            log.push_back("drag");
            total += e.delta;
        }
        void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    };
    GameObject* root = MakeCanvas();
    GameObject* pad = Box("Pad", root, {0, 0}, {400, 400});
    auto* rec = pad->AddComponent<Recorder>();
    // Lies under the pointer but handles no drags, so they go up to Pad.
    Box("Grip", pad, {0, 0}, {50, 50});

    events->PointerDown(3, {960, 540});
    events->PointerMove(3, {963, 540}); // under the threshold
    EXPECT_TRUE(rec->log.empty());
    // Crossing the threshold sends begin and the first drag in the same move. Its delta runs from
    // the last position, 990 - 963 = 27, not 30 from the press; the next move adds 20 in y.
    events->PointerMove(3, {990, 540});
    events->PointerMove(3, {990, 560});
    events->PointerUp(3, {990, 560});
    EXPECT_EQ(rec->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(rec->total, glm::vec2(27, 20));
}
