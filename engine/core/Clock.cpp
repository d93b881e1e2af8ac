/*
 * Holds the process-wide wall clock, a SystemClock until Set replaces it, and reads the platform's
 * local time offset.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {
namespace {
std::shared_ptr<WallClock>& Current() {
    static std::shared_ptr<WallClock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

// Asked afresh each time, because tm_gmtoff includes daylight saving and can change during a run.
int SystemClock::LocalOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int(local.tm_gmtoff);
}

const WallClock& Clock::Get() { return *Current(); }

void Clock::Set(std::shared_ptr<WallClock> clock) {
    Current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

double Clock::UtcSeconds() {
    return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
}

} // namespace engine
