#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The store and device services: review and update, rating panel, reminders, watchdog.
void RegisterStoreTypes(engine::TypeRegistry& r);

} // namespace game
