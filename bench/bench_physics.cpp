// 300 boxes falling onto a floor: our layer (World + components + events)
// against the same scene in bare Bullet. Each iteration is one fixed step.
// Both sides simulate the same thing: same bodies and shapes, no damping, the floor
// asleep as our static geometry is, one step per iteration, the same restart.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kBodies = 300;

glm::vec3 Spot(int i) { return {float(i % 10) * 1.5f - 7, 1.0f + float(i / 100) * 1.5f, float((i / 10) % 10) * 1.5f - 7}; }

void BM_OurLayer(benchmark::State& state) {
    engine::Project::Reset();
    engine::RegisterEngineTypes(engine::TypeRegistry::Get());
    engine::World world;
    engine::AddPhysicsSystems(world);
    auto* floor = world.CreateObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {50, 1, 50};
    for (int i = 0; i < kBodies; ++i) {
        auto* o = world.CreateObject("Box");
        o->transform()->SetPosition(Spot(i));
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>()->angularDrag = 0; // bare Bullet bodies have no damping

    }
    int frames = 0;
    for (auto _ : state) {
        world.Frame(0.02f); // one fixed step
        if (++frames == 200) {
            // Start over from the top so we keep measuring falling and landing, not sleeping.
            state.PauseTiming();
            int i = 0;
            for (auto* r : world.Roots())
                if (r->name == "Box") {
                    r->transform()->SetPositionAndRotation(Spot(i++), glm::quat(1, 0, 0, 0));
                    auto* rb = r->GetComponent<engine::Rigidbody>();
                    rb->SetVelocity({0, 0, 0});
                    rb->SetAngularVelocity({0, 0, 0});
                }
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
}

void BM_BareBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape floorShape(btVector3(25, 0.5f, 25));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setActivationState(ISLAND_SLEEPING); // as our layer places static geometry
    world.addCollisionObject(&floor);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kBodies; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        glm::vec3 p = Spot(i);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    int frames = 0;
    for (auto _ : state) {
        world.stepSimulation(0.02f, 0, 0.02f);
        if (++frames == 200) {
            state.PauseTiming();
            for (int i = 0; i < kBodies; ++i) {
                glm::vec3 p = Spot(i);
                btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
                bodies[size_t(i)]->setWorldTransform(t);
                bodies[size_t(i)]->setInterpolationWorldTransform(t);
                bodies[size_t(i)]->setLinearVelocity(btVector3(0, 0, 0));
                bodies[size_t(i)]->setAngularVelocity(btVector3(0, 0, 0));
                bodies[size_t(i)]->activate(true);
            }
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
}

} // namespace

BENCHMARK(BM_BareBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurLayer)->Unit(benchmark::kMicrosecond);

// Without a filter: runs bare and layer back to back as pairs (so both see the same
// machine load), and prints the median of the pairs' ratios. --pairs=N sets how many.
// Keeps the time per step of the last run; prints nothing (pairs print their own line).
class LastTime : public benchmark::BenchmarkReporter {
public:
    double last = 0;
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) last = r.GetAdjustedRealTime();
    }
};

int main(int argc, char** argv) {
    int pairs = 9;
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--pairs=", 0) == 0) pairs = std::max(1, std::atoi(a.c_str() + 8));
        if (a.rfind("--benchmark_filter", 0) == 0) filtered = true;
    }
    benchmark::Initialize(&argc, argv);
    if (filtered) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        LastTime reporter;
        std::vector<double> ratios;
        for (int i = 0; i < pairs; ++i) {
            reporter.last = 0;
            benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_BareBullet$");
            double bare = reporter.last;
            reporter.last = 0;
            benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_OurLayer$");
            if (bare > 0 && reporter.last > 0) ratios.push_back(reporter.last / bare);
            std::printf("pair %d: bare %.0f us, layer %.0f us per step\n", i + 1, bare, reporter.last);
        }
        std::sort(ratios.begin(), ratios.end());
        size_t n = ratios.size();
        if (n) {
            double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
            std::printf("layer/bare ratio: %.3f (median of %zu paired runs, per fixed step, %d bodies; range %.3f-%.3f)\n",
                        median, n, kBodies, ratios.front(), ratios.back());
        }
    }
    benchmark::Shutdown();
    return 0;
}
