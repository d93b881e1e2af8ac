#pragma once
// The animation module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterAnimationTypes(TypeRegistry& registry);
void AddAnimationSystems(World& world);

} // namespace engine
