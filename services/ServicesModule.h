#pragma once

namespace engine {
class TypeRegistry;
class World;
} // namespace engine

namespace services {

// Explicit registration list of the service stand-ins.
void RegisterServiceTypes(engine::TypeRegistry& registry);
// Adds the system that delivers the stand-ins' answers; a new world starts them afresh.
void AddServiceSystems(engine::World& world);
// Forgets every stand-in's state and pending answer (the profile stays).
void ResetServices();

} // namespace services
