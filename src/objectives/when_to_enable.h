#pragma once
// An image that turns opaque white `WaitForSec` seconds after its first frame (a fade's end state).

#include "platform/engine/component.h"

class WhenToEnable : public engine::Component {
public:
    float WaitForSec = 0;

    void Start() override;
    void EnableGameobject();
};
