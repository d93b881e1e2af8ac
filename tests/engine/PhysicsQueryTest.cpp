// Triggers, ray casts and overlaps, and the character controller.
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {
using phystest::EventLog;
using phystest::PhysicsFixture;

class PhysicsTriggerTest : public PhysicsFixture {};

// Mover picks what carries the moving side of the trigger pair, and Ending picks how the overlap
// stops. The test runs every pairing of the two, which makes 2 x 5 = 10 cases.
enum class Mover { Body, Controller };
// The order matters for reading failures, because labels print the value as a number: "controller
// ending 3" is DisableTriggerCollider.
enum class Ending { MoveOut, DeactivateMover, DeactivateTrigger, DisableTriggerCollider, DestroyMover };

TEST_F(PhysicsTriggerTest, EnterAndExitForBodiesAndControllers) {
    struct Case {
        Mover mover;
        Ending ending;
    };
    std::vector<Case> cases;
    for (Mover m : {Mover::Body, Mover::Controller})
        for (Ending e : {Ending::MoveOut, Ending::DeactivateMover, Ending::DeactivateTrigger,
                         Ending::DisableTriggerCollider, Ending::DestroyMover})
            cases.push_back({m, e});

    for (const auto& c : cases) {
        const std::string label = std::string(c.mover == Mover::Body ? "body" : "controller") + " ending " +
                                  std::to_string(int(c.ending));
        // The gem spans x 4.5 to 5.5, while a mover of radius 0.3 starts at x = 0. The pair is
        // therefore apart at first, overlaps at x = 5 and is apart again at x = 10.
        GameObject* gem = Box("Gem", {5, 0, 0}, {1, 1, 1}, true);
        auto* gemLog = gem->AddComponent<EventLog>();
        GameObject* mover = world.CreateObject("Cat");
        mover->transform()->SetPosition({0, 0, 0});
        CharacterController* cc = nullptr;
        if (c.mover == Mover::Body) {
            mover->AddComponent<SphereCollider>()->radius = 0.3f;
            auto* rb = mover->AddComponent<Rigidbody>();
            rb->isKinematic = true;
        } else {
            cc = mover->AddComponent<CharacterController>();
            cc->radius = 0.3f;
            cc->height = 1.0f;
        }
        auto* moverLog = mover->AddComponent<EventLog>();
        // In the DestroyMover case the raw pointers mover and moverLog are dead after the step
        // that follows Destroy. The Ref can still be asked whether the object exists.
        Ref<GameObject> moverRef(mover);
        // Takes a target x for both kinds of mover. A controller moves by a displacement, so the
        // target is turned into one: going from 5 to 10 gives Move({5, 0, 0}). The body has its
        // transform written directly.
        auto moveTo = [&](float x) {
            if (cc) cc->Move({x - mover->transform()->position().x, 0, 0});
            else mover->transform()->SetPosition({x, 0, 0});
        };
        // These steps run while the two are still apart, so the single enter counted below can
        // only come from the move.
        Steps(2);
        moveTo(5);
        Steps(3);
        EXPECT_EQ(gemLog->Count("TriggerEnter"), 1) << label;
        EXPECT_EQ(moverLog->Count("TriggerEnter"), 1) << label;
        EXPECT_GT(gemLog->stays, 0) << label;

        // Only MoveOut and DestroyMover run steps here. The two deactivations and the disabled
        // collider must deliver their exit inside the call itself, because the counts below are
        // read before another step.
        switch (c.ending) {
        case Ending::MoveOut: moveTo(10); Steps(2); break;
        case Ending::DeactivateMover: mover->SetActive(false); break;
        case Ending::DeactivateTrigger: gem->SetActive(false); break;
        case Ending::DisableTriggerCollider: gem->GetComponent<Collider>()->SetEnabled(false); break;
        case Ending::DestroyMover: world.Destroy(mover); Steps(1); break;
        }
        // The side that stays in the simulation is always told; the leaving side is not.
        bool moverLeft = c.ending == Ending::DeactivateMover || c.ending == Ending::DestroyMover;
        // Disabling just the collider leaves the gem's object and its log active, yet the gem
        // still counts as the side that left and hears no exit.
        bool gemLeft = c.ending == Ending::DeactivateTrigger || c.ending == Ending::DisableTriggerCollider;
        EXPECT_EQ(gemLog->Count("TriggerExit"), gemLeft ? 0 : 1) << label;
        // moverLog went away with the mover in the DestroyMover case, so it must not be read
        // there.
        if (c.ending != Ending::DestroyMover) {
            EXPECT_EQ(moverLog->Count("TriggerExit"), moverLeft ? 0 : 1) << label;
        }
        // An exit already told from inside SetActive or SetEnabled must not be told again when the
        // next steps find the pair gone.
        Steps(3);
        EXPECT_EQ(gemLog->Count("TriggerExit"), gemLeft ? 0 : 1) << "no second exit, " << label;
        EXPECT_EQ(gemLog->Count("TriggerEnter"), 1) << label;

        // Each case builds its own gem at the same place, so both objects have to go before the
        // next one starts. The mover may be gone already, hence the test of the Ref.
        world.DestroyImmediate(gem);
        if (moverRef) world.DestroyImmediate(moverRef.Get());
        Steps(1);
    }
}

// The wall lies wholly inside the zone, so the overlap itself is certain. Nothing fires because
// neither object has a Rigidbody or a CharacterController.
TEST_F(PhysicsTriggerTest, StaticColliderInStaticTriggerFiresNothing) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = zone->AddComponent<EventLog>();
    GameObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->AddComponent<EventLog>();
    Steps(5);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(wallLog->events.empty());
}

