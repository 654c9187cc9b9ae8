// Timed invocation by operation name: due times on scaled time, repeats, cancelling, refusal of
// operations that cannot be invoked, and targets that die before their time.

#include "platform/engine/invoke_scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;

constexpr float kDt = 0.25f;  // exact in binary, so due times land on frame boundaries exactly

class InvokeTest : public EngineTest {
protected:
    /// Frame numbers at which `r` recorded `event`, over `n` frames of kDt.
    std::vector<int64_t> firingFrames(TestRecorder& r, const std::string& event, int n) {
        std::vector<int64_t> at;
        // The hook holds a reference to the local list, so it must be removed before this function
        // returns. The frame numbers count from the engine's start, not from this call, and match
        // the tables only if no frame ran earlier.
        r.hooks[event] = [&at, this](TestRecorder&) { at.push_back(eng.time().frameCount()); };
        frames(n, kDt);
        r.hooks.erase(event);
        return at;
    }
};

struct DueCase {
    const char* name;
    float timeScale;
    float delay;
    int64_t firesAtFrame;  // frame k ends at scaled time k * kDt * timeScale
};

class InvokeDueTest : public InvokeTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(InvokeDueTest, FiresInTheFirstFrameWhoseScaledTimeReachesTheDueTime) {
    const DueCase& c = GetParam();
    eng.time().timeScale = c.timeScale;
    TestRecorder& r = spawn("R");
    // Even a delay of zero or below does not fire here, so the operation is still pending on the
    // next line.
    r.Invoke("Ping", c.delay);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    // Comparing the whole list over twelve frames also proves that it fired once and not again
    // later.
    EXPECT_EQ(firingFrames(r, "Ping", 12), std::vector<int64_t>{c.firesAtFrame});
    EXPECT_FALSE(r.IsInvoking("Ping"));
}

// At normal speed frames end at 0.25, 0.5, 0.75 and so on, so 0.51 misses frame 2 and fires in
// frame 3. At double speed a frame is worth 0.5, so 1.0 falls in frame 2; at half speed it is
// worth 0.125, so 0.5 falls in frame 4.
INSTANTIATE_TEST_SUITE_P(Delays, InvokeDueTest,
                         ::testing::Values(DueCase{"zero", 1, 0, 1}, DueCase{"negative", 1, -3, 1},
                                           DueCase{"exactly_on_a_frame", 1, 0.5f, 2},
                                           DueCase{"just_past_a_frame", 1, 0.51f, 3},
                                           DueCase{"just_before_a_frame", 1, 0.49f, 2},
                                           DueCase{"double_speed", 2, 1.0f, 2}, DueCase{"half_speed", 0.5f, 0.5f, 4}),
                         testsupport::CaseName());

TEST_F(InvokeTest, RepeatingFiresAfterTheDelayThenEveryRate) {
    TestRecorder& r = spawn("R");
    r.InvokeRepeating("Ping", 0.25f, 0.5f);
    // Due at 0.25, 0.75, 1.25 and 1.75, which are the ends of frames 1, 3, 5 and 7.
    EXPECT_EQ(firingFrames(r, "Ping", 8), (std::vector<int64_t>{1, 3, 5, 7}));
    EXPECT_TRUE(r.IsInvoking("Ping"));
}

TEST_F(InvokeTest, AnInvokedOperationThatThrowsIsLoggedOnceAndKeepsRepeating) {
    TestRecorder& r = spawn("R");
    r.hooks["Ping"] = [](TestRecorder&) { throw std::runtime_error("no target"); };
    r.InvokeRepeating("Ping", 0.25f, 0.25f);
    frames(2, kDt);
    EXPECT_EQ(journal().count("R.Ping"), 2);
    // One line for each call that threw, so two for two frames. The exception neither ends the
    // repeat nor leaves the frame.
    EXPECT_EQ(eng.log().countExact("TestRecorder.Ping on R: no target"), 2);
    EXPECT_TRUE(r.IsInvoking("Ping"));
}

