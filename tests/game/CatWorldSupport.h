#pragma once
// A bare world for the cat's own components: engine and game types, in-memory store,
// the engine's systems and no control overrides left from an earlier test.
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "game/GameModule.h"

namespace cattest {

inline void StartCatWorld(engine::World& world) {
    engine::Project::Reset();
    engine::Prefs::OpenInMemory();
    engine::RegisterEngineTypes(engine::TypeRegistry::Get());
    game::RegisterGameTypes(engine::TypeRegistry::Get());
    engine::AddEngineSystems(world);
    engine::Controls::ClearOverrides();
}

} // namespace cattest
