#pragma once
// A vehicle's nitro: while boosting, points drain and the vehicle is pushed forward every physics step;
// while not, the gauge refills. Switched by a HUD button (nosOn on press, nosOff on release) or by
// holding left Shift. The gauge is an image fill reading nospoints / 10.

#include "platform/engine/component.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
}  // namespace engine

class nossystem : public engine::Component {
public:
    static constexpr float kGaugeMin = 0.0f;
    static constexpr float kGaugeMax = 100.0f;

    float nospoints = 100;
    float maxnospoints = 100;  ///< refill happens only at or below this
    float nosfillrate = 0.03f;
    float nosuserate = 30;  ///< points per second of boost
    bool nitroboost = false;  ///< the boost is requested
    bool engine = false;      ///< the nitro system is armed (nosOn), disarmed by nosOff
    float nitropower = 50;    ///< newtons of push
    bool applyforce = false;  ///< push in the next physics steps
    engine::Ref<engine::Component> car;  ///< what the push goes to; taken from this object on the first frame
    float NosRegenarationRate = 0;
    engine::Ref<engine::Image> nosUI;     ///< the gauge
    engine::Ref<engine::GameObject> Lnitro;  ///< shown while boosting
    engine::Ref<engine::AudioSource> aud;    ///< the nitro sound

    void nosOn();
    void nosOff();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void showGauge();
};
