/*
 * Registers the touch command, which feeds fingers to the input system and steps one frame, and
 * the expectations on textures, positions and camera size. The parsing helpers work twice: in the
 * checks for the errors they throw, and in the run steps for their values. Objects, cameras and
 * materials are looked up only at run time, since earlier lines may change them.
 */
#include <cmath>

#include "app/runner/Runner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace app {
namespace {

engine::TouchPhase PhaseOf(const ScriptLine& at, const std::string& w) {
    if (w == "began") return engine::TouchPhase::Began;
    if (w == "moved") return engine::TouchPhase::Moved;
    if (w == "stationary") return engine::TouchPhase::Stationary;
    if (w == "ended") return engine::TouchPhase::Ended;
    if (w == "canceled") return engine::TouchPhase::Canceled;
    Runner::Bad(at, "a touch phase is began, moved, stationary, ended or canceled, got '" + w + "'");
}

// The command's own limits let 4 to 16 words through, so the groups are tested here: 8 words are
// two fingers, 6 are refused.
void CheckTouch(const ScriptLine& at, const std::vector<std::string>& a) {
    if (a.size() % 4 != 0) Runner::Bad(at, "usage: touch FINGER PHASE X Y [FINGER PHASE X Y]...");
    for (size_t i = 0; i < a.size(); i += 4) {
        // The results are dropped; each call is there to throw on a bad word.
        ParseInt(at, a[i]);
        PhaseOf(at, a[i + 1]);
        ParseFloat(at, a[i + 2]);
        ParseFloat(at, a[i + 3]);
    }
}

// The value `what` of the object at PATH: a world coordinate, or its camera's size.
float ValueOf(Runner& r, const ScriptLine& at, const std::string& path, const std::string& what) {
    engine::GameObject* o = RequireObject(r, at, path);
    if (what == "size") {
        auto* cam = o->GetComponent<engine::Camera>();
        // Having no camera fails the expectation, as a missing object does, and does not count as
        // a bad script.
        if (!cam) Runner::Fail(at, "a Camera on " + path, "none");
        return cam->orthographicSize;
    }
    glm::vec3 p = o->transform()->position();
    // What is neither x nor y reads as z; the check of `expect between` lets no other word in.
    return what == "x" ? p.x : what == "y" ? p.y : p.z;
}

} // namespace

void AddViewCommands(Runner& r) {
    // Fingers fed together make one frame; they then rest where they are until moved.
    r.Add("touch", 4, 16, "touch FINGER PHASE X Y [FINGER PHASE X Y]...",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              // The check has made sure of whole groups of four, so i + 3 stays inside the list.
              for (size_t i = 0; i < a.size(); i += 4)
                  engine::Input::AddTouch(ParseInt(at, a[i]), PhaseOf(at, a[i + 1]),
                                          {ParseFloat(at, a[i + 2]), ParseFloat(at, a[i + 3])});
              r.Frames(1);
              engine::Input::BeginFrame();
          },
          CheckTouch);
    // MATERIAL is a shared material's name, or the path of an object drawn with one.
    r.Add("expect texture", 2, 3, "expect texture MATERIAL|PATH [PROPERTY] TEXTURE",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              engine::GameObject* o = r.World().FindByPath(a[0]);
              auto* renderer = o ? o->GetComponent<engine::Renderer>() : nullptr;
              // An object with a renderer decides by its own material, even a null one; the lookup
              // by name is used only when there is no such object or it has no renderer.
              engine::Material* m = renderer ? renderer->material() : engine::Material::Find(a[0]);
              // Two words leave the property at the main texture. TEXTURE is the last word in both
              // forms, hence a.back().
              std::string property = a.size() == 3 ? a[1] : engine::Material::kMainTex;
              engine::Texture* t = m ? m->GetTexture(property) : nullptr;
              // A missing material and a missing texture read the same, so a script can expect "no
              // texture" by quoting it.
              std::string got = t ? t->name() : "no texture";
              if (got != a.back()) Runner::Fail(at, a[0] + " " + property + " " + a.back(), got);
          });
    r.Add("expect between", 4, 4, "expect between PATH x|y|z|size MIN MAX",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              float v = ValueOf(r, at, a[0], a[1]);
              float lo = ParseFloat(at, a[2]), hi = ParseFloat(at, a[3]);
              // Both ends are included. The test is negated so that a NaN value fails, since
              // comparisons with NaN are false.
              if (!(v >= lo && v <= hi))
                  Runner::Fail(at, a[0] + " " + a[1] + " in [" + a[2] + ", " + a[3] + "]", std::to_string(v));
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              if (a[1] != "x" && a[1] != "y" && a[1] != "z" && a[1] != "size")
                  Runner::Bad(at, "expect between needs x, y, z or size, got '" + a[1] + "'");
              ParseFloat(at, a[2]);
              ParseFloat(at, a[3]);
          });
}

} // namespace app
