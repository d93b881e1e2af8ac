/*
 * Checks events from both ends: calls written in scene YAML and listeners added in code, raised by
 * buttons, toggles and input fields. Scene calls name a target, a component and a method; the
 * names and argument types are checked while the scene is parsed, and a mismatch throws a
 * DataError that starts with file and line. UiProbe, registered by the fixture, is the usual
 * target and records what arrives. Faults at run time are logged instead, and the remaining calls
 * still run.
 */
#include "UiTestSupport.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"

using namespace engine;
using uitest::UiProbe;

namespace {
class UiEventTest : public uitest::UiTest {};

const char* kHeader =
    "objects:\n"
    "  - name: Game\n"
    "    components:\n"
    "      - type: UiProbe\n"
    "  - name: Button\n"
    "    components:\n"
    "      - type: Button\n"
    "        onClick:\n";
} // namespace

TEST_F(UiEventTest, SceneButtonCallsItsMethodsWithTheirArgumentsWhenClicked) {
    world->LoadSceneFile(CATGAME_TEST_FIXTURES "/ui/menu.yaml");
    ASSERT_NE(world->ActiveScene(), nullptr);
    ASSERT_EQ(world->ActiveScene()->name, "Menu Fixture");
    auto* probe = world->FindByPath("Game")->GetComponent<UiProbe>();
    GameObject* main = world->FindByPath("Canvas/Main");
    GameObject* shop = world->FindByPath("Canvas/Shop");
    world->Frame(1 / 60.f);

    // Pressed on the label: the press bubbles up to the button.
    Input::SetMouse({960, 540}, true);
    world->Frame(1 / 60.f);
    Input::BeginFrame();
    // Released about 7 px from the press but still over the button, so it counts as a click.
    Input::SetMouse({965, 545}, false);
    world->Frame(1 / 60.f);

    // One click ran several calls from the scene file: a string passed to Say, Main hidden and
    // Shop shown.
    EXPECT_EQ(probe->said, std::vector<std::string>{"level 2"});
    EXPECT_FALSE(main->activeSelf());
    EXPECT_TRUE(shop->activeInHierarchy());
}

