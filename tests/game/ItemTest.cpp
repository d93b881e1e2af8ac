#include "InteractionTestSupport.h"
#include "game/world/FallGuard.h"
#include "game/world/Granny.h"

using namespace interactiontest;
namespace keys = game::keys;

namespace {

class ItemTest : public InteractionTest {
protected:
    game::FallGuard* Guard() {
        auto* guard = world.CreateObject("Bounds")->AddComponent<game::FallGuard>();
        guard->floorY = -2;
        return guard;
    }
    // Picks, lets the tween end, aims at `aimAt` (put on the aim line at z) and throws.
    engine::GameObject* Throw(const std::string& item, engine::GameObject* aimAt, float z = 6) {
        engine::GameObject* o = PickAndSettle(item);
        if (aimAt) aimAt->transform()->SetPosition({0, 1.5f, z});
        Run(0.06f);
        pd->ThrowBox();
        return o;
    }
    engine::GameObject* Trigger(const char* tag) {
        engine::GameObject* o = world.CreateObject("Zone");
        o->tag = tag;
        o->transform()->SetPosition({0, 1.5f, 30});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(2);
        return o;
    }
    static bool Broken(engine::GameObject* o) {
        return o->tag == "Untagged" && !o->GetComponent<game::Item>()->enabled();
    }
};

struct LandingCase {
    const char* name;
    const char* item;  // Vase breaks, Box does not
    const char* at;    // "Granny", or a trigger tag, or "Wall"
    bool isDart;
    int quest;
    bool broken;
    float counted;
    const char* sound; // one-shot expected
};

} // namespace

TEST_F(ItemTest, LandingTable) {
    const LandingCase cases[] = {
        {"box on granny, hit quest", "Box", "Granny", false, 3, false, 1, "hitfx"},
        {"vase on granny, hit quest", "Vase", "Granny", false, 6, true, 1, "breakfx"},
        {"vase on granny, break quest", "Vase", "Granny", false, 5, true, 1, "hitfx"},
        {"box on granny, break quest", "Box", "Granny", false, 1, false, 0, "hitfx"},
        {"vase on a wall, break quest", "Vase", "Wall", false, 1, true, 1, "dropfx"},
        {"box on a wall", "Box", "Wall", false, 1, false, 0, "dropfx"},
        {"vase into a trigger", "Vase", "Gem", false, 5, true, 1, "dropfx"},
        {"vase into a granny trigger: no hit", "Vase", "GrannyTrigger", false, 3, true, 0, "breakfx"},
        {"dart into a balloon", "Vase", "Baloons", true, 1, false, 0, nullptr},
        {"vase into a balloon", "Vase", "Baloons", false, 1, false, 0, nullptr},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayQuest(c.quest);
        ItemOf(c.item)->isDart = c.isDart;
        engine::GameObject* target = nullptr;
        FakeProp* balloon = nullptr;
        if (std::string(c.at) == "Granny") {
            target = Obj("Granny");
        } else if (std::string(c.at) == "Wall") {
            target = world.CreateObject("Wall");
            target->AddComponent<engine::BoxCollider>()->size = glm::vec3(2);
        } else if (std::string(c.at) == "GrannyTrigger") {
            target = Trigger("Granny");
        } else {
            target = Trigger(c.at);
            if (std::string(c.at) == "Baloons") balloon = target->AddComponent<FakeProp>();
        }
        int soundsBefore = c.sound ? OneShots(c.sound) : 0;
        engine::GameObject* o = Throw(c.item, target);
        game::Item* item = o->GetComponent<game::Item>();
        Run(0.5f);
        EXPECT_FALSE(item->attack);
        EXPECT_TRUE(item->hit);
        EXPECT_FALSE(item->ItemPicked);
        EXPECT_EQ(o->layer, Layer("GroundedItem"));
        EXPECT_EQ(Broken(o), c.broken);
        EXPECT_EQ(Obj(o->Path() + "/Model")->activeSelf(), !c.broken);
        EXPECT_EQ(gm->TargetAchived, c.counted);
        if (c.sound) {
            EXPECT_EQ(OneShots(c.sound) - soundsBefore, 1) << c.sound;
        }
        if (!c.broken) {
            EXPECT_EQ(o->tag, "Item") << "an unbroken item can be picked again";
        }
        if (balloon) {
            EXPECT_EQ(balloon->effects, c.isDart ? 1 : 0);
        }
    }
}

