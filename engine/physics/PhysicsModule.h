#pragma once
// The physics module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterPhysicsTypes(TypeRegistry& registry);
void AddPhysicsSystems(World& world);

} // namespace engine
