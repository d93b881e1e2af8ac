/*
 * Collects frame times in order of arrival and sorts a copy for each percentile asked for.
 */
#include "app/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app::desktop {

void FrameStats::Add(double milliseconds) {
    // A NaN would break the ordering that the sort relies on.
    if (std::isfinite(milliseconds) && milliseconds >= 0.0) times_.push_back(milliseconds);
}

double FrameStats::Percentile(double p) const {
    if (times_.empty() || !std::isfinite(p)) return 0.0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Ten times at p90 give rank 9, so index 8, the ninth smallest; p0 gives rank 0, which is held
    // to index 0.
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::Max() const { return times_.empty() ? 0.0 : *std::max_element(times_.begin(), times_.end()); }

std::string FrameStats::Report() const {
    char text[160];
    std::snprintf(text, sizeof text, "frames %zu  p50 %.2f ms  p90 %.2f ms  p99 %.2f ms  max %.2f ms", times_.size(),
                  Percentile(50), Percentile(90), Percentile(99), Max());
    return text;
}

} // namespace app::desktop
