#pragma once
// A dashboard speed readout: writes the motorbike kit's shared road speed into the text on its object.

#include "platform/engine/component.h"

class HudSpeedManager : public engine::Component {
public:
    void Update() override;
};
