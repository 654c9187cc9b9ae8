/*
 * Pins down the preference keys under which wheel sets are stored, and how the stored numbers are
 * read back. Keys are compared with literal texts because existing saves depend on them: a changed
 * separator would make earlier unlocks unreadable. The manager's static calls take no engine, yet
 * they act on the fixture's preferences, so each test needs the engine fixture.
 */
#include "menu/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pref_keys.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

struct KeyCase {
    const char* name;
    int vehicle;
    int wheel;
    const char* unlockKey;
    const char* fittedKey;
};

class WheelKeys : public testsupport::EngineTest, public ::testing::WithParamInterface<KeyCase> {};

// Builds each key from the public constants, then goes through the setters and getters, so
// constants and methods cannot drift apart. In the fitted key the index is followed directly by
// the suffix: bike 12 gives "Vehicle_12Selected_".
TEST_P(WheelKeys, AreTheFixedTextsAndTheDecimalIndicesWithNothingBetween) {
    const KeyCase& k = GetParam();
    EXPECT_EQ(std::string(PlayerPrefsManager::VEHICLE_NO) + std::to_string(k.vehicle) + PlayerPrefsManager::WHEELS +
                  std::to_string(k.wheel),
              k.unlockKey);
    EXPECT_EQ(std::string(PlayerPrefsManager::VEHICLE_NO) + std::to_string(k.vehicle) + PlayerPrefsManager::SELECTED,
              k.fittedKey);

    PlayerPrefsManager::SetWheelsUnlocked(k.vehicle, k.wheel, true);
    PlayerPrefsManager::SetWheelSelected(k.vehicle, k.wheel);
    EXPECT_EQ(eng.prefs().getInt(k.unlockKey), 1);
    EXPECT_EQ(eng.prefs().getInt(k.fittedKey), k.wheel);
    EXPECT_TRUE(PlayerPrefsManager::GetWheelsUnlocked(k.vehicle, k.wheel));
    EXPECT_EQ(PlayerPrefsManager::GetWheelSelected(k.vehicle), k.wheel);

    PlayerPrefsManager::SetWheelsUnlocked(k.vehicle, k.wheel, false);
    // Locking a set stores 0 and keeps the key; the key is not deleted.
    EXPECT_TRUE(eng.prefs().hasKey(k.unlockKey));
    EXPECT_EQ(eng.prefs().getInt(k.unlockKey), 0);
    EXPECT_FALSE(PlayerPrefsManager::GetWheelsUnlocked(k.vehicle, k.wheel));
}

INSTANTIATE_TEST_SUITE_P(Keys, WheelKeys,
                         ::testing::Values(KeyCase{"FirstSetOfFirstBike", 0, 1, "Vehicle_0_Wheels_1", "Vehicle_0Selected_"},
                                           KeyCase{"Bike3Set2", 3, 2, "Vehicle_3_Wheels_2", "Vehicle_3Selected_"},
                                           KeyCase{"TwoDigits", 12, 10, "Vehicle_12_Wheels_10", "Vehicle_12Selected_"}),
                         testsupport::CaseName{});

struct StoredCase {
    const char* name;
    int stored;
    bool unlocked;
};

class UnlockValue : public testsupport::EngineTest, public ::testing::WithParamInterface<StoredCase> {};

// The getter compares with 1 instead of testing for non-zero, so 2 and -1 count as locked.
TEST_P(UnlockValue, CountsOnlyExactlyOne) {
    eng.prefs().setInt(keys::wheelSetUnlocked(1, 1), GetParam().stored);
    EXPECT_EQ(PlayerPrefsManager::GetWheelsUnlocked(1, 1), GetParam().unlocked);
}

INSTANTIATE_TEST_SUITE_P(Values, UnlockValue,
                         ::testing::Values(StoredCase{"Zero", 0, false}, StoredCase{"One", 1, true},
                                           StoredCase{"Two", 2, false}, StoredCase{"MinusOne", -1, false}),
                         testsupport::CaseName{});

class WheelKeyDefaults : public testsupport::EngineTest {};

TEST_F(WheelKeyDefaults, AnAbsentFittedKeyMeansTheFirstSet) {
    // The default 0 is also the index of the first set, so "never fitted" and "set 0 fitted" read
    // the same.
    EXPECT_EQ(PlayerPrefsManager::GetWheelSelected(4), 0);
    // Being fitted by default does not unlock set 0.
    EXPECT_FALSE(PlayerPrefsManager::GetWheelsUnlocked(4, 0));
}

}  // namespace
