/*
 * Registers the Transform component type with the given type registry.
 */
#include "engine/core/CoreModule.h"

#include "engine/core/Reflection.h"
#include "engine/core/GameObject.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& r) { Transform::Register(r); }

} // namespace engine