TEST_F(ItemTest, ThrownItemThatTouchesNothingFallsAndLands) {
    PlayQuest(1);
    engine::GameObject* o = PickAndSettle("Vase");
    game::Item* vase = o->GetComponent<game::Item>();
    Run(0.06f); // nothing ahead: no aim point
    pd->hitPoint = glm::vec3(0, 1.5f, 4); // a point in mid-air
    vase->ThrowBox(pd->hitPoint);
    Run(1.0f);
    EXPECT_LT(o->transform()->position().y, 1.0f) << "must not hang at its target";
    Run(0.5f);
    EXPECT_FALSE(vase->attack);
    EXPECT_TRUE(Broken(o)) << "it breaks where it lands";
    EXPECT_EQ(gm->TargetAchived, 1);
}

TEST_F(ItemTest, NoAimPointHeadsAHundredUnitsAheadOfTheCamera) {
    engine::GameObject* o = PickAndSettle("Box");
    game::Item* box = o->GetComponent<game::Item>();
    box->ThrowBox(glm::vec3(0));
    auto* cam = engine::Camera::main()->transform();
    EXPECT_NEAR(glm::distance(box->target, cam->position() + cam->forward() * 100.0f), 0, 1e-3f);
    box->ThrowBox(glm::vec3(NAN, 0, 0));
    EXPECT_TRUE(engine::IsFinite(box->target));
}

TEST_F(ItemTest, ThrowDuringThePickTweenKillsItAndStillLands) {
    engine::GameObject* o = PickAndSettle("Box", 0.06f);
    game::Item* box = o->GetComponent<game::Item>();
    ASSERT_TRUE(box->InPickTween());
    engine::GameObject* wall = world.CreateObject("Wall");
    wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(2);
    wall->transform()->SetPosition({0, 1.5f, 8});
    Run(0.04f);
    pd->ThrowBox();
    EXPECT_FALSE(box->InPickTween());
    EXPECT_EQ(o->transform()->parent(), nullptr);
    float z0 = o->transform()->position().z;
    Run(0.1f);
    EXPECT_GT(o->transform()->position().z, z0 + 1) << "flies on, not dragged back to the paw";
    Run(0.5f);
    EXPECT_TRUE(box->hit) << "the early throw still lands on its contact";
    EXPECT_EQ(OneShots("dropfx"), 1);
}

TEST_F(ItemTest, PawGateIsPerItem) {
    // The vase flies far while the box is picked; the vase's landing must not close the box's gate.
    engine::GameObject* wall = world.CreateObject("Wall");
    wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(4, 4, 1);
    wall->transform()->SetPosition({6, 1.5f, 17});
    engine::GameObject* vase = PickAndSettle("Vase");
    Run(0.06f);
    pd->ThrowBox();
    // Off the aim line, so the box can be aimed at while the vase flies.
    vase->GetComponent<game::Item>()->target = glm::vec3(6, 1.5f, 17);
    engine::GameObject* box = PickAndSettle("Box", 0.32f); // vase still in flight
    game::Item* boxItem = box->GetComponent<game::Item>();
    EXPECT_TRUE(vase->GetComponent<game::Item>()->attack);
    ASSERT_TRUE(boxItem->ItemPicked);
    Run(0.4f);
    EXPECT_TRUE(Broken(vase));
    EXPECT_TRUE(boxItem->ItemPicked) << "another item's landing leaves this one's gate open";
    wall->transform()->SetPosition({0, 1.5f, 12});
    Run(0.06f);
    pd->ThrowBox();
    Run(1.0f);
    EXPECT_TRUE(boxItem->hit);
    EXPECT_EQ(box->layer, Layer("GroundedItem"));
}

TEST_F(ItemTest, PawKnockBreaksOrPushesAnIdleItemOnlyInsideTheWindow) {
    struct { const char* item; bool punch; bool broken; int hitSounds; } cases[] = {
        {"Vase", true, true, 0}, {"Box", true, false, 1}, {"Vase", false, false, 0}};
    int hitsBefore = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.punch ? " in window" : " outside"));
        Fresh();
        PlayQuest(5);
        engine::GameObject* o = Obj(c.item);
        engine::GameObject* paw = world.CreateObject("Swipe");
        paw->tag = "Player";
        auto* rb = paw->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        paw->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.4f);
        paw->transform()->SetPosition(o->transform()->position() + glm::vec3(0, 0, -2));
        Run(0.06f);
        hitsBefore = OneShots("hitfx");
        if (c.punch) pd->AttackCat();
        paw->transform()->SetPosition(o->transform()->position());
        Run(0.1f);
        EXPECT_EQ(Broken(o), c.broken);
        EXPECT_EQ(gm->TargetAchived, c.broken ? 1.0f : 0.0f);
        EXPECT_EQ(OneShots("hitfx") - hitsBefore, c.hitSounds);
    }
}

