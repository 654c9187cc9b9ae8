#pragma once
// The wheel-set keys of the saved data: which wheel sets of a bike are unlocked and which one is fitted.
// Static operations on the running engine's preference store.

#include <cstdint>

class PlayerPrefsManager {
public:
    /// The fixed texts of the wheel keys: "Vehicle_" + v + "_Wheels_" + w unlocks set w of bike v;
    /// "Vehicle_" + v + "Selected_" holds the set fitted to bike v.
    static constexpr const char* VEHICLE_NO = "Vehicle_";
    static constexpr const char* WHEELS = "_Wheels_";
    static constexpr const char* SELECTED = "Selected_";

    /// True when the unlock key of wheel set `wheelNum` of bike `vehicle` reads exactly 1.
    static bool GetWheelsUnlocked(int vehicle, int wheelNum);
    /// Writes 1 (true) or 0 (false) to that unlock key.
    static void SetWheelsUnlocked(int vehicle, int wheelNum, bool status);
    /// Records `index` as the wheel set fitted to bike `vehNum`.
    static void SetWheelSelected(int vehNum, int index);
    /// The wheel set fitted to bike `vehNum`; 0 when none was recorded.
    static int32_t GetWheelSelected(int vehNum);
};
