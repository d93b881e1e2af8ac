// The cat's movement: walking and sprinting, jumps, gravity and the ground
// test, the camera target's yaw and pitch, and the kit's hidden-controls rule.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "game/GameModule.h"
#include "game/world/FallGuard.h"
#include "game/world/ThirdPersonController.h"
#include "CatWorldSupport.h"
#include "game/world/ThirdPersonInputs.h"

using namespace engine;
using game::ThirdPersonController;
using game::ThirdPersonInputs;

namespace {

// The expected numbers below are worked out from this step: gravity of 15 takes 0.25 off the
// vertical speed each frame, and an easing rate of 10 takes off a sixth. Changing the step means
// checking the waits and tolerances again.
constexpr float Dt = 1.0f / 60.0f;

// Counts activations, to see a particle object switched off and on again.
class ActivationCounter : public Component {
public:
    // The counter is added while its object is switched off, so it starts at 0 and each replay of
    // the particle adds one.
    int enables = 0;
    void OnEnable() override { ++enables; }
    bool IsPassive() const override { return true; }
};

// Tests put together their own floor, camera and cat in a fresh world. The pointers at the end
// belong to the cat made last, so a test that makes a second one checks only that one through
// ctrl, input and target.
class MovementTest : public ::testing::Test {
protected:
    void SetUp() override { cattest::StartCatWorld(world); }
    // The overrides are static state outside the world. Without this, a stick held by one test
    // would walk the cat of the next.
    void TearDown() override { Controls::ClearOverrides(); }

    // The default box is 1 high and centred at -0.5, which puts its top at y 0. Grounded checks
    // can therefore compare the cat's height with zero.
    GameObject* Floor(glm::vec3 centre = {0, -0.5f, 0}, glm::vec3 size = {200, 1, 200}) {
        GameObject* f = world.CreateObject("Floor");
        f->isStatic = true;
        f->transform()->SetPosition(centre);
        f->AddComponent<BoxCollider>()->size = size;
        return f;
    }

    GameObject* Camera(float yaw = 0) {
        GameObject* c = world.CreateObject("Main Camera");
        c->tag = "MainCamera";
        c->transform()->SetRotation(Euler(0, yaw, 0));
        return c;
    }

    GameObject* Particle(GameObject* parent, const char* name) {
        GameObject* p = world.CreateObject(name, parent->transform());
        p->SetActive(false);
        return p;
    }

    // The cat as the prefab builds it, made in code so a test can leave parts out.
    ThirdPersonController* Cat(glm::vec3 at = {0, 0, 0}, bool withParticles = true) {
        cat = world.CreateObject("Cat");
        cat->tag = "Player";
        cat->transform()->SetPosition(at);
        auto* cc = cat->AddComponent<CharacterController>();
        // Half the height of 0.7 above the origin, so the capsule's lower end is level with the
        // object's own position and Pos().y reads as the height of the feet.
        cc->center = {0, 0.35f, 0};
        cc->radius = 0.25f;
        cc->height = 0.7f;
        cc->skinWidth = 0.03f;
        input = cat->AddComponent<ThirdPersonInputs>();
        ctrl = cat->AddComponent<ThirdPersonController>();
        target = world.CreateObject("CameraTarget", cat->transform());
        target->transform()->SetLocalPosition({0, 0.45f, 0});
        ctrl->CameraTarget = target;
        if (withParticles) {
            sprint = Particle(cat, "SprintParticle");
            jumpFx = Particle(cat, "JumpParticle");
            landFx = Particle(cat, "LandParticle");
            jumpCount = jumpFx->AddComponent<ActivationCounter>();
            landCount = landFx->AddComponent<ActivationCounter>();
            ctrl->sprintParticle = sprint;
            ctrl->jumpParticle = jumpFx;
            ctrl->landParticle = landFx;
        }
        return ctrl;
    }

    // Rounds to the nearest frame count, because a float quotient just under a whole number would
    // lose a frame if it were cut off. 0.3 s becomes 18 frames.
    void Run(float seconds) {
        int n = int(std::lround(seconds / Dt));
        for (int i = 0; i < n; ++i) world.Frame(Dt);
    }
    // Frames until the cat stands (on the floor, after the jump timeout).
    void Settle() { Run(0.8f); }
    // Runs the frame that uses the press, so what a test reads afterwards already includes one
    // step of gravity: a take-off at 6 reads as 5.75.
    void PressJump() {
        Controls::PressButton("Jump");
        world.Frame(Dt);
    }
    glm::vec3 Pos() const { return cat->transform()->position(); }
    // Moves the world on and divides the straight distance between start and end by the time.
    // Height is left out, and a curved path would read too slow, so use it only once the cat walks
    // in a straight line.
    float HorizontalSpeedOver(float seconds) {
        glm::vec3 a = Pos();
        Run(seconds);
        glm::vec3 d = Pos() - a;
        return glm::length(glm::vec2(d.x, d.z)) / seconds;
    }

