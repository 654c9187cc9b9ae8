#pragma once
// The game clock. Scaled values stop at time scale 0; unscaled ones always run.

#include <cstdint>

namespace engine {

class Time {
public:
    /// The range of timeScale. Each frame starts by bringing the scale into it (below 0 or NaN
    /// reads 0, above the top reads the top), so game time can never run away.
    static constexpr float kMaxTimeScale = 100.0f;
    /// The longest frame the engine takes, in real seconds; a longer one counts as this long.
    static constexpr float kMaxFrameSeconds = 10.0f;

    /// Multiplier for game time, 0..kMaxTimeScale; 0 freezes timed invocations, WaitForSeconds and
    /// fixed steps.
    float timeScale = 1.0f;
    /// Length of one fixed (physics) step in scaled seconds.
    float fixedDeltaTime = 0.02f;

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the engine started (single precision, as gameplay reads it).
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    /// Frames begun since the engine started; the first frame is 1.
    int64_t frameCount() const { return frameCount_; }
    /// Scaled time of the last physics step since the engine started: advances by fixedDeltaTime per
    /// fixed step that ran, so it stands still at time scale 0.
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    /// How far scaled time has run towards the next fixed step, 0..1: what drawing interpolates moving
    /// bodies by.
    float fixedStepFraction() const {
        if (!(fixedDeltaTime > 0)) return 1.0f;
        const double f = fixedAccumulator_ / fixedDeltaTime;
        return f <= 0 ? 0.0f : (f >= 1 ? 1.0f : static_cast<float>(f));
    }
    /// True while FixedUpdate callbacks run; deltaTime() then reads fixedDeltaTime.
    bool inFixedStep() const { return inFixed_; }

private:
    friend class Engine;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    double fixedTime_ = 0;
    int64_t frameCount_ = 0;
    bool inFixed_ = false;
};

}  // namespace engine
