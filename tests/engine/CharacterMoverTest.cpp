// The character mover's steps, one case a row, against a few colliders made in code.
#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterMover.h"

using namespace engine;

namespace {
using phystest::PhysicsFixture;
using Mover = CharacterMover;

// Builders for the table rows. They are public, and Box is made so, because the rows' lambdas call
// them through a reference to this class from within a derived test class, where protected members
// would be out of reach.
class CharacterMoverTest : public PhysicsFixture {
public:
    using PhysicsFixture::Box;
    // Capsule 1.6 high, radius 0.4, feet at the transform.
    CharacterController* Cat(const glm::vec3& feet) {
        GameObject* o = world.CreateObject("Cat");
        o->transform()->SetPosition(feet);
        auto* cc = o->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.6f;
        // Half the height, which puts the bottom of the capsule at the transform.
        cc->center = {0, 0.8f, 0};
        // The ledges in the table lie on either side of this: 0.2 is climbed, 0.5 is not.
        cc->stepOffset = 0.3f;
        return cc;
    }
    // A block whose top is at `top`, spanning x from `x0` onwards.
    void Ledge(float x0, float top) { Box("Ledge", {x0 + 2, top / 2, 0}, {4, top, 4}); }
    // A box rising along +x at `degrees`, its top surface through (x0, 0, 0).
    void Slope(float degrees, float x0) {
        float a = glm::radians(degrees);
        glm::vec3 axis(std::cos(a), std::sin(a), 0), normal(-std::sin(a), std::cos(a), 0);
        // The box is 10 long and 1 thick, so its centre lies 5 along the slope and 0.5 below the
        // surface. With 60 degrees and x0 = 0.5 that is about (3.43, 4.08, 0).
        GameObject* s = Box("Slope", glm::vec3(x0, 0, 0) + axis * 5.0f - normal * 0.5f, {10, 1, 6});
        s->transform()->SetRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
    }
};

// One world, one move and what must come of it. Result positions are capsule centres, so checks on
// standing height subtract centreToFeet. The rows start 0.005 above the floor and move down by
// 0.05, which makes them meet the ground.
struct StepCase {
    const char* name;
    std::function<void(CharacterMoverTest&)> build; // besides the floor
    glm::vec3 feet;                                  // where the cat stands
    glm::vec3 move;
    std::function<void(const Mover::Result& flat, const Mover::Result& chosen, float centreToFeet)> check;
};

TEST_F(CharacterMoverTest, AttemptAndStepUpTable) {
    const StepCase cases[] = {
        {"flat ground: all of it, landing below", [](auto&) {}, {0, 0.005f, 0}, {1, -0.05f, 0},
         [](const Mover::Result& flat, const Mover::Result& chosen, float) {
             EXPECT_NEAR(chosen.pos.x, 1.0f, 1e-3f);
             EXPECT_TRUE(flat.landedWalkable);
             EXPECT_TRUE(HasFlag(chosen.flags, CollisionFlags::Below));
             EXPECT_FALSE(flat.steepSideHit);
         }},
        {"a wall deflects sideways and is never climbed", [](auto& t) { t.Box("Wall", {1.5f, 1, 0}, {1, 2, 4}); },
         {0, 0.005f, 0}, {2, -0.05f, 1},
         [](const Mover::Result& flat, const Mover::Result& chosen, float) {
             // The wall's face is at 1.5 - 0.5 = 1, so the centre has to stop a radius short of
             // it, at 0.6, give or take 0.02.
             EXPECT_LT(chosen.pos.x, 1.0f - 0.4f + 0.02f);
             EXPECT_NEAR(chosen.pos.z, 1.0f, 0.05f) << "the part along the wall is kept";
             EXPECT_TRUE(flat.steepSideHit);
             EXPECT_TRUE(HasFlag(chosen.flags, CollisionFlags::Sides));
             EXPECT_LT(chosen.pos.y, 1.0f) << "not lifted onto the wall";
         }},
        {"a step lower than the offset is climbed", [](auto& t) { t.Ledge(0.6f, 0.2f); }, {0, 0.005f, 0},
         {1.2f, -0.05f, 0},
         [](const Mover::Result& flat, const Mover::Result& chosen, float centreToFeet) {
             EXPECT_TRUE(flat.steepSideHit);
             // The flat attempt is held up by the ledge near 0.6 - 0.4 = 0.2, so a gain of 0.3
             // shows that the step was really passed.
             EXPECT_GT(chosen.pos.x, flat.pos.x + 0.3f);
             EXPECT_NEAR(chosen.pos.y - centreToFeet, 0.2f, 0.02f) << "standing on the step";
         }},
        {"a step higher than the offset stops the cat", [](auto& t) { t.Ledge(0.6f, 0.5f); }, {0, 0.005f, 0},
         {1.2f, -0.05f, 0},
         [](const Mover::Result& flat, const Mover::Result& chosen, float) {
             EXPECT_TRUE(flat.steepSideHit);
             EXPECT_NEAR(chosen.pos.x, flat.pos.x, 1e-5f) << "the flat attempt stands";
             EXPECT_LT(chosen.pos.x, 0.6f - 0.4f + 0.02f);
         }},
        {"a steep slope is not walked up", [](auto& t) { t.Slope(60, 0.5f); }, {0, 0.005f, 0}, {1.5f, -0.05f, 0},
         [](const Mover::Result&, const Mover::Result& chosen, float centreToFeet) {
             // The step offset of 0.3 plus a little: a small lift against the slope is tolerated,
             // a walk up it is not.
             EXPECT_LT(chosen.pos.y - centreToFeet, 0.35f);
         }},
        {"a gentle slope is walked up", [](auto& t) { t.Slope(20, 0.5f); }, {0, 0.005f, 0}, {1.5f, -0.05f, 0},
         [](const Mover::Result&, const Mover::Result& chosen, float) { EXPECT_GT(chosen.pos.x, 1.3f); }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the colliders and the cat of the row before have to go
        // first.
        Clear();
        Floor();
        c.build(*this);
        CharacterController* cc = Cat(c.feet);
        // Comes after the whole row is built, the slope's rotation included, and before the mover
        // makes its first query.
        physics->Sync();
        Mover mover(*physics, *cc);
        ASSERT_TRUE(mover.Ready());
        glm::vec3 from = mover.Centre();
        float centreToFeet = from.y - c.feet.y;
        Mover::Result flat = mover.Attempt(from, c.move, false);
        // StepUp takes the flat result as its fallback: where climbing does not help, the chosen
        // position is the flat one.
        Mover::Result chosen = mover.StepUp(from, c.move, flat);
        c.check(flat, chosen, centreToFeet);
        EXPECT_EQ(cc->transform()->position(), c.feet) << "the steps only plan; Apply moves";
    }
}

TEST_F(CharacterMoverTest, DepenetrateFindGroundApplyAndReport) {
    Floor();
    Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    CharacterController* cc = Cat({0.6f, 0.005f, 0}); // overlapping the crate's side by 0.3
    physics->Sync();
    Mover mover(*physics, *cc);
    ASSERT_TRUE(mover.Ready());

    glm::vec3 inside = mover.Centre();
    glm::vec3 out = mover.Depenetrate(inside);
    // The crate's side is at 0.5 and the radius is 0.4, so the centre is clear from 0.9 on.
    EXPECT_GT(out.x, 0.5f + 0.4f - 0.01f) << "pushed out of the crate's side";
    EXPECT_NEAR(out.z, 0.0f, 1e-3f);
    // Compared exactly: a second pass must not shift a capsule that is already clear, or a cat at
    // rest would creep.
    EXPECT_EQ(mover.Depenetrate(out), out) << "nothing to do once clear";

    // Hanging over the crate's edge, the contact normal is the corner's; the crate's top just
    // past the contact (seen from the capsule's centre) is flat ground.
    glm::vec3 edge(0.5f, 1.0f, 0), tilted = glm::normalize(glm::vec3(1, 1, 0));
    // Seen from a centre at x = 0.9, the far side of the contact at 0.5 lies over the crate's top,
    // so the normal is straight up. From 0.3, below, the far side is beyond the crate, with the
    // floor a full metre down.
    glm::vec3 ground = mover.FindGround(edge, {0.9f, 1.8f, 0}, tilted);
    EXPECT_NEAR(ground.y, 1.0f, 1e-3f);
    glm::vec3 overTheVoid = mover.FindGround(edge, {0.3f, 1.8f, 0}, tilted);
    EXPECT_EQ(overTheVoid, tilted) << "past the contact there is nothing just below: the contact's normal stands";

    // Filled by hand, so Apply is checked apart from the steps that normally plan the result.
    Mover::Result r;
    r.pos = out;
    r.flags = CollisionFlags::Below | CollisionFlags::Sides;
    // Sets the delta time that velocity is divided by, so it has to run before Apply. Moving about
    // 0.3 in 0.02 s gives roughly 15 m/s.
    world.Frame(0.02f);
    mover.Apply(r, inside);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(cc->collisionFlags(), r.flags);
    EXPECT_NEAR(cc->transform()->position().x, out.x, 1e-5f);
    EXPECT_NEAR(cc->velocity().x, (out.x - inside.x) / Time::deltaTime(), 1e-2f);
}

} // namespace
