#pragma once
// Core's explicit registration: the component types every object has.

namespace engine {
class TypeRegistry;

void RegisterCoreTypes(TypeRegistry& registry);

} // namespace engine
