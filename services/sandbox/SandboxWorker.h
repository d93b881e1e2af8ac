#pragma once
#include <functional>
#include <thread>

namespace engine {
class World;
}

namespace services {

// The thread that networks marked "thread: worker" raise their events on, as real
// SDKs do. Their answers reach the game only through the world's main-thread queue.
class SandboxWorker {
public:
    static void Raise(engine::World& world, std::function<void()> fn);
    // Waits (a short while at most) until the thread has passed on all it was given, so
    // that a worker answer reaches the game at the next frame as on a phone.
    static void WaitIdle(int maxMilliseconds);
    // Joins the thread and drops what it has not passed on yet.
    static void Stop();
    // Thread of the last answer raised on the worker (tests).
    static std::thread::id LastRaiseThread();
};

} // namespace services
