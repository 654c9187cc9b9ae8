#pragma once
// Developer key: C saves a screenshot of the game view to "Zop.png" at four times the screen size.

#include "platform/engine/component.h"

class screns : public engine::Component {
public:
    void Update() override;
};
