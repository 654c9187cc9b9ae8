#pragma once
// Shakes the engine vehicle's camera after a collision and charges 250 of the level's "Score" for it;
// in amateur mode a deduction message rises on the screen while the shake runs and for 1 s after.

#include <random>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

class CameraShake : public engine::Component {
public:
    static constexpr int kShakeCharge = 250;
    static constexpr float kShakeStartIntensity = 0.3f;
    static constexpr float kShakeStartDecay = 0.02f;
    static constexpr float kMessageRiseSpeed = 30.0f;  ///< units per second along the message's up axis

    bool Shaking = false;      ///< started and its end not handled yet
    float ShakeDecay = 0;      ///< intensity lost per frame
    float ShakeIntensity = 0;  ///< the shake runs while above 0
    engine::Vector3 OriginalPos{};
    engine::Quaternion OriginalRot{};
    engine::Ref<engine::GameObject> scoreDeduction;  ///< the amateur-mode deduction message
    bool checking = false;                           ///< the message is rising

    /// Starts (or restarts) a shake and charges for it.
    void DoShake();
    /// Puts the message back where it started rising and hides it.
    void scoreDeductionoff();

    void Start() override;
    void Update() override;

    /// Seeds the shake's random numbers (tests).
    void seed(unsigned value) { random_.seed(value); }

private:
    float uniform(float lo, float hi);
    engine::Vector3 insideUnitSphere();
    std::mt19937 random_{0x5eed};
    // Where the message sat when it began to rise; restored when it is hidden, so repeated shakes do
    // not walk it across the screen. Empty while it is not rising.
    bool messageHome_ = false;
    engine::Vector3 messageStart_{};
};
