#pragma once
// The shipped content with a fresh store kept in memory: what every test of the real levels starts from.
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/GameModule.h"
#include "game/core/PrefKeys.h"

namespace gametest {

// `laterRun`: past the first run's cut-scene and onboarding.
inline void UseShippedContent(bool laterRun, const char* content = CATGAME_CONTENT_DIR) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Get());
    game::RegisterGameTypes(engine::TypeRegistry::Get());
    engine::Project::Load(content);
    engine::Prefab::ClearCache();
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    if (laterRun) {
        engine::Prefs::SetInt(game::keys::FirstOpen, 1);
        engine::Prefs::SetInt(game::keys::StartCut, 1);
    }
}

} // namespace gametest
