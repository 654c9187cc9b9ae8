#include "menu/player_prefs_manager.h"

#include "core/pref_keys.h"
#include "platform/engine/engine.h"

// The key texts come from the one key catalogue; the class constants above spell the same texts for
// code that composes them (a unit test keeps the two in step).

bool PlayerPrefsManager::GetWheelsUnlocked(int vehicle, int wheelNum) {
    return engine::Engine::current().prefs().getInt(keys::wheelSetUnlocked(vehicle, wheelNum)) == 1;
}

void PlayerPrefsManager::SetWheelsUnlocked(int vehicle, int wheelNum, bool status) {
    engine::Engine::current().prefs().setInt(keys::wheelSetUnlocked(vehicle, wheelNum), status ? 1 : 0);
}

void PlayerPrefsManager::SetWheelSelected(int vehNum, int index) {
    engine::Engine::current().prefs().setInt(keys::wheelSetFitted(vehNum), index);
}

int32_t PlayerPrefsManager::GetWheelSelected(int vehNum) {
    return engine::Engine::current().prefs().getInt(keys::wheelSetFitted(vehNum));
}
