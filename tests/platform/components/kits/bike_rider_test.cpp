/*
 * Crashes a rider on a small hand-built level and checks what follows: a reset of the bike while
 * the crash count is below the level's limit, and the game-over state past it. The fixture builds
 * the level, the reset service and the bike with its rider, and crashAndWait() starts a crash and
 * runs frames until it is over. The results are read from the log, the level's state and the
 * static crash count that riders share.
 */
#include "platform/components/kits/bike_rider.h"

#include <gtest/gtest.h>

#include "level/game_controller_script.h"
#include "objectives/car_reset.h"
#include "platform/engine/engine.h"
#include "platform/components/kits/bike_controller.h"

namespace {

// Both lines are compared as whole texts, so the spaces at each end and the number of dashes
// count.
constexpr const char* kResetLine = " ------------------------ Reset ------------------ ";
constexpr const char* kGameOverLine = " ------------------------ gameOver ------------------ ";

// Counts the debug lines that contain the fragment anywhere; other log levels are left out even if
// their text matches.
int debugLinesWith(const engine::Log& log, const std::string& fragment) {
    int n = 0;
    for (const auto& l : log.lines())
        if (l.level == engine::LogLevel::Debug && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// A level with a controller, a reset service and a bike whose rider is the object named "Player".
class BikeRiderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* gcObj = e.createObject("GameController");
        gcObj->tag = "GameController";
        level = gcObj->addComponent<GameControllerScript>();
        engine::GameObject* resetObj = e.createObject("ResetService");
        resetObj->tag = "carReset";
        resetObj->addComponent<carReset>();
        engine::GameObject* bikeObj = e.createObject("Bike");
        bike = bikeObj->addComponent<BikeController>();
        engine::GameObject* riderObj = e.createObject("Player");
        // The rider's object is placed under the bike before BikeRider is added, so the component
        // does not exist apart from its bike.
        riderObj->transform().setParent(&bikeObj->transform());
        rider = riderObj->addComponent<BikeRider>();
        rider->crashDuration = 0.5f;
    }
    void crashAndWait() {
        rider->Crash();
        // 40 frames at 1/60 s are about 0.67 s, longer than the 0.5 s crash set in SetUp, so the
        // crash has ended on return.
        for (int i = 0; i < 40; ++i) e.frame(1 / 60.0f);
    }
    engine::Engine e;
    GameControllerScript* level = nullptr;
    BikeController* bike = nullptr;
    BikeRider* rider = nullptr;
};

TEST_F(BikeRiderTest, CrashCountStartsAtZeroWhenARiderIsCreated) {
    // The count is static and outlives a rider. The 5 stands for what an earlier level left
    // behind, and creating any rider must clear it.
    BikeRider::crashCount = 5;
    e.createObject("Another")->addComponent<BikeRider>();
    EXPECT_EQ(BikeRider::crashCount, 0);
}

struct LimitCase {
    int threshold;
    int crashes;
    int resets;
    int failures;  // gameOver lines
    bool failed;   // the level went to its game-over state
};

class BikeRiderLimit : public BikeRiderTest, public ::testing::WithParamInterface<LimitCase> {};

// Traced for a limit of 3 and four crashes: the first three each log a reset and raise the count
// to 3, the fourth logs the game-over line and leaves the count at 3. The count therefore equals
// the number of resets, not of crashes.
TEST_P(BikeRiderLimit, ResetsBelowTheLimitAndFailsPastIt) {
    level->crashesThreshold = GetParam().threshold;
    for (int i = 0; i < GetParam().crashes; ++i) crashAndWait();
    EXPECT_EQ(e.log().countExact(kResetLine), GetParam().resets);
    EXPECT_EQ(e.log().countExact(kGameOverLine), GetParam().failures);
    EXPECT_EQ(BikeRider::crashCount, GetParam().resets);
    EXPECT_EQ(debugLinesWith(e.log(), "carReset: ResetCar"), GetParam().resets);
    EXPECT_EQ(level->currentState == GameControllerScript::isGameOver, GetParam().failed);
}

// The rows sit on both sides of the limit: three crashes at limit 3 still reset, the fourth fails,
// and at limit 0 the very first crash fails.
INSTANTIATE_TEST_SUITE_P(Limits, BikeRiderLimit,
                         ::testing::Values(LimitCase{3, 1, 1, 0, false}, LimitCase{3, 3, 3, 0, false},
                                           LimitCase{3, 4, 3, 1, true}, LimitCase{1, 2, 1, 1, true},
                                           LimitCase{0, 1, 0, 1, true}));

TEST_F(BikeRiderTest, ReportsTheFailureOnlyOnce) {
    level->crashesThreshold = 0;
    crashAndWait();
    ASSERT_FALSE(rider->gameOverArmed);  // cleared by the controller's gameOver
    e.time().timeScale = 1;              // even if something unfreezes the level
    level->currentState = GameControllerScript::isGamePlay;
    crashAndWait();
    // Both failed crashes write the line, but the second finds the rider disarmed, so the level
    // stays in the state set by hand above.
    EXPECT_EQ(e.log().countExact(kGameOverLine), 2);
    EXPECT_EQ(level->currentState, GameControllerScript::isGamePlay);
}

TEST_F(BikeRiderTest, TheBikeIsHeldDuringTheCrashAndFreedAfterTheReset) {
    level->crashesThreshold = 3;
    bike->speed = 50;
    bike->forwardVelocity = 14;
    rider->Crash();
    EXPECT_FALSE(bike->isActive);
    // Read before any frame has run, so Crash() itself must stop the bike and clear its speed.
    EXPECT_EQ(bike->speed, 0);
    rider->Crash();  // a second fall during the first changes nothing
    for (int i = 0; i < 40; ++i) e.frame(1 / 60.0f);
    EXPECT_TRUE(bike->isActive);
    EXPECT_EQ(BikeRider::crashCount, 1);
}

TEST_F(BikeRiderTest, AHardCollisionThrowsTheRiderOff) {
    engine::GameObject* wall = e.createObject("Wall");
    engine::Collision soft;
    soft.gameObject = wall;
    soft.relativeVelocity = {0, 0, 3};
    // The handler is called directly with made-up collisions. A relative speed of 3 is ridden out
    // and 20 throws the rider, so the limit lies between them.
    rider->OnCollisionEnter(soft);
    EXPECT_FALSE(rider->crashed);
    engine::Collision hard;
    hard.gameObject = wall;
    hard.relativeVelocity = {0, 0, 20};
    rider->OnCollisionEnter(hard);
    EXPECT_TRUE(rider->crashed);
}

TEST_F(BikeRiderTest, WithoutResetServiceOrControllerTheCrashStillEnds) {
    e.destroy(&level->gameObject());
    e.destroy(e.findWithTag("carReset"));
    // One frame lets the two removals take effect before the crash begins.
    e.frame(1 / 60.0f);
    crashAndWait();
    EXPECT_FALSE(rider->crashed);
    // With the controller and the service gone, the rider still writes the reset line and gives
    // the bike back.
    EXPECT_EQ(e.log().countExact(kResetLine), 1);
    EXPECT_TRUE(bike->isActive);
}

}  // namespace
