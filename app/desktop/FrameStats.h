#pragma once
#include <string>
#include <vector>

namespace app::desktop {

// Frame times of a run, for `--stats`.
class FrameStats {
public:
    void Add(double milliseconds);
    size_t Count() const { return times_.size(); }
    // Nearest-rank percentile (0..100) in ms; 0 when nothing was added.
    double Percentile(double p) const;
    double Max() const;
    // "frames N  p50 X ms  p90 X ms  p99 X ms  max X ms"
    std::string Report() const;

private:
    std::vector<double> times_;
};

} // namespace app::desktop
