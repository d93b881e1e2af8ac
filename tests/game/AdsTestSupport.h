/*
 * Gives ad tests a world with engine and service systems and puts the process-wide state back
 * around each test. SetUp registers types, empties the stores and loads the identifiers, then sets
 * the sandbox profile before NewRun builds the world. A test can call Use for its own profile and
 * Run to advance time in fixed frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/GameModule.h"
#include "game/ads/Ads_Manager.h"
#include "services/ServicesModule.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/Attribution.h"
#include "services/sandbox/Sandbox.h"
#include "services/settings/AdIdentifiers.h"

namespace adstest {

// A fresh run with the stand-ins: a world with the services system, an empty store, a
// device with 4 GB online, the shipped ad identifiers and quick answers.
class AdsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        game::RegisterGameTypes(engine::TypeRegistry::Get());
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        engine::Application::Reset();
        engine::Application::SetSystemMemorySizeOverride(4096);
        services::Sandbox::SetDataDir("");
        services::Analytics::ClearEvents();
        services::Attribution::ClearReports();
        services::AdIdentifiers::Load(std::string(CATGAME_TEST_FIXTURES) + "/../../content/ads_ids.yaml");
        Use("");
        NewRun();
    }
    void TearDown() override {
        // The world goes first, so its components are destroyed while the identifiers, application
        // state and profile are still in place.
        world.reset();
        services::AdIdentifiers::Clear();
        engine::Application::Reset();
        services::Sandbox::Use(services::SandboxProfile::Defaults());
    }
    void NewRun() {
        // Destroys the old world before the new one is built, so the two never exist together; the
        // manager's shared state is reset after that.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::AddEngineSystems(*world);
        services::AddServiceSystems(*world);
        services::Sandbox::ClearRecorded();
        game::Ads_Manager::ResetSharedState();
    }
    // The profile, after quick defaults for the services layer and both networks.
    void Use(const std::string& yaml) {
        services::Sandbox::Use(services::SandboxProfile::Parse(
            "remote: {latency: 0.1}\nmediation: {latency: 0.2, init_latency: 0.2}\nadnetwork: {latency: 0.2, init_latency: 0.3}\n" + yaml,
            "test.yaml"));
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a float just under a whole number loses
        // no frame: 1.2 s gives 72 frames.
        for (int i = 0, n = int(seconds / (1 / 60.f) + 0.5f); i < n; ++i) world->Frame(1 / 60.f);
    }
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
};

} // namespace adstest
