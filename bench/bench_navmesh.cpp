// Baking the navigation mesh of a 20 x 20 m furnished level, and path queries on it; how long
// a load of a 40 x 40 m level with an empty cache blocks, baking on the spot or on a worker.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

void AddBox(World& world, Transform* parent, const glm::vec3& at, const glm::vec3& size, float yaw, bool walkable) {
    GameObject* o = world.CreateObject("Box", parent);
    o->transform()->SetPosition(at);
    o->transform()->SetEulerAngles({0, yaw, 0});
    auto* b = o->AddComponent<NavMeshBox>();
    b->size = size;
    b->walkable = walkable;
}

// Floor, four walls and furniture of assorted sizes (a few low enough to step on): 20 m with 30
// pieces, larger levels with as many per square metre.
void BuildLevel(World& world, float side = 20) {
    GameObject* level = world.CreateObject("Level");
    level->isStatic = true;
    Transform* root = level->transform();
    float h = side / 2;
    AddBox(world, root, {0, -0.1f, 0}, {side, 0.2f, side}, 0, true);
    AddBox(world, root, {0, 1.25f, h}, {side, 2.5f, 0.2f}, 0, false);
    AddBox(world, root, {0, 1.25f, -h}, {side, 2.5f, 0.2f}, 0, false);
    AddBox(world, root, {h, 1.25f, 0}, {0.2f, 2.5f, side}, 0, false);
    AddBox(world, root, {-h, 1.25f, 0}, {0.2f, 2.5f, side}, 0, false);
    RandomSource rng(7);
    int pieces = int(30 * side * side / 400);
    for (int i = 0; i < pieces; ++i) {
        float y = i % 5 == 0 ? 0.25f : rng.Range(0.4f, 1.8f);
        glm::vec3 size(rng.Range(0.4f, 2.0f), y, rng.Range(0.4f, 2.0f));
        glm::vec3 at(rng.Range(-h + 1.5f, h - 1.5f), y * 0.5f, rng.Range(-h + 1.5f, h - 1.5f));
        AddBox(world, root, at, size, rng.Range(0.0f, 90.0f), true);
    }
}

void BM_BakeFurnishedLevel(benchmark::State& state) {
    Log::SetStderr(false);
    World world;
    BuildLevel(world);
    NavMeshBuildSettings settings;
    settings.cellSize = float(state.range(0)) / 100.0f;
    int polys = 0;
    for (auto _ : state) {
        NavMeshData::SetCacheDirectory(""); // a real bake each time, not the memory copy
        NavGeometry g = NavMeshSource::Collect(world);
        auto mesh = NavMeshData::Build(g, settings);
        polys = mesh ? mesh->PolygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BakeFurnishedLevel)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The same level's mesh when a cache file holds it (as a repeat start finds it).
void BM_CachedFurnishedLevel(benchmark::State& state) {
    Log::SetStderr(false);
    World world;
    BuildLevel(world);
    NavMeshBuildSettings settings;
    std::string dir = "/tmp/bench-navcache-" + std::to_string(::getpid());
    NavMeshData::SetCacheDirectory(dir);
    NavMeshData::Build(NavMeshSource::Collect(world), settings); // writes the file
    for (auto _ : state) {
        NavMeshData::SetCacheDirectory(dir); // from the file, not memory
        auto mesh = NavMeshData::Build(NavMeshSource::Collect(world), settings);
        benchmark::DoNotOptimize(mesh);
    }
    NavMeshData::SetCacheDirectory("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CachedFurnishedLevel)->Unit(benchmark::kMillisecond);

// A load of a 40 x 40 m level whose mesh no cache holds: the time the load blocks (what a load's
// scene-loaded step does: collect, look up, bake). 0 bakes on the spot as headless runs do,
// 1 on a worker as the desktop player does; the time the mesh arrives is `mesh_ms`.
void BM_LoadLevel40mEmptyCache(benchmark::State& state) {
    Log::SetStderr(false);
    NavMeshSystem::SetBackgroundBakes(state.range(0) == 1);
    World world;
    auto* nav = world.AddSystem<NavMeshSystem>();
    BuildLevel(world, 40);
    double meshMs = 0;
    int polys = 0;
    for (auto _ : state) {
        NavMeshData::SetCacheDirectory(""); // empty cache each time
        auto start = std::chrono::steady_clock::now();
        nav->Rebake(NavMeshBuildSettings{});
        state.PauseTiming();
        while (nav->Baking()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            nav->OnFrameStart();
        }
        meshMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        polys = nav->Data() ? nav->Data()->PolygonCount() : 0;
        state.ResumeTiming();
    }
    NavMeshSystem::SetBackgroundBakes(false);
    state.counters["mesh_ms"] = meshMs / double(state.iterations());
    state.counters["polygons"] = polys;
}
// A fixed count: the untimed wait for each bake would otherwise make the runner loop for minutes.
BENCHMARK(BM_LoadLevel40mEmptyCache)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PathAcrossFurnishedLevel(benchmark::State& state) {
    Log::SetStderr(false);
    World world;
    BuildLevel(world);
    auto mesh = NavMeshData::Build(NavMeshSource::Collect(world), NavMeshBuildSettings{});
    if (!mesh) {
        state.SkipWithError("no mesh");
        return;
    }
    size_t corners = 0;
    for (auto _ : state) {
        NavMeshPath p = mesh->Path({-9, 0, -9}, {9, 0, 9}, NavMesh::AllAreas);
        corners = p.corners.size();
        benchmark::DoNotOptimize(p);
    }
    state.counters["corners"] = double(corners);
}
BENCHMARK(BM_PathAcrossFurnishedLevel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
