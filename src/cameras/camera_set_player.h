#pragma once
// On each bike template: the rider and view anchors the level hands to the bike camera, and the bike's
// own dashboard needle and speed readout, shown while the bike camera's HudFlag is set.

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

class CameraSetPlayer : public engine::Component {
public:
    engine::Ref<engine::GameObject> PlayerBiker;  ///< the rider the camera looks at
    engine::Ref<engine::GameObject> View1, View2, View3;
    engine::Ref<engine::GameObject> Hneedle, Hspeed;

    void Update() override;
};
