/*
 * Registers the basic script commands: waiting, scenes, prefs, expectations, printing, method
 * calls and quitting. An entry holds a name, the least and greatest argument count, a usage text
 * and a function that runs it; many add a second function that checks the words without a Runner,
 * and so without the world. Both functions share helpers such as SceneIndex and CallMethodOf, so
 * they refuse the same words. Bad reports a faulty script and Fail an expectation that did not
 * hold; code after either relies on it not returning, as with pointers used right after their null
 * test.
 */
#include <iostream>
#include <sstream>

#include "app/runner/Runner.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

// Digits only: "12" is a number, while "-1", "1.5" and an empty word are not and get treated as
// names.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Gives, for instance, 'Kitchen' (2), or "no scene" when none is active, so callers need no null
// test.
std::string SceneLabel(engine::World& w) {
    engine::Scene* s = w.ActiveScene();
    return s ? "'" + s->name + "' (" + std::to_string(s->buildIndex) + ")" : "no scene";
}

void PrintTree(engine::GameObject& o, int depth, std::ostream& out) {
    // Two spaces per level, so depth 2 indents by four. The mark follows the state in the
    // hierarchy, so a child of an inactive parent carries it too.
    out << std::string(size_t(depth) * 2, ' ') << o.name << (o.activeInHierarchy() ? "" : " [inactive]");
    std::string types;
    for (auto& c : o.Components())
        if (c->Type() && c->Type()->name != "Transform") types += (types.empty() ? "" : ", ") + c->Type()->name;
    // Transform is left out of the list, so an object with nothing else prints without
    // parentheses.
    if (!types.empty()) out << " (" << types << ")";
    out << "\n";
    for (auto& child : o.Children()) PrintTree(*child, depth + 1, out);
}

// Every kind of argument but an object, which needs the running world.
engine::ArgValue PlainArg(const ScriptLine& at, engine::ArgKind kind, const std::string& word) {
    switch (kind) {
    // There is no break here: the case depends on Bad not returning, or it would run on into Int.
    case engine::ArgKind::None: Runner::Bad(at, "this method takes no argument");
    case engine::ArgKind::Int: return ParseInt(at, word);
    case engine::ArgKind::Float: return ParseFloat(at, word);
    case engine::ArgKind::Bool: return ParseBool(at, word);
    case engine::ArgKind::String: return word;
    // An object path cannot be looked up here, so it yields an empty value without complaint;
    // ParseArg handles this kind before calling in.
    case engine::ArgKind::Object: break;
    }
    return {};
}

engine::ArgValue ParseArg(Runner& r, const ScriptLine& at, engine::ArgKind kind, const std::string& word) {
    // Needs the Runner to find the object, which is why only the run function of "call" uses it.
    if (kind == engine::ArgKind::Object) return engine::Ref<engine::GameObject>(RequireObject(r, at, word));
    return PlainArg(at, kind, word);
}

// `call PATH TYPE METHOD [ARG]`: the type, its method and the argument's presence; types are
// registered before the script is checked, so this holds in the check as at the run.
const engine::MethodInfo& CallMethodOf(const ScriptLine& at, const std::vector<std::string>& a) {
    // Only the type and method words are examined; whether the object at a[0] exists and has the
    // component is left to the run.
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(a[1]);
    if (!type) Runner::Bad(at, "unknown component type '" + a[1] + "'");
    const engine::MethodInfo* m = type->FindMethod(a[2]);
    if (!m) Runner::Bad(at, a[1] + " has no registered method '" + a[2] + "'");
    // Three words mean no argument was given. That is refused for int, float, bool and string
    // methods; an object method may go without and gets an empty value.
    if (a.size() == 3 && m->arg != engine::ArgKind::None && m->arg != engine::ArgKind::Object)
        Runner::Bad(at, a[2] + " takes a " + engine::ArgKindName(m->arg) + " argument");
    return *m;
}

