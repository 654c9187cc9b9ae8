/*
 * Builds preference keys from indices; changing a text would leave values saved under the old key
 * unread.
 */
#include "core/pref_keys.h"

namespace keys {

std::string vehicleOwned(int bike) { return kVehiclePrefix + std::to_string(bike); }
std::string bikerOwned(int rider) { return kBikerPrefix + std::to_string(rider); }
std::string wheelSetUnlocked(int bike, int wheelSet) {
    return "Vehicle_" + std::to_string(bike) + "_Wheels_" + std::to_string(wheelSet);
}
// Bike 3 gives "Vehicle_3Selected_", with no underscore after the number.
std::string wheelSetFitted(int bike) { return "Vehicle_" + std::to_string(bike) + "Selected_"; }

}  // namespace keys
