/*
 * Schedules a single scene load: Start repairs the delay and queues LoadNext by name, and LoadNext
 * checks the index before it asks the world for the scene.
 */
#include "game/content/EntryLoader.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

void EntryLoader::Start() {
    // A bad delay from data would never fire (NaN) or fire at once unnoticed.
    if (!std::isfinite(delay) || delay < 0) {
        engine::Log::Warning("EntryLoader on '" + gameObject()->Path() + "': delay " + std::to_string(delay) +
                             " is not a non-negative number; loading at once");
        // Must come before Invoke, which reads the same field; the repaired value also stays in
        // the component.
        delay = 0;
    }
    // The string has to match the method name given in Register.
    Invoke("LoadNext", delay);
}

void EntryLoader::LoadNext() {
    if (sceneIndex < 0) {
        engine::Log::Error("EntryLoader on '" + gameObject()->Path() + "': sceneIndex " + std::to_string(sceneIndex) +
                           " is not a build index");
        return;
    }
    engine::World::Require().LoadScene(sceneIndex);
}

void EntryLoader::Register(engine::TypeRegistry& r) {
    r.Add<EntryLoader>("EntryLoader").Field("sceneIndex", &EntryLoader::sceneIndex).Field("delay", &EntryLoader::delay).Method("LoadNext", &EntryLoader::LoadNext);
}

} // namespace game
