/*
 * Follows a skill from its offer to its effect on Granny: the panel picks one, the reward callback
 * turns it into a loaded shot or an armed punch, and a hit makes her react. Tests enter this chain
 * at different points: gm->GrantReward starts an effect at once, while pd->GrantReward only hands
 * over the gun or the arm. Effects run on timers, so checks sit shortly before and after each
 * expected moment. The offer counter is static and outlives a test, which is why Rig resets it,
 * and a test that calls Fresh has to call Rig again before using the gear.
 */
#include "InteractionTestSupport.h"

#include "engine/animation/Animator.h"
#include "game/ads/Ads_Manager.h"
#include "engine/physics/Collider.h"
#include "game/world/Granny.h"
#include "game/world/GunPickUp.h"
#include "game/world/GunShot.h"
#include "game/world/Punching.h"
#include "game/world/SpecialEffect.h"

using namespace interactiontest;
namespace keys = game::keys;

namespace {

// Keeps the reward callback instead of running it, so a test can look at the state between the
// claim and the reward and then deliver the reward itself. A second request overwrites the first.
class FakeAdsForSkills : public game::Ads_Manager {
public:
    RewardUserDelegate pending;
    void ShowRewardedVideo(RewardUserDelegate reward) override { pending = std::move(reward); }
};

// The interaction room plus the skill gear: offer panel, effect objects, gun, muzzle and
// punch arm, wired as the gameplay scenes wire them.
class SkillsTest : public InteractionTest {
protected:
    // The base has to build the room first, because Rig looks up Granny and the Cat in it.
    void SetUp() override {
        InteractionTest::SetUp();
        Rig();
    }
    // Kept apart from SetUp so that looping tests can rebuild the gear after Fresh; it also points
    // the fixture's members at the new objects.
    void Rig() {
        game::SpecialEffect::offerCounter = game::skill::None; // as at the program's start
        granny = Obj("Granny")->GetComponent<game::Granny>();
        gm->granny = granny;
        // Starts on, unlike the rest of the gear, because the tests check that a grant hides it.
        gm->EnvVideoPickups = Make("Zones", true);
        gm->fireEffect = Make("Fire");
        gm->BeeParticles = Make("Bees");
        gm->BeeSounds = Make("BeeSounds");
        gm->electricEffect = Make("Electric");
        panelObj = Make("Offer");
        panel = panelObj->AddComponent<game::SpecialEffect>();
        panel->detection = pd;
        gm->SpecialEffect = panelObj;

        pd->Fire_gun = Make("Gun");
        pd->GunBtn = Make("GunBtn");
        pd->gun_Hand = Make("GunHand");
        pd->PunchBtn = Make("PunchBtn");
        pd->Punch_Hand = Make("PunchHand");
        // A loaded shot hangs under this transform until it is fired.
        pd->spawnPoint = world.CreateObject("Muzzle", Obj("Cat")->transform())->transform();
        // All three fields name the same shot, so tests tell loaded shots apart by curr_skill and
        // not by which object was created.
        pd->yellowBall = pd->greenBall = pd->blueBall = "Skills/Shot";
        engine::GameObject* arm = world.CreateObject("Arm", Obj("Cat")->transform());
        // Switched off before Punching is added, so granny and BoxStretch are already wired when a
        // grant first shows the arm.
        arm->SetActive(false);
        punching = arm->AddComponent<game::Punching>();
        punching->granny = granny;
        punching->BoxStretch = world.CreateObject("Stretch", arm->transform())->transform();
        pd->punch = arm;
    }
    // Objects start off by default, so a later Shown check proves that the code under test
    // switched them on.
    engine::GameObject* Make(const std::string& name, bool on = false) {
        engine::GameObject* o = world.CreateObject(name);
        o->SetActive(on);
        return o;
    }
    game::GunShot* Loaded() { return pd->fireball.Get(); }
    // What reaching her does: a contact with her collider.
    void TouchGranny(game::GunShot* shot) { shot->OnTriggerEnter(*Obj("Granny")->GetComponent<engine::Collider>()); }

    // Raw pointers to things the world owns; each Rig call sets them again.
    game::Granny* granny = nullptr;
    engine::GameObject* panelObj = nullptr;
    game::SpecialEffect* panel = nullptr;
    game::Punching* punching = nullptr;
};

} // namespace

