/*
 * Passes functions to a world's Post from one background thread, which the first Raise starts and
 * Stop ends. The queue, the flags and the thread handle live in one shared state guarded by its
 * mutex.
 */
#include "services/sandbox/SandboxWorker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/core/World.h"

namespace services {
namespace {

struct Job {
    // Kept as a bare address: the world must outlive the job, or Stop must run before it goes.
    engine::World* world;
    std::function<void()> fn;
};

struct WorkerState {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    // Joinable means started and not yet stopped. Stop has to run before the program exits, as
    // destroying a joinable thread terminates it.
    std::thread thread;
    bool stopping = false;
    std::thread::id lastRaise;
};

WorkerState& W() {
    static WorkerState w;
    return w;
}

void Loop() {
    WorkerState& w = W();
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.wake.wait(lock, [&] { return w.stopping || !w.jobs.empty(); });
        if (w.stopping) return;
        Job job = std::move(w.jobs.front());
        w.jobs.pop_front();
        w.lastRaise = std::this_thread::get_id();
        // Posting under the lock: Stop() cannot return while a post to a dying world is under way.
        job.world->Post(std::move(job.fn));
        // The lock is held from taking the job to here, so an empty queue means the last post is
        // done.
        if (w.jobs.empty()) w.idle.notify_all();
    }
}

} // namespace

void SandboxWorker::Raise(engine::World& world, std::function<void()> fn) {
    WorkerState& w = W();
    std::lock_guard lock(w.mutex);
    if (!w.thread.joinable()) {
        w.stopping = false;
        w.thread = std::thread(Loop);
    }
    w.jobs.push_back(Job{&world, std::move(fn)});
    w.wake.notify_one();
}

void SandboxWorker::WaitIdle(int maxMilliseconds) {
    WorkerState& w = W();
    std::unique_lock lock(w.mutex);
    w.idle.wait_for(lock, std::chrono::milliseconds(maxMilliseconds), [&] { return w.jobs.empty(); });
}

void SandboxWorker::Stop() {
    WorkerState& w = W();
    {
        std::lock_guard lock(w.mutex);
        if (!w.thread.joinable()) return;
        w.stopping = true;
        w.jobs.clear();
        w.wake.notify_one();
    }
    // Joined without the lock, which Loop needs to wake and see stopping.
    w.thread.join();
    std::lock_guard lock(w.mutex);
    w.thread = std::thread();
    w.stopping = false;
}

std::thread::id SandboxWorker::LastRaiseThread() {
    std::lock_guard lock(W().mutex);
    return W().lastRaise;
}

} // namespace services
