/*
 * Provides the fixture for the character tests: a fresh world with a fixed random seed and
 * recorded audio, and short helpers to find objects by path and advance time. A lookup that finds
 * nothing throws, which fails the running test with the path in its message.
 */
#pragma once
#include <gtest/gtest.h>

#include "ShippedContent.h"

#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/GameModule.h"
#include "game/core/PrefKeys.h"

namespace chartest {

constexpr float kStep = 1 / 60.f;

// The real character and mini-game prefabs on a small baked floor
// (tests/fixtures/characters/walkers.yaml), with the content project's clips and animators.
class CharactersTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::UseShippedContent(false, CATGAME_TEST_FIXTURES "/../../content");
        engine::Handheld::ResetVibrationCount();
        // Seeded before the scene loads and the first frame runs, so the points drawn in them are
        // the same in each run.
        engine::Random::InitState(77);
        engine::AddEngineSystems(world);
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/characters/walkers.yaml");
        world.Frame(kStep);
    }
    void TearDown() override { engine::Project::Reset(); }

    template <class T> T& C(const std::string& path) {
        T* c = Obj(path)->GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    engine::GameObject* Obj(const std::string& path) {
        auto* o = world.FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return o;
    }
    bool Shown(const std::string& path) { return Obj(path)->activeSelf(); }
    std::string TextOf(const std::string& path) { return C<engine::Text>(path).text; }
    glm::vec3 Pos(const std::string& path) { return Obj(path)->transform()->position(); }
    void Run(float seconds) {
        // Rounding to the nearest frame keeps a division that lands just under a whole number from
        // losing a step: 5.9 s gives 354 frames.
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) world.Frame(kStep);
    }
    // Returns the recorder by reference, so the world must have an audio system that is recording.
    engine::RecordingAudioBackend& Audio() { return *world.GetSystem<engine::AudioSystem>()->Recording(); }

    engine::World world;
};

} // namespace chartest
