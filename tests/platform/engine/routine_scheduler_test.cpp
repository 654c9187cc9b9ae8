// Routines: what each wait waits for, at time scale 1 and 0, stopping them from outside and from
// inside, nested starts, failures, and routines tied to their object's life.

#include "platform/engine/routine_scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/engine/async_operation.h"
#include "platform/engine/routine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Routine;
using testsupport::EngineTest;
using testsupport::journal;

// A quarter is exact in binary, so sums of frame times have no rounding: two frames make exactly
// 0.5, and the tests can name the precise frame in which a wait ends.
constexpr float kDt = 0.25f;

// Routines are free functions taking their arguments by value, so the coroutine frame owns them.
Routine ticker(TestRecorder* r, int times) {
    // Each pass notes before it waits, so the first tick falls inside StartCoroutine itself and
    // "Done" comes one frame after the last tick: three times started at frame 0 give Tick 0, 1, 2
    // and Done 3.
    for (int i = 0; i < times; ++i) {
        r->note("Tick", std::to_string(r->engine().time().frameCount()));
        co_await engine::NextFrame{};
    }
    r->note("Done", std::to_string(r->engine().time().frameCount()));
}

// Nothing is noted before the wait, so the one line in the journal carries the frame number at
// which the wait ended.
Routine waitScaled(TestRecorder* r, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    r->note("Resumed", std::to_string(r->engine().time().frameCount()));
}

Routine waitRealtime(TestRecorder* r, float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    r->note("Resumed", std::to_string(r->engine().time().frameCount()));
}

// The test holds the same two pointers: it reads how often the condition was asked and flips the
// answer between frames. Shared ownership keeps both values alive for as long as the routine may
// still ask.
Routine waitUntil(TestRecorder* r, std::shared_ptr<int> checks, std::shared_ptr<bool> go) {
    auto ready = [checks, go] {
        ++*checks;
        return *go;
    };
    co_await engine::WaitUntil(ready);
    r->note("Resumed", std::to_string(r->engine().time().frameCount()));
}

Routine awaitLoad(TestRecorder* r, std::shared_ptr<engine::AsyncOperation> op) {
    co_await op;
    // One string records the frame, the state of the operation and whether the new scene's object
    // can be found, all at the moment of resuming; looked up after the frame, they could not show
    // the order.
    r->note("Loaded", std::to_string(r->engine().time().frameCount()) + (op->isDone() ? " done" : " pending") +
                          (r->engine().find("Loaded") ? " present" : " missing"));
}

Routine stopsItself(TestRecorder* r, bool all) {
    r->note("Before");
    // This wait must come before the id is read: the test stores the id in r->number after
    // StartCoroutine returns, and by then the routine has already run up to here.
    co_await engine::NextFrame{};
    r->note("Stopping");
    if (all)
        r->StopAllCoroutines();
    else
        r->StopCoroutine(static_cast<engine::RoutineId>(r->number));
    // A stop doesn't unwind the running body. The code goes on to its next co_await and is not
    // resumed from there, so "After" must not appear.
    r->note("StillRunsToItsNextWait");
    co_await engine::NextFrame{};
    r->note("After");
}

Routine inner(TestRecorder* r) {
    r->note("InnerStart");
    co_await engine::NextFrame{};
    r->note("InnerNext");
}

Routine outer(TestRecorder* r) {
    r->note("OuterStart");
    co_await engine::NextFrame{};
    // The inner routine runs up to its own first wait inside this call, which puts "InnerStart"
    // ahead of "OuterAfterStart".
    r->StartCoroutine(inner(r));
    r->note("OuterAfterStart");
    co_await engine::NextFrame{};
    r->note("OuterNext");
}

// The wait moves the throw out of StartCoroutine and into a frame, where the scheduler is the one
// resuming the routine.
Routine throwsLater(TestRecorder*) {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom in a routine");
}

