// One frame of a scene with 1,000 objects, each with an updating component and a pending delayed call.
#include <benchmark/benchmark.h>

#include "engine/core/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "services/ServicesModule.h"
#include "services/mediation/MediationSdk.h"
#include "services/sandbox/Sandbox.h"

namespace {
class Spinner : public engine::Component {
public:
    float angle = 0;
    int ticks = 0;
    void Start() override { Invoke("Tick", 1e6f); }
    void Update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform()->SetLocalEulerAngles({0, angle, 0});
    }
    void Tick() { ++ticks; }
};

void Frames(benchmark::State& state, bool services) {
    engine::TypeRegistry::Get().Add<Spinner>("Spinner").Method("Tick", &Spinner::Tick);
    engine::World world;
    engine::AddEngineSystems(world);
    if (services) {
        // The stand-ins with work in hand: a banner on show and answers still to come.
        services::AddServiceSystems(world);
        services::MediationSdk::CreateBanner("bench-banner", services::MediationPosition::BottomCenter);
        services::MediationSdk::ShowBanner("bench-banner");
        for (int i = 0; i < 50; ++i) services::Sandbox::Answer(1e6, [] {});
    }
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("Spinner " + std::to_string(i))->AddComponent<Spinner>();
    world.Frame(1.0f / 60.0f); // Start runs, delayed calls are scheduled
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameOf1000Objects(benchmark::State& state) { Frames(state, false); }
void BM_FrameOf1000ObjectsWithServices(benchmark::State& state) { Frames(state, true); }
} // namespace

BENCHMARK(BM_FrameOf1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOf1000ObjectsWithServices)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
