/*
 * Lists the engine's modules twice, once to register their types and once to add their systems to
 * a world.
 */
#include "engine/glue/Modules.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& r) {
    RegisterCoreTypes(r);
    RegisterPhysicsTypes(r);
    RegisterNavTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    RegisterTweenTypes(r);
    RegisterAnimationTypes(r);
    RegisterAudioTypes(r);
    RegisterEffectsTypes(r);
    RegisterPlatformTypes(r);
}

void AddEngineSystems(World& w) {
    AddPlatformSystems(w);
    AddPhysicsSystems(w);
    AddNavSystems(w);
    AddRenderSystems(w);
    AddUiSystems(w);
    AddTweenSystems(w);
    AddAnimationSystems(w);
    AddAudioSystems(w);
    AddEffectsSystems(w);
    // Looks up the event system in this world and skips its picker when there is none, so it must
    // follow the calls that add systems.
    WireEngineSystems(w);
}

} // namespace engine
