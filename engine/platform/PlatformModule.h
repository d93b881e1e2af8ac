#pragma once
// The platform module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterPlatformTypes(TypeRegistry& registry);
void AddPlatformSystems(World& world);

} // namespace engine