TEST_F(InvokeTest, NothingFiresWhileTheTimeScaleIsZeroAndTimingResumesWhereItStopped) {
    TestRecorder& r = spawn("R");
    // Due at 0.5, so still pending when the clock is stopped at 0.25.
    r.Invoke("Ping", 0.5f);
    r.InvokeRepeating("Pong", 0.25f, 0.25f);
    frames(1, kDt);  // t = 0.25: the first Pong
    EXPECT_EQ(journal().only({"Ping", "Pong"}), std::vector<std::string>{"R.Pong"});
    journal().clear();

    eng.time().timeScale = 0;
    frames(20, kDt);
    EXPECT_TRUE(journal().only({"Ping", "Pong"}).empty());
    // A new invocation made while frozen waits too.
    r.Invoke("Ping", 0.1f);
    frames(5, kDt);
    EXPECT_TRUE(journal().only({"Ping", "Pong"}).empty());

    eng.time().timeScale = 1;
    frames(1, kDt);  // t = 0.5: Ping (0.5), second Ping (0.35), Pong (0.5)
    // The single Pong shows that the 25 frozen frames were not saved up: had they counted, the
    // repeat would have many calls to catch up on.
    EXPECT_EQ(journal().only({"Ping", "Pong"}), (std::vector<std::string>{"R.Ping", "R.Ping", "R.Pong"}));
}

TEST_F(InvokeTest, EqualDueTimesFireInTheOrderTheyWereMade) {
    TestRecorder& a = spawn("A");
    TestRecorder& b = spawn("B");
    // B is asked first although A was spawned first, and A asks for Pong before Ping. The result
    // follows the calls, not the age of the objects or the names.
    b.Invoke("Ping", 0.5f);
    a.Invoke("Pong", 0.5f);
    a.Invoke("Ping", 0.5f);
    frames(2, kDt);
    EXPECT_EQ(journal().only({"Ping", "Pong"}), (std::vector<std::string>{"B.Ping", "A.Pong", "A.Ping"}));
}

struct CancelCase {
    const char* name;
    const char* cancel;  // operation to cancel, "" = all
    // What must have fired by the end of the fourth frame, at 1.0 of game time, in order.
    std::vector<std::string> fired;
};

class InvokeCancelTest : public InvokeTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(InvokeCancelTest, CancelsOnlyWhatItNames) {
    const CancelCase& c = GetParam();
    TestRecorder& a = spawn("A");
    TestRecorder& b = spawn("B");
    a.Invoke("Ping", 0.5f);
    // Fires at 0.5 and next at 1.5, after the test has ended, so Pong shows up at most once.
    a.InvokeRepeating("Pong", 0.5f, 1.0f);
    b.Invoke("Ping", 0.5f);
    // One frame passes first, so the cancel meets invocations that are part way through their
    // wait.
    frames(1, kDt);
    if (std::string(c.cancel).empty())
        a.CancelInvoke();
    else
        a.CancelInvoke(c.cancel);
    frames(3, kDt);
    EXPECT_EQ(journal().only({"Ping", "Pong"}), c.fired);
    // Cancelling on A leaves B alone: its Ping is no longer pending because it fired.
    EXPECT_TRUE(b.IsInvoking("Ping") == false);
}

INSTANTIATE_TEST_SUITE_P(
    Names, InvokeCancelTest,
    ::testing::Values(CancelCase{"one_name", "Ping", {"A.Pong", "B.Ping"}},
                      CancelCase{"repeating_name", "Pong", {"A.Ping", "B.Ping"}},
                      CancelCase{"everything", "", {"B.Ping"}},
                      CancelCase{"a_name_not_pending", "PingInt", {"A.Ping", "A.Pong", "B.Ping"}}),
    testsupport::CaseName());

TEST_F(InvokeTest, CancellingFromInsideTheInvokedOperationStopsARepeat) {
    TestRecorder& r = spawn("R");
    r.InvokeRepeating("Ping", 0.25f, 0.25f);
    int calls = 0;
    r.hooks["Ping"] = [&calls](TestRecorder& self) {
        // Cancels while its own second call is still running. The repeat must not be put back in
        // the queue once the call returns, which the empty queue below confirms.
        if (++calls == 2) self.CancelInvoke("Ping");
    };
    frames(10, kDt);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(r.IsInvoking("Ping"));
    EXPECT_EQ(eng.invokes().pending(), 0u);
}

