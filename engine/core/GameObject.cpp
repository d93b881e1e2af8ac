/*
 * Builds the object tree and carries activity changes through it. A GameObject owns its components
 * and children; SetActive changes an object's own flag, then RefreshActive works out the effective
 * state down the subtree and tells the World about each object that changed. Components reach
 * their object through a back pointer set by AttachComponent, and pass delayed calls and routines
 * to the current World. Without a world, flags are stored but nothing is called.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"

namespace engine {

// ---- Component ----

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, so the returned reference stays valid for a component that has no object.
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag : none;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // The flag is kept on a loose or inactive object, but the world hears of it only when the
    // object is in effect active.
    if (!gameObject_ || !gameObject_->world_ || !gameObject_->activeInHierarchy_) return;
    if (on) gameObject_->world_->EnableComponent(*this);
    else gameObject_->world_->DisableComponent(*this);
}

void Component::Invoke(const std::string& method, float delay) {
    if (World* w = World::CurrentFor("Invoke")) w->ScheduleInvoke(this, method, delay, -1.0f);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    if (World* w = World::CurrentFor("InvokeRepeating")) w->ScheduleInvoke(this, method, delay, rate);
}

void Component::CancelInvoke() {
    if (World* w = World::Current()) w->CancelInvoke(this, nullptr);
}

void Component::CancelInvoke(const std::string& method) {
    if (World* w = World::Current()) w->CancelInvoke(this, &method);
}

bool Component::IsInvoking() const {
    World* w = World::Current();
    return w && w->IsInvoking(this, nullptr);
}

bool Component::IsInvoking(const std::string& method) const {
    World* w = World::Current();
    return w && w->IsInvoking(this, &method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    World* w = World::CurrentFor("StartCoroutine");
    // With no current world the routine is dropped and the caller gets an empty handle.
    if (!w) return {};
    return w->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (World* w = World::Current()) w->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (World* w = World::Current()) w->StopRoutines(this);
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {
    // Attached first, so every object has a transform at the head of its list; the raw pointer is
    // taken before ownership moves.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    AttachComponent(std::move(t), nullptr);
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it points to.
    children_.clear();
    components_.clear();
}

std::unique_ptr<GameObject> GameObject::Create(std::string n) { return std::make_unique<GameObject>(std::move(n)); }

Scene* GameObject::scene() const {
    // Only the root's scene pointer counts, so climb to it.
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    if (!world_) return;
    // A root has no parent to hold it back, so it is treated as under an active one.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Children depend on this result alone, so no change here means none below: switching
    // activeSelf under an inactive parent stops at this line.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        world_->OnActivated(*this);
        // The object may have been switched off again by one of its own callbacks.
        if (!activeInHierarchy_) return;
        // Indexed with the size read each time, since callbacks may add children; the current flag
        // is passed because a child's callback may switch this object off midway.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
    } else {
        world_->OnDeactivated(*this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(false);
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Without a given type, the registry is asked for the object's runtime class.
    raw->type_ = type ? type : TypeRegistry::Get().Find(std::type_index(typeid(*raw)));
    components_.push_back(std::move(c));
    NoteHierarchyChange();
    // Reports the whole object again, so OnActivated must cope with components it has already
    // seen.
    if (world_ && activeInHierarchy_) world_->OnActivated(*this);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("cannot add abstract component type " + type.name + " to " + Path());
        return nullptr;
    }
    return AttachComponent(type.create(), &type);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // Destroyed components can still be listed, and unregistered ones have no type; both are
    // passed over.
    for (auto& c : components_)
        if (!c->destroyed_ && c->type_ && c->type_->IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    // Prepends each ancestor: "C", then "B/C", then "A/B/C".
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // Copied after the visit, so children `fn` adds to this object are included, and later changes
    // to the list cannot upset the loop. `fn` must not delete a sibling still waiting.
    std::vector<GameObject*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    for (auto* k : kids) k->ForEachInTree(fn);
}

} // namespace engine