TEST_F(ItemTest, RotatingItemTurnsItsAngleEveryFrameOfTheFlight) {
    engine::GameObject* o = PickAndSettle("Box");
    game::Item* box = o->GetComponent<game::Item>();
    box->rotate = true;
    box->rotate_Angle = 10;
    box->ThrowBox(glm::vec3(0, 1.5f, 40));
    glm::quat before = o->transform()->rotation();
    world.Frame(0.01f);
    world.Frame(0.03f);
    EXPECT_NEAR(engine::Angle(before, o->transform()->rotation()), 20, 0.1f);
}

TEST_F(ItemTest, ContentItemPrefabsBuildWithTheirPieces) {
    for (const char* name : {"Vase", "Plate", "Bottle", "Box", "Ball"}) {
        SCOPED_TRACE(name);
        const auto& prefab = engine::Prefab::FromFile(std::string(CATGAME_TEST_FIXTURES "/../../content/prefabs/") + name + ".yaml");
        engine::GameObject* o = world.Instantiate(prefab);
        ASSERT_NE(o, nullptr);
        game::Item* item = o->GetComponent<game::Item>();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(o->GetComponent<game::SetOutline>(), nullptr);
        EXPECT_TRUE(o->GetComponent<game::SetOutline>()->outlineSet);
        bool breakable = std::string(name) != "Box" && std::string(name) != "Ball";
        EXPECT_EQ(bool(item->ItemPieces), breakable);
        EXPECT_EQ(o->tag, std::string(name) == "Ball" ? "Ball" : "Item");
    }
}

// With nothing aimed at, a flight heads 100 units ahead at 30 units a second: far more per
// frame than a wall is thick. It must stop at the wall's face, on the thrower's side.
TEST_F(ItemTest, FastFlightStopsAtAThinWallOnItsNearSide) {
    for (const char* name : {"Box", "Vase"}) {
        SCOPED_TRACE(name);
        Fresh();
        PlayQuest(1);
        engine::GameObject* wall = world.CreateObject("Wall");
        wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(6, 6, 0.15f);
        wall->transform()->SetPosition({0, 1.5f, 3});
        engine::GameObject* o = PickAndSettle(name);
        pd->hitPoint = glm::vec3(0);
        o->GetComponent<game::Item>()->ThrowBox(glm::vec3(0));
        Run(1.5f);
        game::Item* item = o->GetComponent<game::Item>();
        EXPECT_TRUE(item->hit) << "lands on the wall";
        EXPECT_LT(o->transform()->position().z, 3 - 0.075f);
        if (item->ItemPieces) {
            EXPECT_TRUE(Broken(o));
            for (auto* piece : item->ItemPieces->gameObject()->GetComponentsInChildren<engine::Transform>())
                EXPECT_LT(piece->position().z, 3.0f) << "a piece outside";
        }
    }
}

// Point-blank: the held item already overlaps her when it is thrown, so no contact begins.
TEST_F(ItemTest, ThrowStartingInsideTheGrannyHitsHer) {
    PlayQuest(3);
    engine::GameObject* o = PickAndSettle("Box");
    Obj("Granny")->transform()->SetPosition(o->transform()->position() + glm::vec3(0, 0, 0.3f));
    Run(0.06f);
    pd->ThrowBox();
    Run(0.3f);
    EXPECT_TRUE(o->GetComponent<game::Item>()->hit);
    EXPECT_EQ(gm->TargetAchived, 1) << "a thrown hit on her";
}

// Where an item broke on her nothing invisible is left: the next one along the same line hits her.
TEST_F(ItemTest, SecondItemThrownThroughWhereTheFirstBrokeHitsTheGranny) {
    PlayQuest(3);
    engine::GameObject* vase = Throw("Vase", Obj("Granny"));
    Run(0.6f);
    ASSERT_TRUE(Broken(vase));
    ASSERT_EQ(gm->TargetAchived, 1);
    for (engine::Collider* c : vase->GetComponents<engine::Collider>()) EXPECT_FALSE(c->isActiveAndEnabled());
    engine::GameObject* box = Throw("Box", Obj("Granny"));
    Run(0.6f);
    EXPECT_EQ(gm->TargetAchived, 2) << "stopped by the broken vase's shape";
    EXPECT_GT(box->transform()->position().z, vase->transform()->position().z - 0.5f);
}

