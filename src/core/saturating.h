#pragma once
// Conversions into the 32-bit range of saved values. Money and countdowns past the range stop at its
// end: wrapping round would be undefined, and would empty a full wallet or turn a long timer negative.

#include <cstdint>

namespace saturating {

/// `v` held inside the int32 range.
int32_t toInt32(int64_t v);
/// `value + delta` held inside the int32 range, for any delta (no intermediate overflow).
int32_t add(int32_t value, int64_t delta);
/// Whole units of `v` toward zero, held inside the int32 range; NaN gives 0.
int32_t wholeInt32(double v);
/// Whole units of `v` toward zero, held well past the int32 range so that a sum with any int32 still
/// saturates the same way the exact sum would; NaN gives 0.
int64_t wholeAmount(double v);

}  // namespace saturating
