#pragma once
// A pulsing projected marker over the objective: it grows by 2 each physics step for a second from
// 150, then shrinks for a second, and so on.

#include "platform/engine/component.h"

class ObjectiveProjectorScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> objectiveTransform;  ///< the objective the marker stands over
    bool up = true;                                      ///< growing
    float counter = 150;                                 ///< the current size

    void Start() override;
    void FixedUpdate() override;
    /// Reverses the growth; invoked by name every second.
    void changeSize();
};
