/*
 * Stores a pose relative to the parent and derives world values from it by walking up the parent
 * chain on each call, with no cache. World setters convert their input into the parent's space and
 * end in the local setters, which drop non-finite values and bump the write counters through
 * Touch. The hierarchy methods move owning pointers within or between child lists and scene root
 * lists, so a GameObject keeps its address while its place changes. SetParent joins both halves:
 * it reads the world pose before relinking and can write it back afterwards.
 */
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// A NaN written into a transform would poison every child and physics body: refuse it.
bool Reject(const Transform& t, const char* what) {
    // The constant true lets a setter chain this after its failed check and return in one
    // condition; finite input short-circuits before anything is logged.
    Log::Error(std::string("ignored a non-finite ") + what + " for " + (t.gameObject() ? t.gameObject()->Path() : "?"));
    return true;
}
} // namespace

void Transform::Touch() {
    // Counts writes, not changes: storing an equal value still bumps both. Children are not
    // touched, so a child's version_ stays the same when its parent moves.
    ++version_;
    ++anyWrites_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (!Finite(p) && Reject(*this, "position")) return;
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    if (!Finite(q) && Reject(*this, "rotation")) return;
    float len = glm::length(q);
    // Keeps the stored quaternion at unit length, which the matrix conversion needs: (2, 0, 0, 0)
    // is stored as (1, 0, 0, 0). A length near zero cannot be normalised and becomes the identity.
    localRotation_ = len > 1e-6f ? q / len : glm::quat(1, 0, 0, 0);
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (!Finite(s) && Reject(*this, "scale")) return;
    localScale_ = s;
    Touch();
}

glm::vec3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Euler(d)); }

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, rotate, move. With position (1, 0, 0), scale 2 and no
    // rotation, the local point (1, 0, 0) lands at (3, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    Transform* p = parent();
    // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
    return p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    // A per-axis product that ignores rotation: a child turned 90 degrees about z under a parent
    // scaled (2, 1, 1) still reports (2, 1, 1) when its own scale is 1.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& pos) {
    if (!Finite(pos) && Reject(*this, "position")) return;
    Transform* p = parent();
    // SetLocalPosition checks the converted value again: a parent with a zero scale has no
    // inverse, and non-finite numbers that come out of it are refused there.
    SetLocalPosition(p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(pos, 1.0f)) : pos);
}

void Transform::SetRotation(const glm::quat& q) {
    if (!Finite(q) && Reject(*this, "rotation")) return;
    Transform* p = parent();
    // Undoes the parent's turn: under a parent at 90 degrees about y, a wanted 120 degrees about y
    // is stored as 30.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Euler(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::SetForward(const glm::vec3& f) { SetRotation(LookRotation(f)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}
// Directions use rotation alone, so unlike points they keep their length and ignore position and
// scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat r = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    float len = glm::length(axis);
    // The negated comparison also catches a NaN length, which a plain "less than" test would let
    // through.
    if (!(len > 1e-6f) || !std::isfinite(degrees)) return;
    glm::quat r = glm::angleAxis(glm::radians(degrees), axis / len);
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& p, const glm::vec3& worldUp) {
    glm::vec3 d = p - position();
    // Compares squared length, so targets nearer than 1e-6 units give no usable direction and the
    // rotation stays as it was.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return gameObject() ? int(gameObject()->Children().size()) : 0; }

Transform* Transform::GetChild(int index) const {
    if (!gameObject() || index < 0 || index >= childCount()) return nullptr;
    return gameObject()->Children()[size_t(index)]->transform();
}

// Each segment takes the first child of that name not waiting for destruction, with no
// backtracking: if two children are called "a" and only the second has a "b", "a/b" gives null. An
// empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* cur = gameObject();
    while (cur && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->Children())
            if (c->name == part && !c->IsDestroyPending()) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur ? cur->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so an object counts as its own child; SetParent relies on
    // that to refuse parenting an object to itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

namespace {
// Gives the list that owns the object, or null when it has neither parent nor scene. Callers edit
// the list in place and must call NoteHierarchyChange themselves.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject& o) {
    if (o.parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o.parent()->Children());
    Scene* s = o.scene();
    return s ? const_cast<std::vector<std::unique_ptr<GameObject>>*>(&s->Roots()) : nullptr;
}
} // namespace

int Transform::GetSiblingIndex() const {
    auto* list = gameObject() ? SiblingList(*gameObject()) : nullptr;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == gameObject()) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = gameObject() ? SiblingList(*gameObject()) : nullptr;
    if (!list || list->empty()) return;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, int(list->size()) - 1);
    if (from == index) return;
    GameObject::NoteHierarchyChange();
    auto item = std::move((*list)[size_t(from)]);
    // The index counts places after the removal: moving A to 2 in [A, B, C] leaves [B, C], then
    // inserts at the end for [B, C, A].
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(item));
}

// The oversized index is clamped to the last place by SetSiblingIndex.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    if (!self) return;
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("cannot make " + self->Path() + " a child of its own descendant");
        return;
    }
    auto* from = SiblingList(*self);
    if (!from) {
        Log::Error("cannot reparent " + self->Path() + ": it is not in a scene");
        return;
    }
    // World values depend on the parent chain, so they are read before any link changes; the scene
    // is saved too, as scene_ is overwritten below.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    Scene* scene = self->scene();

    std::unique_ptr<GameObject> owned;
    for (auto it = from->begin(); it != from->end(); ++it)
        if (it->get() == self) {
            owned = std::move(*it);
            from->erase(it);
            break;
        }
    if (!owned) return;
    GameObject::NoteHierarchyChange();

    if (newParent) {
        GameObject* np = newParent->gameObject();
        self->parent_ = np;
        // Only a root carries its scene in scene_; a child has null here.
        self->scene_ = nullptr;
        np->children_.push_back(std::move(owned));
    } else {
        self->parent_ = nullptr;
        self->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides the parent's scale out per axis: world scale 4 under a parent of 2 becomes local
        // 2. A zero parent axis cannot be divided out, so the world value is stored as it is.
        glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Needed even when the local values were kept, because a new parent changes the world pose.
    Touch();
    // Comes last because it can run component callbacks, which should see the new parent and pose.
    // A root counts as having an active parent.
    if (self->world_) self->RefreshActive(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

void Transform::Register(TypeRegistry& r) { r.Add<Transform>("Transform"); }

} // namespace engine
