#include "app/runner/Runner.h"
#include "engine/core/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"

namespace app {

// online, focus, memory arrive with other layers.
void AddUiCommands(Runner& r) {
    r.Add("click", 1, 1, "click PATH",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              engine::GameObject* o = RequireObject(r, at, a[0]);
              if (!o->activeInHierarchy()) Runner::Fail(at, a[0] + " visible", "hidden (inactive in hierarchy)");
              if (auto* b = o->GetComponent<engine::Button>()) {
                  if (!b->IsInteractable()) Runner::Fail(at, a[0] + " interactable", "not interactable");
                  b->Press();
              } else if (auto* t = o->GetComponent<engine::Toggle>()) {
                  if (!t->IsInteractable()) Runner::Fail(at, a[0] + " interactable", "not interactable");
                  t->Flip();
              } else {
                  Runner::Fail(at, "a Button or Toggle on " + a[0], "none");
              }
          });
    r.Add("expect text", 2, 2, "expect text PATH TEXT",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              engine::GameObject* o = RequireObject(r, at, a[0]);
              std::string got;
              if (auto* t = o->GetComponent<engine::Text>()) got = t->text;
              else if (auto* f = o->GetComponent<engine::InputField>()) got = f->text();
              else Runner::Fail(at, "a Text or InputField on " + a[0], "none");
              if (got != a[1]) Runner::Fail(at, "text \"" + a[1] + "\"", "\"" + got + "\"");
          });
    r.Add("axis", 2, 2, "axis NAME VALUE",
          [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
              engine::Controls::SetAxisOverride(a[0], ParseFloat(at, a[1]));
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) { ParseFloat(at, a[1]); });
    r.Add("button", 2, 2, "button NAME press|down|up",
          [](Runner&, const ScriptLine&, const std::vector<std::string>& a) {
              if (a[1] == "press") engine::Controls::PressButton(a[0]);
              else engine::Controls::HoldButton(a[0], a[1] == "down");
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              if (a[1] != "press" && a[1] != "down" && a[1] != "up")
                  Runner::Bad(at, "button needs press, down or up, got '" + a[1] + "'");
          });
}

} // namespace app
