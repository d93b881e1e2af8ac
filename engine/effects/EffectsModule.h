#pragma once
// The effects module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterEffectsTypes(TypeRegistry& registry);
void AddEffectsSystems(World& world);

} // namespace engine
