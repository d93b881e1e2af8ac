#pragma once
// The nav module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterNavTypes(TypeRegistry& registry);
void AddNavSystems(World& world);

} // namespace engine
