// Baking the navigation mesh of a 20 x 20 m furnished level, and path queries on it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// Floor, four walls and 30 pieces of furniture of assorted sizes (a few low enough to step on).
void BuildLevel(World& world) {
    GameObject* level = world.CreateObject("Level");
    level->isStatic = true;
    Transform* root = level->transform();
    AddBox(world, root, {0, -0.1f, 0}, {20, 0.2f, 20}, 0, true);
    AddBox(world, root, {0, 1.25f, 10}, {20, 2.5f, 0.2f}, 0, false);
    AddBox(world, root, {0, 1.25f, -10}, {20, 2.5f, 0.2f}, 0, false);
    AddBox(world, root, {10, 1.25f, 0}, {0.2f, 2.5f, 20}, 0, false);
    AddBox(world, root, {-10, 1.25f, 0}, {0.2f, 2.5f, 20}, 0, false);
    RandomSource rng(7);
    for (int i = 0; i < 30; ++i) {
        float h = i % 5 == 0 ? 0.25f : rng.Range(0.4f, 1.8f);
        glm::vec3 size(rng.Range(0.4f, 2.0f), h, rng.Range(0.4f, 2.0f));
        glm::vec3 at(rng.Range(-8.5f, 8.5f), h * 0.5f, rng.Range(-8.5f, 8.5f));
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
