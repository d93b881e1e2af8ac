// One frame of a scene with 1,000 objects, each with an updating component and a pending delayed call;
// and one frame of each gameplay scene of the real content with its walkers and mini-games running.
#include <cmath>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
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

namespace {
// A level (build index 2 home, 3 office, 4 outdoor) with the quests done and two seconds played.
// CATGAME_BENCH_CONTENT picks another content folder.
void OpenLevel(engine::World& world, int index) {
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
    engine::AddEngineSystems(world);
    world.LoadSceneNow(index);
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
}
} // namespace

void BM_GameplayFrame(benchmark::State& state) {
    {
        engine::World world;
        OpenLevel(world, int(state.range(0)));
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

namespace {
// Walks at the cat every frame, as a chasing granny does.
class Chaser : public engine::Component {
public:
    engine::Ref<engine::GameObject> prey;
    void Update() override {
        auto* agent = GetComponent<engine::NavMeshAgent>();
        if (agent && prey) agent->SetDestination(prey->transform()->position());
    }
};
} // namespace

// A home frame with N extra vases standing about (asleep once they settle): the cost should follow
// what moves, not what exists.
void BM_HomeFrameWithItems(benchmark::State& state) {
    {
        engine::World world;
        OpenLevel(world, 2);
        const engine::Prefab& vase = engine::Prefab::Named("Vase");
        for (int i = 0; i < state.range(0); ++i)
            world.Instantiate(vase, {float(i % 20) * 0.5f - 5, 0.4f, float(i / 20) * 0.5f - 5}, glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 240; ++i) world.Frame(1.0f / 60.0f); // they land and fall asleep
        for (auto _ : state) world.Frame(1.0f / 60.0f);
    }
    engine::Project::Reset();
}
BENCHMARK(BM_HomeFrameWithItems)->Arg(0)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// A home frame with N agents chasing the cat, which walks a circle.
void BM_HomeFrameWithChasers(benchmark::State& state) {
    engine::TypeRegistry::Get().Add<Chaser>("BenchChaser").Field("prey", &Chaser::prey);
    {
        engine::World world;
        OpenLevel(world, 2);
        engine::GameObject* cat = world.FindByPath("Cat");
        for (int i = 0; i < state.range(0); ++i) {
            auto* o = world.CreateObject("Chaser " + std::to_string(i));
            o->transform()->SetPosition({float(i % 10) * 0.6f - 3, 0, float(i / 10) * 0.6f - 3});
            o->AddComponent<engine::NavMeshAgent>();
            o->AddComponent<Chaser>()->prey = cat;
        }
        world.Frame(1.0f / 60.0f);
        float angle = 0;
        for (auto _ : state) {
            angle += 0.02f;
            if (cat) cat->transform()->SetPosition({std::cos(angle) * 2, cat->transform()->position().y, std::sin(angle) * 2});
            world.Frame(1.0f / 60.0f);
        }
    }
    engine::Project::Reset();
}
BENCHMARK(BM_HomeFrameWithChasers)->Arg(1)->Arg(16)->Arg(100)->Unit(benchmark::kMicrosecond);

// Loading the home: 0 bakes its navigation mesh every time, 1 finds it in the cache.
void BM_LoadHome(benchmark::State& state) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Get());
    game::RegisterGameTypes(engine::TypeRegistry::Get());
    const char* content = std::getenv("CATGAME_BENCH_CONTENT");
    engine::Project::Load(content ? content : CATGAME_CONTENT_DIR);
    engine::Prefs::OpenInMemory();
    engine::Prefs::SetInt("FirstOpen", 1);
    engine::Prefs::SetInt("StartCut", 1);
    {
        engine::World world;
        engine::AddEngineSystems(world);
        engine::NavMeshData::SetCacheDirectory("");
        world.LoadSceneNow(2);
        for (auto _ : state) {
            if (state.range(0) == 0) engine::NavMeshData::SetCacheDirectory("");
            world.LoadSceneNow(2);
        }
    }
    engine::Project::Reset();
}
BENCHMARK(BM_LoadHome)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