Routine noWait(TestRecorder* r) {
    r->note("Ran");
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

class RoutineTest : public EngineTest {};

TEST_F(RoutineTest, NextFrameResumesOncePerFrameEvenAtTimeScaleZero) {
    TestRecorder& r = spawn("R");
    eng.time().timeScale = 0;
    // A routine that is still waiting has a nonzero id; 0 means there is nothing left to stop.
    EXPECT_NE(r.StartCoroutine(ticker(&r, 3)), 0u);
    // Two frames more than needed, to show that a finished routine neither resumes again nor stays
    // in the count.
    frames(5, kDt);
    EXPECT_EQ(journal().only({"Tick", "Done"}),
              (std::vector<std::string>{"R.Tick:0", "R.Tick:1", "R.Tick:2", "R.Done:3"}));
    EXPECT_EQ(eng.routines().count(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedDuringUpdateWaitsForTheNextFrame) {
    TestRecorder& r = spawn("R");
    r.hooks["Update"] = [](TestRecorder& self) {
        // The hook removes itself so that frame 1 alone starts a routine. Its first tick is noted
        // at once in frame 1; resuming it again in the same frame would give "Done:1".
        self.hooks.erase("Update");
        self.StartCoroutine(ticker(&self, 1));
    };
    frames(3, kDt);
    EXPECT_EQ(journal().only({"Tick", "Done"}), (std::vector<std::string>{"R.Tick:1", "R.Done:2"}));
}

struct WaitCase {
    const char* name;
    bool realtime;
    float seconds;
    float timeScale;
    int64_t resumesAtFrame;  // -1: not within 12 frames
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// The wait starts before the first frame, at frame 0, so the expected frame is the number of steps
// its clock needs to reach or pass the given seconds.
TEST_P(RoutineWaitTest, ResumesWhenItsClockReachesTheWait) {
    const WaitCase& c = GetParam();
    TestRecorder& r = spawn("R");
    eng.time().timeScale = c.timeScale;
    r.StartCoroutine(c.realtime ? waitRealtime(&r, c.seconds) : waitScaled(&r, c.seconds));
    frames(12, kDt);
    auto resumed = journal().only({"Resumed"});
    if (c.resumesAtFrame < 0) {
        // The message is evaluated only when the check fails, and then the list has a first item
        // to show.
        EXPECT_TRUE(resumed.empty()) << resumed.front();
    } else {
        EXPECT_EQ(resumed, std::vector<std::string>{"R.Resumed:" + std::to_string(c.resumesAtFrame)});
    }
}

// Scaled time moves by 0.25 * timeScale per frame: at half speed 0.125, so 0.5 takes 4 frames, and
// at scale 0 it never arrives. A wait of 0.6 is still open at 0.5 and ends at 0.75, in frame 3.
// Realtime waits ignore the scale, so 0.75 takes 3 frames at half speed too.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"scaled", false, 0.5f, 1, 2},
                                           WaitCase{"scaled_between_frames", false, 0.6f, 1, 3},
                                           WaitCase{"scaled_half_speed", false, 0.5f, 0.5f, 4},
                                           WaitCase{"scaled_frozen", false, 0.5f, 0, -1},
                                           WaitCase{"realtime", true, 0.5f, 1, 2},
                                           WaitCase{"realtime_while_frozen", true, 0.5f, 0, 2},
                                           WaitCase{"realtime_half_speed", true, 0.75f, 0.5f, 3}),
                         testsupport::CaseName());

TEST_F(RoutineTest, ScaledWaitContinuesAfterTheTimeScaleComesBack) {
    TestRecorder& r = spawn("R");
    r.StartCoroutine(waitScaled(&r, 0.5f));
    frames(1, kDt);  // 0.25 of 0.5 done
    eng.time().timeScale = 0;
    frames(10, kDt);
    EXPECT_TRUE(journal().only({"Resumed"}).empty());
    eng.time().timeScale = 1;
    // Frames 2 to 11 add nothing but don't reset the wait either, so the missing 0.25 is made up
    // in frame 12.
    frames(1, kDt);
    EXPECT_EQ(journal().only({"Resumed"}), std::vector<std::string>{"R.Resumed:12"});
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndResumesInTheFirstFrameItHolds) {
    TestRecorder& r = spawn("R");
    auto checks = std::make_shared<int>(0);
    auto go = std::make_shared<bool>(false);
    r.StartCoroutine(waitUntil(&r, checks, go));
    frames(3, kDt);
    // Three checks in three frames: the condition is not asked at the start, only once in each
    // frame.
    EXPECT_EQ(*checks, 3);
    EXPECT_TRUE(journal().only({"Resumed"}).empty());
    *go = true;
    frames(2, kDt);
    // Frame 4 asks once more, gets true and resumes; frame 5 asks nothing, because the wait is
    // over.
    EXPECT_EQ(*checks, 4);
    EXPECT_EQ(journal().only({"Resumed"}), std::vector<std::string>{"R.Resumed:4"});
}

TEST_F(RoutineTest, AwaitingASceneLoadResumesInTheFrameTheLoadCompletes) {
    eng.setBuildList({testsupport::fixturePath("engine/small_scene.json")});
    eng.setLoadFrames(2);
    TestRecorder& r = spawn("Loader");
    // The loader has to outlive the scene change, since its routine would end together with its
    // object.
    eng.dontDestroyOnLoad(&r.gameObject());
    auto op = eng.loadSceneAsync(0);
    r.StartCoroutine(awaitLoad(&r, op));
    // With two load frames the operation is still pending after frame 2 and completes in frame 3.
    // The routine resumes in that same frame, with the operation done and the new objects in
    // place.
    frames(2, kDt);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(journal().only({"Loaded"}).empty());
    frames(1, kDt);
    EXPECT_EQ(journal().only({"Loaded"}), std::vector<std::string>{"Loader.Loaded:3 done present"});
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutine) {
    TestRecorder& r = spawn("R");
    engine::RoutineId first = r.StartCoroutine(ticker(&r, 10));
    // The second routine must be untouched by the stop: its 1.0 seconds take 4 frames of 0.25.
    r.StartCoroutine(waitScaled(&r, 1.0f));
    frames(1, kDt);
    r.StopCoroutine(first);
    r.StopCoroutine(first);       // twice: harmless
    r.StopCoroutine(first + 99);  // unknown id: harmless
    frames(6, kDt);
    EXPECT_EQ(journal().only({"Tick"}), (std::vector<std::string>{"R.Tick:0", "R.Tick:1"}));
    EXPECT_EQ(journal().only({"Resumed"}), std::vector<std::string>{"R.Resumed:4"});
}

TEST_F(RoutineTest, StopAllCoroutinesStopsEveryRoutineOfThatComponentOnly) {
    TestRecorder& a = spawn("A");
    TestRecorder& b = spawn("B");
    a.StartCoroutine(ticker(&a, 10));
    a.StartCoroutine(waitRealtime(&a, 0.5f));
    b.StartCoroutine(ticker(&b, 2));
    // The stop comes before any frame, yet "A.Tick:0" is expected, because that tick ran inside
    // StartCoroutine. The realtime wait of A must not resume in frame 2, while B goes on to its
    // end.
    a.StopAllCoroutines();
    frames(4, kDt);
    EXPECT_EQ(journal().only({"Tick", "Resumed", "Done"}),
              (std::vector<std::string>{"A.Tick:0", "B.Tick:0", "B.Tick:1", "B.Done:2"}));
    EXPECT_EQ(eng.routines().count(), 0u);
}

struct SelfStopCase {
    const char* name;
    bool all;
};

class RoutineSelfStopTest : public RoutineTest, public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(RoutineSelfStopTest, ARoutineThatStopsItselfNeverResumesAgain) {
    TestRecorder& r = spawn("R");
    // "Before" is noted during this call; the id is stored afterwards, in time for the routine to
    // read it in frame 1.
    r.number = static_cast<int>(r.StartCoroutine(stopsItself(&r, GetParam().all)));
    frames(5, kDt);
    EXPECT_EQ(journal().only({"Before", "Stopping", "StillRunsToItsNextWait", "After"}),
              (std::vector<std::string>{"R.Before", "R.Stopping", "R.StillRunsToItsNextWait"}));
    // The entry is gone although the stop came from inside the routine while it was running.
    EXPECT_EQ(eng.routines().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(How, RoutineSelfStopTest,
                         ::testing::Values(SelfStopCase{"by_id", false}, SelfStopCase{"all", true}),
                         testsupport::CaseName());

TEST_F(RoutineTest, ARoutineStartedFromARoutineRunsAtOnceAndThenBothGoOn) {
    TestRecorder& r = spawn("R");
    r.StartCoroutine(outer(&r));
    // Frame 1 resumes outer, which starts inner; inner is not resumed again in that frame. In
    // frame 2 both resume in the order they were started, so "OuterNext" comes before "InnerNext".
    frames(3, kDt);
    EXPECT_EQ(journal().only({"OuterStart", "InnerStart", "OuterAfterStart", "InnerNext", "OuterNext"}),
              (std::vector<std::string>{"R.OuterStart", "R.InnerStart", "R.OuterAfterStart", "R.OuterNext",
                                        "R.InnerNext"}));
    EXPECT_EQ(eng.routines().count(), 0u);
}

// The exception must not leave frames() or disturb the neighbour: the ticker started after the
// failing routine still gets to its end in frame 3.
TEST_F(RoutineTest, ARoutineThatThrowsIsEndedWithOneErrorLine) {
    TestRecorder& r = spawn("R");
    r.StartCoroutine(throwsLater(&r));
    r.StartCoroutine(ticker(&r, 3));
    frames(4, kDt);
    EXPECT_EQ(logCount(engine::LogLevel::Error, "boom in a routine"), 1);
    EXPECT_EQ(journal().only({"Done"}), std::vector<std::string>{"R.Done:3"});
    EXPECT_EQ(eng.routines().count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsRunsAtOnceAndReportsNoId) {
    TestRecorder& r = spawn("R");
    // The routine is finished before StartCoroutine returns, so no id is handed out and nothing is
    // counted.
    EXPECT_EQ(r.StartCoroutine(noWait(&r)), 0u);
    EXPECT_EQ(journal().count("R.Ran"), 1);
    EXPECT_EQ(eng.routines().count(), 0u);
}

TEST_F(RoutineTest, NoRoutineStartsOnAnInactiveObject) {
    TestRecorder& r = spawn("R");
    r.gameObject().setActive(false);
    EXPECT_EQ(r.StartCoroutine(noWait(&r)), 0u);
    // Id 0 is also what a routine that ran to its end returns, so the journal is what shows that
    // the body was never entered.
    EXPECT_EQ(journal().count("R.Ran"), 0);
}

// Switching the object off stops its routines at once. A destroy takes effect at the end of the frame
// and the object works until then, so its routines run through the frame that removes it: a destroy
// asked between frames 1 and 2 (or inside frame 2) lets frame 2's tick happen, and nothing after.
struct EndCase {
    const char* name;
    // Ends the object, the component or its activity; plain free functions fit this pointer.
    void (*end)(engine::Engine&, TestRecorder&);
    bool insideFrame;  // asked from the object's own Update in frame 2, else between frames 1 and 2
    std::vector<std::string> ticks;
};

class RoutineOwnerEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineOwnerEndTest, EndsTheRoutinesOfTheComponent) {
    const EndCase& c = GetParam();
    TestRecorder& r = spawn("R");
    r.StartCoroutine(ticker(&r, 10));
    frames(1, kDt);
    if (c.insideFrame) {
        // c may be captured by reference because the parameter outlives the test body.
        r.hooks["Update"] = [&c, this](TestRecorder& self) {
            self.hooks.erase("Update");
            c.end(eng, self);
        };
    } else {
        c.end(eng, r);
    }
    // Ten ticks would run on well past these frames, so a missing tick comes from the ending and
    // not from the routine finishing. Deactivating inside Update already suppresses "Tick:2", so
    // Update runs before routines resume.
    frames(4, kDt);
    EXPECT_EQ(journal().only({"Tick"}), c.ticks);
    EXPECT_EQ(eng.routines().count(), 0u);
}

void deactivate(engine::Engine&, TestRecorder& r) { r.gameObject().setActive(false); }
// The object itself is never switched off here; it becomes inactive through its parent, and that
// must stop its routines just the same.
void deactivateParent(engine::Engine& e, TestRecorder& r) {
    engine::GameObject* p = e.createObject("Parent");
    r.transform().setParent(&p->transform());
    p->setActive(false);
}
void destroyObject(engine::Engine& e, TestRecorder& r) { e.destroy(&r.gameObject()); }
// Removes the component alone; its object stays.
void destroyComponent(engine::Engine& e, TestRecorder& r) { e.destroy(&r); }

const std::vector<std::string> kStoppedAtOnce{"R.Tick:0", "R.Tick:1"};
const std::vector<std::string> kRunsThroughItsLastFrame{"R.Tick:0", "R.Tick:1", "R.Tick:2"};

INSTANTIATE_TEST_SUITE_P(
    Ends, RoutineOwnerEndTest,
    ::testing::Values(EndCase{"deactivated", deactivate, false, kStoppedAtOnce},
                      EndCase{"parent_deactivated", deactivateParent, false, kStoppedAtOnce},
                      EndCase{"deactivated_in_update", deactivate, true, kStoppedAtOnce},
                      EndCase{"object_destroyed", destroyObject, false, kRunsThroughItsLastFrame},
                      EndCase{"component_destroyed", destroyComponent, false, kRunsThroughItsLastFrame},
                      EndCase{"object_destroyed_in_update", destroyObject, true, kRunsThroughItsLastFrame},
                      EndCase{"component_destroyed_in_update", destroyComponent, true, kRunsThroughItsLastFrame}),
    testsupport::CaseName());

// Unlike switching off the object, disabling the component doesn't touch its routines: the ticker
// started at frame 0 still notes "Done:2".
TEST_F(RoutineTest, DisablingTheComponentLeavesItsRoutinesRunning) {
    TestRecorder& r = spawn("R");
    r.StartCoroutine(ticker(&r, 2));
    r.setEnabled(false);
    frames(3, kDt);
    EXPECT_EQ(journal().only({"Done"}), std::vector<std::string>{"R.Done:2"});
}

}  // namespace
