#include "engine/core/CoreModule.h"

#include "engine/core/Reflection.h"
#include "engine/core/GameObject.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& r) { r.Add<Transform>("Transform"); }

} // namespace engine
