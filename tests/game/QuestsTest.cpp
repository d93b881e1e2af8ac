/*
 * Checks the quest flow of the gameplay scene: setting up a quest from its index, counting deeds,
 * the timed chain after completion, and the survival countdown. A test loads the scene with a
 * quest, drives the game manager directly, lets time pass with Run and then reads texts, bars and
 * the stored quest. Many timed checks stand just before and just after a deadline, so a small
 * change to a delay in the game shows up here. The stored quest and the running quest are separate
 * values, and they differ while the completion chain plays.
 */
#include "GameTestSupport.h"
#include "game/core/Tutorial.h"
#include "game/world/Granny.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

// Expected state right after a quest is set up, one row per quest index.
struct QuestCase {
    int quest;
    float target;
    const char* mission;
    const char* counter;
    const char* hint;    // null: none shown
    const char* content; // child of the holder; null: none
};

// Texts are compared exactly, odd spellings included, so a wording changed in the game must be
// changed here too. Mission and hint are separate strings: quest 8 says "Find keys" in one and
// "Find a key" in the other. Quest 9 has a target of 2 but shows "Free" instead of a counter.
const QuestCase kTable[] = {
    {0, 1, "Pick Any Item and Throw on Papa Without getting caught!", "0 / 1", "Pick Any Item and Throw on Papa!", nullptr},
    {1, 3, "Break any 3 items in the Home!", "0 / 3", "Break Any 3 Items in the Home!", nullptr},
    {2, 5, "Find 5 Rubbies Hidden in the Home!", "0 / 5", "Find 5 Rubbies Hidden in the Home!", "HomeGems"},
    {3, 3, "Hit 3 Object Tto the Papa!", "0 / 3", "Hit 3 Object Tto the Papa!", nullptr},
    {4, 2, "Find a key and Open The Quest Box!", "0 / 2", "Find a key and Open The Quest Box!", "HomeKeys"},
    {5, 5, "Break any 5 items in the Home!", "0 / 5", "Break Any 5 Items in the Home!", nullptr},
    {6, 5, "Hit 5 Object Tto the Papa!", "0 / 5", "Hit 5 Object Tto the Papa!", nullptr},
    {7, 8, "Find 8 Rubbies Hidden in the Home!", "0 / 8", "Find 8 Rubbies Hidden in the Home!", "HomeGems"},
    {8, 2, "Find keys and Open The Quest Box!", "0 / 2", "Find a key and Open The Quest Box!", "HomeKeys"},
    {9, 2, "Enjoy The OpenWorld Experience!", "Free", "Enjoy The Free Experience!", nullptr},
};

class QuestTest : public GameTest {
protected:
    // Looked up afresh at each call, so no test holds a pointer across a scene load or a new
    // setup. Null when there is no holder.
    engine::GameObject* Holder() { return world.FindByPath("Game/GenerateLevels"); }
    // Reports n deeds one after another with no frame between them, so completion can be triggered
    // in the middle of the loop.
    void Deeds(int n) {
        for (int i = 0; i < n; ++i) Gm().AddTargetAchived();
    }
};

} // namespace

TEST_F(QuestTest, EveryQuestIsSetUpFromTheTable) {
    for (const QuestCase& c : kTable) {
        SCOPED_TRACE("quest " + std::to_string(c.quest));
        // Marks the move step as done. Without it quest 0 would hold its hint back and fail the
        // hint checks below.
        Store(keys::MovePanel, 1);
        auto& gm = LoadPlay(c.quest);
        EXPECT_EQ(gm.CurrentQuest(), c.quest);
        EXPECT_EQ(gm.TotalTargets, c.target);
        EXPECT_EQ(gm.TargetAchived, 0);
        // The index counts from 0 and the text from 1, so quest 0 reads "Level 1".
        EXPECT_EQ(TextOf("Canvas/Quest/Level"), "Level " + std::to_string(c.quest + 1));
        EXPECT_EQ(TextOf("Canvas/Quest/Mission"), c.mission);
        EXPECT_EQ(TextOf("Canvas/Quest/Targets"), c.counter);
        EXPECT_EQ(FillOf("Canvas/Quest/Bar"), 0);
        EXPECT_TRUE(Shown("Canvas/Hint"));
        EXPECT_EQ(TextOf("Canvas/Hint/Text"), c.hint);

        engine::GameObject* holder = Holder();
        ASSERT_NE(holder, nullptr);
        if (c.content) {
            // Must stop the test on failure, since the next lines index the first child.
            ASSERT_EQ(holder->Children().size(), 1u);
            EXPECT_EQ(holder->Children()[0]->name, c.content);
            // The manager keeps the loaded copy, not the holder. For quests without content the
            // reference has to be empty.
            EXPECT_EQ(gm.level.Get(), holder->Children()[0]->transform());
        } else {
            EXPECT_TRUE(holder->Children().empty());
            EXPECT_FALSE(gm.level);
        }
    }
}

