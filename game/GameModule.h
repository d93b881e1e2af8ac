#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Explicit registration list of the game's component types.
void RegisterGameTypes(engine::TypeRegistry& registry);

} // namespace game
