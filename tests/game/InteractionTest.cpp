/*
 * Drives the cat's PlayerDetection through aiming, picking, throwing, the paw attack and pick-ups,
 * then reads the outcome from active flags, stored prefs and the GameManager. Most tests place
 * objects, step the world with Run and only then check, because aim and trigger results come from
 * frames, not from the move itself. Table tests that call Fresh get a wiped store, a reloaded room
 * and new pd and gm pointers, so object pointers from an earlier row must not be kept.
 */
#include "InteractionTestSupport.h"
#include "engine/render/Outline.h"

using namespace interactiontest;
namespace keys = game::keys;

// ---- the aim ----

struct AimCase {
    const char* what;    // object put on the aim line, or "" for nothing
    engine::Color cross;
    bool targeted;       // ItemPiked is that object
    bool pickShown;
    bool outlined;
};

TEST_F(InteractionTest, AimTableItemBallMachineNothing) {
    const AimCase cases[] = {
        {"Vase", kGreen, true, true, true},
        {"Ball", kGreen, true, false, false}, // no Item: targeted, yet no pick button
        {"Machine", kWhite, false, false, false},
        {"", kWhite, false, false, false},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.what[0] ? c.what : "nothing");
        // Without the reload, the Vase of the first row would still stand at depth 2, just where
        // the next row puts the Ball.
        Fresh();
        if (c.what[0]) OnAim(c.what);
        Run(0.06f);
        EXPECT_EQ(Cross(), c.cross);
        // Obj throws on an unknown path; the conditional looks the object up only when targeted,
        // so the empty name never reaches it.
        EXPECT_EQ(pd->ItemPiked.Get(), c.targeted ? Obj(c.what)->transform() : nullptr);
        EXPECT_EQ(Shown("Canvas/Pick"), c.pickShown);
        // Checked on the Vase in every row, so the other rows prove its outline stays off when it
        // is not the target.
        EXPECT_EQ(Obj("Vase")->GetComponent<engine::Outline>()->enabled(), c.outlined);
        EXPECT_EQ(Shown("Canvas/GrabHand"), c.targeted) << "hint hand follows a targeted item or ball";
    }
}

TEST_F(InteractionTest, AimRayStartsAtTheCrosshairScreenPointWithTheSceneOffset) {
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    glm::vec3 centre(cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f, 0);
    OnAim("Vase");
    Run(0.06f);
    EXPECT_NEAR(glm::distance(pd->ray.origin, cam->ScreenPointToRay(centre).origin), 0, 1e-4f);
    EXPECT_EQ(pd->ItemPiked.Get(), Obj("Vase")->transform()) << "the centre ray must hit what stands ahead";

    // The offset is in screen pixels and is added to the centre before the point becomes a ray.
    pd->rayOffset = glm::vec3(120, -40, 0);
    Run(0.04f);
    EXPECT_NEAR(glm::distance(pd->ray.origin, cam->ScreenPointToRay(centre + pd->rayOffset).origin), 0, 1e-4f);

    // A non-finite offset is ignored rather than fed to the camera.
    pd->rayOffset = glm::vec3(NAN, 0, 0);
    Run(0.04f);
    // Only finiteness is checked, not which point the ray falls back to.
    EXPECT_TRUE(engine::IsFinite(pd->ray.origin));
}

TEST_F(InteractionTest, LookingFromAnItemIntoEmptySpaceClearsTargetOutlineAndButtons) {
    OnAim("Vase");
    Run(0.06f);
    // Stops here if the button never appeared; the checks for its absence below would otherwise
    // prove nothing.
    ASSERT_TRUE(Shown("Canvas/Pick"));
    Obj("Vase")->transform()->SetPosition({4, 1.5f, 2});
    Run(0.06f);
    EXPECT_EQ(pd->ItemPiked.Get(), nullptr);
    EXPECT_FALSE(Shown("Canvas/Pick"));
    EXPECT_FALSE(Obj("Vase")->GetComponent<engine::Outline>()->enabled());
    EXPECT_FALSE(Obj("Vase")->GetComponent<game::SetOutline>()->Toogle);
    EXPECT_EQ(Cross(), kWhite);
}

