/*
 * Runs a world of objects: it owns two scenes, the active one and one that survives scene changes,
 * and drives their components through each frame in a fixed order. Callbacks may create, stop or
 * destroy things while lists are being walked, so the passes work on snapshots, ids or nulled
 * slots, and removed objects stay in a graveyard until it is cleared. Frame advances the clock,
 * then runs posted tasks, starts, fixed steps, updates, routines, delayed calls and late updates,
 * and EndOfFrame carries out queued destruction and scene loads. The global current pointer tells
 * the free functions at the end which world to act on.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// Worlds nest: a new one takes this over and remembers the one before, while Frame, TakeScene and
// Quit switch it for their duration and put the old value back.
World* current = nullptr;
// Frame times arrive as sums of fixed steps; a due time a rounding error away counts as reached.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

void LogCallbackError(Component& c, const char* what, const char* message) {
    std::string type = c.Type() ? c.Type()->name : "component";
    std::string path = c.gameObject() ? c.gameObject()->Path() : "?";
    Log::Error(std::string(what) + " of " + type + " on " + path + " failed: " + message);
}

namespace {
std::mutex reportedMutex;
std::set<std::string> reportedWithoutWorld;
} // namespace

World* World::CurrentFor(const char* what) {
    if (current) return current;
    std::lock_guard lock(reportedMutex);
    // The insert succeeds once per name, so a call made every frame without a world logs a single
    // line. Creating a world clears the set and lets the warnings appear again.
    if (reportedWithoutWorld.insert(what).second)
        Log::Warning(std::string(what) + ": no world is running; ignored (reported once)");
    return nullptr;
}

World::World() : activeScene_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
    {
        std::lock_guard lock(reportedMutex);
        reportedWithoutWorld.clear();
    }
    activeScene_->name = "Untitled";
    persistent_->name = "DontDestroyOnLoad";
    previous_ = current;
    current = this;
}

World::~World() {
    // Tear down with the usual callbacks so components can release what they hold.
    for (auto* scene : {activeScene_.get(), persistent_.get()}) {
        // A copy of the root list, because DestroyNow takes each object out of the scene's own
        // list. The graveyard keeps the pointers valid if a callback destroys a later root first.
        std::vector<GameObject*> roots = scene->RootObjects();
        for (auto* r : roots) DestroyNow(r);
    }
    routines_.clear();
    invokes_.clear();
    graveyard_.clear();
    activeScene_.reset();
    persistent_.reset();
    // Systems go last, since the teardown above still reports destroyed components and objects to
    // them.
    systems_.clear();
    if (current == this) current = previous_;
}

World* World::Current() { return current; }

// For callers that cannot go on without a world: it ends the process, where Current and CurrentFor
// return null.
World& World::Require() {
    if (!current) {
        std::fprintf(stderr, "fatal: no engine world is running\n");
        std::abort();
    }
    return *current;
}

// ---------------------------------------------------------------- frame loop

void World::Frame(float dt) {
    // A bad or negative step becomes 0: the frame still runs and is counted, but no clock moves.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    World* saved = current;
    current = this;

    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    float scale = std::isfinite(time_.timeScale) && time_.timeScale > 0 ? time_.timeScale : 0.0f;
    // The cap comes before the scale: a dt of 0.5 with a maximum of 0.1 and a scale of 2 gives
    // 0.2. The unscaled clocks below take the full dt.
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * scale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;

    DrainQueue();
    for (auto& s : systems_) s->OnFrameStart();
    RunPendingStarts();
    RunFixedSteps();
    // Fixed steps may have enabled components; their Start must run before Update, which skips
    // anything not started.
    RunPendingStarts();
    RunUpdates(&Component::Update);
    RunRoutines();
    RunInvokes();
    for (auto& s : systems_) s->AfterUpdate();
    RunUpdates(&Component::LateUpdate);
    for (auto& s : systems_) s->AfterLateUpdate();
    EndOfFrame();

    current = saved;
}

void World::DrainQueue() {
    std::deque<Task> work;
    {
        std::lock_guard lock(queueMutex_);
        // Taking the whole queue under the lock and running it outside lets a task call Post
        // without a deadlock. What it posts waits for the next frame.
        work.swap(queue_);
    }
    for (auto& task : work) {
        try {
            task.fn();
        } catch (const std::exception& e) {
            Log::Error("main-thread task posted at " + task.postedAt + " failed: " + e.what());
        } catch (...) {
            Log::Error("main-thread task posted at " + task.postedAt + " failed: unknown exception");
        }
    }
}

void World::Post(std::function<void()> fn, std::source_location postedAt) {
    std::string_view file = postedAt.file_name();
    while (file.starts_with("../")) file.remove_prefix(3);
    std::string where = std::string(file) + ":" + std::to_string(postedAt.line());
    std::lock_guard lock(queueMutex_);
    queue_.push_back(Task{std::move(fn), std::move(where)});
}

void World::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    float fixed = time_.fixedDeltaTime > 0 ? time_.fixedDeltaTime : 0.02f;
    // Whole steps are taken and the rest is carried over: 0.05 at a step of 0.02 runs two steps
    // and keeps 0.01. The cap on deltaTime in Frame limits how many steps one long frame can
    // cause.
    while (fixedAccumulator_ + kTimeEpsilon >= fixed) {
        fixedAccumulator_ -= fixed;
        // While this is set, Time::deltaTime and Time::time answer with the fixed step's values,
        // so the same component code works in both kinds of update.
        time_.inFixedStep = true;
        time_.fixedTime += fixed;
        RunUpdates(&Component::FixedUpdate);
        for (auto& s : systems_) s->FixedStep(fixed);
        time_.inFixedStep = false;
    }
    // The tolerance can let a step run a hair early and leave a tiny negative rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

namespace {
// Work that may queue more of itself: handled in batches until none is left.
template <class T, class F>
void DrainInBatches(std::vector<T>& queue, F&& handle) {
    while (!queue.empty()) {
        // Handlers append to the emptied queue, not to the batch being walked, so the loop's
        // iterators stay valid.
        auto batch = std::move(queue);
        queue.clear();
        for (auto& item : batch) handle(item);
    }
}
} // namespace

void World::RunPendingStarts() {
    DrainInBatches(pendingStart_, [this](Ref<Component>& ref) {
        Component* c = ref.Get();
        if (!c) return;
        // Cleared before the checks below, so that EnableComponent can queue the component again
        // if it is skipped this time.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_) return;
        // Disabled again before its Start: it starts when next enabled.
        if (!c->activeEnabled_) return;
        // Set before the call, so that disabling and enabling the component inside Start does not
        // queue a second Start.
        c->started_ = true;
        SafeCall(*c, "Start", [c] { c->Start(); });
    });
}

void World::RunUpdates(void (Component::*step)()) {
    const char* what = step == &Component::Update ? "Update" : step == &Component::LateUpdate ? "LateUpdate" : "FixedUpdate";
    // The count is taken once: components registered during the pass wait for the next one. Those
    // removed during it leave a null slot, so no index shifts under the loop.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->activeEnabled_ || !c->started_) continue;
        SafeCall(*c, what, [c, step] { (c->*step)(); });
    }
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(Component* c, const std::string& method, float delay, float rate) {
    if (!c || c->destroyed_) return;
    const MethodInfo* m = c->Type() ? c->Type()->FindMethod(method) : nullptr;
    // Only methods without an argument qualify, since RunInvokes has no value to pass.
    if (!m || m->arg != ArgKind::None) {
        Log::Error("Trying to Invoke method: " + (c->Type() ? c->Type()->name : std::string("?")) + "." + method +
                   " couldn't be called.");
        return;
    }
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    // Matches exactly zero. A negative rate marks a one-time call, and RunInvokes repeats only
    // when the rate is above zero.
    if (rate >= 0 && !(rate > 0)) {
        Log::Warning("InvokeRepeating of " + method + " with a rate of 0 runs once");
        rate = -1;
    }
    // The due time is on the scaled clock, so a time scale of 0 holds back calls that are not yet
    // due. The sequence number is the call's identity and breaks ties between equal due times.
    invokes_.push_back(PendingInvoke{Ref<Component>(c), method, time_.time + delay, rate, ++invokeSeq_});
}

void World::CancelInvoke(Component* c, const std::string* method) {
    // A null method cancels all of the component's calls.
    std::erase_if(invokes_, [&](const PendingInvoke& p) {
        return p.owner.Get() == c && (!method || p.method == *method);
    });
}

bool World::IsInvoking(const Component* c, const std::string* method) const {
    for (auto& p : invokes_)
        if (p.owner.Get() == c && c && (!method || p.method == *method)) return true;
    return false;
}

void World::RunInvokes() {
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.owner; });
    // Only calls scheduled before this pass may run in it: a call that schedules
    // itself with no delay runs next frame, not in a loop.
    uint64_t lastSeq = invokeSeq_;
    double now = time_.time + kTimeEpsilon;
    // Holds times and sequence numbers instead of iterators, because the methods called below may
    // schedule or cancel and so change invokes_. Sorting pairs runs the earliest due first, then
    // the earliest scheduled.
    std::vector<std::pair<double, uint64_t>> due;
    for (auto& p : invokes_)
        if (p.due <= now && p.seq <= lastSeq) due.emplace_back(p.due, p.seq);
    std::sort(due.begin(), due.end());
    for (auto& [when, seq] : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [s = seq](const PendingInvoke& p) { return p.seq == s; });
        if (it == invokes_.end()) continue; // cancelled by an earlier call
        Component* c = it->owner.Get();
        std::string method = it->method;
        if (it->rate > 0) {
            // Counts from the planned time, not from now, so repeats do not drift: due at 1.0 with
            // a rate of 0.5 and run at 1.02, the next is due at 1.5. A call several periods behind
            // catches up by one run per frame.
            it->due += it->rate;
            it->seq = ++invokeSeq_; // keeps its place after calls scheduled meanwhile
        } else {
            // Removed before the call, so the method sees itself as no longer scheduled and may
            // schedule itself again. Its name was copied above because the entry dies here.
            invokes_.erase(it);
        }
        if (!c) continue;
        const MethodInfo* m = c->Type() ? c->Type()->FindMethod(method) : nullptr;
        if (!m) continue;
        SafeCall(*c, method.c_str(), [&] { m->invoke(*c, {}); });
    }
}

// ---------------------------------------------------------------- routines

int RoutineFrame() { return World::Current() ? World::Current()->Time().frameCount : 0; }
double RoutineScaledTime() { return World::Current() ? World::Current()->Time().time : 0; }
double RoutineRealTime() { return World::Current() ? World::Current()->Time().realtimeSinceStartup : 0; }

namespace {
// The routine that actually waits: the deepest unfinished child.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().wait == Routine::Wait::Child && h.promise().child && !h.promise().child.done())
        h = h.promise().child;
    return h;
}

bool IsReady(Routine::Handle h, const TimeState& t) {
    auto& p = h.promise();
    switch (p.wait) {
    case Routine::Wait::None: return true;
    // The frame check here and below keeps a routine that began waiting earlier in this frame, for
    // example when started from Update, from being resumed again in the same frame.
    case Routine::Wait::NextFrame: return t.frameCount > p.suspendedFrame;
    // Follows the scaled clock, so this wait stands still at a time scale of 0 while RealSeconds
    // goes on.
    case Routine::Wait::Seconds: return t.frameCount > p.suspendedFrame && t.time + kTimeEpsilon >= p.wakeAt;
    case Routine::Wait::RealSeconds:
        return t.frameCount > p.suspendedFrame && t.realtimeSinceStartup + kTimeEpsilon >= p.wakeAt;
    // A wait without a condition counts as met. The condition is outside code and may throw, which
    // is why RunRoutines makes this check through SafeCall.
    case Routine::Wait::Until: return t.frameCount > p.suspendedFrame && (!p.until || p.until());
    case Routine::Wait::Child: return !p.child || p.child.done();
    }
    return true;
}

// Resumes `h`; when it finishes, its waiting parents go on at once. Returns the
// first error raised.
std::exception_ptr Step(Routine::Handle h) {
    for (;;) {
        // Reset before resuming, because the routine's body sets the next wait as it runs and that
        // value must survive.
        h.promise().wait = Routine::Wait::None;
        h.resume();
        // An error ends the whole chain: the waiting parents are not resumed, and the caller drops
        // the routine.
        if (h.promise().error) return h.promise().error;
        if (!h.done()) return nullptr;
        // If A waits for B and B for C, finishing C resumes B at once, and A as well if B also
        // finishes, all within one call.
        Routine::Handle parent = h.promise().parent;
        if (!parent) return nullptr;
        h = parent;
    }
}
} // namespace

void World::ReportRoutineError(Component* c, std::exception_ptr err) {
    try {
        std::rethrow_exception(err);
    } catch (const std::exception& e) {
        // When the component died during the step there is no owner left to name, and the error is
        // dropped.
        if (c) LogCallbackError(*c, "routine", e.what());
    } catch (...) {
        if (c) LogCallbackError(*c, "routine", "unknown exception");
    }
}

// Runs one routine step outside the list, so that the routine may start or stop
// routines (itself included) while it runs; puts it back when it still waits.
void World::RunRoutineStep(Component* c, Routine running, Routine::Handle inner, uint64_t id) {
    // The step may destroy the component, so c is not used again after it; the weak reference
    // tells whether it is still there.
    Ref<Component> owner(c);
    // Saved and restored because steps nest: a routine that starts another one gets here again
    // through StartRoutine before its own step is over.
    uint64_t savedId = runningId_;
    Component* savedOwner = runningOwner_;
    bool savedStop = stopRunning_;
    runningId_ = id;
    runningOwner_ = c;
    stopRunning_ = false;
    std::exception_ptr err = Step(inner);
    // Read before the outer step's flag is put back, or a stop asked for during this step would be
    // lost.
    bool stop = stopRunning_;
    runningId_ = savedId;
    runningOwner_ = savedOwner;
    stopRunning_ = savedStop;
    if (err) {
        ReportRoutineError(owner.Get(), err);
        return;
    }
    Component* alive = owner.Get();
    // Returning here destroys the routine, as running is held by value.
    if (running.Done() || stop || !alive || alive->destroyed_ || !alive->gameObject()->activeInHierarchy()) return;
    // Goes back under the same id, so handles given out earlier still stop it.
    routines_.push_back(RoutineSlot{owner, std::move(running), id});
}

RoutineHandle World::StartRoutine(Component* c, Routine routine) {
    if (!c || !routine.Valid() || c->destroyed_) return {};
    // Tests the object, not the component's enabled state: disabling a component leaves its
    // routines running, deactivating its object ends them.
    if (!c->gameObject() || !c->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (c->gameObject() ? c->gameObject()->name : std::string("?")) + "' is inactive");
        return {};
    }
    uint64_t id = ++routineSeq_;
    // Taken before the move below, which hands the coroutine over but leaves its handle valid.
    Routine::Handle h = routine.GetHandle();
    // Runs to its first wait now, as a direct call would.
    RunRoutineStep(c, std::move(routine), h, id);
    return {id};
}

void World::StopRoutine(const RoutineHandle& h) {
    if (!h) return;
    // The routine now in its step is not in the list, so it can only be flagged; RunRoutineStep
    // then lets it go when the step ends.
    if (h.id == runningId_) stopRunning_ = true;
    std::erase_if(routines_, [&](const RoutineSlot& s) { return s.id == h.id; });
}

void World::StopRoutines(Component* c) {
    if (c && c == runningOwner_) stopRunning_ = true;
    // Sweeps out routines of vanished owners along the way.
    std::erase_if(routines_, [&](const RoutineSlot& s) { return s.owner.Get() == c || !s.owner; });
}

void World::RunRoutines() {
    // Steps erase and append slots, so the pass follows ids and looks each one up again. Routines
    // started during the pass have already run to their first wait and are looked at next frame.
    std::vector<uint64_t> ids;
    ids.reserve(routines_.size());
    for (auto& s : routines_) ids.push_back(s.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineSlot& s) { return s.id == id; });
        if (it == routines_.end()) continue;
        Component* c = it->owner.Get();
        if (!c || !c->gameObject() || !c->gameObject()->activeInHierarchy()) {
            routines_.erase(it);
            continue;
        }
        Routine::Handle inner = Innermost(it->routine.GetHandle());
        // Stays false if the condition throws, so the routine remains in the list and is asked
        // again next frame.
        bool ready = false;
        SafeCall(*c, "routine wait", [&] { ready = IsReady(inner, time_); });
        if (!ready) continue;
        Routine running = std::move(it->routine);
        routines_.erase(it);
        RunRoutineStep(c, std::move(running), inner, id);
    }
}

// ---------------------------------------------------------------- life cycle

void World::Register(Component& c) {
    // A slot of -1 means not registered. Passive components stay out of the list and get no
    // updates.
    if (c.IsPassive() || c.updateSlot_ >= 0) return;
    c.updateSlot_ = int(updateList_.size());
    updateList_.push_back(&c);
}

void World::Unregister(Component& c) {
    // Leaves a hole instead of erasing, since RunUpdates may be walking the list by index;
    // EndOfFrame closes the holes.
    if (c.updateSlot_ >= 0 && size_t(c.updateSlot_) < updateList_.size() && updateList_[size_t(c.updateSlot_)] == &c)
        updateList_[size_t(c.updateSlot_)] = nullptr;
    c.updateSlot_ = -1;
}

void World::OnActivated(GameObject& obj) {
    // Indexed: a callback may add components to this object.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->destroyed_) continue;
        // Awake runs once, at the first activation, and even for a component that is itself
        // disabled. Each component gets its Awake and OnEnable before the next one's Awake.
        if (!c->awoken_) {
            c->awoken_ = true;
            Register(*c);
            SafeCall(*c, "Awake", [c] { c->Awake(); });
        }
        // Awake may have deactivated the object. The components not yet reached are then left for
        // the next activation.
        if (!obj.activeInHierarchy_) return;
        EnableComponent(*c);
        if (!obj.activeInHierarchy_) return;
    }
}

void World::OnDeactivated(GameObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) DisableComponent(*obj.components_[i]);
    // Only routines end with the object; delayed calls in invokes_ stay and still run while it is
    // inactive.
    std::erase_if(routines_, [&obj](const RoutineSlot& s) {
        Component* c = s.owner.Get();
        return !c || c->gameObject() == &obj;
    });
    if (runningOwner_ && runningOwner_->gameObject() == &obj) stopRunning_ = true;
    for (auto& s : systems_) s->OnObjectDeactivated(obj);
}

void World::EnableComponent(Component& c) {
    // enabled_ is the component's own switch, while activeEnabled_ says it is on and its object
    // active. Testing the latter here and in DisableComponent keeps OnEnable and OnDisable
    // strictly alternating.
    if (c.destroyed_ || !c.enabled_ || c.activeEnabled_ || !c.awoken_) return;
    if (!c.gameObject_ || !c.gameObject_->activeInHierarchy_) return;
    c.activeEnabled_ = true;
    ++enabledChanges_;
    SafeCall(c, "OnEnable", [&c] { c.OnEnable(); });
    // Queued even if OnEnable has just switched the component off again; RunPendingStarts checks
    // the state once more.
    if (!c.started_ && !c.startQueued_ && !c.IsPassive()) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    if (!c.activeEnabled_) return;
    c.activeEnabled_ = false;
    ++enabledChanges_;
    SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
}

// ---------------------------------------------------------------- objects

GameObject* World::Adopt(std::unique_ptr<GameObject> obj, Transform* parent) {
    if (!obj) return nullptr;
    GameObject* raw = obj.get();
    // The whole tree must know its world before RefreshActive wakes it, because callbacks may
    // already use it.
    raw->ForEachInTree([this](GameObject& o) { o.world_ = this; });
    if (parent && parent->gameObject()) {
        raw->parent_ = parent->gameObject();
        raw->scene_ = nullptr;
        parent->gameObject()->children_.push_back(std::move(obj));
        GameObject::NoteHierarchyChange();
        raw->RefreshActive(parent->gameObject()->activeInHierarchy_);
    } else {
        raw->parent_ = nullptr;
        raw->scene_ = activeScene_.get();
        activeScene_->roots_.push_back(std::move(obj));
        GameObject::NoteHierarchyChange();
        raw->RefreshActive(true);
    }
    return raw;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    return Adopt(GameObject::Create(name), parent);
}

GameObject* World::Adopt(std::unique_ptr<GameObject> obj, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    if (!obj) return nullptr;
    // Placed before it wakes, so its Awake sees where it is.
    obj->transform()->SetLocalPosition(position);
    obj->transform()->SetLocalRotation(rotation);
    GameObject* raw = obj.get();
    bool wasActive = raw->activeSelf_;
    // Held inactive so that linking wakes nothing; SetActive below restores the wanted state and
    // runs the callbacks once the pose is final.
    raw->activeSelf_ = false;
    Adopt(std::move(obj), parent);
    // The pose is meant in world space, so under a parent it can be worked out only after linking.
    // Without one, the local values set above are already right.
    if (parent) {
        raw->transform()->SetPosition(position);
        raw->transform()->SetRotation(rotation);
    }
    raw->SetActive(wasActive);
    return raw;
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    // The delay is in scaled time, and until it is over the object is not marked as pending. Zero,
    // negative, NaN and infinite delays all mean the end of this frame.
    if (delay > 0 && std::isfinite(delay)) {
        delayedDestroy_.emplace_back(Ref<GameObject>(obj), time_.time + delay);
        return;
    }
    // Marks the tree now, so searches skip it at once, though its components go on running until
    // EndOfFrame.
    obj->ForEachInTree([](GameObject& o) { o.destroyPending_ = true; });
    destroyQueue_.emplace_back(static_cast<Object*>(obj));
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("a Transform cannot be removed from " + c->gameObject()->Path());
        return;
    }
    destroyQueue_.emplace_back(static_cast<Object*>(c));
}

void World::DestroyImmediate(GameObject* obj) { DestroyNow(obj); }

void World::DestroyImmediate(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("a Transform cannot be removed from " + c->gameObject()->Path());
        return;
    }
    DestroyComponentNow(c);
}

void World::DestroyNow(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    // Disable first (OnDisable everywhere), then OnDestroy, children before parents.
    obj->ForEachInTree([](GameObject& o) { o.destroyPending_ = true; });
    if (obj->activeInHierarchy_) {
        obj->activeSelf_ = false;
        obj->RefreshActive(false);
    }
    // The order is fixed before any OnDestroy runs and then walked backwards.
    std::vector<GameObject*> order;
    obj->ForEachInTree([&order](GameObject& o) { order.push_back(&o); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject& o = **it;
        // Set before the callbacks, so destroying the same object again from inside OnDestroy
        // returns at once.
        o.destroyed_ = true;
        for (auto& c : o.components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            // A component that never woke gets no OnDestroy, as it has nothing to undo from Awake.
            if (c->awoken_) SafeCall(*c, "OnDestroy", [&c] { c->OnDestroy(); });
            for (auto& s : systems_) s->OnComponentDestroyed(*c);
            Unregister(*c);
            // Must come before ReleaseAnchor: the routines are matched through their owner
            // references, which still have to lead to this component.
            StopRoutines(c.get());
            c->ReleaseAnchor();
        }
        for (auto& s : systems_) s->OnObjectDestroyed(o);
        o.ReleaseAnchor();
    }
    // Runs after the anchors are released, since it finds the dead calls by their empty owner
    // references.
    std::erase_if(invokes_, [](const PendingInvoke& p) { return !p.owner; });
    // Detach; memory goes at the end of the frame so callers up the stack stay valid.
    GameObject::NoteHierarchyChange();
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (obj->parent_) list = &obj->parent_->children_;
    else if (obj->scene_) list = &obj->scene_->roots_;
    if (list) {
        for (auto it = list->begin(); it != list->end(); ++it)
            if (it->get() == obj) {
                graveyard_.push_back(std::move(*it));
                list->erase(it);
                break;
            }
    }
    obj->parent_ = nullptr;
    obj->scene_ = nullptr;
}

void World::DestroyComponentNow(Component* c) {
    if (!c || c->destroyed_) return;
    // Same order as in DestroyNow, for one component: OnDisable, OnDestroy, then systems, lists
    // and references.
    DisableComponent(*c);
    c->destroyed_ = true;
    if (c->awoken_) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
    for (auto& s : systems_) s->OnComponentDestroyed(*c);
    Unregister(*c);
    StopRoutines(c);
    CancelInvoke(c, nullptr);
    c->ReleaseAnchor();
    GameObject* o = c->gameObject_;
    if (!o) return;
    GameObject::NoteHierarchyChange();
    for (auto it = o->components_.begin(); it != o->components_.end(); ++it)
        if (it->get() == c) {
            // Keeps the memory alive, as the component may be destroying itself from one of its
            // own methods.
            graveyard_.push_back(std::move(*it));
            o->components_.erase(it);
            break;
        }
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    if (obj->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects; " + obj->Path() + " is kept with its root");
        while (obj->parent_) obj = obj->parent_;
    }
    if (obj->scene_ == persistent_.get()) return;
    GameObject::NoteHierarchyChange();
    auto& roots = obj->scene_ ? obj->scene_->roots_ : activeScene_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == obj) {
            // Moving the owner takes the tree out of the active scene's roots, the list TakeScene
            // destroys.
            persistent_->roots_.push_back(std::move(*it));
            roots.erase(it);
            obj->scene_ = persistent_.get();
            return;
        }
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (auto* s : {activeScene_.get(), persistent_.get()})
        if (s)
            for (auto& r : s->roots_)
                if (!r->destroyPending_) out.push_back(r.get());
    return out;
}

std::vector<GameObject*> World::AllRoots() const {
    std::vector<GameObject*> out;
    for (auto* s : {activeScene_.get(), persistent_.get()})
        if (s)
            for (auto& r : s->roots_) out.push_back(r.get());
    return out;
}

GameObject* World::FindByPath(std::string_view path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : Roots()) {
        // Roots may share a name, so a failed match moves on to the next: with two roots "A" where
        // only the second has a child "B", "A/B" is found under the second.
        if (r->name != head) continue;
        GameObject* found = r;
        if (slash != std::string_view::npos) {
            Transform* t = r->transform()->Find(path.substr(slash + 1));
            found = t ? t->gameObject() : nullptr;
        }
        if (found && (includeInactive || found->activeInHierarchy())) return found;
    }
    return nullptr;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* hit = nullptr;
    for (GameObject* r : Roots()) {
        r->ForEachInTree([&](GameObject& o) {
            // The tree walk cannot be cut short, so the test on hit keeps the first match from
            // being replaced.
            if (!hit && o.name == name && o.activeInHierarchy() && !o.destroyPending_) hit = &o;
        });
        if (hit) break;
    }
    return hit;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* r : Roots())
        r->ForEachInTree([&](GameObject& o) {
            if (o.tag == tag && o.activeInHierarchy() && !o.destroyPending_) out.push_back(&o);
        });
    return out;
}

// ---------------------------------------------------------------- scenes

void World::TakeScene(std::unique_ptr<Scene> next) {
    if (!next) return;
    World* saved = current;
    current = this;
    // Systems hear of the unloading while the old scene's objects are still alive.
    for (auto& s : systems_) s->OnSceneUnloading(*activeScene_);
    for (auto* r : activeScene_->RootObjects()) DestroyNow(r);
    // Frees the old objects here, not at the end of the frame, so pointers to them must not be
    // used past this line.
    graveyard_.clear();
    // The builder parked the objects in the new scene unowned by any world.
    GameObject::NoteHierarchyChange();
    std::vector<std::unique_ptr<GameObject>> roots = std::move(next->roots_);
    next->roots_.clear();
    activeScene_ = std::move(next);
    // Awake may add or remove roots, so the wake-up loop follows this separate list of pointers.
    // All objects are linked before the first one wakes and can find each other.
    std::vector<GameObject*> order;
    for (auto& r : roots) {
        r->ForEachInTree([this](GameObject& o) { o.world_ = this; });
        r->scene_ = activeScene_.get();
        order.push_back(r.get());
        activeScene_->roots_.push_back(std::move(r));
    }
    // Every Awake/OnEnable of the scene runs here; Start waits for the next frame.
    for (GameObject* r : order)
        if (r->IsAlive()) r->RefreshActive(true);
    for (auto& s : systems_) s->OnSceneLoaded(*activeScene_);
    current = saved;
}

void World::EndOfFrame() {
    for (auto& [ref, due] : delayedDestroy_)
        if (GameObject* o = ref.Get(); o && due <= time_.time + kTimeEpsilon) Destroy(o);
    std::erase_if(delayedDestroy_, [this](auto& p) { return !p.first || p.first->IsDestroyPending() || p.second <= time_.time + kTimeEpsilon; });

    DrainInBatches(destroyQueue_, [this](Ref<Object>& ref) {
        // Objects and components share one queue and go in the order asked for. What an OnDestroy
        // queues is handled in the same drain, and entries already gone yield null and match
        // neither cast.
        Object* o = ref.Get();
        if (auto* g = dynamic_cast<GameObject*>(o)) DestroyNow(g);
        else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    });

    if (pendingLoad_) {
        // Moved out before the call, so a load requested while this one runs is kept for the next
        // frame. It comes after the updates are over, when no component loop is walking the old
        // scene.
        auto load = std::move(pendingLoad_);
        pendingLoad_ = nullptr;
        load(*this);
    }

    std::erase(updateList_, nullptr);
    // Closing the holes shifted the entries, and Unregister finds a component by its slot number.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = int(i);
    graveyard_.clear();
}

// ---------------------------------------------------------------- application

void World::ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive) {
    for (GameObject* r : Roots())
        r->ForEachInTree([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            // Indexed, because the callback may add components to the object it visits.
            for (size_t i = 0; i < o.components_.size(); ++i) fn(*o.components_[i]);
        });
}

void World::SendApplicationFocus(bool focus) {
    ForEachComponent([this, focus](Component& c) {
        if (c.activeEnabled_) SafeCall(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focus); });
    });
}

void World::SendApplicationPause(bool pause) {
    ForEachComponent([this, pause](Component& c) {
        if (c.activeEnabled_) SafeCall(c, "OnApplicationPause", [&] { c.OnApplicationPause(pause); });
    });
}

void World::Quit() {
    if (quitRequested_) return;
    World* saved = current;
    // Quit may be called outside a frame, and the callbacks expect this world to be the current
    // one.
    current = this;
    ForEachComponent([this](Component& c) {
        if (c.activeEnabled_) SafeCall(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
    });
    quitRequested_ = true;
    current = saved;
}

// ---------------------------------------------------------------- front doors

float Time::deltaTime() {
    World* w = World::Current();
    if (!w) return 0;
    // Gives the whole fixed step inside FixedUpdate, whatever the frame's own length.
    return w->Time().inFixedStep ? w->Time().fixedDeltaTime : w->Time().deltaTime;
}
float Time::unscaledDeltaTime() { return World::Current() ? World::Current()->Time().unscaledDeltaTime : 0; }
// Narrowed to float, which loses fine steps as the time grows; timeAsDouble keeps them.
float Time::time() { return float(timeAsDouble()); }
double Time::timeAsDouble() {
    World* w = World::Current();
    if (!w) return 0;
    return w->Time().inFixedStep ? w->Time().fixedTime : w->Time().time;
}
float Time::unscaledTime() { return World::Current() ? float(World::Current()->Time().unscaledTime) : 0; }
float Time::realtimeSinceStartup() { return World::Current() ? float(World::Current()->Time().realtimeSinceStartup) : 0; }
float Time::fixedDeltaTime() { return World::Current() ? World::Current()->Time().fixedDeltaTime : 0.02f; }
float Time::timeScale() { return World::Current() ? World::Current()->Time().timeScale : 1; }
void Time::SetTimeScale(float s) {
    // Negative and non-finite scales become 0, which pauses scaled time.
    if (!std::isfinite(s) || s < 0) s = 0;
    if (World* w = World::Current()) w->Time().timeScale = s;
}
int Time::frameCount() { return World::Current() ? World::Current()->Time().frameCount : 0; }

void Destroy(GameObject* obj, float delay) {
    // Without a world the request is dropped with a warning from CurrentFor, as in the functions
    // below.
    if (World* w = World::CurrentFor("Destroy")) w->Destroy(obj, delay);
}
void Destroy(Component* c) {
    if (World* w = World::CurrentFor("Destroy")) w->Destroy(c);
}
void DestroyImmediate(GameObject* obj) {
    if (World* w = World::CurrentFor("DestroyImmediate")) w->DestroyImmediate(obj);
}
void DestroyImmediate(Component* c) {
    if (World* w = World::CurrentFor("DestroyImmediate")) w->DestroyImmediate(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (World* w = World::CurrentFor("DontDestroyOnLoad")) w->DontDestroyOnLoad(obj);
}

} // namespace engine
