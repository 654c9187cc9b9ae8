#pragma once
// A dashboard needle turned by the motorbike kit's shared engine speed.

#include "platform/engine/component.h"

class HudNeedleManager : public engine::Component {
public:
    float thisAngle = 0;  ///< needle angle this frame, degrees

    void Update() override;
};
