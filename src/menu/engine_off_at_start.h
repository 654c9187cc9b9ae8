#pragma once
// `TestScript`: on its first frame sets the time scale to 1 and switches off the engine of the car
// kit's vehicle controller on its own object. The class keeps the name scene files give it; the file
// is named for what it does, so that no tool or reader takes it for a test.

#include "platform/engine/component.h"

class TestScript : public engine::Component {
public:
    void Start() override;
};
