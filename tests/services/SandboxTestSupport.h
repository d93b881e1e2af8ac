/*
 * Gives service tests a world with the engine and service systems attached, and lets them swap the
 * sandbox profile and step time by fixed frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/glue/Modules.h"
#include "engine/platform/Application.h"
#include "services/ServicesModule.h"
#include "services/sandbox/Sandbox.h"

namespace services {

constexpr float kStep = 1 / 60.f;

// A world with the services system, the built-in profile and no data folder.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::Application::SetFocused(true);
        Sandbox::Use(SandboxProfile::Defaults());
        Sandbox::SetDataDir("");
        engine::RegisterEngineTypes(engine::TypeRegistry::Get());
        world = std::make_unique<engine::World>();
        engine::AddEngineSystems(*world);
        AddServiceSystems(*world);
    }
    void TearDown() override {
        // The world goes first, while the application state and profile its systems ran with are
        // still in place.
        world.reset();
        engine::Application::Reset();
        Sandbox::Use(SandboxProfile::Defaults());
    }
    void Use(const std::string& yaml) { Sandbox::Use(SandboxProfile::Parse(yaml, "test.yaml")); }
    // The added half rounds to the nearest frame, so 0.2 s gives 12 frames even if the float
    // division lands slightly below 12.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) world->Frame(kStep);
    }
    std::unique_ptr<engine::World> world;
};

} // namespace services