TEST_F(QuestTest, QuestZeroShowsItsHintOnlyAfterTheMoveStep) {
    Store(keys::MovePanel, 0);
    LoadPlay(0);
    EXPECT_EQ(TextOf("Canvas/Quest/Mission"), kTable[0].mission);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "0 / 1");
    EXPECT_FALSE(Shown("Canvas/Hint"));
}

TEST_F(QuestTest, HintBoxHidesAfterThreeAndAHalfSecondsAndANewHintRestartsIt) {
    LoadPlay(1);
    Run(2);
    Gm().tutorialShow->ShowMsg("another");
    // 5.3 s after the quest's own hint but 3.3 s after the new one. The 0.4 s that follow make it
    // 3.7 s, just past the limit of 3.5 s.
    Run(3.3f);
    EXPECT_TRUE(Shown("Canvas/Hint"));
    EXPECT_EQ(TextOf("Canvas/Hint/Text"), "another");
    Run(0.4f);
    EXPECT_FALSE(Shown("Canvas/Hint"));
}

TEST_F(QuestTest, ContentComesFromTheEnvironmentsFolderAndIsPlacedByItsTemplate) {
    // Quest 2 gives "HomeGems" in environment 0; the same quest must take its content from the
    // office folder here.
    Store(keys::Env, 1);
    auto& gm = LoadPlay(2);
    EXPECT_EQ(gm.LevelHolderName, "LevelsOffice");
    ASSERT_NE(Holder(), nullptr);
    ASSERT_EQ(Holder()->Children().size(), 1u);
    EXPECT_EQ(Holder()->Children()[0]->name, "OfficeGems");

    Store(keys::Env, 0);
    auto& home = LoadPlay(4);
    glm::vec3 placed = home.level->position();
    EXPECT_FLOAT_EQ(placed.x, -1);
    EXPECT_FLOAT_EQ(placed.z, 4);
}

TEST_F(QuestTest, SettingUpTwiceLeavesOneHolderWithOneCopy) {
    auto& gm = LoadPlay(2);
    gm.SetQuest(7);
    gm.SetQuest(7);
    // Counted by name among the children, because a lookup by path returns one object even when
    // there are several. Loading has already set up quest 2, so the two calls above are the second
    // and third setup in this scene.
    int holders = 0;
    for (auto& child : Obj("Game")->Children())
        if (child->name == "GenerateLevels") ++holders;
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(Holder()->Children().size(), 1u);
}

TEST_F(QuestTest, MissingTemplateLoadsNoContentButStillMakesTheHolder) {
    Store(keys::Env, 1); // the office folder has no key template
    auto& gm = LoadPlay(4);
    ASSERT_NE(Holder(), nullptr);
    EXPECT_TRUE(Holder()->Children().empty());
    EXPECT_FALSE(gm.level);
}

