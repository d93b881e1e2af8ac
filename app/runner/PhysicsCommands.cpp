#include "app/runner/Runner.h"
#include "engine/core/World.h"

namespace app {

void AddPhysicsCommands(Runner& r) {
    r.Add("teleport", 4, 4, "teleport PATH X Y Z",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               engine::GameObject* o = RequireObject(r, at, a[0]);
               // Bodies, controllers and agents notice the moved transform at their next step.
               o->transform()->SetPosition({ParseFloat(at, a[1]), ParseFloat(at, a[2]), ParseFloat(at, a[3])});
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) {
               for (int i = 1; i <= 3; ++i) ParseFloat(at, a[size_t(i)]);
           });
}

} // namespace app
