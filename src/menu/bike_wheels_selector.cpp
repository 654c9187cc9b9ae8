#include "menu/bike_wheels_selector.h"

#include "menu/player_prefs_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/guard.h"

KICKSTAND_COMPONENT(BikeWheelsSelector) {
    c.field("vehIndex", &BikeWheelsSelector::vehIndex)
        .field("wheelsSprites", &BikeWheelsSelector::wheelsSprites)
        .field("FrontWheel", &BikeWheelsSelector::FrontWheel)
        .field("BackWheel", &BikeWheelsSelector::BackWheel)
        .field("savedWheelsNumber", &BikeWheelsSelector::savedWheelsNumber)
        .op("ApplyWheels", &BikeWheelsSelector::ApplyWheels)
        .op("SaveWheels", &BikeWheelsSelector::SaveWheels)
        .op("LoadWheels", &BikeWheelsSelector::LoadWheels);
}

void BikeWheelsSelector::ApplyWheels(int index) {
    // A recorded set from old saved data, or a button past the sets this model has, must not index past
    // the wheel models: the model keeps the wheels it shows and nothing is recorded.
    if (index < 0 || index >= static_cast<int>(FrontWheel.size()) || index >= static_cast<int>(BackWheel.size())) {
        log().debug("BikeWheelsSelector on " + gameObject().path() + ": no wheel set " + std::to_string(index));
        return;
    }
    SET_ACTIVE_ALL(FrontWheel, false);
    SET_ACTIVE_ALL(BackWheel, false);
    SET_ACTIVE_AT(FrontWheel, index, true);
    SET_ACTIVE_AT(BackWheel, index, true);
    savedWheelsNumber = index;
    SaveWheels();
}

void BikeWheelsSelector::SaveWheels() {
    PlayerPrefsManager::SetWheelsUnlocked(vehIndex, savedWheelsNumber, true);
    PlayerPrefsManager::SetWheelSelected(vehIndex, savedWheelsNumber);
}

void BikeWheelsSelector::LoadWheels() { ApplyWheels(PlayerPrefsManager::GetWheelSelected(vehIndex)); }

bool BikeWheelsSelector::GetWheelUnlocked(int wheelNum) { return PlayerPrefsManager::GetWheelsUnlocked(vehIndex, wheelNum); }

void BikeWheelsSelector::OnEnable() { LoadWheels(); }