    World world;
    GameObject* cat = nullptr;
    GameObject* target = nullptr;
    GameObject* sprint = nullptr;
    GameObject* jumpFx = nullptr;
    GameObject* landFx = nullptr;
    ActivationCounter* jumpCount = nullptr;
    ActivationCounter* landCount = nullptr;
    ThirdPersonInputs* input = nullptr;
    ThirdPersonController* ctrl = nullptr;
};

// ---------------------------------------------------------------- ground and gravity

TEST_F(MovementTest, FallsUnderGravityThenStandsGrounded) {
    Floor();
    Camera();
    Cat({0, 3, 0});
    world.Frame(Dt);
    world.Frame(Dt);
    EXPECT_FALSE(ctrl->Grounded);
    // Together with the two frames above this makes 20 frames, a third of a second, so the speed
    // is near -5 and clearly past the -4 asked for.
    Run(0.3f);
    // No limit on falling: v = -15 t (first frame started from the grounded default, -2 reset not applied).
    EXPECT_LT(ctrl->verticalVelocity(), -4.0f);
    EXPECT_LT(Pos().y, 3.0f);

    // Falling 3 units at 15 takes sqrt(2 * 3 / 15), about 0.63 s. The total of 1.33 s leaves time
    // for the landing and for the speed to settle at its grounded value of -2.25.
    Run(1.0f);
    EXPECT_TRUE(ctrl->Grounded);
    EXPECT_NEAR(Pos().y, 0.0f, 0.06f);
    // On the ground the fall speed is held at -2, then one frame of gravity.
    EXPECT_NEAR(ctrl->verticalVelocity(), -2.0f - 15.0f * Dt, 1e-4f);
    EXPECT_EQ(landCount->enables, 1) << "one landing, one replay of the landing particle";
}

TEST_F(MovementTest, GroundTestIgnoresTriggersTheCatItselfAndOtherLayers) {
    Project::SetLayerName(9, "GroundedItem");
    Project::SetLayerName(10, "Elsewhere");
    Camera();
    // A trigger floor and a floor on a layer outside GroundLayers: the cat falls through the test.
    GameObject* trigger = Floor({0, -0.5f, 0});
    // This floor stays on the default layer, which the mask accepts, so the trigger flag is the
    // only thing that rules it out.
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* other = Floor({0, -0.5f, 0});
    other->layer = 10;
    Cat({0, 0, 0});
    // Bits 0 and 9 are set, so layer 10 is left out. The mask also takes in the cat's own layer,
    // which is why the test has to skip its own capsule.
    ctrl->GroundLayers = 1 | (1 << 9);
    Run(0.2f);
    EXPECT_FALSE(ctrl->Grounded) << "its own capsule, a trigger and a foreign layer are no ground";

    // From here ctrl means this second cat, placed 5 units aside over a small solid floor on layer
    // 9. Both cats use the same mask, so the floor is what makes the difference.
    Cat({5, 0, 0});
    Floor({5, -0.5f, 0}, {2, 1, 2})->layer = 9;
    ctrl->GroundLayers = 1 | (1 << 9);
    Run(0.2f);
    EXPECT_TRUE(ctrl->Grounded);
}

// ---------------------------------------------------------------- jumps

TEST_F(MovementTest, GroundJumpReachesJumpHeight) {
    Floor();
    Camera();
    Cat();
    Settle();
    ASSERT_TRUE(ctrl->Grounded);
    PressJump();
    EXPECT_NEAR(ctrl->verticalVelocity(), 6.0f - 15.0f * Dt, 1e-3f) << "take-off speed sqrt(1.2 * 2 * 15)";
    EXPECT_EQ(ctrl->jumpCount(), 1);
    float peak = 0;
    // A take-off at 6 rises 6 * 6 / (2 * 15) = 1.2 and lands after 2 * 6 / 15 = 0.8 s. Sixty
    // frames cover the whole flight, so the peak is seen and the cat stands again at the end.
    for (int i = 0; i < 60; ++i) {
        world.Frame(Dt);
        peak = std::max(peak, Pos().y);
    }
    EXPECT_NEAR(peak, 1.2f, 0.1f);
    EXPECT_TRUE(ctrl->Grounded);
}

TEST_F(MovementTest, EveryJumpRaisesTheJumpEventGroundAndAir) {
    Floor();
    Camera();
    Cat();
    Settle();
    int jumps = 0;
    ctrl->onJump.AddListener([&] { ++jumps; });
    PressJump();
    EXPECT_EQ(jumps, 1) << "ground jump";
    // Long enough to be clear of the ground test, yet before the peak at 0.4 s, so the next press
    // can only count as an air jump.
    Run(0.3f);
    PressJump();
    EXPECT_EQ(jumps, 2) << "air jump";
    PressJump();
    EXPECT_EQ(jumps, 2) << "a refused jump makes no sound";
}

// A character's capsule (on a layer the cat does not count as ground) is no perch: a cat
// dropped on its top slides off to the floor instead of riding it.
TEST_F(MovementTest, SlidesOffWhatIsNotGround) {
    Floor();
    Camera();
    GameObject* head = world.CreateObject("Granny");
    head->layer = 11;
    head->transform()->SetPosition({0, 0, 0});
    auto* capsule = head->AddComponent<CapsuleCollider>();
    // Centre 0.8 and height 1.6 put the capsule's top at y 1.6. The cat starts 0.1 above that and
    // 0.05 off the middle.
    capsule->center = {0, 0.8f, 0};
    capsule->radius = 0.35f;
    capsule->height = 1.6f;
    Cat({0.05f, 1.7f, 0});
    ctrl->GroundLayers = 1;
    Run(2.0f);
    EXPECT_LT(Pos().y, 0.05f) << "still riding at " << Pos().y;
    EXPECT_TRUE(ctrl->Grounded);
    // The two radii add up to 0.35 + 0.25 = 0.6, so a cat on the floor beside the capsule is about
    // that far from its axis, while one still on top would be close to 0.
    EXPECT_GT(glm::length(glm::vec2(Pos().x, Pos().z)), 0.5f);
}

TEST_F(MovementTest, FallGuardPutsAFallenCatBackWhereItLastStood) {
    Floor({0, -0.5f, 0}, {4, 1, 4});
    Camera();
    auto* guard = world.CreateObject("Bounds")->AddComponent<game::FallGuard>();
    // The limit lies 2 units below the floor's top, so the cat is truly falling by the time it is
    // caught.
    guard->floorY = -2;
    Cat({0, 0, 0});
    Settle();
    ASSERT_TRUE(ctrl->Grounded);
    Controls::SetAxisOverride("Vertical", 1);
    // Walks off the edge of the small floor and falls.
    for (int i = 0; i < 600 && guard->rescues == 0; ++i) world.Frame(Dt);
    // The stick is let go at once, or the cat would walk off the same edge again during the wait
    // below.
    Controls::ClearAxisOverride("Vertical");
    ASSERT_EQ(guard->rescues, 1);
    EXPECT_GT(Pos().y, -0.1f);
    EXPECT_LT(std::fabs(Pos().z), 2.1f) << "back on the floor it fell from";
    Run(0.5f);
    EXPECT_TRUE(ctrl->Grounded);
    // A cat at rest on the ground has about -2.25. Falling the 2 units to the guard's limit builds
    // up sqrt(2 * 15 * 2), about 7.7, so a speed kept from the fall would show clearly.
    EXPECT_GT(ctrl->verticalVelocity(), -3.0f) << "no fall speed carried over";
}

TEST_F(MovementTest, OneAirJumpAfterAGroundJumpAndNoMore) {
    Floor();
    Camera();
    Cat();
    Settle();
    PressJump();
    world.Frame(Dt); // still counts as grounded: the jump count goes back to 0
    EXPECT_EQ(ctrl->jumpCount(), 0);
    // Twelve more frames take the cat out of reach of the ground test. The jump count is 0 at this
    // point, which leaves room for exactly one air jump.
    Run(0.2f);
    ASSERT_FALSE(ctrl->Grounded);
    float before = ctrl->verticalVelocity();
    PressJump();
    EXPECT_GT(ctrl->verticalVelocity(), before);
    // The same value as after a ground jump: the air jump replaces the vertical speed instead of
    // adding to what is left of it.
    EXPECT_NEAR(ctrl->verticalVelocity(), 6.0f - 15.0f * Dt, 1e-3f);
    EXPECT_EQ(ctrl->jumpCount(), 1);
    EXPECT_EQ(jumpCount->enables, 1) << "the jump particle is replayed at an air jump";

    Run(0.1f);
    // The speed is read just before the press because a refused press leaves only gravity at work,
    // and the next value is then lower. An accepted one would lift it back to 5.75.
    before = ctrl->verticalVelocity();
    PressJump();
    EXPECT_LT(ctrl->verticalVelocity(), before) << "a third press in the air does nothing";
    EXPECT_EQ(jumpCount->enables, 1);
}

TEST_F(MovementTest, OneAirJumpAfterWalkingOffAnEdge) {
    Floor({0, -0.5f, 0}, {2, 1, 2});
    // The lower floor has its top at -10. Falling that far takes over a second, so the cat stays
    // in the air for the rest of the test.
    Floor({0, -10.5f, 0}, {200, 1, 200});
    Camera();
    Cat();
    Settle();
    Controls::SetAxisOverride("Vertical", 1);
    // Stops on the first frame without ground. At walking speed 2 the edge is 1 unit away, so 120
    // frames are more than enough, and the cap keeps a failure from looping for ever.
    for (int i = 0; i < 120 && ctrl->Grounded; ++i) world.Frame(Dt);
    ASSERT_FALSE(ctrl->Grounded);
    Controls::ClearAxisOverride("Vertical");
    Run(0.1f);
    PressJump();
    EXPECT_NEAR(ctrl->verticalVelocity(), 6.0f - 15.0f * Dt, 1e-3f);
    Run(0.1f);
    float before = ctrl->verticalVelocity();
    PressJump();
    EXPECT_LT(ctrl->verticalVelocity(), before);
}

TEST_F(MovementTest, MoreAirJumpsWithAHigherLimit) {
    Floor();
    Camera();
    Cat();
    // With a limit of 3 the ground jump is not counted against it, since the count is back at 0 a
    // frame later. Three air jumps follow, and the last two of the five presses are refused.
    ctrl->MaxJumps = 3;
    Settle();
    PressJump();
    Run(0.2f);
    int jumps = 0;
    for (int i = 0; i < 5; ++i) {
        float before = ctrl->verticalVelocity();
        PressJump();
        // Presses are 4 frames apart, so an accepted jump finds the speed down at about 5 and
        // lifts it to 5.75. A refused one only loses speed.
        if (ctrl->verticalVelocity() > before) ++jumps;
        Run(0.05f);
    }
    EXPECT_EQ(jumps, 3) << "the count restarts at 0 the frame after take-off, so MaxJumps air jumps";
}

TEST_F(MovementTest, GroundJumpWaitsForTheTimeoutAfterLanding) {
    Floor();
    Camera();
    Cat({0, 0.6f, 0});
    // Grounded can turn true while the cat is still a little above the floor, because the test
    // reaches below its feet. Asking for the height as well waits for the real landing.
    for (int i = 0; i < 120 && !(ctrl->Grounded && Pos().y < 0.05f); ++i) world.Frame(Dt);
    ASSERT_TRUE(ctrl->Grounded);
    world.Frame(Dt);
    PressJump();
    EXPECT_LT(ctrl->verticalVelocity(), 0.0f) << "refused right after landing";
    Run(0.5f);
    PressJump();
    EXPECT_GT(ctrl->verticalVelocity(), 5.0f) << "allowed once 0.5 s ran out on the ground";
}

TEST_F(MovementTest, AnimatorSeesGroundJumpFreeFallAndAirJump) {
    // Loads the fixture project before the animator is added, so that the controller named "Cat"
    // can be found; the ASSERT below stops the test if it is not.
    Project::Load(std::string(CATGAME_TEST_FIXTURES) + "/movement");
    Floor();
    Camera();
    Cat();
    auto* anim = cat->AddComponent<Animator>();
    anim->controller = "Cat";
    Settle();
    ASSERT_TRUE(anim->HasController());
    EXPECT_TRUE(anim->GetBool("Grounded"));
    PressJump();
    EXPECT_TRUE(anim->GetBool("Jump"));
    world.Frame(Dt);
    world.Frame(Dt);
    ASSERT_FALSE(ctrl->Grounded);
    EXPECT_FALSE(anim->GetBool("Grounded"));
    EXPECT_FALSE(anim->GetBool("FreeFall")) << "free fall waits out the 0.15 s fall timeout";
    // The cat had been off the ground for only a few frames before. This wait carries it past the
    // 0.15 s timeout, and the next press still comes during the same jump.
    Run(0.2f);
    EXPECT_TRUE(anim->GetBool("FreeFall"));
    PressJump();
    EXPECT_TRUE(anim->IsTriggerSet("Double"));
    EXPECT_FALSE(anim->GetBool("Jump"));
    Run(1.5f);
    EXPECT_TRUE(ctrl->Grounded);
    EXPECT_FALSE(anim->IsTriggerSet("Double")) << "reset on the ground";
    EXPECT_FALSE(anim->GetBool("FreeFall"));

    Controls::SetAxisOverride("Vertical", 0.5f);
    Run(1.0f);
    // Half a stick gives the full walking value of 2 for Speed, and the deflection is passed on
    // separately in MotionSpeed. The two must not be mixed, or the half would be applied twice.
    EXPECT_NEAR(anim->GetFloat("Speed"), 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(anim->GetFloat("MotionSpeed"), 0.5f);
}

// ---------------------------------------------------------------- walking

TEST_F(MovementTest, WalkSprintAndHalfStickSpeeds) {
    struct Case {
        const char* what;
        float stick;
        bool sprintHeld;
        bool analog;
        float speed;
    };
    // The stick's deflection scales the speed only in analog mode: 0.5 * 2 = 1. In digital mode a
    // half push counts as a full one and gives 2. Sprint on its own moves nothing, so the last row
    // expects 0.
    const Case cases[] = {
        {"walk", 1, false, true, 2.0f},
        {"sprint", 1, true, true, 5.335f},
        {"half stick, analog", 0.5f, false, true, 1.0f},
        {"half stick, digital", 0.5f, false, false, 2.0f},
        {"sprint held, no stick", 0, true, true, 0.0f},
    };
    Floor();
    Camera();
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every cat reads the same controls: each case gets its own lane.
        Cat({x += 5, 0, 0});
        input->analogMovement = c.analog;
        Settle();
        Controls::SetAxisOverride("Vertical", c.stick);
        Controls::HoldButton("Sprint", c.sprintHeld);
        // Gives the cat a second to reach its speed before measuring. The measured distance and
        // the controller's own figure are then compared with the same target, so a blocked cat
        // with a correct figure would still fail.
        Run(1.0f);
        EXPECT_NEAR(HorizontalSpeedOver(0.5f), c.speed, 0.05f);
        EXPECT_NEAR(ctrl->speed(), c.speed, 0.01f);
        EXPECT_EQ(sprint->activeSelf(), c.sprintHeld && c.stick > 0) << "sprint particle only while sprinting and moving";
        // The blend goes to the full target whatever the stick's deflection.
        float blendTarget = c.stick > 0 ? (c.sprintHeld ? 5.335f : 2.0f) : 0.0f;
        EXPECT_NEAR(ctrl->animationBlend(), blendTarget, 0.01f);
        // The controls are shared by the cats of earlier rows too, so they are released before the
        // next one is made. The half second after it lets this cat come to rest and its sprint
        // particle go off.
        Controls::ClearOverrides();
        Run(0.5f);
        EXPECT_FALSE(sprint->activeSelf());
    }
}

TEST_F(MovementTest, MovesAlongItsFacingRelativeToTheCameraHeading) {
    Floor();
    Camera(90);
    Cat();
    Settle();
    Controls::SetAxisOverride("Vertical", 1);
    Run(1.0f);
    EXPECT_NEAR(ctrl->targetRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(EulerAngles(cat->transform()->rotation()).y, 90.0f, 0.5f);
    glm::vec3 a = Pos();
    // With the camera turned to 90 degrees, forward is along x. Half a second at speed 2 covers 1
    // unit there and next to nothing along z.
    Run(0.5f);
    glm::vec3 d = Pos() - a;
    EXPECT_GT(d.x, 0.9f);
    EXPECT_NEAR(d.z, 0.0f, 0.05f);

    // Stick left with the camera at 90: heading 0; the turn takes the short way round.
    Controls::SetAxisOverride("Vertical", 0);
    Controls::SetAxisOverride("Horizontal", -1);
    // One frame only: the target heading jumps to 0 at once while the body eases towards it. A yaw
    // between 0 and 90 shows the short way round, as the long way would go above 90.
    world.Frame(Dt);
    EXPECT_NEAR(ctrl->targetRotation(), 0.0f, 1e-3f);
    float yaw = EulerAngles(cat->transform()->rotation()).y;
    EXPECT_LT(yaw, 90.0f);
    EXPECT_GT(yaw, 0.0f);
    Run(0.5f);
    float settled = EulerAngles(cat->transform()->rotation()).y;
    // The heading may come to rest on either side of 0, and Euler angles report the lower side as
    // just under 360.
    EXPECT_TRUE(settled < 0.5f || settled > 359.5f) << settled;
}

TEST_F(MovementTest, AfterTheCutSceneCameraGoesTheStickFollowsThePlayCamera) {
    Floor();
    // The cut-scene's camera comes first and is the one there when the cat wakes.
    GameObject* cut = Camera(0);
    cut->name = "CutScene Camera";
    Cat();
    // The play camera faces the opposite way, so walking along it goes to negative z. A cat still
    // using the first camera would go to positive z, and the sign of the movement tells them
    // apart.
    Camera(180);
    Settle();
    // Switched off only after the cat has settled, so a camera remembered from the start would by
    // now be an inactive one.
    cut->SetActive(false);
    Controls::SetAxisOverride("Vertical", 1);
    Run(1.0f);
    glm::vec3 a = Pos();
    Run(0.5f);
    glm::vec3 d = Pos() - a;
    EXPECT_LT(d.z, -0.9f) << "the cat kept walking along the cut-scene camera's heading";
    EXPECT_NEAR(d.x, 0.0f, 0.05f);
}

TEST_F(MovementTest, HiddenControlsMeanNoInput) {
    Floor();
    Camera();
    Cat();
    // A joystick that publishes the move axes, and a hidden jump button.
    GameObject* stick = world.CreateObject("Joystick");
    stick->AddComponent<Joystick>();
    GameObject* jumpBtn = world.CreateObject("JumpButton");
    jumpBtn->AddComponent<ControlButton>()->buttonName = "Jump";
    Settle();
    // The overrides are set after the controls are hidden and remain set. A move of zero therefore
    // comes from the hiding, not from a lack of input.
    stick->SetActive(false);
    jumpBtn->SetActive(false);
    Controls::SetAxisOverride("Vertical", 1);
    glm::vec3 a = Pos();
    PressJump();
    Run(0.5f);
    EXPECT_EQ(input->move, glm::vec2(0.0f));
    EXPECT_NEAR(glm::distance(a, Pos()), 0.0f, 0.02f) << "no walk, no jump while the kit is hidden";

    // The axis is not set again here: showing the joystick is enough for the held value to count
    // and the walk to begin.
    stick->SetActive(true);
    Run(0.5f);
    EXPECT_GT(Pos().z - a.z, 0.5f);
}

// ---------------------------------------------------------------- camera target

TEST_F(MovementTest, LookTurnsTheCameraTargetWithoutFrameTime) {
    Floor();
    Camera();
    Cat();
    // Set before the first frame, so the controller takes over this heading. Starting from 0 would
    // make the view jump as soon as play begins.
    target->transform()->SetRotation(Euler(0, 30, 0));
    world.Frame(Dt);
    EXPECT_NEAR(ctrl->cameraTargetYaw(), 30.0f, 1e-3f) << "starts from the target's own heading";

    Controls::SetAxisOverride("Mouse X", 1);
    world.Frame(Dt);
    // look = 1 x 2 (sensitivity), eased by (1 - 10 dt) in the same frame, x 4 degrees.
    float step = 2.0f * (1.0f - 10.0f * Dt) * 4.0f;
    // In numbers, 2 * (5/6) * 4 is about 6.67 degrees, which gives 36.67. The frame time enters
    // through the easing alone, since the look value is already a distance dragged.
    EXPECT_NEAR(ctrl->cameraTargetYaw(), 30.0f + step, 1e-3f);
    glm::vec3 e = EulerAngles(target->transform()->rotation());
    EXPECT_NEAR(e.y, 30.0f + step, 1e-2f);
    EXPECT_NEAR(e.x, 0.0f, 1e-2f);

    // The drag stops: the look record eases out and the camera keeps turning a little.
    Controls::ClearAxisOverride("Mouse X");
    float yaw = ctrl->cameraTargetYaw();
    world.Frame(Dt);
    // Two frames of easing have acted on the last input by now: 2 * (5/6) * (5/6) is about 1.39.
    EXPECT_NEAR(input->look.x, 2.0f * std::pow(1.0f - 10.0f * Dt, 2.0f), 1e-4f);
    EXPECT_GT(ctrl->cameraTargetYaw(), yaw);
    Run(1.0f);
    // Easing alone would still leave about 0.00002 after these 62 frames. The exact zero means
    // that tiny remainders are cut to nothing, without which the camera would keep creeping.
    EXPECT_EQ(input->look, glm::vec2(0.0f));
    yaw = ctrl->cameraTargetYaw();
    world.Frame(Dt);
    EXPECT_EQ(ctrl->cameraTargetYaw(), yaw);

    ctrl->LockCameraPosition = true;
    Controls::SetAxisOverride("Mouse X", 1);
    Run(0.2f);
    EXPECT_EQ(ctrl->cameraTargetYaw(), yaw) << "locked camera ignores the look input";
}

TEST_F(MovementTest, PitchClampsAndYawWraps) {
    Floor();
    Camera();
    Cat();
    ctrl->CameraAngleOverride = 5;
    Controls::SetAxisOverride("Mouse Y", 1); // pad up: pitch down
    // At several degrees a frame, one second is far more than the way to the limit, so the value
    // read is the clamp itself. The two seconds below do the same for the upper end.
    Run(1.0f);
    EXPECT_FLOAT_EQ(ctrl->cameraTargetPitch(), -30.0f);
    Controls::SetAxisOverride("Mouse Y", -1);
    Run(2.0f);
    EXPECT_FLOAT_EQ(ctrl->cameraTargetPitch(), 70.0f);
    // The clamp acts on the stored pitch, which stays at 70. The override of 5 is added only when
    // the target is turned, so the angle seen may go past the limit.
    EXPECT_NEAR(EulerAngles(target->transform()->rotation()).x, 75.0f, 0.05f) << "override added on top";

    Controls::SetAxisOverride("Mouse Y", 0);
    Controls::SetAxisOverride("Mouse X", 1);
    float prev = ctrl->cameraTargetYaw();
    bool wrapped = false;
    // About 6.67 degrees a frame makes 800 over 120 frames, so the yaw has to pass 360 at least
    // once.
    for (int i = 0; i < 120; ++i) {
        world.Frame(Dt);
        float y = ctrl->cameraTargetYaw();
        EXPECT_LE(y, 360.0f);
        // The drag goes one way only, so a yaw lower than the one before can come only from taking
        // off a full turn.
        if (y < prev) wrapped = true;
        prev = y;
    }
    EXPECT_TRUE(wrapped) << "past 360 the yaw is brought back by 360";
}

// ---------------------------------------------------------------- scene data, guards

TEST_F(MovementTest, FocusAppliesTheCursorLockSetting) {
    Cat();
    input->cursorLocked = false;
    // Set to the opposite of the wanted value first, so that the check shows a change and not a
    // leftover.
    Controls::cursorLocked = true;
    world.SendApplicationFocus(true);
    EXPECT_FALSE(Controls::cursorLocked);
    input->cursorLocked = true;
    // Passing false still applies the setting: the lock follows the component's own flag, not
    // whether focus was gained or lost.
    world.SendApplicationFocus(false);
    EXPECT_TRUE(Controls::cursorLocked);
    Controls::cursorLocked = false;
}

TEST_F(MovementTest, BadTuningNeverGivesANaN) {
    Floor();
    Camera();
    Cat();
    ctrl->Gravity = 15; // upside down: the take-off speed would be the root of a negative
    // Comparisons with NaN are false, so a plain clamp could let it through or return it. From the
    // pitch it would pass into the target's rotation and stay there.
    ctrl->BottomClamp = std::nanf("");
    Settle();
    PressJump();
    Controls::SetAxisOverride("Vertical", 1);
    Controls::SetAxisOverride("Mouse Y", 1);
    Run(0.5f);
    // The test asks for no particular values, only finite ones, since a single NaN in a position
    // or speed would spread to whatever is computed from it later.
    EXPECT_TRUE(IsFinite(Pos()));
    EXPECT_TRUE(std::isfinite(ctrl->verticalVelocity()));
    EXPECT_TRUE(IsFinite(target->transform()->rotation()));
    EXPECT_TRUE(std::isfinite(ctrl->cameraTargetPitch()));
}

TEST_F(MovementTest, MissingPartsAreReportedNotFatal) {
    // Created before the objects, so that messages logged while they are set up are caught as
    // well.
    LogCapture log;
    Floor();
    GameObject* bare = world.CreateObject("Bare");
    bare->AddComponent<ThirdPersonController>();
    Cat({3, 0, 0}, false); // no particles, no camera
    // Cat() has already assigned a target, so it is removed again before the first frame runs.
    ctrl->CameraTarget = nullptr;
    Controls::SetAxisOverride("Vertical", 1);
    Controls::HoldButton("Sprint", true);
    Controls::SetAxisOverride("Mouse X", 1);
    Run(1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare: ThirdPersonController needs a CharacterController"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no CameraTarget"));
    EXPECT_GT(Pos().z, 1.0f) << "no camera: headings are taken from world north";
}

} // namespace