TEST_F(UiEventTest, SceneToggleSendsItsBoolAndShowsItsGraphicOnlyWhenOn) {
    world->LoadSceneFile(CATGAME_TEST_FIXTURES "/ui/menu.yaml");
    auto* probe = world->FindByPath("Game")->GetComponent<UiProbe>();
    auto* toggle = world->FindByPath("Canvas/Main/Haptics")->GetComponent<Toggle>();
    auto* check = world->FindByPath("Canvas/Main/Haptics/Check")->GetComponent<Image>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());

    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // 300 px below the centre, where the fixture scene has the toggle on a 1920 x 1080 screen. Tap
    // acts at once, so no frame is needed before the checks.
    Tap({960, 540 - 300});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(probe->flag);
    EXPECT_TRUE(check->enabled());
    Tap({960, 540 - 300});
    EXPECT_FALSE(probe->flag);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // The check mark follows the new state, but neither the scene call nor the listener runs: flag
    // stays false and seen keeps its two entries.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    EXPECT_FALSE(probe->flag);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UiEventTest, BadEventCallsAreRefusedAtLoadWithFileLineAndWhat) {
    struct Case {
        const char* name;
        const char* calls;
        int line;
        const char* message;
    } cases[] = {
        {"unknown method", "          - {target: Game, component: UiProbe, method: Shout, arg: hi}\n", 9,
         "UiProbe has no method 'Shout'"},
        {"unknown game object method", "          - {target: Game, method: Explode}\n", 9, "GameObject has no method 'Explode'"},
        {"text to an int method", "          - {target: Game, component: UiProbe, method: SetCount, arg: lots}\n", 9,
         "'SetCount' takes a int argument: expected an integer, got 'lots'"},
        {"list to a bool method", "          - {target: Game, method: SetActive, arg: [1]}\n", 9, "'SetActive' takes a bool argument"},
        {"missing argument", "          - {target: Game, component: UiProbe, method: Say}\n", 9, "'Say' takes a string argument"},
        {"argument to a no-argument method", "          - {target: Game, component: UiProbe, method: Ping, arg: 3}\n", 9,
         "'Ping' takes no argument"},
        {"dynamic on a no-argument event", "          - {target: Game, component: UiProbe, method: SetFlag, dynamic: true}\n",
         9, "this event has no value to pass"},
        {"unknown component", "          - {target: Game, component: Nope, method: Ping}\n", 9, "unknown component 'Nope'"},
        {"target without the component", "          - {target: Button, component: UiProbe, method: Ping}\n", 9,
         "'Button' has no UiProbe component"},
        {"unresolved target", "          - {target: Menu/Play, method: SetActive, arg: true}\n", 9,
         "reference 'Menu/Play' resolves to nothing"},
        {"no method", "          - {target: Game}\n", 9, "an event call needs a method"},
        {"unknown key", "          - {target: Game, method: Ping, component: UiProbe, args: 1}\n", 9, "unknown key 'args'"},
        {"not a list", "          {target: Game}\n", 9, "an event is a list of calls"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The text is parsed directly; "menu.yaml" just supplies the name for the messages. No
            // world is involved, so the calls are refused before anything could click them.
            SceneBuilder::ParseText(std::string(kHeader) + c.calls, "menu.yaml");
            // Reached when nothing was thrown. It records a failure without stopping, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted a bad event";
        } catch (const DataError& e) {
            std::string what = e.what();
            // rfind with position 0 can match at the very start alone, so this is a "starts with"
            // test.
            EXPECT_EQ(what.rfind("menu.yaml:" + std::to_string(c.line) + ":", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(UiEventTest, DynamicCallTypeMustMatchTheEventArgument) {
    const char* text =
        "objects:\n"
        "  - name: Game\n"
        "    components:\n"
        "      - type: UiProbe\n"
        "  - name: T\n"
        "    components:\n"
        "      - type: Toggle\n"
        "        onValueChanged:\n"
        "          - {target: Game, component: UiProbe, method: Say, dynamic: true}\n";
    try {
        SceneBuilder::ParseText(text, "t.yaml");
        ADD_FAILURE() << "accepted a string method on a bool event";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("t.yaml:9: 'Say' takes string, the event passes bool"), std::string::npos) << e.what();
    }
}

TEST_F(UiEventTest, RunTimeListenersRunInOrderSurviveThrowsAndDropWithTheirOwner) {
    Event ev;
    std::vector<std::string> order;
    auto* ownerObj = world->CreateObject("Owner");
    auto* owner = ownerObj->AddComponent<UiProbe>();
    ev.AddListener([&] { order.push_back("first"); });
    ev.AddListener([&] { throw std::runtime_error("listener broke"); });
    // Tied to a component: this listener goes away with its owner, while those added without one
    // stay until removed.
    ev.AddListener(owner, [&] { order.push_back("owned"); });
    // AddListener returns an id, the handle for removing this one listener later.
    int last = ev.AddListener([&] { order.push_back("last"); });

    LogCapture log;
    ev.Invoke();
    // The second listener threw, yet "owned" and "last" still ran in the order they were added.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "owned", "last"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "listener broke"));

    world->DestroyImmediate(ownerObj);
    order.clear();
    ev.RemoveListener(last);
    ev.Invoke();
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    // Four were added; the owned one went with its object and "last" by id, leaving "first" and
    // the one that throws.
    EXPECT_EQ(ev.ListenerCount(), 2); // the dropped owner's listener is gone too

    ev.RemoveAllListeners();
    order.clear();
    ev.Invoke();
    EXPECT_TRUE(order.empty());

    EventOf<std::string> named;
    std::string got;
    named.AddListener([&](const std::string& s) { got = s; });
    named.Invoke("Mittens");
    EXPECT_EQ(got, "Mittens");
}

TEST_F(UiEventTest, PersistentCallToADestroyedTargetIsLoggedAndTheRestRun) {
    world->LoadSceneFile(CATGAME_TEST_FIXTURES "/ui/menu.yaml");
    auto* button = world->FindByPath("Canvas/Main/Play")->GetComponent<Button>();
    // Play's calls include one on Game, so the press meets a missing target. The logged error
    // names the scene file, and the later call still opens Shop.
    world->DestroyImmediate(world->FindByPath("Game"));
    LogCapture log;
    button->Press();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "event target is gone"));
    EXPECT_TRUE(log.Contains("menu.yaml:"));
    EXPECT_TRUE(world->FindByPath("Canvas/Shop")->activeSelf());
}

TEST_F(UiEventTest, InputFieldTypesWhileFocusedKeepsItsLimitAndEndsOnReturn) {
    GameObject* root = MakeCanvas();
    GameObject* box = Box("Name", root, {0, 0}, {400, 80});
    auto* field = box->AddComponent<InputField>();
    // Covers the field, so the tap lands on this child and passes up to the InputField on its
    // parent.
    auto* shown = Box("Shown", box, {0, 0}, {400, 80})->AddComponent<Text>();
    field->textComponent = shown;
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    field->SetText("Tom");
    Tap({960, 540});
    EXPECT_TRUE(field->isFocused());
    // "Tom" has room for two more characters, so "my" is taken and " cat" dropped. The typed text
    // is reported as one change, "Tommy", not one per letter.
    Input::TypeText("my cat");
    world->Frame(1 / 60.f);
    EXPECT_EQ(field->text(), "Tommy");
    EXPECT_EQ(shown->text, "Tommy");
    Input::BeginFrame();
    Input::PressKey(KeyCode::Backspace);
    world->Frame(1 / 60.f);
    EXPECT_EQ(field->text(), "Tomm");
    Input::BeginFrame();
    // Let go before Return, so that frame ends the edit without deleting another letter.
    Input::ReleaseKey(KeyCode::Backspace);
    Input::PressKey(KeyCode::Return);
    world->Frame(1 / 60.f);
    EXPECT_FALSE(field->isFocused());
    // SetText notifies as well, hence "Tom" first; Return adds no change and sends the final text
    // to onEndEdit.
    EXPECT_EQ(changes, (std::vector<std::string>{"Tom", "Tommy", "Tomm"}));
    EXPECT_EQ(ends, std::vector<std::string>{"Tomm"});
    // SetText applies the limit too. The ü takes two bytes in UTF-8, so a cut at 5 bytes would
    // leave "Grüm".
    field->SetText("Grümpelina"); // counted in characters, not bytes
    EXPECT_EQ(field->text(), "Grümp");
}
