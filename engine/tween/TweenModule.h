#pragma once
// The tween module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterTweenTypes(TypeRegistry& registry);
void AddTweenSystems(World& world);

} // namespace engine