// The paw point reaches past the cat's body: against a wall the held item is pulled back
// out of it, and goes back to the paw when the wall is gone.
TEST_F(ItemTest, HeldItemStaysOutOfWalls) {
    engine::GameObject* o = PickAndSettle("Box");
    glm::vec3 paw = Obj("Cat/Paw")->transform()->position();
    engine::GameObject* wall = world.CreateObject("Wall");
    wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(4, 4, 0.15f);
    wall->transform()->SetPosition(paw + glm::vec3(0, 0, -0.1f));
    Run(0.06f);
    float face = paw.z - 0.1f - 0.075f;
    EXPECT_LE(o->transform()->position().z + 0.25f, face + 0.01f) << "pokes into the wall";
    engine::DestroyImmediate(wall);
    Run(0.06f);
    EXPECT_NEAR(glm::distance(o->transform()->position(), paw), 0, 1e-3f);
}

// Deeds count against the quest in play: between the target and the next set-up the stored
// quest is already the next one, yet a further break still counts here (4 / 3).
TEST_F(ItemTest, BreakAfterTheTargetStillCountsOnTheQuestInPlay) {
    PlayQuest(1);
    for (int i = 0; i < 3; ++i) gm->AddTargetAchived();
    ASSERT_EQ(Stored(keys::Quest), 2);
    engine::GameObject* wall = world.CreateObject("Wall");
    wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(2);
    Throw("Vase", wall);
    Run(0.5f);
    EXPECT_EQ(gm->TargetAchived, 4);
    EXPECT_EQ(Stored(keys::Quest), 2) << "no second completion";
}

// The top of a toss up, where an item is slow for a frame, is no place to come back to.
TEST_F(ItemTest, FallGuardDoesNotTakeTheTopOfATossForAPlaceToLie) {
    game::FallGuard* guard = Guard();
    engine::GameObject* box = Obj("Box");
    glm::vec3 lay = box->transform()->position();
    Run(0.1f);
    auto* body = box->GetComponent<engine::Rigidbody>();
    body->useGravity = true;
    body->SetVelocity({0, 24 * 9.81f / 60, 0}); // at rest in the air after 24 steps
    float top = lay.y;
    for (int i = 0; i < 60 && body->velocity().y > -1; ++i) {
        Run(1 / 60.f);
        top = std::max(top, box->transform()->position().y);
    }
    ASSERT_GT(top, lay.y + 0.5f) << "it went up";
    box->transform()->SetPosition({30, -5, 30});
    Run(0.04f);
    EXPECT_EQ(guard->rescues, 1);
    EXPECT_NEAR(glm::distance(box->transform()->position(), lay), 0, 0.05f) << "back where it lay, not at the top of the toss";
}

// An item that falls out of the level comes back, at rest, where it last lay.
TEST_F(ItemTest, FallGuardPutsAFallenItemBackWhereItLay) {
    game::FallGuard* guard = Guard();
    engine::GameObject* box = Obj("Box");
    glm::vec3 lay = box->transform()->position();
    Run(0.1f);
    box->transform()->SetPosition({30, -5, 30});
    Run(0.04f);
    EXPECT_EQ(guard->rescues, 1);
    EXPECT_NEAR(glm::distance(box->transform()->position(), lay), 0, 1e-3f);
    EXPECT_LT(glm::length(box->GetComponent<engine::Rigidbody>()->velocity()), 0.01f);
    // A held or flying item is not a place to come back to.
    engine::GameObject* held = PickAndSettle("Box"); // it lay on the aim line before the pick
    held->GetComponent<game::Item>()->ThrowBox(glm::vec3(0, 1.5f, 40));
    Run(0.1f);
    held->transform()->SetPosition({30, -5, 30});
    Run(0.04f);
    EXPECT_EQ(guard->rescues, 2);
    EXPECT_NEAR(glm::distance(held->transform()->position(), glm::vec3(0, 1.5f, 2)), 0, 0.02f);
    // A destroyed item's safe point goes with it: a long session does not pile them up.
    size_t tracked = guard->Tracked();
    world.Destroy(held);
    Run(0.04f);
    EXPECT_EQ(guard->Tracked(), tracked - 1);
}
