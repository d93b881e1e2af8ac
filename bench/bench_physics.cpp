// 300 boxes falling onto a floor: our layer (World + components + events)
// against the same scene in bare Bullet. Each iteration is one fixed step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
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
        o->AddComponent<engine::Rigidbody>();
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
                    r->transform()->SetPosition(Spot(i++));
                    r->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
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

// Runs both and prints how much our layer costs on top of Bullet: the median of the
// repetitions (Google Benchmark's own median row when it prints one).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            const std::string& name = r.run_name.function_name;
            if (name != "BM_OurLayer" && name != "BM_BareBullet") continue;
            Times& t = name == "BM_OurLayer" ? layer_ : bare_;
            if (r.run_type == Run::RT_Iteration) t.runs.push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median") t.median = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double layer = layer_.Median(), bare = bare_.Median();
        if (bare > 0 && layer > 0)
            std::printf("layer/bare ratio: %.2f (median per fixed step, %d bodies)\n", layer / bare, kBodies);
    }

private:
    struct Times {
        std::vector<double> runs;
        double median = 0;
        double Median() {
            if (median > 0 || runs.empty()) return median;
            std::sort(runs.begin(), runs.end());
            size_t n = runs.size();
            return n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
        }
    };
    Times layer_, bare_;
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
