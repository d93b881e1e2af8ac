/*
 * Registers the commands that press UI controls, read the text they show and feed the player's
 * axes and buttons by name. Click and the text commands look the object up when they run, so a
 * wrong path shows only then, while axis and button names are checked before the script starts.
 * None of these commands steps the world, so input set here is there for the frames that a later
 * line runs.
 */
#include <iostream>

#include "app/runner/Runner.h"
#include "engine/core/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"

namespace app {
namespace {
// What the Text (or input field) at path shows.
std::string TextAt(Runner& r, const ScriptLine& at, const std::string& path) {
    engine::GameObject* o = RequireObject(r, at, path);
    // A Text wins when the object also has an InputField.
    if (auto* t = o->GetComponent<engine::Text>()) return t->text;
    if (auto* f = o->GetComponent<engine::InputField>()) return f->text();
    Runner::Fail(at, "a Text or InputField on " + path, "none");
}
// The controls kit publishes these names only; another name would read zero for ever.
void CheckName(const ScriptLine& at, const char* what, const std::string& name, std::initializer_list<const char*> known) {
    // The list grows during the search, so that a miss can show the accepted names: "Jump",
    // "Sprint".
    std::string list;
    for (const char* k : known) {
        if (name == k) return;
        list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    }
    Runner::Bad(at, std::string("unknown ") + what + " '" + name + "' (one of " + list + ")");
}
} // namespace

void AddUiCommands(Runner& r) {
    r.Add("click", 1, 1, "click PATH",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              engine::GameObject* o = RequireObject(r, at, a[0]);
              // Press and Flip are called straight on the component, so the command itself has to
              // refuse a control that is hidden or not interactable.
              if (!o->activeInHierarchy()) Runner::Fail(at, a[0] + " visible", "hidden (inactive in hierarchy)");
              // With both components on one object, only the Button is pressed.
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
              std::string got = TextAt(r, at, a[0]);
              // The comparison is exact, case and spaces included. TEXT is a single argument, so a
              // text with spaces needs quotes in the script.
              if (got != a[1]) Runner::Fail(at, "text \"" + a[1] + "\"", "\"" + got + "\"");
          });
    r.Add("print text", 1, 1, "print text PATH", [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
        std::cout << a[0] << ": \"" << TextAt(r, at, a[0]) << "\"" << std::endl;
    });
    // A `walk` run later clears these overrides when it ends, so an axis set before it has to be
    // set again.
    r.Add("axis", 2, 2, "axis NAME VALUE",
          [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
              engine::Controls::SetAxisOverride(a[0], ParseFloat(at, a[1]));
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              CheckName(at, "axis", a[0], {"Horizontal", "Vertical", "Mouse X", "Mouse Y"});
              // The value is dropped; the call is there to throw before the script starts.
              ParseFloat(at, a[1]);
          });
    r.Add("button", 2, 2, "button NAME press|down|up",
          [](Runner&, const ScriptLine&, const std::vector<std::string>& a) {
              // The else branch takes "down" as held and the other word as released; the check
              // leaves only "up" for that.
              if (a[1] == "press") engine::Controls::PressButton(a[0]);
              else engine::Controls::HoldButton(a[0], a[1] == "down");
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              CheckName(at, "button", a[0], {"Jump", "Sprint"});
              if (a[1] != "press" && a[1] != "down" && a[1] != "up")
                  Runner::Bad(at, "button needs press, down or up, got '" + a[1] + "'");
          });
}

} // namespace app