// Each showing moves the offer on by one entry, and after 4 it wraps to 0: seven showings from the
// reset counter give 4, 0, 1, 2, 3, 4, 0. Entry 4 is the odd one, with the ads button in place of
// the claim button.
TEST_F(SkillsTest, TheRotatingOfferWalksThroughEveryEntryAndTheRandomOneNeverOffersThePunch) {
    panel->isMsgOffer = true;
    panel->claimBtn = Make("Claim");
    panel->adsBtn = Make("Ads");
    const int expected[] = {4, 0, 1, 2, 3, 4, 0};
    for (int want : expected) {
        panelObj->SetActive(true);
        EXPECT_EQ(panel->curr_Skill, want);
        EXPECT_EQ(Shown("Claim"), want != 4) << want;
        EXPECT_EQ(Shown("Ads"), want == 4) << want;
        // Must go off again, because the next entry is picked when the panel is turned on.
        panelObj->SetActive(false);
    }

    panel->isMsgOffer = false;
    bool seen[3] = {};
    // If the three skills are equally likely, the chance that 200 draws miss one of them is about
    // 3 * (2/3)^200, far too small to make this test flaky.
    for (int i = 0; i < 200; ++i) {
        gm->ShowSpecialPanel();
        // ASSERT, not EXPECT: the value indexes seen below, and anything outside 0 to 2 would
        // write past the array.
        ASSERT_GE(panel->curr_Skill, 0);
        ASSERT_LE(panel->curr_Skill, 2);
        seen[panel->curr_Skill] = true;
        panel->NoThanksBtn();
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Calling EnterPunchPlayer again without ExitPlayer stands for staying inside the zone. Declining
// does not earn a second offer; only leaving and coming back does.
TEST_F(SkillsTest, AZoneOffersOncePerStayAndAnOpenOfferIsNotReplaced) {
    engine::GameObject* zoneObj = Make("Punch Zone", true);
    auto* zone = zoneObj->AddComponent<game::GunPickUp>();
    zone->EnterPunchPlayer();
    EXPECT_TRUE(Shown("Offer"));
    EXPECT_EQ(panel->curr_Skill, game::skill::Punch);
    panel->NoThanksBtn();
    zone->EnterPunchPlayer(); // still inside
    EXPECT_FALSE(Shown("Offer"));
    zone->ExitPlayer();
    zone->EnterPunchPlayer();
    EXPECT_TRUE(Shown("Offer"));
    panel->NoThanksBtn();

    // A random offer on screen stays what it shows and grants when the punch zone is entered.
    gm->ShowSpecialPanel();
    int shown = panel->curr_Skill;
    // The random offer lies between 0 and 2 and is not the punch, so a replacement would show up
    // as a changed curr_Skill.
    gm->ShowSpecialSkill(game::skill::Punch);
    EXPECT_EQ(panel->curr_Skill, shown);
    panel->GrantReward();
    EXPECT_EQ(pd->curr_skill, shown);
    EXPECT_FALSE(pd->isGetPunch);
}

TEST_F(SkillsTest, ClaimPaysThroughTheRewardCallback) {
    panelObj->SetActive(true);
    panel->ClaimSkill(); // no ad manager: nothing, the panel stays
    EXPECT_TRUE(Shown("Offer"));
    auto* ads = world.CreateObject("Ads")->AddComponent<FakeAdsForSkills>();
    world.Frame(kStep);
    // Overrides whatever the panel picked when it was shown, so the checks below can count on a
    // Bees shot.
    panel->curr_Skill = game::skill::Bees;
    panel->ClaimSkill();
    ASSERT_TRUE(ads->pending);
    EXPECT_TRUE(Shown("Offer")) << "nothing is granted before the reward";
    ads->pending();
    EXPECT_FALSE(Shown("Offer"));
    EXPECT_TRUE(Shown("Gun"));
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_EQ(Loaded()->curr_skill, game::skill::Bees);
}

// For skill 0 the checks fall at 3.9 s (still burning), 4.1 s (objects gone, survival on, no chase
// yet) and 4.65 s (chasing). The other skills follow the same pattern around their own durations.
TEST_F(SkillsTest, EachEffectShowsItsObjectsForItsTimeThenSheChases) {
    struct Case {
        int skill;
        std::vector<std::string> shown;
        float seconds;
    };
    const Case cases[] = {{0, {"Fire"}, 4.0f}, {1, {"Bees", "BeeSounds"}, 4.1f}, {2, {"Electric"}, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skill " + std::to_string(c.skill));
        // Every case needs a new room, since the one before it ends with survival and FollowPlayer
        // already true.
        Fresh();
        Rig();
        gm->GrantReward(c.skill);
        for (auto& o : c.shown) EXPECT_TRUE(Shown(o)) << o;
        Run(c.seconds - 0.1f);
        for (auto& o : c.shown) EXPECT_TRUE(Shown(o)) << o;
        EXPECT_FALSE(granny->FollowPlayer);
        Run(0.2f);
        for (auto& o : c.shown) EXPECT_FALSE(Shown(o)) << o;
        EXPECT_TRUE(gm->survival) << "the countdown starts as she turns angry";
        EXPECT_FALSE(granny->FollowPlayer);
        Run(0.55f);
        EXPECT_TRUE(granny->FollowPlayer);
    }
    // Neither of these has effect objects, so both grants must leave everything hidden.
    gm->GrantReward(game::skill::Punch);
    gm->GrantReward(game::skill::None);
    EXPECT_FALSE(Shown("Fire") || Shown("Bees") || Shown("Electric"));
}

// Fire runs from 0 to 4 s and Electric from 2 to 7 s. The checks fall at 4.1 s, 5.1 s, 7.1 s and
// 7.7 s, so each end is seen separately.
TEST_F(SkillsTest, OverlappingEffectsEachEndOnTheirOwnAndSheChasesOnceBothAreOver) {
    gm->GrantReward(game::skill::Fire);
    Run(2.0f);
    gm->GrantReward(game::skill::Electric); // ends 5 s from now, at 7 s
    Run(2.1f);
    EXPECT_FALSE(Shown("Fire"));
    EXPECT_TRUE(Shown("Electric")) << "the first effect's end must not cut the second short";
    EXPECT_FALSE(gm->survival);
    // Now at 5.1 s: after Fire alone she would be chasing by 4.65 s, so a chase here would mean
    // the first effect's end ignored the second.
    Run(1.0f);
    EXPECT_FALSE(granny->FollowPlayer) << "she stays stopped while an effect is on her";
    Run(2.0f);
    EXPECT_FALSE(Shown("Electric"));
    EXPECT_TRUE(gm->survival);
    Run(0.6f);
    EXPECT_TRUE(granny->FollowPlayer);
}

// The hit's chase is due at 1 s and the effect covers 0.3 to 5.3 s. At 1.8 s the old start must
// not have fired; at 5.9 s the effect's own end has set her going.
TEST_F(SkillsTest, AnEffectCancelsAChaseStartStillPendingFromAHit) {
    granny->GrannyFollow(false); // her chase would start 1 s later
    Run(0.3f);
    gm->GrantReward(game::skill::Electric);
    Run(1.5f);
    EXPECT_FALSE(granny->FollowPlayer) << "no chase in the middle of the effect";
    Run(4.1f);
    EXPECT_TRUE(granny->FollowPlayer);
}

TEST_F(SkillsTest, AShotKeepsItsSkillHomesInAndIsGoneAfterItsHit) {
    pd->GrantReward(game::skill::Bees);
    game::GunShot* shot = Loaded();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform()->parent(), pd->spawnPoint.Get());
    EXPECT_TRUE(Shown("Gun") && Shown("GunBtn") && Shown("GunHand"));
    EXPECT_FALSE(Shown("Zones"));

    // Loaded, it brushes past her: nothing.
    TouchGranny(shot);
    EXPECT_FALSE(Shown("Bees"));

    // A punch granted before the shot must not change what the shot carries.
    pd->GrantReward(game::skill::Punch);
    pd->FireGun();
    EXPECT_EQ(Stored(keys::FirtsGun), 1);
    EXPECT_FALSE(Shown("GunBtn") || Shown("GunHand"));
    EXPECT_TRUE(shot->attack);
    // Once fired it has no parent, so the Cat's movement no longer carries it along.
    EXPECT_EQ(shot->transform()->parent(), nullptr);

    glm::vec3 start = shot->transform()->position();
    glm::vec3 her = granny->transform()->position();
    Run(0.1f);
    float moved = glm::distance(start, shot->transform()->position());
    // Distance is checked against speed times 0.1 s, with 0.6 units of slack; the next check
    // covers direction, as the shot must also have come closer to her.
    EXPECT_NEAR(moved, shot->speed * 0.1f, 0.6f);
    EXPECT_LT(glm::distance(shot->transform()->position(), her), glm::distance(start, her));

    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle after
    // the hit.
    engine::Ref<game::GunShot> ref(shot);
    TouchGranny(shot);
    EXPECT_TRUE(Shown("Bees")) << "the shot applies the skill it was loaded with";
    Run(0.05f);
    EXPECT_FALSE(ref) << "a shot that hit is removed";
    Run(1.5f);
    EXPECT_FALSE(Shown("Gun"));
}

TEST_F(SkillsTest, ASecondGunGrantReplacesTheWaitingShot) {
    pd->GrantReward(game::skill::Fire);
    // Held as a Ref so it can still be asked about after the second grant has removed the shot.
    engine::Ref<game::GunShot> first(Loaded());
    pd->GrantReward(game::skill::Electric);
    Run(0.05f);
    EXPECT_FALSE(first);
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_EQ(Loaded()->curr_skill, game::skill::Electric);
}

// The same punch has two outcomes: at her it starts the countdown and leaves the zones hidden,
// elsewhere it brings the zones back and starts nothing.
TEST_F(SkillsTest, APunchHitsHerOrRaisesDustAndShowsTheZones) {
    for (bool atHer : {true, false}) {
        SCOPED_TRACE(atHer ? "at her" : "elsewhere");
        Fresh();
        Rig();
        pd->GrantReward(game::skill::Punch);
        EXPECT_TRUE(pd->isGetPunch);
        EXPECT_FALSE(pd->isdetect);
        EXPECT_TRUE(Shown("Cat/Arm") && Shown("PunchBtn") && Shown("PunchHand"));
        EXPECT_FALSE(Shown("Zones"));
        // Set by hand in place of aiming. No time passes before the punch, so an aim update cannot
        // overwrite it.
        pd->ishitGranny = atHer;
        // Already off after the grant; setting it again makes the zone check below depend on the
        // punch alone.
        gm->EnvVideoPickups->SetActive(false);
        pd->AttackPunchBtn();
        EXPECT_TRUE(pd->isdetect);
        EXPECT_EQ(Stored(keys::FirtsPunch), 1);
        EXPECT_FALSE(Shown("PunchBtn") || Shown("PunchHand"));
        pd->AttackPunchBtn(); // once per grant
        // At 0.2 s the arm is close to full reach; by 0.45 s it is back at rest length and hidden.
        Run(0.2f);
        EXPECT_EQ(gm->survival, atHer) << "her punch reaction starts the countdown";
        EXPECT_EQ(Shown("Zones"), !atHer);
        EXPECT_NEAR(punching->BoxStretch->localScale().z, game::Punching::kReach, 1.0f);
        Run(0.25f);
        EXPECT_FALSE(Shown("Cat/Arm"));
        EXPECT_FALSE(punching->isAttack);
        EXPECT_FLOAT_EQ(punching->BoxStretch->localScale().z, game::Punching::kRest);
    }
}

TEST_F(SkillsTest, APunchGrantDropsTheHeldItemAndALateRewardPicksNothing) {
    engine::GameObject* vase = PickAndSettle("Vase");
    ASSERT_TRUE(pd->ispikItem);
    pd->GrantReward(game::skill::Punch);
    EXPECT_FALSE(pd->ispikItem);
    EXPECT_FALSE(Shown("Canvas/Throw"));
    EXPECT_EQ(Stored(keys::FirtsAttack), 1);
    EXPECT_NE(vase->transform()->parent(), Obj("Cat/Paw")->transform());

    // The special pick's reward arriving now must not pick a second item.
    OnAim("Box");
    Run(0.06f);
    // Gives PikBox a target, so its refusal is not merely for want of one.
    pd->ItemPiked = Obj("Box")->transform();
    pd->PikBox();
    EXPECT_FALSE(pd->ispikItem);
    EXPECT_TRUE(pd->isGetPunch);
}

TEST_F(SkillsTest, TheAimHidesTheOtherPickButtonAndAPunchMissClearsTheHit) {
    // Straight from a special item to a plain one: only the plain one's button stays.
    ItemOf("Box")->isSpecial = true;
    OnAim("Box");
    Run(0.06f);
    EXPECT_TRUE(Shown("Canvas/SpecialPick"));
    // Dropped far below the room so that the next aim meets the Vase and not the Box.
    Obj("Box")->transform()->SetPosition({0, -20, 0});
    OnAim("Vase");
    Run(0.06f);
    EXPECT_TRUE(Shown("Canvas/Pick"));
    EXPECT_FALSE(Shown("Canvas/SpecialPick"));

    // The armed punch on her, then into empty space: a miss, not a hit kept from before.
    Obj("Vase")->transform()->SetPosition({0, -20, 0});
    pd->GrantReward(game::skill::Punch);
    OnAim("Granny");
    Run(0.06f);
    EXPECT_TRUE(pd->ishitGranny);
    EXPECT_EQ(Cross(), kRed);
    // Moved aside so the aim finds nothing; ishitGranny has to fall back to false, or a punch into
    // the air would count as a hit.
    Obj("Granny")->transform()->SetPosition({20, 1, 0});
    Run(0.06f);
    EXPECT_FALSE(pd->ishitGranny);
    EXPECT_EQ(Cross(), kWhite);
}
