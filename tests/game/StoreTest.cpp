/*
 * Runs the update check, review flow, review prompt, star rating and reminders against simulated
 * services. Use supplies the store's latencies and answers, NewRun starts a run, and Run lets time
 * pass; results are read from the recorded operations, the log, the prefs and the components
 * themselves. Waits are chosen to fall between two simulated answers, so changing a latency means
 * working out the waits again. Some state outlives an object or a world, such as the static store
 * pointer, the store screen and scheduled notifications, and the tests reset it themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/ui/Graphic.h"
#include "game/ads/RemoteConfigurationSetting.h"
#include "game/core/PrefKeys.h"
#include "game/store/AutoReview.h"
#include "game/store/GoogleReviewAndUpdate.h"
#include "game/store/ManualNotificationManager.h"
#include "game/store/RateUs.h"
#include "services/notifications/Notifications.h"
#include "services/store/Store.h"
#include "AdsTestSupport.h"

namespace {

using game::GoogleReviewAndUpdate;

class StoreTest : public adstest::AdsWorldTest {
protected:
    // The pointer is static, so it is cleared to keep one test's store from turning up in the
    // next.
    void TearDown() override {
        GoogleReviewAndUpdate::Instace = nullptr;
        adstest::AdsWorldTest::TearDown();
    }
    GoogleReviewAndUpdate* MakeStore() { return world->CreateObject("Store")->AddComponent<GoogleReviewAndUpdate>(); }
    // Matches the kind and name fields side by side, so it depends on the recorder writing them in
    // that order. The closing quote keeps a longer name with the same beginning from counting.
    int Ops(const std::string& name) {
        int n = 0;
        for (auto& line : services::Sandbox::Recorded())
            n += line.find("\"kind\":\"op\",\"name\":\"" + name + "\"") != std::string::npos ? 1 : 0;
        return n;
    }
    // Counts lines, not occurrences, so an expected 1 also proves that a message was not repeated.
    int Said(const std::string& text) {
        int n = 0;
        for (auto& l : log.Lines()) n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

// A forced update may only be immediate and an unforced one only flexible; when the store
// disallows that kind, nothing starts and the other kind is not tried.
TEST_F(StoreTest, TheUpdateCheckPicksItsKindOrNothing) {
    struct Case {
        const char* name;
        const char* store;
        bool withRemote;
        bool forced;
        int immediate, flexible;
        // Empty means the log is not checked for that row, not that it has to be silent.
        const char* says;
    } cases[] = {
        {"check fails", "{update_error: InternalError}", true, false, 0, 0, "Update check failed: InternalError"},
        {"no update", "{update_available: false}", true, true, 0, 0, "No update available"},
        {"forced", "{update_available: true}", true, true, 1, 0, ""},
        {"forced, immediate not allowed: nothing", "{update_available: true, immediate_allowed: false}", true, true, 0, 0, ""},
        {"not forced", "{update_available: true}", true, false, 0, 1, ""},
        {"not forced, flexible not allowed: no fallback", "{update_available: true, flexible_allowed: false}", true, false, 0, 0, ""},
        {"no remote configuration counts as not forced", "{update_available: true}", false, true, 0, 1, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Force_update is written for every row, even the one that creates no remote component.
        // There it is true, yet the flexible update is expected, because nothing reads it.
        Use(std::string("store: ") + c.store + "\nremote: {latency: 0.1, values: {Force_update: " + (c.forced ? "true" : "false") + "}}\n");
        NewRun();
        // Lets Said count this row's messages alone.
        log.Clear();
        if (c.withRemote) {
            auto* o = world->CreateObject("Remote");
            o->AddComponent<game::RemoteConfigurationSetting>();
        }
        MakeStore();
        Run(2);
        int immediate = 0, flexible = 0;
        // Ops matches names only and cannot tell the two update types apart, so the type is
        // matched here.
        for (auto& line : services::Sandbox::Recorded()) {
            immediate += line.find("\"StartUpdate\",\"type\":\"immediate\"") != std::string::npos;
            flexible += line.find("\"StartUpdate\",\"type\":\"flexible\"") != std::string::npos;
        }
        EXPECT_EQ(immediate, c.immediate);
        EXPECT_EQ(flexible, c.flexible);
        if (*c.says) {
            EXPECT_EQ(Said(c.says), 1);
        }
        // The screen and the focus are global, so both are put back before the next row.
        services::StoreScreen::Reset();
        engine::Application::SetFocused(true);
    }
}

// The store has answered by 0.2 s, but the remote value needs about 4 s. At 1 s a check that did
// not wait would already have started an update; at 5 s the fetched value is in and the choice is
// immediate.
TEST_F(StoreTest, AForcedUpdateCheckedBeforeTheFetchWaitsForItAndStaysImmediate) {
    // The services layer and the fetch take 2 s each; the store answers in 0.2 s.
    Use("store: {latency: 0.2, update_available: true}\nremote: {latency: 2, values: {Force_update: true}}\n");
    NewRun();
    auto* o = world->CreateObject("Remote");
    auto* remote = o->AddComponent<game::RemoteConfigurationSetting>();
    MakeStore();
    Run(1);
    EXPECT_FALSE(remote->Fetched());
    EXPECT_EQ(Ops("StartUpdate"), 0) << "nothing is chosen on the default Force_update";
    Run(4);
    EXPECT_TRUE(remote->Fetched());
    EXPECT_EQ(Ops("StartUpdate"), 1);
    EXPECT_EQ(services::StoreScreen::Current().view, services::StoreView::Immediate);
    engine::Application::SetFocused(true);
}

// Three reports lead to only two completions: the second arrives while the first completion is
// running, and the third comes after the failure has released the guard.
TEST_F(StoreTest, ADownloadedUpdateIsCompletedOnceAtATimeAndAgainAfterAFailure) {
    // Three "downloaded" reports 0.5 s apart; each completion fails 0.5 s after it starts.
    Use("store: {latency: 0.5, update_available: true, flexible_statuses: [downloaded, downloaded, downloaded], "
        "complete_error: InstallNotAllowed}\n");
    NewRun();
    auto* store = MakeStore();
    Run(1.25f); // info at 0.5, the first "downloaded" at 1.0: completing
    // 1.25 s lies between the completion's start at 1.0 and its failure at 1.5, so the guard is
    // seen while held.
    EXPECT_TRUE(store->isCompletingUpdate);
    EXPECT_EQ(Ops("CompleteUpdate"), 1);
    Run(0.5f); // the second report (1.5) comes while completing and is ignored; the completion fails
    EXPECT_EQ(Ops("CompleteUpdate"), 1);
    EXPECT_EQ(Said("CompleteUpdate failed: InstallNotAllowed"), 1);
    EXPECT_FALSE(store->isCompletingUpdate);
    // The completion begun at 2.0 fails at 2.5, well before this wait ends at 3.0, so the guard is
    // clear once more.
    Run(1.25f); // the third report (2.0) finds the guard clear again
    EXPECT_EQ(Ops("CompleteUpdate"), 2);
    EXPECT_EQ(Said("CompleteUpdate failed: InstallNotAllowed"), 2);
    EXPECT_FALSE(store->isCompletingUpdate);
}

// A flow has two steps of 0.5 s each, the request and then the launch. At 0.6 s the ticket from
// the request is held; at 1.2 s the launch is over and the ticket is gone.
TEST_F(StoreTest, OneReviewFlowAtATimeAndAFailedRequestKeepsNoTicket) {
    Use("store: {latency: 0.5}\n");
    NewRun();
    auto* store = MakeStore();
    store->RequestReview();
    store->RequestReview();
    EXPECT_EQ(Ops("RequestReviewFlow"), 1);
    EXPECT_EQ(Said("Review request ignored: a review flow is already under way"), 1);
    Run(0.6f);
    EXPECT_TRUE(store->reviewInfo.has_value());
    Run(0.6f);
    EXPECT_FALSE(store->reviewInfo.has_value());
    EXPECT_EQ(Said("Review completed"), 1);
    store->RequestReview(); // idle again: a new flow
    EXPECT_EQ(Ops("RequestReviewFlow"), 2);
    Run(1.2f);

    // No NewRun here: the same store component carries on with new answers. The launch error would
    // matter only if a launch followed the failed request.
    Use("store: {latency: 0.5, review_error: ReviewUnavailable, launch_error: Cancelled}\n");
    store->RequestReview();
    Run(1.2f);
    EXPECT_EQ(Said("Review request failed: ReviewUnavailable"), 1);
    EXPECT_FALSE(store->reviewInfo.has_value());
    EXPECT_FALSE(store->ReviewUnderWay());
}

// The prompt waits about 30 s from being enabled. If no review component exists by then, the
// attempt does not use up the single prompt, because OnceReview stays 0.
TEST_F(StoreTest, TheReviewPromptAsksOnceAndWaitsForAReviewComponent) {
    Use("store: {latency: 0.2}\n");
    NewRun();
    auto* o = world->CreateObject("Prompt");
    o->AddComponent<game::AutoReview>();
    Run(31);
    EXPECT_EQ(engine::Prefs::GetInt(game::keys::OnceReview), 0) << "no review component: nothing is stored";
    // The next enabling tries again, now with one alive.
    MakeStore();
    // Turning it off and on starts a new wait; the first one has already run out.
    o->SetActive(false);
    o->SetActive(true);
    // The checks at 29 s and 30.5 s bracket the delay, so asking too early fails as well as asking
    // too late.
    Run(29);
    EXPECT_EQ(Ops("RequestReviewFlow"), 0);
    Run(1.5f);
    EXPECT_EQ(Ops("RequestReviewFlow"), 1);
    EXPECT_EQ(engine::Prefs::GetInt(game::keys::OnceReview), 1);
    o->SetActive(false);
    o->SetActive(true);
    Run(31);
    EXPECT_EQ(Ops("RequestReviewFlow"), 1) << "once asked, never again";
}

TEST_F(StoreTest, StarsLightFromTheFirstAndTheButtonsFollowTheRating) {
    auto* panel = world->CreateObject("Panel");
    // Kept off while the stars, buttons and stored rating are set up, so the component first
    // becomes active with everything in place.
    panel->SetActive(false);
    auto* rate = panel->AddComponent<game::RateUs>();
    std::vector<engine::Image*> images;
    for (int i = 0; i < 5; ++i) {
        auto* star = world->CreateObject("Star" + std::to_string(i + 1), panel->transform());
        images.push_back(star->AddComponent<engine::Image>());
        // A marker that is neither "on" nor "off", so a star nobody has touched can be recognised.
        images.back()->sprite = "scene";
        rate->stars.push_back(star);
    }
    rate->stars.push_back(nullptr); // a missing star is passed over
    auto* thanks = world->CreateObject("Thanks", panel->transform());
    auto* visit = world->CreateObject("Visit", panel->transform());
    rate->ThanksBtn = thanks;
    rate->VisitBtn = visit;
    rate->ActiveSprite = "on";
    rate->DullSprite = "off";
    engine::Prefs::SetInt(game::keys::Rating, 0);
    panel->SetActive(true);
    Run(0.1f);
    // Never rated: the scene's look stays.
    EXPECT_EQ(images[0]->sprite, "scene");
    EXPECT_TRUE(thanks->activeSelf());
    EXPECT_TRUE(visit->activeSelf());

    // Up to 3 the thanks button shows, from 4 the visit button. The order of rows matters: 1 after
    // 5 proves that lit stars go dull again, and 9 comes last so that the loop below starts with
    // all stars lit and thanks hidden.
    struct Case {
        int r;
        std::string sprites;
        bool thanks;
    } cases[] = {{2, "on on off off off", true}, {3, "on on on off off", true}, {4, "on on on on off", false},
                 {5, "on on on on on", false},  {1, "on off off off off", true}, {9, "on on on on on", false}};
    for (auto& c : cases) {
        rate->GiveRating(c.r);
        std::string got;
        for (auto* i : images) got += (got.empty() ? "" : " ") + i->sprite;
        EXPECT_EQ(got, c.sprites) << c.r;
        EXPECT_EQ(thanks->activeSelf(), c.thanks) << c.r;
        EXPECT_EQ(visit->activeSelf(), !c.thanks) << c.r;
        EXPECT_EQ(engine::Prefs::GetInt(game::keys::Rating), c.r);
    }
    // Zero and negative ratings change neither stars nor buttons, but they are still stored and
    // kept in rating.
    for (int r : {0, -3}) {
        rate->GiveRating(r);
        EXPECT_EQ(images[0]->sprite, "on") << r;
        EXPECT_FALSE(thanks->activeSelf()) << r;
        EXPECT_EQ(engine::Prefs::GetInt(game::keys::Rating), r) << "stored as given";
        EXPECT_EQ(rate->rating, r);
    }
}

// Titles and bodies pair up by index, and the surplus of the longer list is ignored: three titles
// with one body can only give t1. If either list is empty, nothing is scheduled.
TEST_F(StoreTest, RemindersNeedPairedListsAndStayOneAtATime) {
    // Scheduled notifications live outside the world, so leftovers would spoil the counts.
    services::Notifications::CancelAllNotifications();
    struct Case {
        std::vector<std::string> titles, bodies;
        size_t pending;
        // Titles that may turn up; with more than one pair, the test does not fix which is chosen.
        std::vector<std::string> possible;
    } cases[] = {
        {{}, {"b"}, 0, {}},
        {{"t"}, {}, 0, {}},
        {{"t1", "t2", "t3"}, {"b1"}, 1, {"t1"}},
        {{"t1", "t2"}, {"b1", "b2", "b3"}, 1, {"t1", "t2"}},
    };
    for (auto& c : cases) {
        auto* o = world->CreateObject("Reminders");
        // Off until both lists are filled, so the component does not start with empty ones.
        o->SetActive(false);
        auto* m = o->AddComponent<game::ManualNotificationManager>();
        m->Titles = c.titles;
        m->Body = c.bodies;
        o->SetActive(true);
        Run(0.05f);
        // A loss of focus replaces it; it never adds one.
        m->OnApplicationFocus(false);
        m->OnApplicationFocus(true);
        auto pending = services::Notifications::Scheduled();
        // ASSERT, because pending[0] is read below.
        ASSERT_EQ(pending.size(), c.pending) << c.titles.size() << " titles";
        if (c.pending) {
            EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), pending[0].title), c.possible.end());
            EXPECT_EQ(pending[0].repeatInterval, std::optional<double>(6 * 3600.0));
            // The first reminder is due an hour from now, with 5 s of slack for the time between
            // scheduling and this check.
            EXPECT_NEAR(pending[0].fireTime - engine::Clock::UtcSeconds(), 3600, 5);
            EXPECT_EQ(pending[0].channel, "default_channel");
            EXPECT_EQ(pending[0].smallIcon, "icon_0");
            EXPECT_EQ(pending[0].largeIcon, "icon_1");
        }
        engine::Destroy(o);
        Run(0.05f);
        services::Notifications::CancelAllNotifications();
    }
    // Two starts (the scene loaded again) leave one pending, not two.
    for (int i = 0; i < 2; ++i) {
        auto* o = world->CreateObject("Reminders");
        auto* m = o->AddComponent<game::ManualNotificationManager>();
        m->Titles = {"t"};
        m->Body = {"b"};
        Run(0.05f);
    }
    EXPECT_EQ(services::Notifications::Scheduled().size(), 1u);
}

} // namespace
