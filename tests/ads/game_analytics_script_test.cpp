// The first-run marker and the analytics operations that record nothing.

#include "ads/game_analytics_script.h"

#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "support/engine_fixture.h"

namespace {

// Runs the analytics component inside the fixture's engine and judges it by its traces in the
// preferences and the log. One test follows the first-open marker across two scene loads; the
// other compares both stores before and after a series of calls.
class GameAnalyticsScriptTest : public testsupport::EngineTest {};

TEST_F(GameAnalyticsScriptTest, MarksTheFirstOpenOnceAndLeavesALaterValueAlone) {
    EXPECT_FALSE(eng.prefs().hasKey(keys::kFirstTimeOpen));
    load(R"({"objects": [{"name": "Analytics", "components": [{"class": "Game_Analytics_Script"}]}]})");
    EXPECT_FALSE(eng.prefs().hasKey(keys::kFirstTimeOpen));  // on the first frame, not when created
    frames(1);
    EXPECT_EQ(eng.prefs().getInt(keys::kFirstTimeOpen), 1);

    // 5 differs from the 1 that a first run writes, so an overwrite would show.
    eng.prefs().setInt(keys::kFirstTimeOpen, 5);  // whatever is there stays
    load(R"({"objects": [{"name": "Analytics", "components": [{"class": "Game_Analytics_Script"}]}]})");
    frames(2);
    EXPECT_EQ(eng.prefs().getInt(keys::kFirstTimeOpen), 5);
}

TEST_F(GameAnalyticsScriptTest, TheEventOperationsChangeNothing) {
    Game_Analytics_Script* g = Game_Analytics_Script::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gameObject().name, "Game_Analytics_Script");
    // The marker is written on the first frame, so that frame must pass before the snapshot or it
    // would count as a change.
    frames(1);
    auto prefsBefore = eng.prefs().all();
    size_t logBefore = eng.log().lines().size();
    g->LogEventFB("level_start");
    g->LogEventFB("levels", "level_start");
    g->LevelLoading();
    g->RewardedAdsCalled("menu");
    g->IntAdsCalled("pause");
    g->IntAdsCalled();
    // The same operations are also reached by name, with a JSON argument where they take text.
    for (const char* op : {"LevelLoading", "IntAdsCalled"}) EXPECT_TRUE(eng.callOperation(*g, op));
    EXPECT_TRUE(eng.callOperation(*g, "LogEventFB", nlohmann::json("x")));
    EXPECT_TRUE(eng.callOperation(*g, "RewardedAdsCalled", nlohmann::json("x")));
    frames(1);
    EXPECT_EQ(eng.prefs().all(), prefsBefore);
    EXPECT_EQ(eng.log().lines().size(), logBefore);
}

}  // namespace