class PhysicsQueryTest : public PhysicsFixture {
protected:
    // The walls are 0.2 thick, so a ray along +z from the origin meets their near faces at 1.9,
    // 2.9, 3.9 and 4.9. The distances expected by the tests rest on this layout.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Project::SetLayerName(8, "Item");
        // Along +z from the origin: ignore-raycast wall, trigger, Item wall, Default wall.
        ignored = Box("Ignored", {0, 0, 2}, {2, 2, 0.2f});
        ignored->layer = 2;
        trigger = Box("Trigger", {0, 0, 3}, {2, 2, 0.2f}, true);
        item = Box("Item", {0, 0, 4}, {2, 2, 0.2f});
        item->layer = 8;
        plain = Box("Plain", {0, 0, 5}, {2, 2, 0.2f});
    }
public:
    // These are public because the ray cast table forms pointers such as
    // &PhysicsQueryTest::trigger. A test class derived from the fixture may not do that through
    // the base class name if the member is protected.
    GameObject *ignored = nullptr, *trigger = nullptr, *item = nullptr, *plain = nullptr;
};

// Each row changes the mask, the query's own trigger setting or the global one, and names the
// first wall the ray should then report. Rows two and four show that Ignore and Collide override
// the global setting, which counts for UseGlobal.
TEST_F(PhysicsQueryTest, RaycastHonoursMasksAndTriggerSetting) {
    const int def = LayerMask::GetMask({"Default"});
    struct Case {
        int mask;
        QueryTriggerInteraction q;
        bool globalTriggers;
        // A pointer to member lets the table name a fixture object without holding its address.
        // nullptr means that no hit is expected.
        GameObject* PhysicsQueryTest::*expected;
        // The centre of the expected wall less half its thickness: 3 - 0.1 = 2.9 for the trigger.
        float distance;
    } cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, &PhysicsQueryTest::trigger, 2.9f},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, &PhysicsQueryTest::item, 3.9f},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, &PhysicsQueryTest::item, 3.9f},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, false, &PhysicsQueryTest::trigger, 2.9f},
        {def, QueryTriggerInteraction::Ignore, true, &PhysicsQueryTest::plain, 4.9f},
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, &PhysicsQueryTest::ignored, 1.9f},
        {0, QueryTriggerInteraction::Collide, true, nullptr, 0},
    };
    for (const auto& c : cases) {
        Physics::queriesHitTriggers = c.globalTriggers;
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, c.mask, c.q);
        if (!c.expected) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
            continue;
        }
        // This has to be an ASSERT, since the lines below dereference the hit.
        ASSERT_TRUE(hit) << "mask " << c.mask << " q " << int(c.q);
        EXPECT_EQ(hit->collider->gameObject(), this->*c.expected) << "mask " << c.mask << " q " << int(c.q);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray starts at the origin with a unit direction along +z, so the z of the hit point
        // equals the distance. The normal faces back towards the start.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    }
    // The loop writes a global setting. It has to be on again here, because the RaycastAll below
    // counts the trigger among its four hits.
    Physics::queriesHitTriggers = true;
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers);
    // Hits are expected from near to far. The size is asserted first so that indexing up to 3
    // stays in range.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider->gameObject(), ignored);
    EXPECT_EQ(all[3].collider->gameObject(), plain);
    // A reach of 1.5 ends before the nearest face at 1.9.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.5f, Physics::AllLayers)) << "max distance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {NAN, 0, 1}));
}

