/*
 * Switches on two lists of objects in step, and a third on request. Each step schedules the next
 * by method name until its list is used up, so the names given to Invoke must match the registered
 * ones.
 */
#include "game/world/TrafficManager.h"

#include "engine/core/Reflection.h"

namespace game {

namespace {
// Empty slots and indexes past the end are skipped, so the lists may differ in length.
void ShowAt(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    if (index >= 0 && index < int(list.size()) && list[size_t(index)]) list[size_t(index)]->SetActive(true);
}
} // namespace

void TrafficManager::Register(engine::TypeRegistry& r) {
    r.Add<TrafficManager>("TrafficManager")
        .Field("TrafficLine1", &TrafficManager::TrafficLine1)
        .Field("TrafficLine2", &TrafficManager::TrafficLine2)
        .Field("Cat", &TrafficManager::Cat)
        .Field("time", &TrafficManager::time)
        .Method("EnableTraffic", &TrafficManager::EnableTraffic)
        .Method("EnableCats", &TrafficManager::EnableCats);
}

void TrafficManager::Start() { EnableTraffic(); }

void TrafficManager::EnableTraffic() {
    ShowAt(TrafficLine1, count);
    ShowAt(TrafficLine2, count);
    ++count;
    // TrafficLine1's length alone ends the chain; extra entries of TrafficLine2 stay off.
    if (count < int(TrafficLine1.size())) Invoke("EnableTraffic", time);
}

void TrafficManager::EnableCats() {
    // A second press after the last cat came out finds the list used up.
    if (catCount >= int(Cat.size())) return;
    ShowAt(Cat, catCount);
    ++catCount;
    if (catCount < int(Cat.size())) Invoke("EnableCats", kCatInterval);
}

} // namespace game