TEST_F(QuestTest, CompletionChainRunsOnItsTimelineAndStoresTheQuestAtTheTarget) {
    FakeAds* ads = nullptr;
    // Added through the hook so that the fake manager is in place for the scene's start.
    BeforeStart = [&] { ads = AddFakeAds(); };
    auto& gm = LoadPlay(2);
    // One short of the target of 5: the counter moves but nothing is stored yet.
    Deeds(4);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "4 / 5");
    EXPECT_EQ(Stored(keys::Quest), 2);
    Deeds(1);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "5 / 5");
    EXPECT_TRUE(Shown("Canvas/Quest/Done"));
    EXPECT_EQ(Stored(keys::Quest), 3) << "stored the moment the target is reached";

    // The times noted at the side count from the fifth deed. The level-up panel shows from about
    // 0.5 to 3 s, the ad follows at about 3 s, the unlock notice shows from about 6.5 to 8.5 s,
    // and the next quest starts as the notice closes.
    Run(0.45f);
    EXPECT_FALSE(Shown("Canvas/LevelUp"));
    Run(0.1f); // 0.55
    EXPECT_TRUE(Shown("Canvas/LevelUp"));
    Run(2.4f); // 2.95
    EXPECT_FLOAT_EQ(FillOf("Canvas/Quest/Bar"), 1) << "the bar fills in 1 s";
    EXPECT_TRUE(Shown("Canvas/LevelUp"));
    EXPECT_EQ(ads->interstitials, 0);
    Run(0.1f); // 3.05
    EXPECT_FALSE(Shown("Canvas/LevelUp"));
    EXPECT_FALSE(Shown("Canvas/Quest/Done"));
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_TRUE(gm.IsInvoking("ShowInterMsg"));
    Run(3.4f); // 6.45
    EXPECT_FALSE(Shown("Canvas/QuestUnlocked"));
    Run(0.1f); // 6.55
    EXPECT_TRUE(Shown("Canvas/QuestUnlocked"));
    EXPECT_EQ(Stored(keys::Quest), 3) << "the notice does not add again";
    Run(1.9f); // 8.45
    EXPECT_TRUE(Shown("Canvas/QuestUnlocked"));
    // Storage already holds 3, yet quest 2 keeps running until the notice is gone.
    EXPECT_EQ(gm.CurrentQuest(), 2);
    Run(0.1f); // 8.55
    EXPECT_FALSE(Shown("Canvas/QuestUnlocked"));
    EXPECT_EQ(gm.CurrentQuest(), 3);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "0 / 3");
    EXPECT_EQ(TextOf("Canvas/Hint/Text"), "Hit 3 Object Tto the Papa!");
    // Long enough for a leftover link of the chain to fire and advance the quest once more.
    Run(10);
    EXPECT_EQ(Stored(keys::Quest), 3);
}

TEST_F(QuestTest, LeavingDuringTheChainKeepsTheCompletedQuest) {
    LoadPlay(1);
    Deeds(3);
    Run(1); // level-up showing, notice not yet due
    // The new scene starts from the stored value, which was written with the third deed, so
    // nothing depends on the chain reaching its end. The 10 s below show that the old scene's
    // pending calls do not advance the quest again.
    auto& next = Load(kPlay);
    EXPECT_EQ(next.CurrentQuest(), 2);
    Run(10);
    EXPECT_EQ(Stored(keys::Quest), 2);
}

TEST_F(QuestTest, DeedsPastTheTargetCountWithoutASecondCompletion) {
    auto& gm = LoadPlay(2);
    // The fifth deed completes the quest and the sixth only raises the counter. A second
    // completion would store 4 instead of 3.
    Deeds(6);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "6 / 5");
    Run(0.6f);
    EXPECT_TRUE(gm.IsInvoking("DisableLevlUp"));
    Run(9);
    EXPECT_EQ(Stored(keys::Quest), 3);
    EXPECT_EQ(gm.CurrentQuest(), 3);
}

TEST_F(QuestTest, FreePlayCountsNothingAndStaysTheLastQuest) {
    auto& gm = LoadPlay(9);
    // Quest 9 has a target of 2, so three counted deeds would have completed it.
    Deeds(3);
    Run(10);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "Free");
    EXPECT_EQ(gm.TargetAchived, 0);
    EXPECT_EQ(Stored(keys::Quest), 9);
}

TEST_F(QuestTest, OutOfRangeStoredQuestSetsOnlyLevelTextHolderAndBar) {
    auto& gm = LoadPlay(12);
    EXPECT_EQ(TextOf("Canvas/Quest/Level"), "Level 13");
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "unset");
    EXPECT_NE(Holder(), nullptr);
    gm.AddTargetAchived(); // no target: the ratio must not be a division by zero
    EXPECT_FALSE(std::isnan(FillOf("Canvas/Quest/Bar")));
}

