#pragma once
// The car kit's fixed-camera system: a set of camera posts along the level; while tracking, the view
// camera stands at the post nearest the player and looks at it, like roadside cameras.

#include <vector>

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

class CarFixedCameraSystem : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;      ///< followed; empty: nothing moves
    bool canTrackNow = false;                    ///< the view camera is handed to the posts
    std::vector<engine::Ref<engine::GameObject>> cameraPoints;  ///< the posts
    engine::Ref<engine::GameObject> viewCamera;  ///< the camera placed at the posts
    int currentPoint = -1;                       ///< the post in use, -1 while not tracking

    void LateUpdate() override;
};
