#pragma once
// The motorbike kit's follow camera: chases a target from one of several view anchors and looks at the
// rider. View 2 is the rider's-eye view, in which the bike's own dashboard is shown instead of the
// screen HUD; HudFlag tells the dashboard elements which view is on.

#include <vector>

#include "platform/engine/component.h"

namespace engine {
class GameObject;
}

class BikeCamera : public engine::Component {
public:
    /// Index of the rider's-eye view among cameraSwitchView.
    static constexpr int kRiderView = 2;

    engine::Ref<engine::GameObject> target;  ///< the bike followed; empty until the level binds one
    engine::Ref<engine::GameObject> biker;   ///< the rider the camera looks at (target when empty)
    /// Anchors of the switchable views, in the order ChangeView walks them; at least three entries.
    std::vector<engine::Ref<engine::GameObject>> cameraSwitchView{3};
    int currentView = 0;
    float followSharpness = 8.0f;  ///< 1/s: how fast the camera closes on its anchor
    bool isInFlip = false;         ///< a stunt turns the bike: hold position, keep looking at it

    /// True while the rider's-eye view is on (the bike's dashboard shows); shared by every camera.
    static bool HudFlag;

    /// Next view, wrapping round.
    void ChangeView();
    /// A given view; an index outside the anchors logs and changes nothing.
    void SetView(int view);

    void LateUpdate() override;
};