TEST_F(PhysicsQueryTest, QueriesSeeCodeMovesBeforeTheNextStep) {
    // Moved from z = 5 to z = 1, Plain becomes the nearest wall. No step runs in this test, so the
    // query itself has to pick up the written transform.
    plain->transform()->SetPosition({0, 0, 1});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::AllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), plain);

    // A body also carries its rigidbody in hits.
    GameObject* ball = Ball("Ball", {0, 0, 0.5f}, 0.2f);
    // The ball's near side is at 0.5 - 0.2 = 0.3, in front of Plain's face at 0.9, so the same ray
    // now meets the ball first.
    ball->GetComponent<Rigidbody>()->useGravity = false;
    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::AllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_EQ(hit->transform, ball->transform());
}

// Shape fields are plain fields: one changed by code (no transform written) counts at the next
// query, for a static collider and for a body's own; an unchanged one keeps its shape.
TEST_F(PhysicsQueryTest, QueriesSeeShapeFieldsChangedByCode) {
    Clear();
    GameObject* post = Box("Post", {0, 0, 0}, {1, 1, 1});
    GameObject* ball = Ball("Ball", {10, 0, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    auto* box = post->GetComponent<BoxCollider>();
    auto* sphere = ball->GetComponent<SphereCollider>();
    // Down through x: inside the grown shape only.
    auto hits = [](float x) { return bool(Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10, Physics::AllLayers)); };
    // The rows build on each other and must stay in order. The box covers x -0.5 to 0.5, then -2
    // to 2 once its size is 4, then -5 to -1 once its centre is -3. The sphere covers 9.5 to 10.5,
    // then 9 to 11, then 11 to 13.
    struct Case {
        const char* what;
        // An empty change queries the shape as the row before left it.
        std::function<void()> change;
        float probe;
        bool hit;
    } cases[] = {
        {"box as built", [] {}, 1.5f, false},
        {"box size", [&] { box->size = {4, 1, 1}; }, 1.5f, true},
        {"box centre", [&] { box->center = {-3, 0, 0}; }, 1.5f, false},
        {"box centre seen from the other side", [] {}, -3.5f, true},
        {"sphere as built", [] {}, 10.8f, false},
        {"sphere radius", [&] { sphere->radius = 1; }, 10.8f, true},
        {"sphere centre", [&] { sphere->center = {2, 0, 0}; }, 11.8f, true},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(hits(c.probe), c.hit) << c.what;
    }
}

// After a step that only moved bodies, the next query need not look for code moves; a small
// trigger on a falling body's own object, or on a child of it, must still be found where the
// body is now, not a step behind (7 m/s: 0.15 per step).
TEST_F(PhysicsQueryTest, QueriesFindTriggersCarriedByAFallingBody) {
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "trigger on a child" : "trigger on the body's object");
        Clear();
        GameObject* crate = Box("Crate", {5, 10, 0}, {1, 1, 1});
        crate->AddComponent<Rigidbody>();
        GameObject* holder = onChild ? world.CreateObject("Sensor", crate->transform()) : crate;
        auto* trigger = holder->AddComponent<SphereCollider>();
        trigger->radius = 0.05f;
        trigger->isTrigger = true;
        // 40 steps of 0.02 s make 0.8 s of falling, or about 7.8 units/s, which clears the bound
        // of 7 asserted next.
        Steps(40);
        ASSERT_LT(crate->GetComponent<Rigidbody>()->velocity().y, -7);
        // The two radii add up to 0.06, while the body falls at least 0.14 in a step. A trigger
        // lagging one step behind would therefore be missed. Collide makes the query count
        // triggers whatever the global setting is.
        auto found = Physics::OverlapSphere(crate->transform()->position(), 0.01f, Physics::AllLayers,
                                            QueryTriggerInteraction::Collide);
        // The crate's own box also contains the point, so the test looks for the trigger in the
        // result and does not compare the whole list.
        EXPECT_NE(std::find(found.begin(), found.end(), trigger), found.end());
    }
}

