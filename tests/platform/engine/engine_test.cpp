// The frame loop: the order of the steps inside one frame, the clock, fixed steps, frame hooks, the
// end-of-frame commit of saved data, and which engine is current.

#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;
using Lines = std::vector<std::string>;

// Waits before its first note, so starting the routine records nothing and each line belongs to a
// frame. The loop has no end: the routine runs until its owner goes.
engine::Routine markEachFrame(TestRecorder* r) {
    for (;;) {
        co_await engine::NextFrame{};
        r->note("Routine");
    }
}

class FrameTest : public EngineTest {};

TEST_F(FrameTest, OneFrameRunsItsStepsInOrder) {
    TestRecorder& r = spawn("R");
    // Equal to the frame time used below, so exactly one fixed step fits into the frame.
    eng.time().fixedDeltaTime = 1.0f / 60.0f;
    eng.frameHooks.push_back([] { testsupport::journal().add("Hook"); });
    // A delay of zero does not call the operation here. It comes up in the next frame, after the
    // hooks, which is why Ping still appears although the journal is cleared first.
    r.Invoke("Ping", 0);
    r.StartCoroutine(markEachFrame(&r));
    r.hooks["OnGUI"] = [this](TestRecorder& self) {
        self.hooks.erase("OnGUI");
        eng.destroy(&self.gameObject());
    };
    // Drops what creating the recorder wrote, so that the list below holds this one frame and
    // nothing else.
    journal().clear();
    frames(1, 1.0f / 60.0f);
    // The destroy was asked for in OnGUI, the last callback, yet its OnDisable and OnDestroy fall
    // in the same frame: pending destroys are carried out at the end.
    EXPECT_EQ(journal().all(), (Lines{"R.Start", "R.FixedUpdate", "R.Update", "Hook", "R.Ping", "R.Routine",
                                      "R.LateUpdate", "R.OnGUI", "R.OnDisable", "R.OnDestroy"}));
}

TEST_F(FrameTest, AFinishedSceneLoadComesBeforeStartInTheSameFrame) {
    eng.setBuildList({testsupport::fixturePath("engine/small_scene.json")});
    // With no frames to wait, the load completes in the very next frame.
    eng.setLoadFrames(0);
    eng.loadSceneAsync(0);
    frames(1);
    // The object goes through its whole start-up and also gets a full Update and LateUpdate in the
    // frame that loaded it, so its first frame is not lost.
    EXPECT_EQ(journal().of("Loaded"), (Lines{"Loaded.Awake", "Loaded.OnEnable", "Loaded.Start", "Loaded.Update",
                                             "Loaded.LateUpdate", "Loaded.OnGUI"}));
}

