#pragma once
// The explicit registration list of the engine: every module registers its
// component types and adds its systems here (no static-initialiser tricks).

namespace engine {
class TypeRegistry;
class World;

void RegisterEngineTypes(TypeRegistry& registry);
// Adds every engine system (physics, navigation, tweens...) to a new world.
void AddEngineSystems(World& world);

// Connects layers through hooks (pointer picking, camera wall probe); last.
void WireEngineSystems(World& world);

// One pair per module, defined in the module's folder.
void RegisterCoreTypes(TypeRegistry& registry);
void RegisterPhysicsTypes(TypeRegistry& registry);
void AddPhysicsSystems(World& world);
void RegisterNavTypes(TypeRegistry& registry);
void AddNavSystems(World& world);
void RegisterRenderTypes(TypeRegistry& registry);
void AddRenderSystems(World& world);
void RegisterUiTypes(TypeRegistry& registry);
void AddUiSystems(World& world);
void RegisterTweenTypes(TypeRegistry& registry);
void AddTweenSystems(World& world);
void RegisterAnimationTypes(TypeRegistry& registry);
void AddAnimationSystems(World& world);
void RegisterAudioTypes(TypeRegistry& registry);
void AddAudioSystems(World& world);
void RegisterEffectsTypes(TypeRegistry& registry);
void AddEffectsSystems(World& world);
void RegisterPlatformTypes(TypeRegistry& registry);
void AddPlatformSystems(World& world);

} // namespace engine
