#pragma once
// Points the cross-promotion controller at the descriptor of one game format: action, simulation or
// racing; any other format number picks one of the three at random and switches the controller on.

#include <random>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/components/promo/cross_promo_controller.h"

class GameFormat : public engine::Component {
public:
    int GFNum = 0;  ///< 1 action, 2 simulation, 3 racing, anything else = pick at random (rewritten)
    std::string action;
    std::string simulation;
    std::string racing;
    engine::Ref<engine::CrossPromoController> acesser;

    void Start() override;

private:
    std::mt19937 random_{std::random_device{}()};  // for the random pick of a format
};
