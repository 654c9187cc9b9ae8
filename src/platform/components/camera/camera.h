#pragma once
// The rendering camera of a rig: what the front end needs to draw the world from this object's pose.

#include "platform/engine/component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;      ///< metres
    float farClip = 1000.0f;    ///< metres
};

}  // namespace engine
