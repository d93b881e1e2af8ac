/*
 * Walks an agent over the navigation mesh by keeping its own mesh position and polygon and copying
 * the result to the transform. Enabling registers the agent with the system and places it;
 * SetDestination finds a mesh point and plans corners; Step then picks a speed and either follows
 * the corners or slides around other agents. The polygon handles belong to one mesh, so the stored
 * generation must match the system's before they are used, and a mismatch makes Step place the
 * agent again. Own transform writes are followed by recording the transform's version, which is
 * how moves made by other code are noticed.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {
// How far from its transform an agent looks for the mesh when placed or warped,
// and how far from a destination the nearest mesh point may be.
constexpr float kPlaceReach = 3.0f;
constexpr float kDestinationReach = 4.0f;
// Closer than this to the end counts as arrived (braking would otherwise creep).
constexpr float kArriveEpsilon = 0.005f;
const glm::vec3 kZero(0.0f);
} // namespace

// One flag serves all messages, so the first warning silences the others, whatever their cause,
// until OnEnable clears it.
void NavMeshAgent::WarnOnce(const std::string& what) const {
    if (warned_) return;
    warned_ = true;
    Log::Warning("NavMeshAgent on " + (gameObject() ? gameObject()->Path() : std::string("?")) + ": " + what);
}

// Gate for calls that need valid polygon handles. The generation test also turns calls away
// between a mesh swap and the Step that places the agent on the new mesh.
bool NavMeshAgent::Usable(const char* what) const {
    if (!isActiveAndEnabled()) {
        WarnOnce(std::string(what) + " ignored while the agent is disabled or inactive");
        return false;
    }
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys || !sys->Data() || !onMesh_ || generation_ != sys->Generation()) {
        WarnOnce(std::string(what) + " ignored: the agent is not on a navigation mesh");
        return false;
    }
    return true;
}

void NavMeshAgent::OnEnable() {
    warned_ = false;
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys) {
        onMesh_ = false;
        WarnOnce("no navigation system in this world");
        return;
    }
    // Registered before placement and kept even if placement fails: with a bake still running
    // there is no mesh yet, and a registered agent can be placed by Step once the generation
    // changes.
    sys->AddAgent(*this);
    Relocate(*sys);
}

// Drops the destination along with the placement, so enabling again starts without a journey. The
// fields are cleared directly because ResetPath refuses to work on an inactive agent.
void NavMeshAgent::OnDisable() {
    if (NavMeshSystem* sys = NavMeshSystem::Current()) sys->RemoveAgent(*this);
    corners_.clear();
    pathValid_ = false;
    hasDestination_ = false;
    currentSpeed_ = 0;
    velocity_ = kZero;
    onMesh_ = false;
    poly_ = 0;
}

// Places the agent on the current mesh from its transform and, if it had a destination, plans
// again from there, so a journey outlives a new mesh or an outside move. A missing mesh returns
// false without a warning.
bool NavMeshAgent::Relocate(NavMeshSystem& sys) {
    generation_ = sys.Generation();
    onMesh_ = false;
    poly_ = 0;
    Transform* t = transform();
    const NavMeshData* data = sys.Data();
    if (!t || !data) return false;
    // The transform sits baseOffset above the mesh point: with an offset of 1 and a transform at
    // height 5 the search starts at 4, and a hit at 3.9 puts the transform at 4.9.
    glm::vec3 at = t->position() - glm::vec3(0, baseOffset, 0);
    auto hit = data->Sample(at, kPlaceReach, areaMask, &poly_);
    if (!hit) {
        poly_ = 0;
        WarnOnce("no navigation mesh within " + std::to_string(kPlaceReach) + " m of its position");
        return false;
    }
    onMesh_ = true;
    position_ = hit->position;
    if (updatePosition) t->SetPosition(position_ + glm::vec3(0, baseOffset, 0));
    // Read after SetPosition, otherwise the next Step would take this write for an outside move
    // and place the agent again.
    seenVersion_ = t->Version();
    if (hasDestination_) {
        // Destination polygons belong to the mesh they were found on.
        auto dest = data->Sample(destination_, kDestinationReach, areaMask, &destPoly_);
        if (dest) Plan(sys);
        else ResetPath();
    }
    return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!IsFinite(target)) {
        WarnOnce("SetDestination refused a non-finite point");
        return false;
    }
    if (!Usable("SetDestination")) return false;
    NavMeshSystem& sys = *NavMeshSystem::Current();
    // Searched into a local, so a target too far from the mesh leaves the old destination and path
    // in force.
    uint64_t poly = 0;
    auto hit = sys.Data()->Sample(target, kDestinationReach, areaMask, &poly);
    if (!hit) return false;
    destination_ = hit->position;
    destPoly_ = poly;
    hasDestination_ = true;
    // If planning fails the old corners are gone but the destination is kept, and a later Relocate
    // tries it again.
    return Plan(sys);
}

// Needs position_ and destination_ with their polygons from the same mesh. A partial path is
// accepted, so success doesn't promise that the corners reach the destination.
bool NavMeshAgent::Plan(NavMeshSystem& sys) {
    corners_.clear();
    pathValid_ = false;
    const NavMeshData* data = sys.Data();
    if (!data) return false;
    NavMeshPath path = data->PathBetween(poly_, position_, destPoly_, destination_, areaMask);
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
    corners_ = std::move(path.corners);
    // The first corner is where we stand.
    if (corners_.size() > 1 && glm::distance(corners_.front(), position_) < 1e-4f) corners_.erase(corners_.begin());
    pathValid_ = true;
    return true;
}

// Length along the corners, not the straight line: a corner 3 away and the end 4 beyond it give 7.
// It is also 0 without a path, so hasPath is needed to tell that from arrival.
float NavMeshAgent::remainingDistance() const {
    if (!isActiveAndEnabled() || !pathValid_ || corners_.empty()) return 0;
    float d = glm::distance(position_, corners_.front());
    for (size_t i = 1; i < corners_.size(); ++i) d += glm::distance(corners_[i - 1], corners_[i]);
    return d;
}

bool NavMeshAgent::hasPath() const { return isActiveAndEnabled() && pathValid_ && !corners_.empty(); }

// Returns a reference, so the resting value has to be a constant that outlives the call.
const glm::vec3& NavMeshAgent::velocity() const { return isActiveAndEnabled() ? velocity_ : kZero; }

bool NavMeshAgent::isOnNavMesh() const {
    if (!isActiveAndEnabled() || !onMesh_) return false;
    NavMeshSystem* sys = NavMeshSystem::Current();
    return sys && sys->Data() && generation_ == sys->Generation();
}

// Doesn't ask Usable, because an agent that is off the mesh may be warped onto it. The search
// comes before any change, so a failed warp keeps position and path.
bool NavMeshAgent::Warp(const glm::vec3& pos) {
    if (!IsFinite(pos)) {
        WarnOnce("Warp refused a non-finite point");
        return false;
    }
    if (!isActiveAndEnabled()) {
        WarnOnce("Warp ignored while the agent is disabled or inactive");
        return false;
    }
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys || !sys->Data()) return false;
    uint64_t poly = 0;
    auto hit = sys->Data()->Sample(pos - glm::vec3(0, baseOffset, 0), kPlaceReach, areaMask, &poly);
    if (!hit) return false;
    ResetPath();
    generation_ = sys->Generation();
    onMesh_ = true;
    poly_ = poly;
    position_ = hit->position;
    if (Transform* t = transform()) {
        if (updatePosition) t->SetPosition(position_ + glm::vec3(0, baseOffset, 0));
        seenVersion_ = t->Version();
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    if (!isActiveAndEnabled()) {
        WarnOnce("ResetPath ignored while the agent is disabled or inactive");
        return;
    }
    corners_.clear();
    pathValid_ = false;
    hasDestination_ = false;
    detoured_ = false;
    currentSpeed_ = 0;
    velocity_ = kZero;
}

// Spends the distance corner by corner: with 5 to go, a corner 3 away is taken whole and the
// remaining 2 cover half of a next leg of 4. A corner at zero distance counts as reached, so the
// division by d is never made with 0.
void NavMeshAgent::Advance(NavMeshSystem& sys, float distance) {
    const NavMeshData* data = sys.Data();
    while (distance > 0 && !corners_.empty()) {
        glm::vec3 to = corners_.front();
        float d = glm::distance(position_, to);
        bool reach = d <= distance;
        glm::vec3 goal = reach ? to : position_ + (to - position_) * (distance / d);
        glm::vec3 moved = goal;
        if (!data->MoveAlong(poly_, position_, goal, areaMask, moved)) break;
        position_ = moved;
        if (!reach) break;
        distance -= d;
        position_ = to; // corners lie on the surface; take them exactly
        if (corners_.size() == 1) break; // keep the end so remainingDistance reads 0 there
        corners_.erase(corners_.begin());
    }
}

void NavMeshAgent::Step(NavMeshSystem& sys, float dt) {
    Transform* t = transform();
    if (!t) return;
    if (generation_ != sys.Generation() || t->Version() != seenVersion_) {
        // A new mesh, or code moved us: start again from the transform.
        if (!Relocate(sys)) {
            velocity_ = kZero;
            currentSpeed_ = 0;
            return;
        }
    }
    // Written as a negation so that NaN is refused along with zero and negative steps; the
    // velocity below divides by dt.
    if (!onMesh_ || !(dt > 0) || !std::isfinite(dt)) {
        velocity_ = kZero;
        return;
    }
    glm::vec3 before = position_;
    if (pathValid_ && !corners_.empty()) {
        // Distance left before the stopping point: 7 remaining with a stoppingDistance of 2 leaves
        // 5.
        float slack = std::max(0.0f, remainingDistance() - std::max(stoppingDistance, 0.0f));
        if (slack <= kArriveEpsilon) {
            currentSpeed_ = 0;
        } else {
            float wanted = isStopped ? 0.0f : std::max(speed, 0.0f);
            float accel = std::max(acceleration, 0.0f);
            if (!isStopped && autoBraking && accel > 0) {
                // Slow down so that the end is reached at rest; this curve already respects acceleration.
                wanted = std::min(wanted, std::sqrt(2.0f * accel * slack));
                // Cut at once instead of through MoveTowards, so the speed can't lag above the
                // curve: acceleration 8 and slack 1 allow sqrt(16) = 4, and an agent at 5 drops to
                // 4 in this step.
                currentSpeed_ = std::min(currentSpeed_, wanted);
            }
            // Zero acceleration means the wanted speed applies immediately. Otherwise isStopped
            // lets the agent slow down over several steps.
            currentSpeed_ = accel > 0 ? MoveTowards(currentSpeed_, wanted, accel * dt) : wanted;
            // Capped by the slack so a long frame can't carry the agent past its stopping point.
            float travel = std::min(currentSpeed_ * dt, slack);
            if (travel > 0) {
                glm::vec3 heading = corners_.front() - position_;
                heading.y = 0;
                glm::vec3 steer = glm::dot(heading, heading) > 1e-10f ? AvoidanceSteer(sys, glm::normalize(heading))
                                                                       : glm::vec3(0);
                // A detour leaves the corners untouched, which is why detoured_ must be set: the
                // first unobstructed step plans afresh before following them. A failed slide falls
                // back to the path.
                if (glm::dot(steer, steer) > 1e-10f && Slide(sys, position_ + steer * travel)) {
                    detoured_ = true;
                } else {
                    // Clear again after a detour: the old corners may lie behind a wall from here.
                    if (detoured_) {
                        detoured_ = false;
                        Plan(sys);
                    }
                    if (!corners_.empty()) Advance(sys, travel);
                }
            }
            if (travel >= slack) currentSpeed_ = 0;
        }
    } else {
        currentSpeed_ = 0;
    }
    // Measured from the movement made, not from currentSpeed_, so an agent held up by an edge
    // reports less. A jump by Relocate is left out because `before` is taken after it.
    velocity_ = (position_ - before) / dt;
    if (!IsFinite(velocity_)) velocity_ = kZero;
    WriteTransform(velocity_, dt);
}

// Returns a unit direction bent away from agents ahead, or zero when the path can be followed as
// it is. Agents with a larger avoidancePriority number are ignored; with equal numbers both give
// way. `heading` must be horizontal and of unit length.
glm::vec3 NavMeshAgent::AvoidanceSteer(NavMeshSystem& sys, const glm::vec3& heading) const {
    constexpr float kMargin = 0.05f;
    glm::vec3 away(0.0f);
    const float r = std::max(radius, 0.0f);
    const float look = std::max(r * 2.0f + 0.5f, std::max(speed, 0.0f) * 0.8f);
    for (const auto& ref : sys.Agents()) {
        const NavMeshAgent* o = ref.Get();
        if (!o || o == this || o->avoidancePriority > avoidancePriority) continue;
        glm::vec3 rel = o->position_ - position_;
        if (std::abs(rel.y) > std::max(height, o->height)) continue;
        rel.y = 0;
        float along = glm::dot(rel, heading);
        // Centre distance wanted when passing; the margin keeps it above zero for the division
        // below.
        float need = r + std::max(o->radius, 0.0f) + kMargin;
        if (along <= 0 || along > look + need) continue;
        glm::vec3 lateral = rel - heading * along;
        float side = glm::length(lateral);
        // Asked last: it looks the system up, and most agents are not in the way.
        if (side >= need || !o->isOnNavMesh()) continue;
        // Dead ahead: everyone keeps right, so two walkers meeting head-on pass each other.
        glm::vec3 dir = side > 1e-4f ? -lateral / side : glm::vec3(heading.z, 0, -heading.x);
        // Grows with overlap and nearness: need 1.05, side 0.42, look 2.8 and along 1.925 give 0.6
        // * 0.5 = 0.3. Doubled below, that turns the heading by about 31 degrees.
        float weight = (need - side) / need * (1.0f - along / (look + need));
        away += dir * weight;
    }
    if (glm::dot(away, away) < 1e-10f) return glm::vec3(0);
    glm::vec3 steer = heading + away * 2.0f;
    steer.y = 0;
    float len = glm::length(steer);
    return len > 1e-5f && std::isfinite(len) ? steer / len : glm::vec3(0);
}

// Moves without consuming corners, unlike Advance; poly_ is updated together with the position. On
// failure position_ stays as it was.
bool NavMeshAgent::Slide(NavMeshSystem& sys, const glm::vec3& goal) {
    const NavMeshData* data = sys.Data();
    glm::vec3 moved = position_;
    if (!data || !data->MoveAlong(poly_, position_, goal, areaMask, moved)) return false;
    position_ = moved;
    return true;
}

// Shifts the agent without turning it or changing its reported velocity. A push can take it off
// its planned line, so a held path is marked for planning again.
void NavMeshAgent::Separate(NavMeshSystem& sys, const glm::vec3& push) {
    if (!isOnNavMesh() || !IsFinite(push)) return;
    glm::vec3 before = position_;
    if (!Slide(sys, position_ + push)) return;
    if (glm::distance(before, position_) > 1e-6f) {
        if (pathValid_) detoured_ = true;
        WriteTransform(glm::vec3(0), 0);
    }
}

// Pushes position_ out to the transform. With updatePosition off the agent still moves along the
// mesh internally and the transform is left for other code to place.
void NavMeshAgent::WriteTransform(const glm::vec3& faceVelocity, float dt) {
    Transform* t = transform();
    if (!t) return;
    if (updatePosition) {
        glm::vec3 p = position_ + glm::vec3(0, baseOffset, 0);
        if (IsFinite(p) && p != t->position()) t->SetPosition(p);
    }
    glm::vec3 flat(faceVelocity.x, 0, faceVelocity.z);
    // Nearly still agents keep their facing, since so short a vector gives no steady direction.
    if (updateRotation && glm::dot(flat, flat) > 1e-6f) {
        glm::quat want = LookRotation(flat);
        glm::quat now = t->rotation();
        glm::quat next = RotateTowards(now, want, std::max(angularSpeed, 0.0f) * dt);
        if (IsFinite(next) && Angle(now, next) > 1e-4f) t->SetRotation(next);
    }
    // Must follow both setters, so that neither write looks like an outside move to the next Step.
    seenVersion_ = t->Version();
}

// The strings are the names reflection knows these members by, so renaming a C++ member should
// leave its string alone.
void NavMeshAgent::Register(TypeRegistry& r) {
    r.Add<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Method("Stop", &NavMeshAgent::Stop)
        .Method("Resume", &NavMeshAgent::Resume)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

} // namespace engine