// ---- survival countdown ----

class SurvivalTest : public QuestTest {
protected:
    // Needs a loaded scene with a "Granny" object that carries the component.
    game::Granny& GrannyOf() { return *Obj("Granny")->GetComponent<game::Granny>(); }
};

TEST_F(SurvivalTest, CountdownRunsTwentySecondsAndASecondHitResetsOnlyTheSeconds) {
    auto& gm = LoadPlay(0);
    GrannyOf().FollowPlayer = true;
    gm.StartCalCulateSurvival();
    world.Frame(kStep);
    EXPECT_EQ(TextOf("Canvas/Survival/Time"), "00:20");
    EXPECT_TRUE(gm.survival);
    Run(10);
    EXPECT_EQ(TextOf("Canvas/Survival/Time"), "00:10");
    float barAtHit = FillOf("Canvas/Survival/Bar");
    EXPECT_GT(barAtHit, 0);
    EXPECT_LT(barAtHit, 1);

    // From here the two displays part: the seconds go back to 20, while the bar goes on emptying
    // from the first hit. Survival therefore ends 30 s after the first hit, not 20 s.
    gm.StartCalCulateSurvival(); // second hit at 10 s
    EXPECT_FLOAT_EQ(gm.SurvivalTime, 20);
    Run(5);
    EXPECT_LT(FillOf("Canvas/Survival/Bar"), barAtHit) << "the bar keeps its first run";
    EXPECT_EQ(TextOf("Canvas/Survival/Time"), "00:15");
    Run(5.1f);
    EXPECT_EQ(FillOf("Canvas/Survival/Bar"), 0) << "empty 20 s after the first hit";
    Run(9.8f); // 29.9 s
    EXPECT_TRUE(gm.survival);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "0 / 1");
    Run(0.2f);
    EXPECT_FALSE(gm.survival);
    EXPECT_EQ(TextOf("Canvas/Survival/Time"), "00:00");
    // Refilled, ready for the next chase.
    EXPECT_EQ(FillOf("Canvas/Survival/Bar"), 1);
    EXPECT_FALSE(GrannyOf().FollowPlayer);
    // Surviving is the single deed quest 0 asks for, so it also completes the quest and stores 1.
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "1 / 1");
    EXPECT_EQ(Stored(keys::Quest), 1);
    Run(30);
    EXPECT_EQ(Stored(keys::Quest), 1) << "counted once";
}

TEST_F(SurvivalTest, SurvivedChaseCountsOnlyInQuestZero) {
    auto& gm = LoadPlay(1);
    gm.StartCalCulateSurvival();
    // Just past the 20 s. The chase ends as usual, but quest 1 counts broken items and must stay
    // at 0.
    Run(21);
    EXPECT_FALSE(gm.survival);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "0 / 3");
}

TEST_F(SurvivalTest, AfterACatchNothingCredits) {
    auto& gm = LoadPlay(0);
    gm.StartCalCulateSurvival();
    Run(5);
    gm.FailGame();
    EXPECT_FALSE(gm.survival);
    gm.StartCalCulateSurvival();
    EXPECT_FALSE(gm.survival) << "a countdown cannot start again after the catch";
    // Both ways to earn credit are called directly, then enough time passes for the countdown
    // begun before the catch to have run out.
    gm.AddTargetAchived();
    gm.SuccessSurvival();
    Run(25);
    EXPECT_EQ(gm.TargetAchived, 0);
    EXPECT_EQ(TextOf("Canvas/Quest/Targets"), "0 / 1");
    EXPECT_EQ(Stored(keys::Quest), 0);

    // The block after a catch belongs to the old scene's manager and is not stored, so a survived
    // chase counts again after loading.
    auto& next = Load(kPlay); // a new scene plays normally again
    next.StartCalCulateSurvival();
    Run(20.1f);
    EXPECT_EQ(Stored(keys::Quest), 1);
}
