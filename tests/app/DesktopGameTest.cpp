/*
 * Tests the desktop player from its draw list up to a finished window picture. The scene tests
 * load the fixture content into a world, run one frame and check the DrawList that BuildSceneDraw
 * reads from it; the input tests push a FrameInput through EngineInputFeed and then read Controls
 * or Input. The sound, link and option tests drive their part directly, while the display tests
 * run the game binary and compare its PNG with what a headless world says it should show. Project,
 * Material, Input, Controls and the audio catalogue are state of the whole process, so tests reset
 * what they use as they begin or end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameHost.h"
#include "app/desktop/EngineInputFeed.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SceneDraw.h"
#include "app/desktop/SdlAudioBackend.h"
#include "app/desktop/UrlOpener.h"
#include "engine/audio/Audio.h"
#include "engine/glue/Modules.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace fs = std::filesystem;
using namespace app::desktop;

namespace {

const std::string kContent = std::string(CATGAME_TEST_FIXTURES) + "/player/content";

// Picks the UI entries of one kind, keeping their draw order. The pointers lead into list.ui, so
// the list must stay alive and unchanged while they are used.
template <class T>
std::vector<const T*> UiOf(const DrawList& list) {
    std::vector<const T*> out;
    for (const UiDraw& d : list.ui)
        if (auto* t = std::get_if<T>(&d)) out.push_back(t);
    return out;
}

// Rects are x, y, width, height in pixels with y counted from the bottom. The checks do not stop
// the test, so a wrong rect reports each component that is off.
void ExpectRect(glm::vec4 got, glm::vec4 want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << what << " component " << i;
}

// The fixture's menu scene, loaded from its content folder on a 1920 x 1080 screen
// (the canvas is made for 1280 x 720, so UI units are 1.5 pixels).
class SceneDrawTest : public testing::Test {
protected:
    // The order matters: the project and the types must be in place before scene 0 is loaded, and
    // the screen has its size before the first frame lays out the canvas.
    void SetUp() override {
        engine::Material::ResetAll();
        engine::Project::Load(kContent);
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        engine::AddEngineSystems(world);
        engine::Screen::SetSize(1920, 1080);
        world.LoadSceneNow(0);
        world.Frame(1.0f / 60.0f);
    }
    // The world is a member, so it is destroyed after this runs; the project and the materials
    // would otherwise carry over into the next test.
    void TearDown() override {
        engine::Project::Reset();
        engine::Material::ResetAll();
    }
    // Reads the world as it stands and advances no time, so a test can change an object and call
    // this again to see the effect at once.
    DrawList Draw() { return BuildSceneDraw(world, 1920, 1080); }
    engine::World world;
};

} // namespace

TEST_F(SceneDrawTest, ShowsWhatIsActiveThroughTheMainCamera) {
    DrawList list = Draw();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(list.camera.view, cam->worldToCameraMatrix());
    EXPECT_EQ(list.camera.projection, cam->projectionMatrix());
    EXPECT_EQ(list.camera.clearColor, glm::vec4(0.1f, 0.12f, 0.2f, 1));

    // Floor and crate; the inactive ball and the disabled capsule are not drawn.
    ASSERT_EQ(list.meshes.size(), 2u);
    const MeshDraw& floor = list.meshes[0];
    const MeshDraw& crate = list.meshes[1];
    EXPECT_EQ(floor.kind, MeshKind::Plane);
    EXPECT_EQ(floor.color, glm::vec4(0.6f, 0.45f, 0.3f, 1)); // the material's colour
    EXPECT_FALSE(floor.outlined);
    EXPECT_EQ(crate.kind, MeshKind::Box);
    EXPECT_EQ(crate.color, glm::vec4(0.2f, 0.6f, 0.9f, 1)); // the override
    EXPECT_TRUE(crate.outlined);
    EXPECT_EQ(crate.outlineColor, glm::vec4(1, 0.9f, 0.1f, 1));
    // The mesh size stretches the unit box before the object's transform.
    glm::vec4 corner = crate.model * glm::vec4(0.5f, 0.5f, 0.5f, 1);
    // The unit box reaches 0.5 from its centre, so this corner shows size and placement together.
    // Applying the size after the transform would scale the crate's position too and miss these
    // numbers.
    EXPECT_NEAR(corner.x, 2.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.z, 0.5f, 1e-5f);

    ASSERT_EQ(list.particles.size(), 1u);
    EXPECT_EQ(list.particles[0].count, 12);
    EXPECT_EQ(list.particles[0].position, glm::vec3(0, 2, 0));
    // SetUp has run a single frame of 1/60 second, about 0.017, so the age must be small but may
    // not be negative.
    EXPECT_GE(list.particles[0].age, 0.0f);
    EXPECT_LT(list.particles[0].age, 0.1f);

    // Switching things off takes them out of the next list.
    world.FindByPath("Crate")->GetComponent<engine::Outline>()->SetEnabled(false);
    // The whole floor goes, while the crate loses just its outline and moves up to index 0.
    world.FindByPath("Floor")->SetActive(false);
    list = Draw();
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_FALSE(list.meshes[0].outlined);
}

TEST_F(SceneDrawTest, UiRectsFillsAndTextInDrawOrder) {
    DrawList list = Draw();
    auto rects = UiOf<RectDraw>(list);
    auto texts = UiOf<TextDraw>(list);
    // Marker, bar back, bar fill, faded square; the closed panel is left out.
    ASSERT_EQ(rects.size(), 4u);
    ASSERT_EQ(texts.size(), 1u);
    // Four rects and one text make five, so no entry of another kind has slipped in.
    ASSERT_EQ(list.ui.size(), 5u);

    // At 1.5 pixels a unit, the 60 pixel margin is 40 units and the marker is 120 x 80 units. Its
    // left edge is at 1920 - 60 - 180 = 1680 and its bottom edge at 1080 - 60 - 120 = 900.
    ExpectRect(rects[0]->screenRect, {1920 - 60 - 180, 1080 - 60 - 120, 180, 120}, "marker");
    EXPECT_EQ(rects[0]->color, glm::vec4(0.85f, 0.25f, 0.3f, 1));
    EXPECT_EQ(rects[0]->fillMethod, FillNone);

    ExpectRect(rects[1]->screenRect, {60, 60, 600, 60}, "bar back");
    // The fill has the full rect of its back: the 0.6 travels as fillAmount and does not shrink
    // the rect.
    ExpectRect(rects[2]->screenRect, {60, 60, 600, 60}, "bar fill");
    EXPECT_EQ(rects[2]->fillMethod, FillHorizontal);
    EXPECT_FLOAT_EQ(rects[2]->fillAmount, 0.6f);
    EXPECT_EQ(rects[2]->fillOrigin, 0);
    EXPECT_TRUE(rects[2]->clockwise);
    // The bar fill is drawn over its back.
    EXPECT_TRUE(std::holds_alternative<RectDraw>(list.ui[2]));

    EXPECT_FLOAT_EQ(rects[3]->color.a, 0.5f); // its canvas group's alpha

    EXPECT_EQ(texts[0]->text, "Cat Mischief");
    EXPECT_FLOAT_EQ(texts[0]->fontSize, 60.0f); // 40 canvas units
    EXPECT_EQ(texts[0]->alignment, 4);
    // The title is 600 x 100 units, or 900 x 150 pixels, centred 150 pixels above the middle of
    // the screen. That puts its left edge at 510 and its bottom edge at 615.
    ExpectRect(texts[0]->screenRect, {960 - 450, 540 + 150 - 75, 900, 150}, "title");

    // A fill the game changes shows in the next frame's list.
    world.FindByPath("Canvas/BarBack/Fill")->GetComponent<engine::Image>()->SetFillAmount(0.25f);
    // The temporary list lives until the end of this expression, long enough for the read. Keeping
    // the result of UiOf in a variable here would leave its pointers dangling.
    EXPECT_FLOAT_EQ(UiOf<RectDraw>(Draw())[2]->fillAmount, 0.25f);
}

TEST_F(SceneDrawTest, WithoutACameraTheDefaultViewIsUsed) {
    world.FindByPath("Main Camera")->SetActive(false);
    DrawList list = Draw();
    EXPECT_EQ(list.camera.clearColor, CameraDraw{}.clearColor);
    // An identity matrix would mean that no projection had been set up for the missing camera.
    EXPECT_NE(list.camera.projection, glm::mat4(1.0f));
    EXPECT_EQ(list.meshes.size(), 2u); // the scene is still shown
}

// ---- Input mapping -----------------------------------------------------------

namespace {

// Stands in for an on-screen stick that the player is holding half right.
class HeldStick : public engine::ControlBase {
public:
    // Vertical is not published, so with no key held that axis reads 0 while Horizontal reads 0.5.
    // The two values tell the stick's reading apart from a key's 1.
    bool PublishesAxis(const std::string& n) const override { return n == "Horizontal"; }
    float AxisValue(const std::string& n) const override { return n == "Horizontal" ? 0.5f : 0.0f; }
};

// Builds a small canvas in code instead of loading content. Input and the overrides in Controls
// are static, so they are cleared on both sides of each test.
class InputFeedTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Project::Reset();
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        engine::AddEngineSystems(world);
        engine::Input::Reset();
        engine::Controls::ClearOverrides();
        engine::Screen::SetSize(800, 600);
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        // Without scaling, one canvas unit is one pixel, so the numbers given to AddImage can be
        // used directly as mouse positions.
        canvas->AddComponent<engine::Canvas>()->scaleWithScreenSize = false;
        // A button in the middle, a stick's area at the bottom left.
        AddImage(canvas, "Button", {400, 300}, {200, 100});
        AddImage(canvas, "Stick", {100, 100}, {150, 150})->gameObject()->AddComponent<HeldStick>();
        world.Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Controls::ClearOverrides();
    }
    engine::Image* AddImage(engine::GameObject* canvas, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        auto* o = world.CreateObject(name, canvas->transform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        // Both anchors sit in the bottom left corner, which makes anchoredPosition a distance from
        // there, the same origin the mouse positions use.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return o->AddComponent<engine::Image>();
    }
    // One player frame: the feed, then the world.
    void Step(const FrameInput& in) {
        // The feed goes first so that the world's frame already sees this step's input; the other
        // way round, each reading would lag one frame behind.
        feed.Feed(in);
        world.Frame(1.0f / 60.0f);
    }
    // Whatever is not passed keeps its default, so a new Frame also stands for every key and
    // button being up.
    static FrameInput Frame(glm::vec2 mouse, glm::vec2 move = {0, 0}) {
        FrameInput in;
        in.mousePosition = mouse;
        in.move = move;
        return in;
    }
    engine::World world;
    EngineInputFeed feed;
};

// The last two are the centres given to AddImage. The first is clear of both images: the button is
// 200 pixels wide and cannot reach from x 400 to x 700.
constexpr glm::vec2 kOffUi{700, 550}, kOnButton{400, 300}, kOnStick{100, 100};

} // namespace

TEST_F(InputFeedTest, KeysDriveTheAxesOnlyOffTheUiAndReleaseHandsBack) {
    using engine::Controls;
    struct Case {
        const char* what;
        glm::vec2 mouse, move;
        float horizontal, vertical;
    };
    // The rows run in order on one feed, so each also tests the change from the row before. For
    // example, the second row proves that the override set by the first is lifted once the mouse
    // is over the button.
    const Case cases[] = {
        {"W off the UI", kOffUi, {0, 1}, 0, 1},
        {"W over a button", kOnButton, {0, 1}, 0.5f, 0}, // the stick reads again
        {"D back off the UI", kOffUi, {1, 0}, 1, 0},
        {"W over the stick's own area", kOnStick, {0, 1}, 0, 1},
        {"released", kOffUi, {0, 0}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        Step(Frame(c.mouse, c.move));
        EXPECT_FLOAT_EQ(Controls::GetAxis("Horizontal"), c.horizontal) << c.what;
        EXPECT_FLOAT_EQ(Controls::GetAxis("Vertical"), c.vertical) << c.what;
    }
    EXPECT_TRUE(EngineInputFeed::PointerOverUi(kOnButton));
    // The stick's image is on the canvas too, but its object has a control that publishes an axis,
    // and such an area must not block the keys.
    EXPECT_FALSE(EngineInputFeed::PointerOverUi(kOnStick));
    // A position that is not a number counts as off the UI.
    EXPECT_FALSE(EngineInputFeed::PointerOverUi({NAN, 3}));
}

TEST_F(InputFeedTest, JumpSprintAndRightDragLook) {
    using engine::Controls;
    FrameInput in = Frame(kOffUi);
    in.jumpPressed = true;
    in.sprintHeld = true;
    Step(in);
    // A press lasts one step while a hold lasts as long as its flag: the next step clears
    // jumpPressed and keeps sprintHeld, and the two buttons must part ways.
    EXPECT_TRUE(Controls::GetButtonDown("Jump"));
    EXPECT_TRUE(Controls::GetButton("Sprint"));
    in.jumpPressed = false;
    Step(in);
    EXPECT_FALSE(Controls::GetButtonDown("Jump"));
    EXPECT_TRUE(Controls::GetButton("Sprint"));
    in.sprintHeld = false;
    Step(in);
    EXPECT_FALSE(Controls::GetButton("Sprint"));

    // Space over a button is the button's business.
    in = Frame(kOnButton);
    in.jumpPressed = true;
    Step(in);
    EXPECT_FALSE(Controls::GetButtonDown("Jump"));

    // A right-drag off the UI looks; the axes fall back when the mouse rests.
    in = Frame(kOffUi);
    // The frame of the press sets both flags: mouseDown marks where the drag starts and mouseHeld
    // keeps it going on later frames.
    in.mouseDown[MouseRight] = in.mouseHeld[MouseRight] = true;
    in.look = {10, -6};
    Step(in);
    EXPECT_GT(Controls::GetAxis("Mouse X"), 0.0f);
    // Comparing the ratio, -6 / 10 = -0.6, checks direction and proportion without depending on
    // how strongly the look is scaled.
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse Y") / Controls::GetAxis("Mouse X"), -0.6f);
    in.mouseDown[MouseRight] = false;
    in.look = {0, 0};
    in.mouseHeld[MouseRight] = false;
    Step(in); // one still reading, so nothing eases out
    EXPECT_LT(std::abs(Controls::GetAxis("Mouse X")), 0.001f);
    Step(in);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse X"), 0.0f);
    // A right-drag that starts on the UI does not turn the camera, even once it leaves it.
    in = Frame(kOnButton);
    in.mouseHeld[MouseRight] = false;
    Step(in);
    // The step before this had the button up, so this is a new press, and it lands on the UI. The
    // next step moves off the UI with the button still held and 20 pixels of look, which must not
    // reach the axis.
    in.mouseDown[MouseRight] = in.mouseHeld[MouseRight] = true;
    Step(in);
    in.mouseDown[MouseRight] = false;
    in.mousePosition = kOffUi;
    in.look = {20, 0};
    Step(in);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputFeedTest, DevicesReachEngineInput) {
    using engine::Input;
    using engine::KeyCode;
    FrameInput in = Frame({120, 80});
    in.keysDown[SDL_SCANCODE_W] = in.keysHeld[SDL_SCANCODE_W] = true;
    // Down without held means the key is already up again. One Feed must then report both the
    // press and the release, and GetKey must be false; the left click below follows the same rule.
    in.keysDown[SDL_SCANCODE_ESCAPE] = true; // pressed and released between two frames
    in.mouseDown[MouseLeft] = true;          // a click as quick
    in.wheel = {0, 2};
    // The id 2^40 + 3 does not fit in 32 bits. The finger id that the engine sees must still not
    // be negative.
    in.touches.push_back({(std::int64_t(1) << 40) + 3, TouchPhase::Began, {300, 200}, {0, 0}});
    // Calls the feed alone, without a world frame, so that the checks read Input exactly as the
    // feed left it.
    feed.Feed(in);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(120, 80));
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 2));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_GE(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(300, 200));

    // Held keys dropped by a focus loss come out released.
    FrameInput next = Frame({120, 80});
    // No release is announced here: W is simply absent from keysHeld, and the feed has to work out
    // the release from the difference to the frame before.
    feed.Feed(next);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

// ---- Sound -------------------------------------------------------------------

TEST(DesktopAudioBackend, SourcesKeepOneVoiceOneShotsGetTheirOwn) {
    engine::Project::Reset();
    engine::RegisterEngineTypes(engine::TypeRegistry::Get());
    engine::AudioClip::ResetCatalog();
    engine::AudioClip::Register("music_loop", 0.5f);
    engine::AudioClip::Register("cat_meow", 0.05f);
    engine::World world;
    engine::AddEngineSystems(world);
    auto* radio = world.CreateObject("Radio")->AddComponent<engine::AudioSource>();
    radio->clip = "music_loop";
    radio->loop = true;
    radio->playOnAwake = false;
    auto* menu = world.CreateObject("Menu")->AddComponent<engine::AudioSource>();
    menu->ignoreListenerPause = true;
    menu->playOnAwake = false;

    AudioMixer mixer; // never opened: keeps its voices, silent
    auto backend = std::make_shared<SdlAudioBackend>(mixer);
    world.GetSystem<engine::AudioSystem>()->SetBackend(backend);

    radio->Play();
    radio->Play(); // replaces, not doubles
    // VoiceOf gives 0 when the source has no voice. The count of one below shows that the second
    // Play took the place of the first.
    int main = backend->VoiceOf("Radio");
    ASSERT_NE(main, 0);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    radio->PlayOneShot("cat_meow");
    radio->PlayOneShot("cat_meow");
    menu->PlayOneShot("cat_meow");
    auto shots = backend->OneShotsOf("Radio");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_NE(shots[0], main);
    // One loop, two meows from the radio and one from the menu.
    EXPECT_EQ(mixer.VoiceCount(), 4u);
    EXPECT_EQ(backend->CachedClips(), 2u); // synthesized once per name

    radio->Pause();
    // Pausing a source holds its one-shots as well as its main voice.
    EXPECT_TRUE(mixer.IsPaused(main));
    EXPECT_TRUE(mixer.IsPaused(shots[1]));
    radio->UnPause();
    EXPECT_FALSE(mixer.IsPaused(main));

    // The listener's pause holds the game's sounds but not the menu's.
    engine::AudioListener::pause = true;
    // Setting the listener's flag does not touch the mixer by itself here; Sync carries it over to
    // the voices. The flag is static, so it has to be switched back before the test ends.
    backend->Sync();
    EXPECT_TRUE(mixer.IsPaused(main));
    EXPECT_FALSE(mixer.IsPaused(backend->OneShotsOf("Menu").at(0)));
    engine::AudioListener::pause = false;
    backend->Sync();
    EXPECT_FALSE(mixer.IsPaused(main));

    // Finished one-shots are forgotten; the loop plays on.
    std::vector<float> out(44100 / 5);
    // Mixing by hand stands in for the sound device and moves time on. The 8820 samples outlast
    // the 0.05 second meows, and the next Sync drops those that have finished.
    mixer.Mix(out.data(), int(out.size()));
    backend->Sync();
    EXPECT_TRUE(backend->OneShotsOf("Radio").empty());
    EXPECT_TRUE(mixer.IsPlaying(main));

    radio->Stop();
    EXPECT_FALSE(mixer.IsPlaying(main));
    // The world is declared before the mixer and so is destroyed after it. Detaching the backend
    // keeps the world from holding one whose mixer is gone.
    world.GetSystem<engine::AudioSystem>()->SetBackend(nullptr);
    engine::AudioClip::ResetCatalog();
}

// ---- Links -------------------------------------------------------------------

TEST(DesktopUrlOpener, TheUrlIsOneArgumentAndNeverReachesAShell) {
    fs::path dir = fs::temp_directory_path() / ("player-url-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "opener.sh", out = dir / "got", planted = dir / "planted";
    {
        // The inner block closes the script before it is started; the system may refuse to run a
        // file that is still open for writing.
        std::ofstream s(script);
        // The script records how many arguments it got and the first of them, as in "1|" followed
        // by the URL.
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << out.string() << "\"\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    // The space, semicolon, ampersand, $(id) and quotes all mean something to a shell. If one read
    // this text, the argument would be split or changed, or the planted file would appear.
    const std::string url = "https://example.com/a b?q=1;touch " + planted.string() + "&x=$(id)'\"";
    std::string error;
    ASSERT_TRUE(SpawnWithArgument(script.string(), url, error)) << error;
    // Waits at most 500 x 10 ms, five seconds, for the script to finish, since its output is
    // complete only then.
    for (int i = 0; i < 500 && PendingChildren() > 0; ++i) {
        ReapChildren();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(PendingChildren(), 0u);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url);
    EXPECT_FALSE(fs::exists(planted));

    // A program that cannot be started is reported to the caller at once, with its path in the
    // error.
    EXPECT_FALSE(SpawnWithArgument((dir / "missing").string(), url, error));
    EXPECT_NE(error.find("missing"), std::string::npos);

    // Only web and mail links start anything.
    InstallDesktopUrlOpener();
    ASSERT_TRUE(engine::Application::urlOpener);
    engine::Application::urlOpener("file:///etc/passwd");
    engine::Application::urlOpener("-x https://example.com");
    // Neither link left a child behind: the first has another scheme, and the second starts with a
    // dash, which a program could take for an option.
    EXPECT_EQ(PendingChildren(), 0u);
    engine::Application::urlOpener = nullptr;
    fs::remove_all(dir);
}

// ---- Options -----------------------------------------------------------------

TEST(DesktopOptions, SceneAndScreenshotOptions) {
    app::Options o = app::ParseOptions({"--scene", "2", "--screenshot", "x.png", "--after", "1.5", "--stats"});
    EXPECT_FALSE(o.verbose);
    EXPECT_TRUE(app::ParseOptions({"--verbose"}).verbose);
    app::Options sized = app::ParseOptions({"--window", "720x1280"});
    EXPECT_EQ(sized.windowWidth, 720);
    EXPECT_EQ(sized.windowHeight, 1280);
    EXPECT_EQ(o.windowWidth, 1280);
    // Covers a missing side, zero, sides too small (159) and too large (16385), a fraction and
    // plain text. Each must throw instead of falling back to the default size.
    for (auto bad : {"720", "720x", "x1280", "0x0", "159x720", "720.5x1280", "16385x720", "ax b"})
        EXPECT_THROW(app::ParseOptions({"--window", bad}), std::invalid_argument) << bad;
    EXPECT_EQ(o.scene, 2);
    EXPECT_EQ(o.screenshot, "x.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 1.5);
    EXPECT_TRUE(o.stats);
    for (auto bad : {std::vector<std::string>{"--scene", "-1"}, {"--scene", "1.5"}, {"--scene"}, {"--after", "-2"}})
        EXPECT_THROW(app::ParseOptions(bad), std::invalid_argument) << bad[0];
}

TEST(DesktopOptions, SceneOptionLoadsThatBuildIndexAfterStartUp) {
    fs::path data = fs::temp_directory_path() / ("player-scene-" + std::to_string(::getpid()));
    app::Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.contentDir = kContent;
    o.scene = 1;
    {
        // The host lives in its own block so that it is gone before the data folder is deleted and
        // the project is reset.
        app::GameHost host(o);
        ASSERT_TRUE(host.Start());
        EXPECT_EQ(host.World().ActiveScene()->buildIndex, 1);
        EXPECT_NE(host.World().FindByPath("Cat"), nullptr);
    }
    o.scene = 7;
    {
        // Declared before the host, so it is still capturing while the host shuts down. An index
        // with no scene behind it must make Start return false.
        engine::LogCapture logs;
        app::GameHost host(o);
        EXPECT_FALSE(host.Start());
    }
    fs::remove_all(data);
    engine::Project::Reset();
}

// ---- The real player on a display (run through the desktop.xvfb test) --------

namespace {

// A status of -1 means that the game was not run. When the PNG cannot be read, the image is left
// empty and error says why.
struct Shot {
    int status = -1;
    Image image;
    std::string error;
};

// Runs the game binary for a screenshot after `after` seconds of game time.
Shot TakeScreenshot(const std::string& name, const std::string& extraArgs, double after) {
    fs::path dir = fs::temp_directory_path() / ("player-shot-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path png = dir / "out.png";
    // The paths are quoted for the shell but extraArgs is not, so callers quote their own values.
    // The separate data folder keeps saved settings of other runs out of the picture.
    std::string cmd = std::string("'") + CATGAME_BINARY + "' --screenshot '" + png.string() + "' --after " +
                      std::to_string(after) + " --mute --data-dir '" + (dir / "data").string() + "' " + extraArgs;
    Shot shot;
    // Blocks until the game has taken its picture and quit.
    shot.status = std::system(cmd.c_str());
    if (!ReadPng(png.string(), shot.image, shot.error)) shot.image = {};
    // The image is already in memory, so the folder can go.
    fs::remove_all(dir);
    return shot;
}

// Stops counting at 64, which is plenty for telling a blank picture from a drawn one. Alpha is
// ignored, and red, green and blue are packed into one number, so (1, 2, 3) becomes 0x010203.
size_t DistinctColours(const Image& img) {
    std::set<std::uint32_t> seen;
    for (size_t i = 0; i + 3 < img.rgba.size() && seen.size() < 64; i += 4)
        seen.insert(std::uint32_t(img.rgba[i]) << 16 | std::uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    return seen.size();
}

// Compares red, green and blue, not alpha. For example, 0.85 x 255 = 216.75 rounds to 217, so with
// the default tolerance 214 to 220 pass.
bool Near(const std::uint8_t* px, glm::vec4 c, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(px[i]) - int(std::lround(c[i] * 255))) > tolerance) return false;
    return true;
}

} // namespace

TEST(DesktopDisplay, GameScreenshotShowsTheMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run through the desktop.xvfb test";
    Shot shot = TakeScreenshot("menu", "--content '" + kContent + "'", 1.0);
    ASSERT_EQ(shot.status, 0);
    ASSERT_GT(shot.image.width, 0) << shot.error;
    EXPECT_GT(DistinctColours(shot.image), 8u);

    // Where the UI must be, from the same scene laid out headless at the window's size.
    engine::Material::ResetAll();
    engine::Project::Load(kContent);
    app::RegisterAllTypes();
    glm::vec4 marker, bar;
    {
        engine::World world;
        engine::AddEngineSystems(world);
        // Takes the size from the picture, not from the options, so the expected rects fit
        // whatever window the game really got.
        engine::Screen::SetSize(shot.image.width, shot.image.height);
        world.LoadSceneNow(0);
        // An object that is not found gives a default Rect, and the width checks below stop the
        // test before any pixel is read from it. The rects are copied out because the world ends
        // with this block.
        auto rectOf = [&](const char* path) {
            engine::GameObject* o = world.FindByPath(path);
            engine::Rect r = o ? o->GetComponent<engine::Image>()->ScreenRect() : engine::Rect{};
            return glm::vec4(r.x, r.y, r.width, r.height);
        };
        marker = rectOf("Canvas/Marker");
        bar = rectOf("Canvas/BarBack");
    }
    engine::Project::Reset();
    ASSERT_GT(marker.z, 10);
    ASSERT_GT(bar.z, 10);
    // Turns a fraction of a rect into a pixel. In a bar 600 pixels wide the fill ends at 360, so
    // 0.3 reads pixel 180 inside it and 0.8 reads pixel 480 beyond it.
    auto at = [&](glm::vec4 r, float fx, float fy) {
        return shot.image.PixelFromBottom(int(r.x + r.z * fx), int(r.y + r.w * fy));
    };
    EXPECT_TRUE(Near(at(marker, 0.5f, 0.5f), {0.85f, 0.25f, 0.3f, 1}));
    EXPECT_TRUE(Near(at(bar, 0.3f, 0.5f), {1, 0.6f, 0.1f, 1}));     // inside the 60 % fill
    EXPECT_TRUE(Near(at(bar, 0.8f, 0.5f), {0.1f, 0.1f, 0.12f, 1})); // the back beyond it
}

TEST(DesktopDisplay, GameScreenshotOfTheRealGame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run through the desktop.xvfb test";
    Shot shot = TakeScreenshot("game", "", 3.0);
    ASSERT_EQ(shot.status, 0);
    ASSERT_GT(shot.image.width, 0) << shot.error;

    // Whether the content shows anything after that long decides what the picture must be:
    // today the entry scene has neither camera nor UI, and the picture is the plain default.
    fs::path data = fs::temp_directory_path() / ("player-real-" + std::to_string(::getpid()));
    bool showsSomething = false;
    {
        app::Options o;
        o.headless = true;
        o.dataDir = data.string();
        // The same game time as the screenshot, so both runs have reached the same point.
        o.seconds = 3.0;
        app::GameHost host(o);
        ASSERT_TRUE(host.Start());
        host.RunHeadless();
        DrawList list = BuildSceneDraw(host.World(), shot.image.width, shot.image.height);
        showsSomething = engine::Camera::main() || !list.meshes.empty() || !list.ui.empty();
    }
    fs::remove_all(data);
    engine::Project::Reset();
    if (showsSomething) {
        EXPECT_GT(DistinctColours(shot.image), 8u) << "the game's first screen came out blank";
    } else {
        // With nothing to show, the whole picture must be the default clear colour: one colour in
        // all, checked at the bottom left pixel.
        EXPECT_EQ(DistinctColours(shot.image), 1u);
        EXPECT_TRUE(Near(shot.image.PixelFromBottom(0, 0), CameraDraw{}.clearColor));
    }
}
