/*
 * Checks how the game manager ties the stored settings and balances to what the player sees, hears
 * and feels. A test writes the store, loads the menu or a level, calls the manager and then
 * compares labels, recorded audio cues, the vibration count and object visibility. Timed effects
 * are stepped with Run and probed just before and just after they are due. Both switches are
 * stored inverted: 0 means sounds or haptics are on, 1 means off.
 */
#include "GameTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Widgets.h"
#include "game/world/Granny.h"

using namespace gametest;
namespace keys = game::keys;
using engine::AudioCueKind;
using engine::Handheld;

namespace {
class WalletTest : public GameTest {};
class SoundTest : public GameTest {};
class SettingsTest : public GameTest {
protected:
    // Needs a loaded scene that holds a Granny, because the lookup is dereferenced unchecked.
    game::Granny& GrannyOf() { return *Obj("Granny")->GetComponent<game::Granny>(); }
    bool IsOpen() { return Obj("Canvas/Settings")->GetComponent<engine::Animator>()->GetBool("isOpen"); }
};
} // namespace

TEST_F(WalletTest, CountersAreReadFromTheStore) {
    Store(keys::CatCoins, 40);
    Store(keys::CatKeys, 2);
    auto& gm = Load(kMenu);
    EXPECT_EQ(TextOf("Canvas/HomeScreen/Coins"), "40");
    EXPECT_EQ(TextOf("Canvas/Settings/Coins"), "40");
    EXPECT_EQ(TextOf("Canvas/HomeScreen/Keys"), "2");
    Store(keys::CatCoins, 3); // spent elsewhere
    // The store was changed behind the manager's back, and this call brings both its field and the
    // labels up to date.
    gm.UpdateCoins();
    EXPECT_EQ(gm.coins, 3);
    EXPECT_EQ(TextOf("Canvas/Settings/Coins"), "3");
}

TEST_F(WalletTest, GemAddsToTheStoredBalanceWithSoundPopAndAThreeSecondBurst) {
    Store(keys::CatCoins, 40);
    auto& gm = LoadPlay(1);
    // Vibrations are counted globally, so the count is cleared after loading to leave just those
    // of the pickup.
    Handheld::ResetVibrationCount();
    gm.AddCoins(1);
    EXPECT_EQ(Stored(keys::CatCoins), 41);
    EXPECT_EQ(TextOf("Canvas/Coins"), "41");
    EXPECT_EQ(OneShots("gem"), 1);
    EXPECT_EQ(Handheld::VibrationCount(), 1);
    EXPECT_TRUE(Shown("Game/GemBurst"));
    // The two probes, at 2.9 s and 3.1 s after the pickup, bracket the three-second end without
    // depending on the exact frame.
    Run(2.9f);
    EXPECT_TRUE(Shown("Game/GemBurst"));
    Run(0.2f);
    EXPECT_FALSE(Shown("Game/GemBurst"));
}