TEST_F(InteractionTest, MachinePlayButtonOnlyWithinTwoUnits) {
    auto* prop = Obj("Machine")->AddComponent<FakeProp>();
    OnAim("Machine", 2);
    // The limit is exclusive: 1.99 shows the button, exactly 2 does not. playShown starts at -1,
    // so a 0 must come from a real call.
    struct { float dist; int shown; } cases[] = {{1.99f, 1}, {2.0f, 0}, {5.0f, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.dist);
        // The machine stays at z = 2 and the cat backs away: a distance of 5 puts it at z = -3.
        Obj("Cat")->transform()->SetPosition({0, 1.5f, 2 - c.dist});
        Run(0.06f);
        EXPECT_EQ(prop->playShown, c.shown);
        // The machine stays the target at every distance; only its button depends on the range.
        EXPECT_EQ(pd->Mousemachine.Get(), Obj("Machine")->transform());
    }
}

// ---- pick and throw ----

TEST_F(InteractionTest, PickAttachesToThePawShowsThrowAndStoresTheFirstGrab) {
    engine::GameObject* o = PickAndSettle("Vase");
    game::Item* vase = o->GetComponent<game::Item>();
    EXPECT_TRUE(pd->ispikItem);
    EXPECT_FALSE(pd->isdetect);
    EXPECT_EQ(o->transform()->parent(), Obj("Cat/Paw")->transform());
    EXPECT_NEAR(glm::length(o->transform()->localPosition()), 0, 1e-4f);
    EXPECT_TRUE(vase->ItemPicked);
    EXPECT_EQ(o->layer, Layer("Item"));
    EXPECT_TRUE(Shown("Canvas/Throw"));
    EXPECT_TRUE(Shown("Canvas/AttackHand"));
    EXPECT_FALSE(Shown("Canvas/GrabHand"));
    EXPECT_FALSE(Shown("Canvas/Pick"));
    // SetUp wiped the prefs and Stored defaults to 0, so the 1 comes from this pick.
    EXPECT_EQ(Stored(keys::FirtsGrab), 1);
}

TEST_F(InteractionTest, HeldItemNeverBlocksItsOwnAim) {
    PickAndSettle("Vase");
    // The paw sits on the aim line: the ray must pass the held vase and find the box.
    OnAim("Box", 10);
    Run(0.06f);
    // Guards the dereferences of the optional hit below.
    ASSERT_TRUE(pd->hit.has_value());
    EXPECT_EQ(pd->hit->collider->gameObject(), Obj("Box"));
    EXPECT_NEAR(pd->hitPoint.z, 10 - 0.25f, 0.02f); // the box face, within the collision margin
    EXPECT_EQ(Cross(), kGreen);

    Obj("Box")->transform()->SetPosition({8, 1.5f, 2});
    Run(0.06f);
    // Item::ThrowBox takes a zero point as no aim and heads 100 units ahead of the camera instead.
    EXPECT_EQ(pd->hitPoint, glm::vec3(0)) << "nothing hit: no aim point";
    EXPECT_EQ(Cross(), kWhite);
}

TEST_F(InteractionTest, HoldModeOnTheGrannyTurnsTheCrosshairRed) {
    PickAndSettle("Box");
    Obj("Granny")->transform()->SetPosition({0, 1, 6});
    Run(0.06f);
    EXPECT_EQ(Cross(), kRed);
}

TEST_F(InteractionTest, ThrowSetsTheFirstAttackAndGoesBackToDetect) {
    engine::GameObject* box = PickAndSettle("Box");
    // No frame runs before the checks: the call itself must switch the mode, hide the buttons,
    // store the attack and detach the box.
    pd->ThrowBox();
    EXPECT_FALSE(pd->ispikItem);
    EXPECT_TRUE(pd->isdetect);
    EXPECT_FALSE(Shown("Canvas/Throw"));
    EXPECT_FALSE(Shown("Canvas/AttackHand"));
    EXPECT_EQ(Stored(keys::FirtsAttack), 1);
    EXPECT_EQ(box->transform()->parent(), nullptr);
    // The flag stays set during the flight and is cleared by the landing.
    EXPECT_TRUE(box->GetComponent<game::Item>()->attack);
}

