#pragma once
// On the bike spawned in a level: shows the rider chosen in the menu.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class PlayerSelector : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> CurrentPlayer;  ///< rider models; index i is rider i

    /// Shows the rider model "SelectedBiker" (the others stay as the scene made them).
    void Start() override;
};
