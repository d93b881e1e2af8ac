#pragma once
#include <chrono>
#include <memory>

namespace engine {

// Wall-clock readings (UTC and local), injectable so that tests and scripted
// runs control what "now" is.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~WallClock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Seconds east of UTC for the local reading.
    virtual int LocalOffsetSeconds() const = 0;
    TimePoint LocalNow() const { return UtcNow() + std::chrono::seconds(LocalOffsetSeconds()); }
};

class SystemClock final : public WallClock {
public:
    TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
    int LocalOffsetSeconds() const override;
};

// Stands still until told to move.
class ManualClock final : public WallClock {
public:
    explicit ManualClock(TimePoint start = std::chrono::system_clock::now(), int localOffsetSeconds = 0)
        : now_(start), offset_(localOffsetSeconds) {}
    TimePoint UtcNow() const override { return now_; }
    int LocalOffsetSeconds() const override { return offset_; }
    void Set(TimePoint t) { now_ = t; }
    void Advance(double seconds) {
        now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    }
    void SetLocalOffset(int seconds) { offset_ = seconds; }

private:
    TimePoint now_;
    int offset_;
};

struct Clock {
    static const WallClock& Get();
    static void Set(std::shared_ptr<WallClock> clock); // nullptr restores the system clock
    static WallClock::TimePoint UtcNow() { return Get().UtcNow(); }
    static WallClock::TimePoint LocalNow() { return Get().LocalNow(); }
    // Seconds since the Unix epoch, UTC.
    static double UtcSeconds();
};

} // namespace engine