TEST_F(InvokeTest, AnInvocationMadeByAnInvokedOperationKeepsItsOwnDelay) {
    TestRecorder& r = spawn("R");
    r.Invoke("Ping", 0.25f);
    r.hooks["Ping"] = [](TestRecorder& self) { self.Invoke("Pong", 0.5f); };
    // Ping runs in frame 1 at 0.25, and the delay of Pong counts from there: 0.25 + 0.5 = 0.75,
    // the end of frame 3.
    EXPECT_EQ(firingFrames(r, "Pong", 6), std::vector<int64_t>{3});
}

struct RefusedCase {
    const char* name;
    const char* op;
};

class InvokeRefusedTest : public InvokeTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(InvokeRefusedTest, LogsTheWarningAndSchedulesNothing) {
    TestRecorder& r = spawn("R");
    r.Invoke(GetParam().op, 0.25f);
    r.InvokeRepeating(GetParam().op, 0.25f, 1.0f);
    // Two lines, since the single and the repeating form each refuse the name with the same text.
    EXPECT_EQ(eng.log().countExact(std::string("Trying to Invoke method: TestRecorder.") + GetParam().op +
                                   " couldn't be called."),
              2);
    EXPECT_FALSE(r.IsInvoking(GetParam().op));
    EXPECT_EQ(eng.invokes().pending(), 0u);
    frames(4, kDt);
    // NeedsArg does exist on the recorder, so this shows that it was not called without its
    // argument.
    EXPECT_TRUE(journal().only({"NeedsArg"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Ops, InvokeRefusedTest,
                         ::testing::Values(RefusedCase{"unknown", "NoSuchOperation"},
                                           RefusedCase{"takes_an_argument", "NeedsArg"},
                                           RefusedCase{"empty_name", ""}),
                         testsupport::CaseName());

TEST_F(InvokeTest, AnUnregisteredClassCannotBeInvoked) {
    // The class has no registered name, so the warning below calls it "Component".
    struct Plain : engine::Component {};
    engine::GameObject* g = eng.createObject("P");
    Plain* p = g->addComponent<Plain>();
    p->Invoke("Ping", 0);
    EXPECT_EQ(eng.log().countExact("Trying to Invoke method: Component.Ping couldn't be called."), 1);
}

TEST_F(InvokeTest, NeverFiresOnADestroyedTarget) {
    TestRecorder& whole = spawn("Whole");
    TestRecorder& part = spawn("Part");
    engine::GameObject& partObj = part.gameObject();
    TestMarker* keep = partObj.addComponent<TestMarker>();
    whole.InvokeRepeating("Ping", 0.5f, 0.25f);
    part.Invoke("Ping", 0.5f);
    // Covers two ways for a target to go: here the whole object, and in the next line just the
    // component while its object lives on. Both are gone at the end of frame 1, at 0.25, before
    // the invocations fall due at 0.5.
    eng.destroy(&whole.gameObject());
    eng.destroy(&part);
    frames(8, kDt);
    EXPECT_TRUE(journal().only({"Ping"}).empty());
    // The entries are removed from the queue, not just passed over, so the repeat does not stay
    // there for good.
    EXPECT_EQ(eng.invokes().pending(), 0u);
    // Destroying one component leaves the object and its other components in place.
    EXPECT_EQ(partObj.getComponent<TestMarker>(), keep);
}

TEST_F(InvokeTest, ADestroyDueThisFrameStillLetsEarlierInvocationsRun) {
    // Destroy is deferred to the end of the frame, so an invocation due in the same frame still fires.
    TestRecorder& r = spawn("R");
    r.Invoke("Ping", 0.25f);
    // Update runs ahead of the invocations in a frame, so the destroy is already asked for when
    // Ping comes due.
    r.hooks["Update"] = [this](TestRecorder& self) { eng.destroy(&self.gameObject()); };
    frames(2, kDt);
    EXPECT_EQ(journal().count("R.Ping"), 1);
}

TEST_F(InvokeTest, InvocationsKeepFiringOnAnInactiveObject) {
    TestRecorder& r = spawn("R");
    r.InvokeRepeating("Ping", 0.25f, 0.25f);
    // Switched off before the first frame, so both calls below happen while the object is
    // inactive. Code that wants them to stop must cancel them.
    r.gameObject().setActive(false);
    frames(2, kDt);
    EXPECT_EQ(journal().count("R.Ping"), 2);
}

}  // namespace
