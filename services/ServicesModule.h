#pragma once

namespace engine {
class TypeRegistry;
class World;
} // namespace engine

namespace services {

// Explicit registration list of the service stand-ins.
void RegisterServiceTypes(engine::TypeRegistry& registry);
void AddServiceSystems(engine::World& world);

} // namespace services
