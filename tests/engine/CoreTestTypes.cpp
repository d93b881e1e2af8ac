/*
 * Keeps the one list that probes write to and registers Probe under its name, so its listed fields
 * and methods can be reached through the type registry.
 */
#include "CoreTestTypes.h"

#include "engine/glue/Modules.h"

namespace coretest {

std::vector<std::string>& Journal() {
    // One static serves the whole process, so entries stay until a caller clears them.
    static std::vector<std::string> j;
    return j;
}

void RegisterCoreTestTypes() {
    auto& r = engine::TypeRegistry::Get();
    engine::RegisterCoreTypes(r);
    r.Add<Probe>("Probe")
        .Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("offset", &Probe::offset)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("points", &Probe::points)
        .Field("logUpdates", &Probe::logUpdates)
        .Method("Ping", &Probe::Ping)
        .Method("SetLabel", &Probe::SetLabel);
}

} // namespace coretest