TEST_F(PhysicsQueryTest, OverlapAndSphereCast) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (auto* c : cs) n.push_back(c->gameObject()->name);
        return n;
    };
    // The sphere reaches from z 2.9 to 4.1. Trigger and Item each have a face 0.4 from its centre,
    // while Ignored and Plain are 1.4 away. The lists are compared element by element, so the
    // order of the result counts too.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 0.6f)), (std::vector<std::string>{"Trigger", "Item"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 3.5f}, 0.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Item"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 1).empty());
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 10}, 1));
    // This sphere lies entirely within Plain, which spans 4.9 to 5.1. Being inside a collider
    // counts as touching it.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.05f));

    auto hit = Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10, Physics::DefaultRaycastLayers,
                                   QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), item);
    // The distance is how far the sphere's centre travels before contact: Item's face at 3.9 less
    // the radius 0.5.
    EXPECT_NEAR(hit->distance, 3.4f, 0.02f);
}

TEST_F(PhysicsQueryTest, BoundsAndClosestPoint) {
    plain->transform()->SetLocalScale({2, 1, 1});
    auto* c = plain->GetComponent<Collider>();
    // No step runs between the scale change and the reading of the bounds, so the physics side is
    // synchronised by hand.
    physics->Sync();
    Bounds b = c->bounds();
    // A box 2 wide scaled by 2 is 4 wide, so it reaches from -2 to 2.
    EXPECT_NEAR(b.min.x, -2, 1e-3f);
    EXPECT_NEAR(b.max.x, 2, 1e-3f);
    EXPECT_NEAR(b.max.z, 5.1f, 1e-3f);
    glm::vec3 p = c->ClosestPoint({10, 0, 5});
    EXPECT_NEAR(p.x, 2, 1e-4f);
    glm::vec3 inside(0.5f, 0.2f, 5);
    // A point inside the collider comes back unchanged, compared exactly.
    EXPECT_EQ(c->ClosestPoint(inside), inside);
}

// ---------------------------------------------------------------- controller

class ControllerTest : public PhysicsFixture {
protected:
    // The centre sits at half the height, so the capsule's lowest point is the object's own
    // position. That is why the tests read a position y of 0 as standing on the floor. Each call
    // also points log at the newest cat.
    CharacterController* Cat(const glm::vec3& pos) {
        GameObject* o = world.CreateObject("Cat");
        o->transform()->SetPosition(pos);
        auto* cc = o->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.6f;
        cc->center = {0, 0.8f, 0};
        log = o->AddComponent<EventLog>();
        return cc;
    }
    // SimpleMove once per frame at 50 frames a second.
    void Walk(CharacterController* cc, const glm::vec3& speed, float seconds) {
        int frames = int(seconds / 0.02f);
        for (int i = 0; i < frames; ++i) {
            world.Frame(0.02f);
            cc->SimpleMove(speed);
        }
    }
    // A box rising along +x at `degrees`, its top surface through (x0, 0, 0).
    void Slope(float degrees, float x0) {
        float a = glm::radians(degrees);
        glm::vec3 axis(std::cos(a), std::sin(a), 0), normal(-std::sin(a), std::cos(a), 0);
        GameObject* s = Box("Slope", glm::vec3(x0, 0, 0) + axis * 5.0f - normal * 0.5f, {10, 1, 6});
        s->transform()->SetRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
    }
    EventLog* log = nullptr;
};

TEST_F(ControllerTest, GroundedOnFloorNotInTheAir) {
    Floor();
    auto* cc = Cat({0, 0.2f, 0});
    Walk(cc, {0, 0, 0}, 0.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, 0, 0.03f);
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));

    auto* flying = Cat({10, 30, 0});
    // Five frames are far too few to fall 30 units, so the cat must still be airborne and gaining
    // downward speed.
    Walk(flying, {0, 0, 0}, 0.1f);
    EXPECT_FALSE(flying->isGrounded());
    EXPECT_LT(flying->velocity().y, -0.5f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    Floor();
    Box("Wall", {1, 1.5f, 0}, {0.2f, 3, 20});
    auto* cc = Cat({0, 0, 0});
    Walk(cc, {0, 0, 0}, 0.1f);
    Walk(cc, {3, 0, 3}, 1.0f);
    glm::vec3 p = cc->transform()->position();
    // The wall's face is at 1 - 0.1 = 0.9, so a cat of radius 0.4 can bring its centre to 0.5 at
    // most, with 0.02 of tolerance. The next check shows that it did reach the wall.
    EXPECT_LE(p.x, 1 - 0.1f - 0.4f + 0.02f) << "never inside the wall";
    EXPECT_GT(p.x, 0.4f);
    EXPECT_NEAR(p.z, 3, 0.15f) << "keeps the motion along the wall";
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    bool sawWall = false;
    // Hits on other objects are skipped by name. Each hit on the wall overwrites the flag, so the
    // last one decides.
    for (auto& h : log->controllerHits)
        if (h.gameObject->name == "Wall") sawWall = h.normal.x < -0.9f;
    EXPECT_TRUE(sawWall) << "OnControllerColliderHit reports the wall";
}

