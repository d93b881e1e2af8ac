#pragma once
// The explicit registration list of the engine, at its top: every module registers
// its component types and adds its systems here (no static-initialiser tricks).
#include "engine/core/CoreModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/nav/NavModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/effects/EffectsModule.h"
#include "engine/platform/PlatformModule.h"

namespace engine {
class TypeRegistry;
class World;

void RegisterEngineTypes(TypeRegistry& registry);
// Adds every engine system (physics, navigation, tweens...) to a new world.
void AddEngineSystems(World& world);

// Connects layers through hooks (pointer picking, camera wall probe); last.
void WireEngineSystems(World& world);

} // namespace engine
