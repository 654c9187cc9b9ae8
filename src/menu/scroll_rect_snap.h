#pragma once
// Measures a horizontal row of buttons against a centre marker: logs the spacing of the first two
// buttons once, then every frame records each button's horizontal distance from the centre. Nothing
// reads the measurements yet.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class ScrollRectSnap : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> bttn;  ///< the buttons of the row
    engine::Ref<engine::GameObject> center;             ///< the centre marker
    std::vector<float> distance;                        ///< |x of button i − x of centre|; set by code
    float bttnDistance = 0;                             ///< spacing of the first two buttons; set by code

    void Start() override;
    void Update() override;
};
