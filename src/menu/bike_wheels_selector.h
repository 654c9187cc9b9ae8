#pragma once
// On every bike model, in the menu and in the levels: fits the wheel set recorded for the bike whenever
// the model is shown, and records a newly fitted set as unlocked and fitted.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class BikeWheelsSelector : public engine::Component {
public:
    int vehIndex = 0;                        ///< the bike index used in the wheel keys
    std::vector<std::string> wheelsSprites;  ///< picture of each wheel set (sprite names)
    std::vector<engine::Ref<engine::GameObject>> FrontWheel;  ///< element w belongs to set w
    std::vector<engine::Ref<engine::GameObject>> BackWheel;
    int savedWheelsNumber = 0;  ///< the set last applied; set by code

    /// Shows only the front and rear wheels of set `index`, then records it as unlocked and fitted.
    /// An index without wheel models changes nothing (one debug line).
    void ApplyWheels(int index);
    void SaveWheels();
    /// Fits the recorded set (set 0 when none is recorded).
    void LoadWheels();
    bool GetWheelUnlocked(int wheelNum);

    /// The enable hook: showing the bike model fits its recorded set.
    void OnEnable() override;
};
