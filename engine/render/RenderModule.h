#pragma once
// The render module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterRenderTypes(TypeRegistry& registry);
void AddRenderSystems(World& world);

} // namespace engine
