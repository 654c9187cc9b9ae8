#include "platform/components/tween/ease.h"

#include <cmath>

#include "platform/engine/math.h"

namespace engine::tween {

float evaluate(Ease ease, float t) {
    t = mathf::clamp01(t);
    // The ends are returned as given so a finished tween lands exactly on its target.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutSine:
            return -(std::cos(mathf::kPi * t) - 1.0f) / 2.0f;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
    }
    return t;
}

}  // namespace engine::tween
