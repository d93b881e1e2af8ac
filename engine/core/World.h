#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Scene;
class Prefab;

// A piece of the engine that runs alongside the components (physics, tweens...).
class System {
public:
    virtual ~System() = default;
    virtual void OnFrameStart() {}
    // One fixed physics step, after every FixedUpdate of that step.
    virtual void FixedStep(float dt) { (void)dt; }
    // After Update, routines and delayed calls; before LateUpdate.
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    // The scene's objects exist and have had Awake/OnEnable; Start has not run.
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnObjectDeactivated(GameObject&) {}
    virtual void OnObjectDestroyed(GameObject&) {}
    virtual void OnComponentDestroyed(Component&) {}
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// The running game: scenes, objects, frame loop and schedulers.
// One world is current at a time; the static front doors (Time, Find...) use it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    // Current(), for a call that needs a running world (`what` names it): a missing world
    // is reported once per kind of call until a world exists again.
    static World* CurrentFor(const char* what);
    static World& Require(); // Current(), or abort with a clear message

    // ---- frame loop ----
    // Runs one frame of `unscaledDt` seconds of wall time.
    void Frame(float unscaledDt);
    TimeState& Time() { return time_; }
    const TimeState& Time() const { return time_; }

    // ---- objects ----
    // Takes a loose object (and its children) into the active scene, as a root or under `parent`.
    GameObject* Adopt(std::unique_ptr<GameObject> obj, Transform* parent = nullptr);
    // The same, placed (world position and rotation) before it wakes, so its Awake sees where it is.
    GameObject* Adopt(std::unique_ptr<GameObject> obj, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Defined with prefabs (engine/scene/Prefab.cpp): build the prefab, then Adopt.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* c);
    void DontDestroyOnLoad(GameObject* obj);

    Scene* ActiveScene() const { return activeScene_.get(); }
    Scene& Persistent() { return *persistent_; }
    // Root objects of the active scene, then the persistent ones.
    std::vector<GameObject*> Roots() const;
    // "Root/Child/..." from a root of the active scene or of the persistent objects.
    GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;
    // First active object with that name anywhere (not pending destruction).
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // ---- scenes ----
    // The one way a scene enters the world: the scene layer builds it (objects
    // parked in it, unowned), the world takes it and replaces the active scene now.
    void TakeScene(std::unique_ptr<Scene> next);
    // Runs `load` at the end of this frame (a later request replaces an earlier one).
    void DeferSceneLoad(std::function<void(World&)> load) { pendingLoad_ = std::move(load); }
    bool HasPendingSceneLoad() const { return bool(pendingLoad_); }

    // Defined by the scene layer (engine/scene/SceneLoading.cpp), which resolves the
    // build list and the files and hands the built scene to TakeScene.
    // Replaces the active scene at the end of the frame.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // Replaces it now (used at start-up and by tests).
    void LoadSceneNow(int buildIndex);
    void LoadSceneNow(const std::string& nameOrPath);
    // Builds a scene from a file outside the build list (fixtures).
    void LoadSceneFile(const std::string& path);

