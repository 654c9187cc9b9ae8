#pragma once
// On each bike: writes the bike controller's speed and gear into the HUD texts and turns the
// tachometer needle. The level controller hands over the HUD elements when it spawns the bike; any it
// did not hand over are found on the first frame by the tags "Needle", "SpeedText" and "GearText".

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BikeGUI : public engine::Component {
public:
    engine::Ref<engine::Image> tachometerNeedle;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> GearText;
    int gearst = 0;       ///< gear read this frame
    float thisAngle = 0;  ///< needle angle this frame, degrees

    /// Needle angle for an engine speed: rpm / 20 - 175, clamped to -180..90 degrees.
    static float needleAngle(float engineRpm);
    /// The speed readout: truncated toward zero, decimal digits.
    static std::string speedLabel(float speed);
    /// The gear readout and its colour for a gear and speed.
    static std::string gearLabel(int gear, float speed, engine::Color& color);

    void Start() override;
    void Update() override;

private:
    bool reportedMissing_ = false;  // the missing-controller line is written once
};
