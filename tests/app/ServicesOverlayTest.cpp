/*
 * Drives the desktop overlay that draws ads, banners, the consent dialog and store screens and
 * takes their presses. Each test starts something through a services SDK, runs world frames until
 * the sandbox latency has passed, then reads the overlay's texts and sends presses at chosen
 * points. A press returns true when the overlay keeps it and false when it is left to the game.
 * The sandbox profile and application focus are global, so the fixture sets them up and resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include "app/desktop/ServicesOverlay.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "services/ServicesModule.h"
#include "services/consent/ConsentSdk.h"
#include "services/mediation/MediationSdk.h"
#include "services/sandbox/Sandbox.h"
#include "services/store/Store.h"

using namespace app::desktop;

namespace {

// The same size must go to the drawing, the rectangle helpers and the press handler, or a computed
// button centre would miss its button.
constexpr int W = 1280, H = 720;

class ServicesOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::Application::SetFocused(true);
        // The short latency lets Run(0.2f) outlast a load, while reward_after leaves a full second
        // in which an ad can be closed too early.
        services::Sandbox::Use(services::SandboxProfile::Parse(
            "mediation: {latency: 0.1, formats: {rewarded: {reward_after: 1}}}\nconsent: {latency: 0.1, answer: ask}\n", "t.yaml"));
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        world = std::make_unique<engine::World>();
        engine::AddEngineSystems(*world);
        services::AddServiceSystems(*world);
    }
    void TearDown() override {
        world.reset();
        engine::Application::Reset();
        services::Sandbox::Use(services::SandboxProfile::Defaults());
    }
    // Adding 0.5 rounds to the nearest frame, since float error could otherwise drop one: 0.2 s
    // gives 12 frames.
    void Run(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) world->Frame(1 / 60.f);
    }
    // Builds a fresh draw list on each call and runs no frame, so it shows the overlay as it
    // stands at that moment.
    std::vector<std::string> Texts() {
        DrawList list;
        AddServicesOverlay(list, W, H);
        std::vector<std::string> out;
        for (auto& d : list.ui)
            if (auto* t = std::get_if<TextDraw>(&d)) out.push_back(t->text);
        return out;
    }
    // Rectangles hold x, y, width, height: {480, 0, 320, 50} has its centre at {640, 25}.
    static glm::vec2 Centre(glm::vec4 r) { return {r.x + r.z / 2, r.y + r.w / 2}; }
    std::unique_ptr<engine::World> world;
};

TEST_F(ServicesOverlayTest, RewardedAdShowsItsCountdownAndTheCloseButtonSkipsOrCloses) {
    int rewards = 0;
    services::MediationSdk::Rewarded.OnAdReceivedRewardEvent.Add([&](std::string, services::MediationReward, services::MediationAdInfo) { ++rewards; });
    // The first pass closes the ad early and the second after the reward, so one reward in total
    // proves that skipping earns nothing.
    for (bool waitForReward : {false, true}) {
        services::MediationSdk::LoadRewardedAd("rw");
        Run(0.2f);
        services::MediationSdk::ShowRewardedAd("rw");
        Run(0.1f);
        // At most 0.1 s of the one-second countdown has gone, and the label must still say 1, so
        // the remainder is not cut down to 0.
        auto texts = Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Reward in 1 s"), texts.end());
        EXPECT_FALSE(engine::Application::isFocused());
        // A press on the ad itself is a click, not a close.
        EXPECT_TRUE(HandleServicesOverlayPress({W / 2.f, H / 4.f}, W, H));
        EXPECT_NE(services::AdScreen::Current(), nullptr);
        if (waitForReward) {
            Run(1.0f);
            texts = Texts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Reward earned"), texts.end());
        }
        EXPECT_TRUE(HandleServicesOverlayPress(Centre(AdCloseRect(W, H)), W, H));
        Run(0.1f);
        EXPECT_EQ(services::AdScreen::Current(), nullptr);
        EXPECT_TRUE(engine::Application::isFocused());
    }
    EXPECT_EQ(rewards, 1);
}

TEST_F(ServicesOverlayTest, BannersSitAtTheirPositionsAndTakeTheirPresses) {
    // y grows upwards from the bottom edge, so a bottom banner has y 0 and a top one has y plus
    // height equal to H.
    glm::vec4 bottom = BannerRect("bottom_center", 320, 50, W, H);
    EXPECT_FLOAT_EQ(bottom.y, 0);
    EXPECT_FLOAT_EQ(bottom.x + bottom.z / 2, W / 2.f);
    glm::vec4 topRight = BannerRect("top_right", 300, 250, W, H);
    EXPECT_FLOAT_EQ(topRight.x + topRight.z, W);
    EXPECT_FLOAT_EQ(topRight.y + topRight.w, H);
    int clicks = 0;
    services::MediationSdk::Banner.OnAdClickedEvent.Add([&](std::string, services::MediationAdInfo) { ++clicks; });
    services::MediationSdk::CreateBanner("b", services::MediationPosition::BottomCenter);
    services::MediationSdk::ShowBanner("b");
    Run(0.2f);
    EXPECT_FALSE(HandleServicesOverlayPress({W / 2.f, H / 2.f}, W, H)); // the game's
    EXPECT_TRUE(HandleServicesOverlayPress(Centre(bottom), W, H));
    Run(0.1f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ServicesOverlayTest, ConsentDialogIsModalAndItsButtonsAnswer) {
    // Consent goes in order: update the information, load the form, show it. Update and load each
    // get 0.2 s, twice the sandbox latency.
    services::ConsentInformation::Update({}, [](std::optional<services::FormError>) {});
    Run(0.2f);
    std::shared_ptr<services::ConsentForm> form;
    services::ConsentForm::Load([&](std::shared_ptr<services::ConsentForm> f, std::optional<services::FormError>) { form = f; });
    Run(0.2f);
    ASSERT_TRUE(form);
    // No frame runs from here on, so the dialog must appear at once and the press must settle the
    // answer by itself.
    form->Show([](std::optional<services::FormError>) {});
    auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Consent"), texts.end());
    EXPECT_TRUE(HandleServicesOverlayPress({5, 5}, W, H)); // outside the buttons: still taken, still open
    EXPECT_TRUE(services::ConsentDialog::Showing());
    EXPECT_TRUE(HandleServicesOverlayPress(Centre(ConsentButtonRect(true, W, H)), W, H));
    EXPECT_FALSE(services::ConsentDialog::Showing());
    EXPECT_TRUE(services::ConsentInformation::UserAgreed());
}

} // namespace

namespace {

bool Has(const std::vector<std::string>& texts, const std::string& part) {
    for (auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(ServicesOverlayTest, TheStoreScreensShowTheUpdateAndTheRestartPromptTakesItsButtonOnly) {
    // With 0.5 s of latency and a 2 s download, an update should be done about 2.5 s after its
    // start: 1.5 s falls within the download and 3.1 s after it.
    services::Sandbox::Use(services::SandboxProfile::Parse("store: {latency: 0.5, download_seconds: 2}\n", "t.yaml"));
    services::AppUpdateInfo info;
    info.availability = services::UpdateAvailability::UpdateAvailable;
    info.immediateAllowed = info.flexibleAllowed = true;
    services::AppUpdateManager store;

    // Immediate: the whole screen, every press taken, until installed.
    store.StartUpdate(info, {services::AppUpdateType::Immediate, false});
    Run(1.5f);
    EXPECT_TRUE(Has(Texts(), "Updating Cat Mischief"));
    EXPECT_TRUE(Has(Texts(), "Downloading... "));
    EXPECT_TRUE(HandleServicesOverlayPress({10, 10}, W, H));
    Run(1.6f);
    EXPECT_TRUE(Has(Texts(), "Update installed"));
    Run(2);
    EXPECT_FALSE(Has(Texts(), "Updating Cat Mischief"));
    EXPECT_FALSE(HandleServicesOverlayPress({10, 10}, W, H));

    // Flexible: a bar over the game that takes no press, then the prompt.
    auto request = store.StartUpdate(info, {services::AppUpdateType::Flexible, false});
    Run(1.5f);
    EXPECT_TRUE(Has(Texts(), "Downloading update... "));
    EXPECT_FALSE(HandleServicesOverlayPress({10, 10}, W, H));
    Run(2);
    EXPECT_TRUE(Has(Texts(), "Update downloaded"));
    std::string completed;
    // The callback stays silent until the restart button is pressed, so an empty 'completed' shows
    // that no restart has begun.
    store.CompleteUpdate([&](std::string e) { completed = e; });
    Run(0.6f);
    EXPECT_TRUE(Has(Texts(), "An update has just been downloaded."));
    EXPECT_TRUE(HandleServicesOverlayPress({10, 10}, W, H)) << "the prompt is modal";
    EXPECT_TRUE(completed.empty()) << "a press beside the button does not restart";
    EXPECT_TRUE(HandleServicesOverlayPress(Centre(RestartButtonRect(W, H)), W, H));
    EXPECT_EQ(completed, "NoError");
    EXPECT_FALSE(Has(Texts(), "An update has just been downloaded."));
    engine::Application::SetFocused(true);
}

} // namespace
