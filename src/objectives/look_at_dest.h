#pragma once
// The guidance arrow: turns towards the chain's current target after every frame's updates.

#include "platform/engine/component.h"

class lookAtDest : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;  ///< what the arrow points at; set by the chain
    bool smooth = true;                      ///< turn gradually about the vertical axis only
    float damping = 6;                       ///< turn rate factor of the smooth turn

    void LateUpdate() override;
};