    // ---- application events ----
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool pause);
    // Sends OnApplicationQuit to every component; the host then stops.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ---- main-thread queue ----
    // Safe from any thread: runs on the main thread at the start of the next frame. A task
    // that throws is logged with where it was posted and the rest of the batch still runs.
    void Post(std::function<void()> fn, std::source_location postedAt = std::source_location::current());

    // ---- systems ----
    template <class T> T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T, class... A> T* AddSystem(A&&... args) {
        systems_.push_back(std::make_unique<T>(std::forward<A>(args)...));
        return static_cast<T*>(systems_.back().get());
    }
    const std::vector<std::unique_ptr<System>>& Systems() const { return systems_; }

    // ---- scheduling, used by Component ----
    void ScheduleInvoke(Component* c, const std::string& method, float delay, float rate);
    void CancelInvoke(Component* c, const std::string* method);
    bool IsInvoking(const Component* c, const std::string* method) const;
    RoutineHandle StartRoutine(Component* c, Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutines(Component* c);
    size_t RoutineCount() const { return routines_.size(); }

    // ---- life cycle, used by GameObject/Component ----
    void OnActivated(GameObject& obj);   // obj became active in hierarchy
    void OnDeactivated(GameObject& obj); // obj became inactive in hierarchy
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    // Changes whenever a component of this world becomes or stops being active and enabled.
    uint64_t EnabledChanges() const { return enabledChanges_; }

    // Runs a component callback; an exception is logged with the object path.
    template <class F> void SafeCall(Component& c, const char* what, F&& fn);

private:
    struct PendingInvoke {
        Ref<Component> owner;
        std::string method;
        double due;
        float rate; // < 0: once
        uint64_t seq;
    };
    struct RoutineSlot {
        Ref<Component> owner;
        Routine routine;
        uint64_t id;
    };

    void RunRoutineStep(Component* c, Routine running, Routine::Handle inner, uint64_t id);
    void ReportRoutineError(Component* c, std::exception_ptr err);
    void RunFixedSteps();
    void RunPendingStarts();
    void RunUpdates(void (Component::*step)());
    void RunInvokes();
    void RunRoutines();
    void EndOfFrame();
    void DrainQueue();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void Register(Component& c);
    void Unregister(Component& c);
    void ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive = false);
    // Every T under the roots of both scenes in search order, active or not, pending or not;
    // rebuilt only after the hierarchy changed, so a search each frame costs what it finds.
    template <class T> const std::vector<void*>& AllOfType() const;
    std::vector<GameObject*> AllRoots() const; // Roots() with those pending destruction
    struct TypeList {
        uint64_t version = ~0ull;
        std::vector<void*> items; // T*
    };
    mutable std::unordered_map<std::type_index, TypeList> typeLists_;

    TimeState time_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<Component*> updateList_; // creation order; null slots compacted at frame end
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingInvoke> invokes_;
    uint64_t invokeSeq_ = 0;
    std::vector<RoutineSlot> routines_;
    uint64_t routineSeq_ = 0;
    uint64_t runningId_ = 0;
    Component* runningOwner_ = nullptr;
    bool stopRunning_ = false;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroy_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_; // freed at the end of the frame
    std::function<void(World&)> pendingLoad_;
    bool quitRequested_ = false;
    double fixedAccumulator_ = 0;
    uint64_t enabledChanges_ = 0;

    std::mutex queueMutex_;
    struct Task {
        std::function<void()> fn;
        std::string postedAt; // "file:line" of the Post call
    };
    std::deque<Task> queue_;

    World* previous_ = nullptr;
    friend class GameObject;
    friend class Component;
};

// ---- static front doors ----
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static int frameCount();
};

inline GameObject* Instantiate(const Prefab& p, Transform* parent = nullptr) { return World::Require().Instantiate(p, parent); }
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
void DontDestroyOnLoad(GameObject* obj);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}

// ---- templates ----

// Both searches skip objects pending destruction at any depth (a pending object marks its
// whole subtree) and keep looking past them.
template <class T>
const std::vector<void*>& World::AllOfType() const {
    TypeList& list = typeLists_[std::type_index(typeid(T))];
    if (list.version != GameObject::HierarchyChanges()) {
        list.items.clear();
        for (GameObject* root : AllRoots())
            for (T* t : root->GetComponentsInChildren<T>(true)) list.items.push_back(t);
        list.version = GameObject::HierarchyChanges();
    }
    return list.items;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (void* p : AllOfType<T>()) {
        T* t = static_cast<T*>(p);
        GameObject* o = t->gameObject();
        if (!o->IsDestroyPending() && (includeInactive || o->activeInHierarchy())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (void* p : AllOfType<T>()) {
        T* t = static_cast<T*>(p);
        GameObject* o = t->gameObject();
        if (!o->IsDestroyPending() && (includeInactive || o->activeInHierarchy())) out.push_back(t);
    }
    return out;
}

void LogCallbackError(Component& c, const char* what, const char* message);

template <class F>
void World::SafeCall(Component& c, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogCallbackError(c, what, e.what());
    } catch (...) {
        LogCallbackError(c, what, "unknown exception");
    }
}

} // namespace engine
