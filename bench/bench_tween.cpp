/*
 * Times the tween system with many live tweens: first advancing moves that never finish, then
 * starting a new move on each object before every step. Both build their world and objects once,
 * outside the timed loop, and count one item per object and step.
 */
#include <benchmark/benchmark.h>

#include "engine/glue/Modules.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;

// One frame of many props moving at once (UI panels, props, a shaking camera).
static void BM_AdvanceTransformTweens(benchmark::State& state) {
    World world;
    AddTweenSystems(world);
    std::vector<Transform*> props;
    for (int i = 0; i < state.range(0); ++i) props.push_back(world.CreateObject("Prop")->transform());
    // Endless yoyo loops keep each tween alive, so every iteration advances the full count however
    // long the benchmark runs.
    for (Transform* t : props) DOMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    auto* system = world.GetSystem<TweenSystem>();
    for (auto _ : state) system->Advance(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceTransformTweens)->Arg(100)->Arg(1000);

// Starting a tween that replaces the one running on the same property.
static void BM_RestartOnOneProperty(benchmark::State& state) {
    World world;
    AddTweenSystems(world);
    std::vector<Transform*> props;
    for (int i = 0; i < state.range(0); ++i) props.push_back(world.CreateObject("Prop")->transform());
    auto* system = world.GetSystem<TweenSystem>();
    float x = 0;
    for (auto _ : state) {
        // A new target each round; at 1/60 second per step the 0.5 second tween is replaced long
        // before it ends.
        x += 1;
        for (Transform* t : props) DOMoveX(t, x, 0.5f);
        system->Advance(1.0f / 60.0f, 1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RestartOnOneProperty)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
