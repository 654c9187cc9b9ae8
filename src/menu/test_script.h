#pragma once
// Developer test: on its first frame sets the time scale to 1 and switches off the engine of the car
// kit's vehicle controller on its own object.

#include "platform/engine/component.h"

class TestScript : public engine::Component {
public:
    void Start() override;
};
