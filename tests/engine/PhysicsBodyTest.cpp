// Rigid bodies: falling and resting, forces, explosions, code-driven moves,
// removal, the layer matrix and scene data.
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;

namespace phystest {
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
} // namespace phystest

namespace {
using phystest::EventLog;
using phystest::PhysicsFixture;

class PhysicsBodyTest : public PhysicsFixture {};

TEST_F(PhysicsBodyTest, BallFallsRestsAndReportsTheImpact) {
    GameObject* floor = Floor();
    GameObject* ball = Ball("Ball", {0, 3, 0}, 0.5f);
    auto* ballLog = ball->AddComponent<EventLog>();
    auto* floorLog = floor->AddComponent<EventLog>();

    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(ball->GetComponent<Rigidbody>()->velocity()), 0.05f);

    ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
    ASSERT_EQ(floorLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
    EXPECT_GT(ballLog->stays, 50);

    // Dropped 2.5 units: hits at about sqrt(2 g h).
    const Collision& hit = ballLog->collisionEnters[0];
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(glm::length(hit.relativeVelocity), std::sqrt(2 * 9.81f * 2.5f), 0.6f);
    EXPECT_LT(hit.relativeVelocity.y, 0); // the ball moves down relative to the floor
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.y, 0.9f); // away from the floor, towards the ball
    EXPECT_EQ(hit.contacts[0].otherCollider, floor->GetComponent<Collider>());
    EXPECT_GT(hit.impulse.y, 0);
    EXPECT_NEAR(floorLog->collisionEnters[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);

    // The floor was made first: lower InstanceId, told first.
    ASSERT_GE(phystest::Journal().size(), 2u);
    EXPECT_EQ(phystest::Journal()[0], "Floor CollisionEnter:Ball");
    EXPECT_EQ(phystest::Journal()[1], "Ball CollisionEnter:Floor");
}

// Contacts nobody listens to are passed over quickly step after step; a listener switched on
// while the contact lasts (on the collider's object or on its body's) hears the very next step,
// and one switched off hears nothing more.
TEST_F(PhysicsBodyTest, AListenerSwitchedOnDuringAContactHearsTheNextStep) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    GameObject* crate = world.CreateObject("Crate");
    crate->transform()->SetPosition({3, 0.5f, 0});
    crate->AddComponent<Rigidbody>();
    world.CreateObject("Side", crate->transform())->AddComponent<BoxCollider>();
    Steps(30); // both resting, nobody told

    for (GameObject* listener : {ball, crate}) {
        SCOPED_TRACE(listener->name);
        auto* log = listener->AddComponent<EventLog>();
        Steps(1);
        EXPECT_EQ(log->stays, 1);
        log->SetEnabled(false);
        Steps(2);
        EXPECT_EQ(log->stays, 1);
        log->SetEnabled(true);
        Steps(1);
        EXPECT_EQ(log->stays, 2);
        listener->transform()->SetPosition({listener->transform()->position().x, 5, 0});
        Steps(1);
        EXPECT_EQ(log->Count("CollisionExit"), 1);
    }
}

