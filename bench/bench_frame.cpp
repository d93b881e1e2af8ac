// One frame of a scene with 1,000 objects, each with an updating component and a pending delayed call;
// and one frame of each gameplay scene of the real content with its walkers and mini-games running.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/GameModule.h"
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

// Build index 2 home, 3 office, 4 outdoor. CATGAME_BENCH_CONTENT picks another content folder.
void BM_GameplayFrame(benchmark::State& state) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Get());
    game::RegisterGameTypes(engine::TypeRegistry::Get());
    const char* content = std::getenv("CATGAME_BENCH_CONTENT");
    engine::Project::Load(content ? content : CATGAME_CONTENT_DIR);
    engine::Prefab::ClearCache();
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    engine::Prefs::SetInt("FirstOpen", 1);
    engine::Prefs::SetInt("StartCut", 1);
    engine::Prefs::SetInt("Quest", 5);
    {
        engine::World world;
        engine::AddEngineSystems(world);
        world.LoadSceneNow(int(state.range(0)));
        for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
        // Every mini-game of the scene running (absent ones are skipped).
        for (const char* path : {"MoleGame", "MouseMachine"})
            if (engine::GameObject* o = world.FindByPath(path))
                if (engine::Component* c = o->GetComponent(std::string_view(path)))
                    for (const char* m : {"PlayGame", "StartGame"}) engine::CallMethod(*c, m);
        for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
        for (auto _ : state) world.Frame(1.0f / 60.0f);
    }
    engine::Project::Reset();
}
BENCHMARK(BM_GameplayFrame)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOf1000ObjectsWithServices)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