TEST_F(FrameTest, TheClockScalesGameTimeButNotRealTime) {
    // Two frames at full speed give 0.5 of game time, and two at half speed add 0.25, hence 0.75.
    // Real time counts all four frames in full and reaches 1.0.
    frames(2, 0.25f);
    eng.time().timeScale = 0.5f;
    frames(2, 0.25f);
    EXPECT_EQ(eng.time().frameCount(), 4);
    EXPECT_FLOAT_EQ(eng.time().unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(eng.time().time(), 0.75f);
    EXPECT_FLOAT_EQ(eng.time().deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(eng.time().unscaledDeltaTime(), 0.25f);
    // A scale of zero stops game time but not real time, which goes on to 1.25.
    eng.time().timeScale = 0;
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(eng.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(eng.time().time(), 0.75f);
    frames(1, -1.0f);  // a negative frame time counts as none
    EXPECT_FLOAT_EQ(eng.time().unscaledTime(), 1.25f);
}

// The expected steps are the whole fixed steps of 0.25 in frames * dt * timeScale. Five frames of
// 0.125 give 0.625, which is two steps with 0.125 left over.
struct FixedCase {
    const char* name;
    float dt;
    float timeScale;
    int frames;
    int steps;
};

class FixedStepTest : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, RunsOneFixedUpdatePerWholeFixedStepOfScaledTime) {
    const FixedCase& c = GetParam();
    TestRecorder& r = spawn("R");
    eng.time().fixedDeltaTime = 0.25f;
    eng.time().timeScale = c.timeScale;
    int physics = 0;
    // A value no step can report, so a hook that did not run cannot pass for one that did.
    float seenDelta = -1;
    eng.physicsStep = [&physics](float) { ++physics; };
    r.hooks["FixedUpdate"] = [&seenDelta, this](TestRecorder&) {
        // Inside a fixed step deltaTime reads as the fixed step and not the frame's time, so the
        // same movement code works in both kinds of update.
        seenDelta = eng.time().deltaTime();
        EXPECT_TRUE(eng.time().inFixedStep());
    };
    frames(c.frames, c.dt);
    EXPECT_EQ(journal().count("R.FixedUpdate"), c.steps);
    // The physics step runs as often as FixedUpdate, one for one.
    EXPECT_EQ(physics, c.steps);
    if (c.steps > 0) {
        EXPECT_FLOAT_EQ(seenDelta, 0.25f);
    }
    EXPECT_FALSE(eng.time().inFixedStep());
    // Once the fixed steps are over, deltaTime is back to the frame's own scaled value.
    EXPECT_FLOAT_EQ(eng.time().deltaTime(), c.dt * c.timeScale);
}

INSTANTIATE_TEST_SUITE_P(Steps, FixedStepTest,
                         ::testing::Values(FixedCase{"one_per_frame", 0.25f, 1, 4, 4},
                                           FixedCase{"two_per_frame", 0.5f, 1, 3, 6},
                                           FixedCase{"accumulates_short_frames", 0.125f, 1, 5, 2},
                                           FixedCase{"slow_motion", 0.25f, 0.5f, 4, 2},
                                           FixedCase{"frozen", 0.25f, 0, 8, 0}),
                         testsupport::CaseName());

// A frame always ends: the time scale and the frame time are brought into their ranges, and a backlog
// of fixed steps past the per-frame limit is dropped in one go, however large it is.
struct BoundCase {
    const char* name;
    float timeScale;
    float dt;
    // What timeScale itself must read after the frame: the engine writes the corrected value back.
    float effectiveScale;
    float effectiveDt;
};

class FrameBoundsTest : public EngineTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(FrameBoundsTest, AFrameEndsWithTheScaleAndTheFrameTimeInTheirRanges) {
    const BoundCase& c = GetParam();
    spawn("R");
    eng.time().fixedDeltaTime = 0.02f;
    // An ordinary frame first, so that the recorder's start-up is over before the extreme one.
    frames(1);
    eng.time().timeScale = c.timeScale;
    const double before = eng.time().timeAsDouble();
    journal().clear();
    frames(1, c.dt);
    EXPECT_FLOAT_EQ(eng.time().timeScale, c.effectiveScale);
    EXPECT_FLOAT_EQ(eng.time().unscaledDeltaTime(), c.effectiveDt);
    EXPECT_FLOAT_EQ(eng.time().deltaTime(), c.effectiveDt * c.effectiveScale);
    // Game time moves on by the full amount even when fixed steps were dropped. It is read as a
    // double because one frame can add 10 * 100 = 1000 seconds, where a float becomes coarse.
    EXPECT_NEAR(eng.time().timeAsDouble() - before, c.effectiveDt * c.effectiveScale, 1e-3);
    // A frame of 1000 scaled seconds holds 50,000 steps of 0.02, but no more than 50 may run.
    EXPECT_LE(journal().count("R.FixedUpdate"), 50);
    // Nothing of the backlog is left for the next frame but the part of one step.
    journal().clear();
    eng.time().timeScale = 1;
    // A frame of zero length adds no time, so a FixedUpdate here could come only from a backlog
    // carried over. Update still runs.
    frames(1, 0);
    EXPECT_EQ(journal().count("R.FixedUpdate"), 0);
    EXPECT_EQ(journal().count("R.Update"), 1);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// The scale is held to 0 to 100 and the frame time to 0 to 10. Not-a-number becomes 0 in both; it
// needs its own cases because comparisons with it are false, so a plain range check can let it
// through.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FrameBoundsTest,
    ::testing::Values(BoundCase{"HugeScale", 1e30f, 1.0f / 60, 100, 1.0f / 60},
                      BoundCase{"InfiniteScale", kInf, 0.25f, 100, 0.25f},
                      BoundCase{"TopOfTheRange", 100, 0.25f, 100, 0.25f},
                      BoundCase{"NotANumberScale", std::numeric_limits<float>::quiet_NaN(), 0.25f, 0, 0.25f},
                      BoundCase{"NegativeScale", -3, 0.25f, 0, 0.25f},
                      BoundCase{"HugeFrame", 1, 1e30f, 1, 10},
                      BoundCase{"HugeFrameAndScale", 1e30f, kInf, 100, 10},
                      BoundCase{"NotANumberFrame", 1, std::numeric_limits<float>::quiet_NaN(), 1, 0}),
    testsupport::CaseName());

TEST_F(FrameTest, AFrameHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    spawn("R");
    eng.frameHooks.push_back([] { throw engine::MissingReferenceError("hook lost its target"); });
    frames(2);
    // Two frames give two lines: a hook that throws stays in the list and is called again in the
    // next frame.
    EXPECT_EQ(logCount(engine::LogLevel::Error, "hook lost its target"), 2);
    EXPECT_EQ(journal().count("R.LateUpdate"), 2);
}

TEST_F(FrameTest, SavedDataWrittenDuringAFrameIsCommittedAtItsEnd) {
    TestRecorder& r = spawn("R");
    r.hooks["Update"] = [](TestRecorder& self) { self.prefs().setInt("Cash", 5); };
    // LateUpdate comes after Update in the same frame, so the write must still be waiting here.
    r.hooks["LateUpdate"] = [](TestRecorder& self) { EXPECT_EQ(self.prefs().pendingCount(), 1u); };
    frames(1);
    EXPECT_EQ(eng.prefs().pendingCount(), 0u);
    // The value still reads back once nothing is pending, so the count fell because the write was
    // committed and not because it was dropped.
    EXPECT_EQ(eng.prefs().getInt("Cash"), 5);
}

TEST_F(FrameTest, OperationsByNameCheckTheirArgument) {
    TestRecorder& r = spawn("R");
    struct Case {
        const char* op;
        engine::Json arg;
        bool ok;
        // The one journal line a successful call must leave; null for a call that must be refused.
        const char* entry;
    };
    // Arguments are checked, not converted: "3" is no int, 1 is no bool, and Ping takes no
    // argument but null. A whole number does pass as a float. The large integers matter because
    // cutting them to 32 bits would give 0 for 4294967296 and -1 for 18446744073709551615. 1e300
    // is beyond the range of a float.
    const std::vector<Case> cases{
        {"Ping", nullptr, true, "R.Ping"},          {"PingInt", 3, true, "R.PingInt:3"},
        {"PingFloat", 2, true, "R.PingFloat:2"},    {"PingFloat", 0.5, true, "R.PingFloat:0.5"},
        {"PingBool", true, true, "R.PingBool:1"},   {"PingText", "hi", true, "R.PingText:hi"},
        {"PingInt", 2.5, false, nullptr},           {"PingInt", "3", false, nullptr},
        {"PingInt", 4294967296LL, false, nullptr},  {"PingBool", 1, false, nullptr},
        {"PingInt", 18446744073709551615ULL, false, nullptr},  {"PingFloat", 1e300, false, nullptr},
        {"Ping", 1, false, nullptr},                {"Missing", nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        journal().clear();
        EXPECT_EQ(eng.callOperation(r, c.op, c.arg), c.ok) << c.op << " " << c.arg.dump();
        // A refused call must leave the journal empty: the operation is not run with some
        // substitute value.
        EXPECT_EQ(journal().all(), c.entry ? Lines{c.entry} : Lines{}) << c.op << " " << c.arg.dump();
    }
}

TEST(EngineCurrent, IsTheNewestLiveEngineWhateverOrderTheyEndIn) {
    auto a = std::make_unique<engine::Engine>();
    auto b = std::make_unique<engine::Engine>();
    EXPECT_EQ(&engine::Engine::current(), b.get());
    // Running a frame makes an engine current only for that frame; afterwards the newest one is
    // current again.
    a->frame(0.01f);
    EXPECT_EQ(&engine::Engine::current(), b.get());
    a.reset();
    EXPECT_EQ(&engine::Engine::current(), b.get());
    auto c = std::make_unique<engine::Engine>();
    EXPECT_EQ(&engine::Engine::current(), c.get());
    // The current engine falls back to the newest one still alive. That is b, since a has already
    // gone.
    c.reset();
    EXPECT_EQ(&engine::Engine::current(), b.get());
    b.reset();
    EXPECT_FALSE(engine::Engine::hasCurrent());
}

TEST(EngineCurrent, IsTheEngineRunningAFrame) {
    engine::Engine outer;
    // Made second, so it is the current engine outside of frames. Only the running frame can make
    // the hook see the other one.
    engine::Engine inner;
    engine::GameObject* g = outer.createObject("G");
    TestRecorder* r = g->addComponent<TestRecorder>();
    engine::Engine* seen = nullptr;
    r->hooks["Update"] = [&seen](TestRecorder&) { seen = &engine::Engine::current(); };
    outer.frame(0.01f);
    EXPECT_EQ(seen, &outer);
    EXPECT_EQ(&engine::Engine::current(), &inner);
}

}  // namespace
