// Objectives whose scene left a reference empty, or whose lookup found nothing: each trigger writes one
// line naming class, function, object and field, and changes nothing else (no crash, no level over).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/pref_keys.h"
#include "objective_world.h"
#include "objectives/car_reset.h"
#include "objectives/car_reset_script.h"
#include "objectives/fence_script.h"
#include "objectives/final_destination.h"
#include "objectives/gate_opened.h"
#include "objectives/stop_bike.h"
#include "objectives/text_activate.h"
#include "objectives/trigger_motion.h"
#include "objectives/turn_activation.h"
#include "objectives/water_destroy.h"

namespace {

using testsupport::ObjectiveWorld;

// Declared ahead because the two types need each other: a case takes the fixture by reference, and
// the fixture's base class takes the case as its parameter type.
class MissingReference;

struct MissingCase {
    const char* name;
    std::function<void(MissingReference&)> act;  ///< builds the object and sends what it reacts to
    engine::LogLevel level;
    const char* line;
};

// The case functions are lambdas outside the class, so they cannot reach protected members of the
// base. The using declarations make the ones they need public.
class MissingReference : public ObjectiveWorld, public ::testing::WithParamInterface<MissingCase> {
public:
    using ObjectiveWorld::bike;
    using ObjectiveWorld::enter;
    using ObjectiveWorld::frames;
    using ObjectiveWorld::hit;
    using ObjectiveWorld::run;
    using ObjectiveWorld::volume;
    engine::Engine& engineOf() { return eng; }
};

// Runs one case: the level starts, the case builds its object and triggers it, and the log is
// searched for the exact expected text. Both the number of matches and their level must be right,
// so a message repeated on each frame fails as surely as a missing one.
TEST_P(MissingReference, LogsOneLineAndChangesNothing) {
    const MissingCase& c = GetParam();
    frames(1);  // the level controller is in play
    // Counted after the first frame, so errors logged while the level starts are not charged to
    // the case.
    const int before = logCount(engine::LogLevel::Error, "");
    c.act(*this);
    int written = 0;
    for (const auto& l : eng.log().lines()) {
        if (l.text != c.line) continue;
        ++written;
        EXPECT_EQ(l.level, c.level) << c.line;
    }
    EXPECT_EQ(written, 1) << c.line;
    // A case that expects a milder level must not add an error on top of its own line.
    if (c.level != engine::LogLevel::Error) {
        EXPECT_EQ(logCount(engine::LogLevel::Error, ""), before);
    }
    EXPECT_NE(controller->currentState, GameControllerScript::isGameOver);
    EXPECT_NE(controller->currentState, GameControllerScript::isLevelClear);
}

// Each entry builds its own objects inside act, and GoogleTest makes a new fixture for every
// entry, so the cases do not depend on their order.
const MissingCase kCases[] = {
    {"WaterWithoutController",
     [](MissingReference& t) {
         t.enter(*t.bike, t.volume<waterDestroy>("Water")->gameObject());
     },
     engine::LogLevel::Error, "waterDestroy.OnTriggerEnter on Water: waterDestroy.s is not set or was destroyed"},
    {"ResetVolumeWithoutService",
     [](MissingReference& t) {
         auto* hazard = t.volume<carResetScript>("Hazard");
         // The hazard gets one frame to start before the bike enters; there is no reset service in
         // this level for it to find.
         t.frames(1);
         t.enter(*t.bike, hazard->gameObject());
     },
     engine::LogLevel::Error,
     "carResetScript.OnTriggerEnter on Hazard: carResetScript.carReset is not set or was destroyed"},
    {"FenceBeforeItsLookup",
     [](MissingReference& t) {
         t.engineOf().prefs().setInt(keys::kMode, keys::kModePro);
         auto* fence = t.volume<fenceScript>("Fence", false);
         // One frame is too early for the fence's lookup, so the hit meets an empty gameManager.
         // This is the case that expects a Debug line, since the field is still waiting to be
         // filled.
         t.frames(1);
         t.hit(*t.bike, fence->gameObject());
     },
     engine::LogLevel::Debug, "fenceScript.OnCollisionEnter on Fence: fenceScript.gameManager is not set; skipped"},
    {"TurnWithoutItsObject",
     [](MissingReference& t) {
         // No bike is sent in: the missing object is reported by Start, so stepping one frame is
         // enough.
         t.volume<TurnActivation>("Turn");
         t.frames(1);
     },
     engine::LogLevel::Error, "TurnActivation.Start on Turn: TurnActivation.Turn is not set or was destroyed"},
    {"TextWithoutItsObjectKeepsItsState",
     [](MissingReference& t) {
         auto* text = t.volume<textActivate>("Text");
         t.frames(1);
         // The entry must leave activate as it was; a flag changed without a text to show would
         // put later entries out of step.
         t.enter(*t.bike, text->gameObject());
         EXPECT_TRUE(text->activate) << "the next entry still shows";
     },
     engine::LogLevel::Error, "textActivate.OnTriggerEnter on Text: textActivate.text is not set or was destroyed"},
    {"MotionWithoutItsPath",
     [](MissingReference& t) {
         auto* motion = t.volume<TriggerMotion>("Motion");
         // The line expected below concerns _path, so the kind that uses it is chosen before the
         // bike enters.
         motion->_thisType = MotionPath;
         t.enter(*t.bike, motion->gameObject());
     },
     engine::LogLevel::Error, "TriggerMotion.OnTriggerEnter on Motion: TriggerMotion._path is not set or was destroyed"},
    {"GateWithoutAWing",
     [](MissingReference& t) {
         t.enter(*t.bike, t.volume<GateOpened>("Gate")->gameObject());
     },
     engine::LogLevel::Error, "GateOpened.OnTriggerEnter on Gate: GateOpened.RightAnimator is not set or was destroyed"},
    {"StopZoneWithoutController",
     [](MissingReference& t) {
         auto* stop = t.volume<StopBike>("Stop");
         t.frames(1);
         // Cleared only after the first frame, so nothing the zone does on starting can fill the
         // field again before the bike enters.
         stop->gameControllerScript = nullptr;
         t.enter(*t.bike, stop->gameObject());
     },
     engine::LogLevel::Error, "StopBike.OnTriggerEnter on Stop: StopBike.gameControllerScript is not set or was destroyed"},
    {"DestinationWithoutController",
     [](MissingReference& t) {
         auto* zone = t.volume<FinalDestination>("Goal");
         // The tag has to match the bike's, or the entry would not count and the hold would never
         // begin.
         zone->desiredTag = "Player";
         t.frames(1);
         t.enter(*t.bike, zone->gameObject());
         // Longer than the 1.7 s hold, so Update reaches the moment of clearing and finds no
         // controller. It then drops startTimer, which keeps the line from being written again on
         // the following frames.
         t.run(2);
         EXPECT_FALSE(zone->startTimer);
         EXPECT_TRUE(zone->gameObject().activeSelf()) << "the zone waits for a controller to clear";
     },
     engine::LogLevel::Error,
     "FinalDestination.Update on Goal: FinalDestination.gameManagerScript is not set or was destroyed"},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Objectives, MissingReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MissingCase>& p) { return std::string(p.param.name); });

}  // namespace
