/*
 * Pins the exact text of composed preference keys and the numbering of scenes and switches, since
 * saved values are looked up and compared by them.
 */
#include "core/pref_keys.h"

#include <gtest/gtest.h>

TEST(PrefKeys, CompositeKeysAreFixedTextAndDigits) {
    struct Case {
        std::string built, expected;
    };
    // Several expected strings are joined from pieces, so 10 must come out as the digits '1' and
    // '0'.
    const Case cases[] = {
        {keys::vehicleOwned(0), "Vehicle 0"},
        {keys::vehicleOwned(10), std::string("Vehicle ") + '1' + '0'},
        {keys::vehicleOwned(12), "Vehicle 12"},
        {keys::bikerOwned(3), "Biker 3"},
        {keys::wheelSetUnlocked(0, 1), std::string("Vehicle_") + '0' + "_Wheels_" + '1'},
        {keys::wheelSetUnlocked(2, 4), "Vehicle_2_Wheels_4"},
        {keys::wheelSetFitted(0), std::string("Vehicle_") + '0' + "Selected_"},
        {keys::wheelSetFitted(2), "Vehicle_2Selected_"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(PrefKeys, SceneIndexConventions) {
    EXPECT_EQ(keys::sceneOfLevelEntry(0), 1);
    EXPECT_EQ(keys::sceneOfLevelEntry(19), 20);
    for (int s = 0; s <= 21; ++s) EXPECT_EQ(keys::offersRating(s), s == 2 || s == 4 || s == 6 || s == 8 || s == 10) << s;
    // On is 0 and off is 1, the reverse of a bool.
    EXPECT_EQ(keys::ON, 0);
    EXPECT_EQ(keys::OFF, 1);
}