TEST_F(ControllerTest, ClimbsStepsUpToStepOffset) {
    // Cat leaves the step offset at its default, so these heights hold only while that default
    // lies between 0.3 and 0.45.
    struct Case {
        float stepHeight;
        bool climbs;
    } cases[] = {{0.3f, true}, {0.2f, true}, {0.45f, false}};
    for (const auto& c : cases) {
        Clear();
        GameObject* floor = Floor();
        (void)floor;
        // The step spans x 1 to 5 with its top at stepHeight. Walking 2 units/s for 1.5 s covers 3
        // units, enough to end well on top.
        Box("Step", {3, c.stepHeight / 2, 0}, {4, c.stepHeight, 6});
        auto* cc = Cat({0, 0, 0});
        Walk(cc, {0, 0, 0}, 0.1f);
        Walk(cc, {2, 0, 0}, 1.5f);
        glm::vec3 p = cc->transform()->position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.stepHeight, 0.03f) << c.stepHeight;
            EXPECT_GT(p.x, 2.0f) << c.stepHeight;
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_NEAR(p.y, 0, 0.03f) << c.stepHeight;
            // A refused step acts as a wall at x = 1, which stops the centre one radius short of
            // it, at 0.6.
            EXPECT_LT(p.x, 1.0f - 0.4f + 0.02f) << c.stepHeight;
        }
    }
}

TEST_F(ControllerTest, ClimbsGentleSlopeRefusesSteepOne) {
    // The slope limit is left at its default too, so it has to lie between these two angles.
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{30, true}, {60, false}};
    for (const auto& c : cases) {
        Clear();
        Floor();
        Slope(c.degrees, 1);
        auto* cc = Cat({-1, 0, 0});
        Walk(cc, {0, 0, 0}, 0.1f);
        Walk(cc, {2, 0, 0}, 3.0f);
        glm::vec3 p = cc->transform()->position();
        // The walk covers up to 6 units from x = -1, about 4 of them beyond the foot of the slope
        // at x = 1. A height of 1.2 on 30 degrees needs only about 2.1 of those.
        if (c.climbs) EXPECT_GT(p.y, 1.2f) << c.degrees;
        else {
            EXPECT_LT(p.y, 0.15f) << c.degrees;
            EXPECT_LT(p.x, 1.0f) << c.degrees;
        }
    }
}

TEST_F(ControllerTest, FollowsATeleport) {
    Floor();
    auto* cc = Cat({0, 0, 0});
    Walk(cc, {0, 0, 0}, 0.1f);
    // The next move has to start from the written position. A controller that kept a position of
    // its own would pull the cat back to the origin.
    cc->transform()->SetPosition({5, 2, 5}); // what the runner's teleport does
    // Falling 2 units takes about 0.64 s, so one second leaves time to land.
    Walk(cc, {0, 0, 0}, 1.0f);
    glm::vec3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, 5, 1e-3f);
    EXPECT_NEAR(p.z, 5, 1e-3f);
    EXPECT_NEAR(p.y, 0, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerTest, BadMoveIsRefused) {
    Floor();
    auto* cc = Cat({0, 0, 0});
    // The capture is set up before the move so that it can see the error logged during the call.
    LogCapture logs;
    EXPECT_EQ(cc->Move({NAN, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Cat: CharacterController.Move: displacement is not a number"));
    // A refused move leaves the position untouched, so it is compared exactly. A NaN that got
    // through would fail this check, since NaN equals nothing.
    EXPECT_EQ(cc->transform()->position(), glm::vec3(0));
}

} // namespace
