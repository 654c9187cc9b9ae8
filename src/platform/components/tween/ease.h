#pragma once
// Easing curves of the tweening package: progress 0..1 in, eased progress 0..1 out.

namespace engine::tween {

enum class Ease {
    Linear,
    /// Slow start and slow end along a half sine wave. The package's default: a camera or prop glides
    /// off and settles without a jolt at either end.
    InOutSine,
    OutQuad,
    InOutQuad,
};

/// The easing every tween uses unless its options name another one.
inline constexpr Ease kDefaultEase = Ease::InOutSine;

/// Eased progress for `t`; `t` is clamped to 0..1 and the curves map 0 to 0 and 1 to 1 exactly.
float evaluate(Ease ease, float t);

}  // namespace engine::tween
