#pragma once
// A projector that hovers above the rider: placed 250 units over the bike once, then it follows the
// bike's x and z five times a second, keeping its height, turned upside down over it.

#include "platform/engine/component.h"

class ProjectorScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetTransform;  ///< the followed rider

    /// Starts following `playerTransform` (a rider's object); an empty one changes nothing.
    void followPlayer(engine::GameObject* playerTransform);
    /// One follow step; invoked by name every 0.2 s once following.
    void followPlayer();
};
