#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"

namespace engine {

// Plays a controller's state machine on its object; advanced by AnimatorSystem.
class Animator : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    // Name of <content>/animators/<controller>.yaml.
    std::string controller;
    float speed = 1;

    void SetFloat(const std::string& name, float value);
    void SetInt(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;

    // Jumps to a state; normalizedTime 0..1 of its clip. Unknown names log a warning.
    void Play(const std::string& stateName, float normalizedTime = 0);
    void PlayState(const std::string& stateName) { Play(stateName); } // for scene events
    // Empty when there is no usable controller.
    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const;
    // Seconds into the current state, and as a fraction of its clip (past 1 for finished or looping clips).
    float stateTime() const { return stateTime_; }
    float normalizedTime() const;
    bool HasController() const { return ctrl_ != nullptr; }
    const AnimatorController* Controller() const { return ctrl_.get(); }

    // One step of `dt` scaled seconds: time, clip events, then at most one transition.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    bool IsPassive() const override { return true; }

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    bool Resolve();
    int Param(const std::string& name, AnimatorParameterType want, const char* op) const;
    void Enter(int state, float time);
    void FireEvents(float from, float to, int state);
    void FireEvent(const AnimationEvent& e);
    bool Holds(const AnimatorCondition& c) const;
    void TryTransition();

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string resolvedName_;
    bool failed_ = false; // the named controller could not be loaded; reported once
    std::vector<Value> values_;
    int state_ = -1;
    float stateTime_ = 0;
    bool freshEntry_ = false; // no step since the state was entered: events at the entry time fire
    uint64_t entrySeq_ = 0; // bumped on each state entry, so events notice a jump made by a handler
    std::set<std::string> missingReported_;
};

struct LegacyClip {
    std::string name;
    float length = 1;
    bool loop = false;
};

// Old-style clip player: a list of named clips, one playing at a time.
class Animation : public Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(TypeRegistry& r);
    std::vector<LegacyClip> clips;
    // Default clip for Play(); the first clip when empty.
    std::string clip;
    bool playAutomatically = true;

    void Play();
    bool Play(const std::string& name);
    void PlayNamed(const std::string& name) { Play(name); }
    void Stop();
    void Rewind();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& name) const;
    std::string currentClip() const;
    float time() const { return time_; }

    void Advance(float dt);
    void OnEnable() override;
    void OnDisable() override;
    bool IsPassive() const override { return true; }

private:
    int playing_ = -1;
    float time_ = 0;
};

// Advances every enabled, active animator after Update with scaled time.
class AnimatorSystem final : public System {
public:
    void AfterUpdate() override;
    void Track(Component* c);
    void Untrack(Component* c);

private:
    std::vector<Ref<Component>> live_;
};

} // namespace engine