TEST_F(PhysicsBodyTest, ForceActsForOneStepImpulseAtOnce) {
    struct Case {
        ForceMode mode;
        glm::vec3 expected; // velocity after the first step, mass 2, no gravity
    } cases[] = {
        {ForceMode::Force, {10 / 2.0f * 0.02f, 0, 0}},
        {ForceMode::Acceleration, {10 * 0.02f, 0, 0}},
        {ForceMode::Impulse, {10 / 2.0f, 0, 0}},
        {ForceMode::VelocityChange, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        GameObject* o = Ball("Body", {0, 10, 0}, 0.5f);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        rb->angularDrag = 0;
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << int(c.mode);
        Steps(3);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << "force must not linger, mode " << int(c.mode);
        world.DestroyImmediate(o);
    }
}

TEST_F(PhysicsBodyTest, ExplosionDirectionFalloffAndRadius) {
    struct Case {
        glm::vec3 body;
        float upwards;
        glm::vec3 expected;
    } cases[] = {
        {{5, 0, 0}, 0, {50, 0, 0}},                                   // half way: half the push
        {{0, 0, -2.5f}, 0, {0, 0, -75}},                              // a quarter of the way
        {{10.5f, 0, 0}, 0, {0, 0, 0}},                                // beyond the radius
        {{10, 0, 0}, 0, {0, 0, 0}},                                   // on the radius
        {{0, 0, 0}, 0, {0, 100, 0}},                                  // centre at the body: straight up
        {{5, 0, 0}, 5, glm::normalize(glm::vec3(1, 1, 0)) * 50.0f},   // lifted by the modifier
    };
    for (const auto& c : cases) {
        GameObject* o = Ball("Body", c.body, 0.5f);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->AddExplosionForce(100, {0, 0, 0}, 10, c.upwards, ForceMode::VelocityChange);
        glm::vec3 v = rb->velocity();
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
        EXPECT_NEAR(glm::length(v - c.expected), 0, 1e-3f) << c.body.x << "," << c.body.z << " up " << c.upwards;
        world.DestroyImmediate(o);
    }
}

TEST_F(PhysicsBodyTest, TransformDrivenBodyDoesNotTunnelThroughThinWall) {
    for (bool kinematic : {true, false}) {
        GameObject* wall = Box("Wall", {5, 0, 0}, {0.1f, 4, 4});
        GameObject* item = Ball("Item", {0, 0, 0}, 0.1f);
        auto* rb = item->GetComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = false;
        auto* itemLog = item->AddComponent<EventLog>();
        auto* wallLog = wall->AddComponent<EventLog>();
        Steps(1);
        // 30 units/s: 0.6 a step, so no step ever finds the item inside the wall.
        for (int i = 0; i < 15; ++i) {
            item->transform()->SetPosition(item->transform()->position() + glm::vec3(0.6f, 0, 0));
            Steps(1);
        }
        EXPECT_GT(item->transform()->position().x, 6.0f) << "the code move wins";
        EXPECT_EQ(itemLog->Count("CollisionEnter"), 1) << "kinematic " << kinematic;
        EXPECT_EQ(wallLog->Count("CollisionEnter"), 1) << "kinematic " << kinematic;
        ASSERT_FALSE(itemLog->collisionEnters.empty());
        EXPECT_NEAR(itemLog->collisionEnters[0].relativeVelocity.x, 30, 0.5f);
        EXPECT_LT(itemLog->collisionEnters[0].contacts.at(0).normal.x, -0.9f);
        world.DestroyImmediate(wall);
        world.DestroyImmediate(item);
    }
}

// A small body falling fast (a step of 0.8 m, four times the floor's thickness) stops on the
// floor instead of passing through it between two steps.
TEST_F(PhysicsBodyTest, FastSmallBodyDoesNotFallThroughAThinFloor) {
    struct Case {
        const char* what;
        bool box;
    } cases[] = {{"dart-sized box", true}, {"small ball", false}};
    for (const Case& c : cases) {
        GameObject* floor = Box("Floor", {0, -0.1f, 0}, {10, 0.2f, 10});
        GameObject* item = c.box ? Box("Item", {0, 3, 0}, {0.06f, 0.06f, 0.3f}) : Ball("Item", {0, 3, 0}, 0.05f);
        auto* rb = c.box ? item->AddComponent<Rigidbody>() : item->GetComponent<Rigidbody>();
        rb->mass = 0.1f;
        Steps(1);
        rb->SetVelocity({0, -40, 0});
        float lowest = 1e9f;
        for (int i = 0; i < 30; ++i) {
            Steps(1);
            lowest = std::min(lowest, item->transform()->position().y);
        }
        EXPECT_GT(lowest, -0.1f) << c.what << ": it never went into the floor";
        EXPECT_LT(item->transform()->position().y, 0.5f) << c.what << ": and rests on it";
        world.DestroyImmediate(floor);
        world.DestroyImmediate(item);
    }
}

TEST_F(PhysicsBodyTest, RemovedRigidbodyLeavesAStaticCollider) {
    Floor();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    Steps(20);
    ASSERT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), rb);

    world.Destroy(rb);
    Steps(1);
    auto* col = crate->GetComponent<Collider>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, col);
    EXPECT_EQ(hit->rigidbody, nullptr);

    // Now a static obstacle: a ball lands on it and the crate stays put.
    GameObject* ball = Ball("Ball", {0, 3, 0}, 0.25f);
    Steps(120);
    EXPECT_NEAR(ball->transform()->position().y, 1.25f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodyTest, ChildColliderMovesWithParentBody) {
    Floor();
    GameObject* body = world.CreateObject("Body");
    body->transform()->SetPosition({0, 3, 0});
    body->AddComponent<Rigidbody>();
    GameObject* leg = world.CreateObject("Leg", body->transform());
    leg->transform()->SetLocalPosition({0, -1, 0});
    leg->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Steps(150);
    // Rests on the child box: origin 1 unit above its centre, the box half 0.25 above the floor.
    EXPECT_NEAR(body->transform()->position().y, 1.25f, 0.05f);
    EXPECT_EQ(leg->GetComponent<Collider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
}

TEST_F(PhysicsBodyTest, LayerMatrixFromProjectAndAtRunTime) {
    LogCapture logs;
    Project::Load(CATGAME_TEST_FIXTURES "/physics");
    physics->ReloadLayerMatrix();
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "project.yaml:8: physics.ignore: unknown layer 'NoSuchLayer'"))
        << "bad entries are reported with file and line";
    const int item = Project::NameToLayer("Item"), ghost = Project::NameToLayer("Ghost");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(item, ghost));

    GameObject* ghostFloor = Floor();
    ghostFloor->layer = ghost;
    GameObject* itemBall = Ball("ItemBall", {-2, 2, 0}, 0.5f);
    itemBall->layer = item;
    GameObject* plainBall = Ball("PlainBall", {2, 2, 0}, 0.5f);
    Steps(100);
    EXPECT_LT(itemBall->transform()->position().y, -2.0f) << "Item passes through Ghost";
    EXPECT_NEAR(plainBall->transform()->position().y, 0.5f, 0.05f);

    Physics::IgnoreLayerCollision(0, ghost, true);
    plainBall->GetComponent<Rigidbody>()->WakeUp();
    Steps(50);
    EXPECT_LT(plainBall->transform()->position().y, -1.0f) << "pairs already touching are dropped too";
}

TEST_F(PhysicsBodyTest, SceneDataReadsBodiesColliderMeshAndConstraints) {
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/physics/bodies.yaml");
    GameObject* crate = world.FindByPath("Crate");
    ASSERT_TRUE(crate);
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_EQ(int(rb->constraints), int(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ));
    EXPECT_EQ(world.FindByPath("Ball")->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeRotation);
    Steps(120);
    // Both come to rest on the mesh floor at y = 0.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(world.FindByPath("Ball")->transform()->position().y, 0.25f, 0.05f);

    LogCapture logs;
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/physics/bad_constraint.yaml");
    bool named = logs.Contains("bad_constraint.yaml:6") && logs.Contains("FreezeSideways");
    EXPECT_TRUE(named) << "an unknown constraint names file, line and value";
}

} // namespace
