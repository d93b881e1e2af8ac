/*
 * Defines a component that turns each callback it overrides into a "label.event" string, so a test
 * can compare the shared list with the order of calls it expects. Its plain fields give reflection
 * a range of types to work on.
 */
#pragma once
// Small components the core tests drive: they write what happens to them into a journal.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace coretest {

std::vector<std::string>& Journal();

class Probe : public engine::Component {
public:
    std::string label = "probe";
    int count = 0;
    float speed = 0;
    bool flag = false;
    glm::vec3 offset{0};
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::Transform>> points;
    bool logUpdates = false;
    // Not among the registered fields, so a test sets it on the object itself.
    bool throwInUpdate = false;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }

    void Ping() {
        ++count;
        Note("Ping");
    }
    void SetLabel(const std::string& s) { label = s; }
    // The label is read at the time of the call: after SetLabel("b"), Ping adds "b.Ping" while
    // older entries keep the old label.
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

void RegisterCoreTestTypes();

} // namespace coretest
