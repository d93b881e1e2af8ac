#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

// A cooperative routine: a C++20 coroutine that a component starts and the
// world resumes once per frame when what it waits for has come.
//
//   Routine Blink() { for (;;) { co_await WaitForSeconds{0.5f}; ... } }
//   StartCoroutine(Blink());
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, NextFrame, Seconds, RealSeconds, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double wakeAt = 0;
        int suspendedFrame = -1;
        std::function<bool()> until;
        Handle child;                  // a routine awaited from this one
        Handle parent;                 // set on a child
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return bool(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle GetHandle() const { return h_; }

    // Awaiting another routine runs it to its end first.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle awaiting) noexcept {
        awaiting.promise().wait = Wait::Child;
        awaiting.promise().child = h_;
        h_.promise().parent = awaiting;
    }
    void await_resume() const noexcept {}

    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Current frame and clocks, as the routine scheduler sees them.
int RoutineFrame();
double RoutineScaledTime();
double RoutineRealTime();

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().wakeAt = RoutineScaledTime() + seconds;
        h.promise().suspendedFrame = RoutineFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::RealSeconds;
        h.promise().wakeAt = RoutineRealTime() + seconds;
        h.promise().suspendedFrame = RoutineFrame();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::NextFrame;
        h.promise().suspendedFrame = RoutineFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::Wait::Until;
        h.promise().until = predicate;
        h.promise().suspendedFrame = RoutineFrame();
    }
    void await_resume() const noexcept {}
};

// A value that arrives later (an SDK answer, a fetch). Set it on the main thread
// (post it there first when it comes from a worker); a routine may co_await it.
template <class T>
class AsyncResult {
    struct State {
        std::optional<T> value;
        std::vector<std::function<void(const T&)>> continuations;
    };

public:
    AsyncResult() : state_(std::make_shared<State>()) {}
    bool Ready() const { return state_->value.has_value(); }
    const T& Value() const { return *state_->value; }
    void Set(T v) {
        if (state_->value) return; // first answer wins
        state_->value = std::move(v);
        auto conts = std::move(state_->continuations);
        for (auto& c : conts) c(*state_->value);
    }
    // Runs now when ready, else when set.
    void Then(std::function<void(const T&)> fn) const {
        if (state_->value) fn(*state_->value);
        else state_->continuations.push_back(std::move(fn));
    }

    bool await_ready() const noexcept { return Ready(); }
    void await_suspend(Routine::Handle h) const {
        auto s = state_;
        h.promise().wait = Routine::Wait::Until;
        h.promise().until = [s] { return s->value.has_value(); };
        h.promise().suspendedFrame = RoutineFrame() - 1; // may resume in the frame it arrives
    }
    const T& await_resume() const { return *state_->value; }

private:
    std::shared_ptr<State> state_;
};

} // namespace engine