// The build list is known before the script runs: a scene outside it is a bad script.
int SceneIndex(const ScriptLine& at, const std::string& word) {
    // A word of digits is taken as a build index, so a scene whose name is all digits cannot be
    // reached by name. Either way the result must lie in 0..SceneCount() - 1.
    int index = IsNumber(word) ? ParseInt(at, word) : engine::Project::SceneIndexByName(word);
    if (index < 0 || index >= engine::Project::SceneCount())
        Runner::Bad(at, "no scene '" + word + "' in the build list (" + std::to_string(engine::Project::SceneCount()) +
                            " scenes)");
    return index;
}

void CheckInt(const ScriptLine& at, const std::vector<std::string>& a, size_t i) {
    // The parsed value is dropped, since only ParseInt's complaint matters; an index past the end
    // is passed over.
    if (i < a.size()) ParseInt(at, a[i]);
}

} // namespace

void AddCoreCommands(Runner& r) {
    r.Add("wait", 1, 1, "wait SECONDS",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) { r.Seconds(ParseFloat(at, a[0])); },
           [](const ScriptLine& at, const std::vector<std::string>& a) {
               float s = ParseFloat(at, a[0]);
               // Both ends are allowed, so "wait 0" is valid.
               if (s < 0 || s > kMaxWaitSeconds)
                   Runner::Bad(at, "wait needs a time from 0 to " + std::to_string(int(kMaxWaitSeconds)) + " seconds, got " + a[0]);
           });
    r.Add("frames", 1, 1, "frames N",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) { r.Frames(ParseInt(at, a[0])); },
           [](const ScriptLine& at, const std::vector<std::string>& a) {
               if (ParseInt(at, a[0]) < 0) Runner::Bad(at, "frames needs a count of 0 or more");
           });
    r.Add("load", 1, 1, "load SCENE (build index or name)",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               // The word is resolved again at the run by the helper the check uses, so both
               // accept the same scenes.
               r.World().LoadScene(SceneIndex(at, a[0]));
               r.Frames(1); // the change takes effect at the end of a frame
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) { SceneIndex(at, a[0]); });
    r.Add("pref set", 2, 2, "pref set KEY VALUE",
           [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
               engine::Prefs::SetInt(a[0], ParseInt(at, a[1]));
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) { CheckInt(at, a, 1); });
    r.Add("expect pref", 2, 2, "expect pref KEY VALUE",
           [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
               int want = ParseInt(at, a[1]);
               // The fallback is 0, so expecting 0 also holds for a key that was never set.
               int got = engine::Prefs::GetInt(a[0], 0);
               if (got != want) Runner::Fail(at, "pref " + a[0] + " = " + a[1], std::to_string(got));
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) { CheckInt(at, a, 1); });
    r.Add("expect scene", 1, 1, "expect scene NAME|INDEX",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               engine::Scene* s = r.World().ActiveScene();
               // Digits compare with the build index, anything else with the scene's exact name. A
               // null scene fails both ways.
               bool ok = s && (IsNumber(a[0]) ? s->buildIndex == SceneIndex(at, a[0]) : s->name == a[0]);
               if (!ok) Runner::Fail(at, "scene " + a[0], SceneLabel(r.World()));
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) {
               // Names are not looked up here, so a misspelt one passes the check and shows up as
               // a failed expectation during the run.
               if (IsNumber(a[0])) SceneIndex(at, a[0]);
           });
    r.Add("expect active", 2, 2, "expect active PATH true|false",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               bool want = ParseBool(at, a[1]);
               engine::GameObject* o = r.World().FindByPath(a[0]);
               // A missing object fails even when "false" is wanted: absent does not count as
               // inactive.
               if (!o) Runner::Fail(at, a[0] + " " + (want ? "active" : "inactive"), "no such object");
               if (o->activeInHierarchy() != want)
                   Runner::Fail(at, a[0] + " " + (want ? "active" : "inactive"), o->activeInHierarchy() ? "active" : "inactive");
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) { ParseBool(at, a[1]); });
    r.Add("expect log", 1, 1, "expect log TEXT",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               // Any text will do, so this entry has no check function.
               if (!r.Logs().Contains(a[0])) Runner::Fail(at, "a log line containing \"" + a[0] + "\"", "none");
           });
    r.Add("expect logcount", 2, 2, "expect logcount TEXT N",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               int want = ParseInt(at, a[1]), got = 0;
               // Counts lines, not occurrences: a line holding the text twice adds 1.
               for (const engine::LogLine& l : r.Logs().Lines()) got += l.text.find(a[0]) != std::string::npos ? 1 : 0;
               if (got != want)
                   Runner::Fail(at, std::to_string(want) + " log lines containing \"" + a[0] + "\"", std::to_string(got));
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) { ParseInt(at, a[1]); });
    r.Add("print pref", 1, 1, "print pref KEY",
           [](Runner&, const ScriptLine&, const std::vector<std::string>& a) {
               std::cout << a[0] << " = " << engine::Prefs::GetInt(a[0], 0) << std::endl;
           });
    r.Add("print scene", 0, 0, "print scene",
           [](Runner& r, const ScriptLine&, const std::vector<std::string>&) {
               std::cout << "scene " << SceneLabel(r.World()) << std::endl;
           });
    r.Add("print active", 1, 1, "print active PATH",
           [](Runner& r, const ScriptLine&, const std::vector<std::string>& a) {
               engine::GameObject* o = r.World().FindByPath(a[0]);
               // Absence is an ordinary answer here, printed as "missing", so the null test comes
               // before the state is read.
               std::cout << a[0] << ": " << (!o ? "missing" : o->activeInHierarchy() ? "active" : "inactive") << std::endl;
           });
    r.Add("print position", 1, 1, "print position PATH",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              glm::vec3 p = RequireObject(r, at, a[0])->transform()->position();
              std::cout << a[0] << " at " << p.x << " " << p.y << " " << p.z << std::endl;
          });
    r.Add("print tree", 0, 1, "print tree [PATH]",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               if (a.empty()) {
                   // Without a path, the tree of each root is printed from depth 0.
                   for (auto* root : r.World().Roots()) PrintTree(*root, 0, std::cout);
               } else {
                   PrintTree(*RequireObject(r, at, a[0]), 0, std::cout);
               }
               // PrintTree ends its lines with a plain newline, so a single flush here pushes out
               // the whole tree.
               std::cout.flush();
           });
    r.Add("call", 3, 4, "call PATH TYPE METHOD [ARG]",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               // Must come first: it proves that the type exists, which lets the Find below be
               // dereferenced without a test.
               const engine::MethodInfo& m = CallMethodOf(at, a);
               engine::GameObject* o = RequireObject(r, at, a[0]);
               engine::Component* c = o->GetComponent(*engine::TypeRegistry::Get().Find(a[1]));
               if (!c) Runner::Fail(at, "a " + a[1] + " on " + a[0], "none");
               engine::ArgValue arg;
               // With only three words arg keeps its empty value, which CallMethodOf has already
               // found acceptable for this method.
               if (a.size() == 4) arg = ParseArg(r, at, m.arg, a[3]);
               if (!engine::CallMethod(*c, a[2], arg)) Runner::Fail(at, "the call to succeed", "an error");
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) {
               const engine::MethodInfo& m = CallMethodOf(at, a);
               // Tries the word against the method's argument kind and drops the value. "abc" for
               // an int method is refused here, while an object path waits for the run.
               if (a.size() == 4) PlainArg(at, m.arg, a[3]);
           });
    r.Add("focus", 1, 1, "focus true|false",
           [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
               r.World().SendApplicationFocus(ParseBool(at, a[0]));
           },
           [](const ScriptLine& at, const std::vector<std::string>& a) { ParseBool(at, a[0]); });
    // Takes no words, so there is nothing to check beforehand; the run tells the world to quit and
    // then stops the runner.
    r.Add("quit", 0, 0, "quit",
           [](Runner& r, const ScriptLine&, const std::vector<std::string>&) {
               r.World().Quit();
               r.Stop();
           });
}

} // namespace app
