#pragma once
// On-screen controls of the motorbike kit: buttons, a tilt pad or a steering wheel write the same input
// axes the keyboard moves ("Vertical" for throttle and brake, "Horizontal" for steering), so the bike
// controller reads one source whatever the scheme.

#include "platform/engine/component.h"

class BikeTouchInput : public engine::Component {
public:
    /// -1 (full brake) .. 1 (full throttle); 0 releases.
    void Throttle(float amount);
    /// -1 (left) .. 1 (right); 0 centres.
    void Steer(float amount);
    /// Releases both axes (controls hidden, level paused).
    void Release();
};
