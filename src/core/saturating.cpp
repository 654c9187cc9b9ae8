/*
 * Narrows 64-bit integers and doubles to int32 by clamping at the range ends; add widens its
 * operands to 64 bits, sums them and leaves the final clamp to toInt32.
 */
#include "core/saturating.h"

#include <limits>

namespace saturating {

namespace {
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
// Any amount beyond this takes an int32 sum past either end, so clamping to it changes no result.
constexpr int64_t kAmountBound = int64_t{1} << 40;
}  // namespace

int32_t toInt32(int64_t v) {
    if (v > kMax32) return static_cast<int32_t>(kMax32);
    if (v < kMin32) return static_cast<int32_t>(kMin32);
    return static_cast<int32_t>(v);
}

int32_t add(int32_t value, int64_t delta) {
    // The largest int64 delta becomes 2^40 here, so adding 2147483647 cannot overflow int64, and
    // toInt32 still returns 2147483647.
    if (delta > kAmountBound) delta = kAmountBound;
    if (delta < -kAmountBound) delta = -kAmountBound;
    return toInt32(static_cast<int64_t>(value) + delta);
}

int32_t wholeInt32(double v) {
    // NaN is unequal to itself; it has to leave before the cast, which is undefined for it.
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(kMax32)) return static_cast<int32_t>(kMax32);
    if (v <= static_cast<double>(kMin32)) return static_cast<int32_t>(kMin32);
    return static_cast<int32_t>(v);
}

int64_t wholeAmount(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(kAmountBound)) return kAmountBound;
    if (v <= -static_cast<double>(kAmountBound)) return -kAmountBound;
    return static_cast<int64_t>(v);
}

}  // namespace saturating
