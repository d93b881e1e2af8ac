/*
 * Checks numbers in scene data against allowed ranges while they are still YAML, without writing
 * to any object. Component fields are looked up in a table by type and field name, transform keys
 * have their ranges built on the spot, and both go through CheckNumbers, which throws through
 * LoadContext::Fail at the offending node.
 */
#include "engine/scene/FieldLimits.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// A range for one field; an open end excludes the bound itself. Mass can't be 0, for instance,
// while drag can.
struct Limit {
    const char* type;
    const char* field;
    float lo, hi;
    bool loOpen = false, hiOpen = false;
};

constexpr float kSize = 1.0e4f; // no collider or agent is bigger than a town

const Limit kLimits[] = {
    {"Rigidbody", "mass", 0, 1.0e6f, true},
    {"Rigidbody", "drag", 0, 1.0e6f},
    {"Rigidbody", "angularDrag", 0, 1.0e6f},
    {"BoxCollider", "size", 0, kSize},
    {"BoxCollider", "center", -kSize, kSize},
    {"SphereCollider", "radius", 0, kSize},
    {"SphereCollider", "center", -kSize, kSize},
    {"CapsuleCollider", "radius", 0, kSize},
    {"CapsuleCollider", "height", 0, kSize},
    {"CapsuleCollider", "center", -kSize, kSize},
    {"MeshCollider", "vertices", -kSize, kSize},
    {"CharacterController", "radius", 0, kSize},
    {"CharacterController", "height", 0, kSize},
    {"CharacterController", "center", -kSize, kSize},
    {"CharacterController", "stepOffset", 0, kSize},
    {"CharacterController", "slopeLimit", 0, 180},
    {"CharacterController", "skinWidth", 0, kSize},
    {"CharacterController", "minMoveDistance", 0, kSize},
    {"NavMeshBox", "size", 0, kSize},
    {"NavMeshBox", "center", -kSize, kSize},
    {"NavMeshAgent", "speed", 0, kSize},
    {"NavMeshAgent", "radius", 0, kSize},
    {"NavMeshAgent", "height", 0, kSize},
    {"NavMeshAgent", "acceleration", 0, 1.0e6f},
    {"NavMeshAgent", "angularSpeed", 0, 1.0e6f},
    {"NavMeshAgent", "stoppingDistance", 0, kSize},
    {"NavMeshAgent", "avoidancePriority", 0, 99},
    {"Camera", "fieldOfView", 0, 180, true, true},
    {"Camera", "nearClipPlane", 0, 1.0e6f, true},
    {"Camera", "farClipPlane", 0, 1.0e7f, true},
    {"Camera", "orthographicSize", 0, 1.0e6f, true},
};

// Stream formatting keeps bounds short in messages: 180 prints as "180", not "180.000000".
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void CheckNumbers(const YAML::Node& n, const Limit& l, const std::string& what, LoadContext& ctx) {
    if (n.IsSequence()) {
        // One range covers each number at any depth, so a list of points has every coordinate
        // checked alike.
        for (auto e : n) CheckNumbers(e, l, what, ctx);
        return;
    }
    if (!n.IsScalar()) return;
    const std::string& s = n.Scalar();
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return; // the reader says why
    // A field of view of 180 fails because its upper end is open: "Camera.fieldOfView must be
    // above 0 and below 180, got 180".
    bool ok = (l.loOpen ? v > l.lo : v >= l.lo) && (l.hiOpen ? v < l.hi : v <= l.hi);
    if (!ok)
        ctx.Fail(n, what + " must be " + (l.loOpen ? "above " : "from ") + Num(l.lo) + (l.hiOpen ? " and below " : " to ") +
                        Num(l.hi) + ", got " + s);
}

} // namespace

void CheckFieldLimits(const TypeInfo& type, const std::string& field, const YAML::Node& value, LoadContext& ctx) {
    // Walks from the concrete type up through its bases, so limits on a base also hold for derived
    // types, and the first match wins. Fields without a row are accepted. The message names the
    // concrete type.
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const Limit& l : kLimits)
            if (t->name == l.type && field == l.field) return CheckNumbers(value, l, type.name + "." + field, ctx);
}

// Type and field stay blank because CheckNumbers uses only the range. Both ranges are symmetric,
// so negative scales are allowed; other keys pass unchecked.
void CheckTransformLimits(const std::string& key, const YAML::Node& value, LoadContext& ctx) {
    if (key == "position") CheckNumbers(value, {"", "", -kMaxScenePosition, kMaxScenePosition}, "position", ctx);
    else if (key == "scale") CheckNumbers(value, {"", "", -kMaxSceneScale, kMaxSceneScale}, "scale", ctx);
}

} // namespace engine