// A second pickup does not extend the burst: the hide scheduled by the first still fires. For gems
// the pickups come at 0 s and 2 s, and the burst is gone at 3.1 s although the second would have
// lasted until 5 s.
TEST_F(WalletTest, SecondBurstIsCutShortWhenTheFirstOneEnds) {
    struct Case {
        const char* what;
        std::function<void(game::GameManager&)> add;
        const char* burst;
        float length;
    };
    const Case cases[] = {
        {"gems", [](game::GameManager& g) { g.AddCoins(1); }, "Game/GemBurst", 3},
        {"keys", [](game::GameManager& g) { g.AddKeys(1); }, "Game/KeyBurst", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& gm = LoadPlay(1);
        c.add(gm);
        // One second before the first burst ends, so the second pickup lands while it is still
        // showing.
        Run(c.length - 1);
        c.add(gm);
        EXPECT_TRUE(Shown(c.burst));
        Run(1.1f); // the first burst's end
        EXPECT_FALSE(Shown(c.burst));
        // Runs beyond the second burst's own end as well, to show that nothing brings the object
        // back.
        Run(c.length);
        EXPECT_FALSE(Shown(c.burst));
    }
}

TEST_F(WalletTest, KeyAddsToTheStoredCount) {
    Store(keys::CatKeys, 1);
    auto& gm = LoadPlay(1);
    gm.AddKeys(1);
    EXPECT_EQ(Stored(keys::CatKeys), 2);
    EXPECT_EQ(gm.Keys, 2);
    EXPECT_EQ(TextOf("Canvas/Keys"), "2");
    EXPECT_EQ(OneShots("key"), 1);
    // The key burst lasts two seconds, a second less than the gem burst, hence probes at 1.9 s and
    // 2.1 s.
    Run(1.9f);
    EXPECT_TRUE(Shown("Game/KeyBurst"));
    Run(0.2f);
    EXPECT_FALSE(Shown("Game/KeyBurst"));
}

// Runs all four combinations of the two settings, which shows that muting sounds leaves haptics
// alone and the other way round. Methods that fit one pattern go through the table; the three
// after it differ in clip choice, audio call or haptics rule.
TEST_F(SoundTest, SoundsAndPopsFollowTheTwoSettings) {
    struct Op {
        const char* name;
        void (game::GameManager::*fn)();
        const char* clip; // null: plays nothing on the button source
        int pops;         // with haptics on
    };
    const Op ops[] = {
        {"PlayPopSound", &game::GameManager::PlayPopSound, "pop", 1},
        {"PunchSound", &game::GameManager::PunchSound, "punch", 1},
        {"PlayCatVocal", &game::GameManager::PlayCatVocal, "meow", 1},
        {"CAtJumpSound", &game::GameManager::CAtJumpSound, "jump", 2},
        {"ItemDropSound", &game::GameManager::ItemDropSound, "drop", 2},
        {"CatPunchSound", &game::GameManager::CatPunchSound, "catpunch", 2},
        {"CatDieSound", &game::GameManager::CatDieSound, "die", 2},
        {"Vibrate", &game::GameManager::Vibrate, nullptr, 1},
        {"DisableSteps", &game::GameManager::DisableSteps, nullptr, 0},
    };
    for (int vibrate : {0, 1})
        for (int canPlay : {0, 1}) {
            // The settings are stored before the level loads, so the manager has them from its
            // start.
            Store(keys::Vibrate, vibrate);
            Store(keys::CanPlaySounds, canPlay);
            auto& gm = LoadPlay(1);
            for (const Op& op : ops) {
                SCOPED_TRACE(std::string(op.name) + " Vibrate=" + std::to_string(vibrate) +
                             " CanPlaySounds=" + std::to_string(canPlay));
                // Cleared before each call, otherwise cues from loading or from the previous row
                // would be counted too.
                Audio().Clear();
                Handheld::ResetVibrationCount();
                (gm.*op.fn)();
                int sounds = Audio().Count(AudioCueKind::PlayOneShot);
                // The condition groups as (clip and sounds on), so a row without a clip expects
                // zero in either sound setting.
                EXPECT_EQ(sounds, op.clip && canPlay == 0 ? 1 : 0);
                // The clip is checked just when one sound was heard, so a missing sound is
                // reported once by the count above.
                if (op.clip && sounds == 1) {
                    EXPECT_EQ(OneShots(op.clip), 1);
                }
                EXPECT_EQ(Handheld::VibrationCount(), vibrate == 0 ? op.pops : 0);
            }

            SCOPED_TRACE("Vibrate=" + std::to_string(vibrate) + " CanPlaySounds=" + std::to_string(canPlay));
            Audio().Clear();
            Handheld::ResetVibrationCount();
            gm.ItemGrabSound();
            // Either grab clip may be picked, so the sum is compared: exactly one of the two must
            // have played.
            EXPECT_EQ(OneShots("grab1") + OneShots("grab2"), canPlay == 0 ? 1 : 0);
            EXPECT_EQ(Handheld::VibrationCount(), vibrate == 0 ? 2 : 0);

            Audio().Clear();
            Handheld::ResetVibrationCount();
            gm.FootStepsSound();
            // Steps are started with Play rather than PlayOneShot, so they are counted under
            // another cue kind.
            EXPECT_EQ(Audio().Count(AudioCueKind::Play, "steps"), canPlay == 0 ? 1 : 0);
            EXPECT_EQ(Handheld::VibrationCount(), 0);

            Handheld::ResetVibrationCount();
            gm.AngryFemaleSound();
            EXPECT_EQ(Handheld::VibrationCount(), 1) << "always pops";
        }
}

TEST_F(SoundTest, EmptyGrabListPlaysNothingButStillPops) {
    auto& gm = LoadPlay(1);
    gm.ItenGrab.clear();
    Audio().Clear();
    Handheld::ResetVibrationCount();
    gm.ItemGrabSound();
    EXPECT_EQ(Audio().Count(AudioCueKind::PlayOneShot), 0);
    // One pop, against two with a filled list in the test above: the pop that goes with the clip
    // is lost along with it.
    EXPECT_EQ(Handheld::VibrationCount(), 1);
}

// The meows fall at 5 s, 20 s and 35 s. The first two runs end at 5.1 s, so the later probes at
// 20.1 s and 35.1 s sit just past their due times.
TEST_F(SoundTest, CatMeowsFiveSecondsAfterStartThenEveryFifteen) {
    LoadPlay(1);
    Run(4.9f);
    EXPECT_EQ(OneShots("meow"), 0);
    Run(0.2f);
    EXPECT_EQ(OneShots("meow"), 1);
    Run(15);
    EXPECT_EQ(OneShots("meow"), 2);
    Run(15);
    EXPECT_EQ(OneShots("meow"), 3);
}

TEST_F(SettingsTest, OpeningSuspendsTheGrannyAndClosingResumesHerAndHidesThePanel) {
    auto& gm = LoadPlay(1);
    Obj("Canvas/Settings")->SetActive(true); // the open button shows it
    gm.SettingStatus(true);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(GrannyOf().active);
    EXPECT_EQ(Stored(keys::FirstPlayGame), 1);
    gm.SettingStatus(false);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(GrannyOf().active);
    // Closing resumes the Granny at once but leaves the panel object active for about half a
    // second; the probes at 0.45 s and 0.55 s bracket that delay.
    Run(0.45f);
    EXPECT_TRUE(Shown("Canvas/Settings"));
    Run(0.1f);
    EXPECT_FALSE(Shown("Canvas/Settings"));
}

TEST_F(SettingsTest, ReopeningJustAfterClosingIsNotHiddenByThePendingClose) {
    auto& gm = LoadPlay(1);
    Obj("Canvas/Settings")->SetActive(true);
    gm.SettingStatus(true);
    gm.SettingStatus(false);
    Run(0.2f);
    Obj("Canvas/Settings")->SetActive(true);
    gm.SettingStatus(true);
    // The first close would have hidden the panel about 0.5 s after it was called; this run
    // reaches 1.2 s after it, well past that point.
    Run(1);
    EXPECT_TRUE(Shown("Canvas/Settings"));
    EXPECT_TRUE(IsOpen());
}

TEST_F(SettingsTest, MenuPanelTouchesNoGranny) {
    auto& gm = Load(kMenu);
    Obj("Canvas/Settings")->SetActive(true);
    // Set by hand so that a call which suspended her would show as a change to false.
    GrannyOf().active = true;
    gm.SettingStatus(true);
    EXPECT_TRUE(GrannyOf().active);
}

TEST_F(SettingsTest, HapticsSwitchShowsTheStoredSettingWithoutFiringItsListener) {
    Store(keys::Vibrate, 1); // haptics off
    auto& gm = Load(kMenu);
    auto* toggle = Obj("Canvas/Settings/Haptics")->GetComponent<engine::Toggle>();
    int fired = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++fired; });
    // Puts the switch out of step with the store, so the check below proves that opening the panel
    // refreshed it.
    toggle->SetIsOnWithoutNotify(true); // stale look
    Obj("Canvas/Settings")->SetActive(true);
    gm.SettingStatus(true);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(fired, 0);
    // Had the refresh raised the change event, the bound SetVibration could have written the
    // store; it must still hold 1.
    EXPECT_EQ(Stored(keys::Vibrate), 1);

    toggle->SetIsOn(true); // the player flips it: the bound SetVibration stores it
    EXPECT_EQ(Stored(keys::Vibrate), 0);
    gm.SetVibration(false);
    EXPECT_EQ(Stored(keys::Vibrate), 1);
}
