#pragma once
// A bobbing arrow: plays the clip "UpDownAnim" of the Animation on its object at a quarter speed.

#include "platform/engine/component.h"

class PlayArrowAnimation : public engine::Component {
public:
    void Start() override;
};
