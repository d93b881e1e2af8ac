#pragma once
// The ui module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterUiTypes(TypeRegistry& registry);
void AddUiSystems(World& world);

} // namespace engine