TEST_F(InteractionTest, PickWithoutTargetAndThrowWithoutItemDoNothing) {
    Run(0.06f);
    pd->PikBox();
    EXPECT_TRUE(pd->isdetect);
    EXPECT_FALSE(pd->ispikItem);
    pd->ThrowBox();
    EXPECT_EQ(Stored(keys::FirtsAttack), 0);
}

// ---- paw attack ----

TEST_F(InteractionTest, PawWindowLastsHalfASecondAndASecondAttackRestartsIt) {
    pd->AttackCat();
    EXPECT_TRUE(pd->isPunch);
    Run(0.3f);
    // A window that was not restarted would close at 0.5 s, so being open at 0.7 s proves the
    // restart.
    pd->AttackCat();
    Run(0.4f); // 0.7 s after the first, 0.4 s after the second
    EXPECT_TRUE(pd->isPunch);
    Run(0.2f);
    EXPECT_FALSE(pd->isPunch);
}

// ---- pick-ups ----

struct PickupCase {
    const char* tag;
    int quest;
    int keysBefore;
    int coinsGained;
    int keysAfter;
    float counted;
    bool switchedOff;
    const char* tagAfter;
};

// An opened chest costs one key: with 2 keys on quest 4, coins go from 0 to 10, keys from 2 to 1
// and one deed counts. It stays active but loses its tag, while gems and keys are switched off.
TEST_F(InteractionTest, PickupTable) {
    const PickupCase cases[] = {
        {"Gem", 0, 0, 1, 0, 0, true, "Gem"},
        {"Gem", 2, 0, 1, 0, 1, true, "Gem"},
        {"Gem", 7, 0, 1, 0, 1, true, "Gem"},
        {"Key", 4, 0, 0, 1, 1, true, "Key"},
        {"Key", 1, 0, 0, 1, 0, true, "Key"},
        {"ChestBox", 8, 0, 0, 0, 0, false, "ChestBox"}, // no key: nothing at all
        {"ChestBox", 4, 2, 10, 1, 1, false, "Untagged"},
        {"ChestBox", 0, 1, 10, 0, 0, false, "Untagged"},
    };
    for (const PickupCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " quest " + std::to_string(c.quest));
        Fresh();
        // Must follow Fresh, which wipes the stored quest and replaces gm.
        PlayQuest(c.quest);
        Store(keys::CatKeys, c.keysBefore);
        engine::GameObject* o = world.CreateObject("Pickup");
        o->tag = c.tag;
        o->transform()->SetPosition({30, 0, 30});
        o->AddComponent<engine::SphereCollider>()->isTrigger = true;
        world.CreateObject("Lid", o->transform());
        // The pick-up spends these frames away from the cat, so the overlap begins only when the
        // cat is moved onto it.
        Run(0.06f);
        Obj("Cat")->transform()->SetPosition({30, 0, 30});
        Run(0.1f);
        EXPECT_EQ(Stored(keys::CatCoins), c.coinsGained);
        EXPECT_EQ(Stored(keys::CatKeys), c.keysAfter);
        EXPECT_EQ(gm->Keys, c.keysAfter) << "the key counter shows the stored count at once";
        EXPECT_EQ(gm->TargetAchived, c.counted);
        EXPECT_EQ(!o->activeSelf(), c.switchedOff);
        EXPECT_EQ(o->tag, c.tagAfter);
    }
}

// ---- quest panel and caught look ----

TEST_F(InteractionTest, QuestButtonTogglesThePanelWithAPop) {
    pd->QuestStatus();
    EXPECT_TRUE(Shown("Canvas/Quest"));
    // Called with no frame in between, so the panel must close even before an opening animation
    // could advance.
    pd->QuestStatus();
    EXPECT_FALSE(Shown("Canvas/Quest"));
}

TEST_F(InteractionTest, DieCatSwapsFootForBody) {
    pd->DieCat();
    EXPECT_FALSE(Shown("Cat/Foot"));
    EXPECT_TRUE(Shown("Cat/Body"));
}
