#pragma once

namespace engine {

// Shapes of a tween's progress over its duration.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// Eased progress for t in [0, 1]. t is clamped (NaN reads as 0); 0 and 1 map exactly
// to 0 and 1. Back and Elastic overshoot in between.
float EvaluateEase(Ease ease, float t);

} // namespace engine
