#pragma once
// Adds scene 14 to the open scene 2 s after it is created, behind a cover panel that hides 9 s after
// creation whether or not the added scene has finished loading.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class firstLevelLoading : public engine::Component {
public:
    engine::Ref<engine::GameObject> loadingPanel;  ///< the cover panel

    /// Sets the time scale to 1 and schedules activateLevel (2 s) and disablePanel (9 s).
    void Awake() override;
    /// Loads scene index 14 additively.
    void activateLevel();
    /// Hides the cover panel.
    void disablePanel();
};
