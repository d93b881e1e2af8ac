/*
 * Registers the teleport command, whose check parses and bounds the three coordinates before the
 * script starts, so that the run step only has to find the object and move it.
 */
#include "app/runner/Runner.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/FieldLimits.h"

namespace app {

void AddPhysicsCommands(Runner& r) {
    r.Add("teleport", 4, 4, "teleport PATH X Y Z",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               engine::GameObject* o = RequireObject(r, at, a[0]);
               // Bodies, controllers and agents notice the moved transform at their next step.
               o->transform()->SetPosition({ParseFloat(at, a[1]), ParseFloat(at, a[2]), ParseFloat(at, a[3])});
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) {
               // a[0] is the path, so the numbers sit at 1 to 3. Each axis is bounded on its own,
               // and a value exactly at the limit passes.
               for (int i = 1; i <= 3; ++i)
                   if (std::abs(ParseFloat(at, a[size_t(i)])) > engine::kMaxScenePosition)
                       Runner::Bad(at, "teleport needs coordinates within 100000 of the origin, got " + a[size_t(i)]);
           });
}

} // namespace app
