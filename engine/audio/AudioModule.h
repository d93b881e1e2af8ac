#pragma once
// The audio module's explicit registration: its component types, then its systems.

namespace engine {
class TypeRegistry;
class World;

void RegisterAudioTypes(TypeRegistry& registry);
void AddAudioSystems(World& world);

} // namespace engine