namespace {

// The shipped prefabs in a fixture room: wiring, defaults and a walk.
class MovementSceneTest : public ::testing::Test {
protected:
    // The component types are registered before the content is loaded, so that prefabs naming them
    // can be built. Prefs are opened in memory, which keeps the test away from saved settings.
    void SetUp() override {
        Prefs::OpenInMemory();
        RegisterEngineTypes(TypeRegistry::Get());
        game::RegisterGameTypes(TypeRegistry::Get());
        Project::Load(std::string(CATGAME_TEST_FIXTURES) + "/../../content");
        AddEngineSystems(world);
        Controls::ClearOverrides();
    }
    // The project is global state like the overrides, and the tests that follow must not find this
    // content still loaded.
    void TearDown() override {
        Controls::ClearOverrides();
        Project::Reset();
    }
    World world;
};

TEST_F(MovementSceneTest, RigTrailsTheCatsCameraTargetEitherWay) {
    struct Case {
        const char* file;
        const char* cat;
        float sprintSpeed;
    };
    // The second room uses another name for the cat and a sprint speed of 4 instead of 5.335. It
    // shows that values set in a scene win over the defaults and that the camera finds its target
    // without relying on the name.
    for (const Case& c : {Case{"cat_room.yaml", "Cat", 5.335f}, Case{"cat_room_wired.yaml", "Kitty", 4.0f}}) {
        SCOPED_TRACE(c.file);
        world.LoadSceneFile(std::string(CATGAME_TEST_FIXTURES) + "/movement/" + c.file);
        world.Frame(Dt);
        GameObject* cat = world.FindByPath(c.cat);
        GameObject* cam = world.FindWithTag("MainCamera");
        // The pointers are asserted before use, because going on with a null one would crash the
        // whole test program instead of failing this test.
        ASSERT_TRUE(cat && cam);
        EXPECT_EQ(cat->tag, "Player");
        auto* ctrl = cat->GetComponent<ThirdPersonController>();
        ASSERT_TRUE(ctrl && cat->GetComponent<ThirdPersonInputs>() && cat->GetComponent<CharacterController>());
        EXPECT_FLOAT_EQ(ctrl->SprintSpeed, c.sprintSpeed);
        EXPECT_TRUE(world.FindByPath(std::string(c.cat) + "/PawPoint"));
        GameObject* camTarget = world.FindByPath(std::string(c.cat) + "/CameraTarget");
        ASSERT_TRUE(camTarget);
        EXPECT_EQ(ctrl->CameraTarget.Get(), camTarget);
        auto* rig = cam->GetComponent<FollowCamera>();
        ASSERT_TRUE(rig);
        EXPECT_EQ(rig->target.Get(), camTarget->transform());

        // It settles on the floor and walks away from the camera.
        for (int i = 0; i < 60; ++i) world.Frame(Dt);
        EXPECT_TRUE(ctrl->Grounded);
        glm::vec3 a = cat->transform()->position();
        Controls::SetAxisOverride("Vertical", 1);
        for (int i = 0; i < 60; ++i) world.Frame(Dt);
        // Released before the next room is loaded, or its cat would start walking during the
        // frames meant for settling.
        Controls::ClearOverrides();
        // One second at walking speed 2 covers a little under 2 units because of the time needed
        // to speed up, so 1.5 is asked for.
        EXPECT_GT(cat->transform()->position().z - a.z, 1.5f);
        EXPECT_GT(cat->transform()->position().z - cam->transform()->position().z, 1.0f) << "the rig follows behind";
    }
}

} // namespace
