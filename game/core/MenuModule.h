#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The menu's screens: selection, accessories, panels, profile, the camera's pan and zoom.
void RegisterMenuTypes(engine::TypeRegistry& r);

} // namespace game
