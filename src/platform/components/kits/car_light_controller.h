#pragma once
// The car kit's light controller: indicators that blink, front lights, brake and reverse lights that
// follow the driver's input, and the vehicle's sounds (reverse beeper, brake, wiper, horn, radio
// chatter) as clips played on the vehicle's sound source.
//
// The indicator buttons toggle: pressing the button of what already blinks switches it off, pressing
// another switches over. Every call is also kept in order (calls()), for tests and the scenario view.

#include <string>
#include <vector>

#include "platform/services/audio_clip.h"
#include "platform/engine/component.h"

namespace engine {
class AudioSource;
class GameObject;
class CarController;
}  // namespace engine

class CarLightController : public engine::Component {
public:
    // ---- scene ----
    std::vector<engine::Ref<engine::GameObject>> leftIndicatorLights, rightIndicatorLights;
    std::vector<engine::Ref<engine::GameObject>> frontLightObjects, brakeLightObjects, reverseLightObjects;
    float blinkInterval = 0.5f;  ///< seconds lit, then seconds dark
    engine::Ref<engine::AudioSource> soundSource;  ///< the vehicle's first AudioSource when empty
    engine::AudioClipRef reverseClip, brakeClip, wiperClip, hornClip, radioClip, indicatorClip;

    // ---- state ----
    bool leftBlinking = false, rightBlinking = false;
    bool frontLightsOn = false;
    bool blinkLit = false;  ///< the blinking lamps are lit in this half of the cycle

    void leftIndicatorOn();
    void rightIndicatorOn();
    void bothIndicators();
    void frontLights();
    void reverseSound();
    void brakeSound();
    void wiperSound();
    void horn();
    void radioChatter();

    void Start() override;
    void Update() override;

    /// Every call so far, by operation name.
    const std::vector<std::string>& calls() const { return calls_; }
    /// The latest call, empty before the first.
    std::string lastCall() const { return calls_.empty() ? std::string() : calls_.back(); }

private:
    void record(const char* what);
    void setIndicators(bool left, bool right);
    void play(const engine::AudioClipRef& clip, const char* what);
    void applyLamps();
    engine::CarController* car() const;
    std::vector<std::string> calls_;
    float blinkClock_ = 0;  // seconds into the current half cycle
};
