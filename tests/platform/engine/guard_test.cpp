// The guards of component code: what each logs, at which level, and that it ends the function it is in
// (and, through NEED_OK, the caller) while the optional forms go on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"
#include "support/engine_fixture.h"

namespace {

// An unregistered class: its lines name it "Component".
class Guarded : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    std::vector<engine::Ref<engine::GameObject>> items;
    // Shows how far a function got: a missing entry means that a guard returned before it.
    std::vector<std::string> steps;

    // The guard macros contain the return statement, so with no panel the second push is not
    // reached.
    void show(bool on) {
        steps.push_back("before");
        SET_ACTIVE(panel, on);
        steps.push_back("after");
    }
    // The last argument of the guard is what the function returns. A bad index and an empty
    // element both give -1, and only the log tells them apart.
    int pick(int i) {
        NEED_AT(items, i, -1);
        return i;
    }
    // Checks the index alone and does not look at the element, so an empty element within range
    // passes.
    void pickOrStop(int i) {
        FAIL_INDEX(i, items.size());
        steps.push_back("picked");
    }
    bool helper() {
        NEED(panel, false);
        return true;
    }
    // The helper has already logged its reason, so this guard ends the caller without a second
    // line.
    void caller() {
        NEED_OK(helper());
        steps.push_back("caller went on");
    }
    // Here a skipped target does not return: each of the three forms goes on to the next
    // statement.
    void tolerant() {
        SET_ACTIVE_OPTIONAL(panel, true);
        SET_ACTIVE_ALL_OPTIONAL(items, false);
        SET_ACTIVE_AT_OPTIONAL(items, 9, true);
        steps.push_back("done");
    }
    // Optional for the log but not for the flow: without a panel the function still ends here.
    void waitFor() {
        NEED_OPTIONAL(panel);
        steps.push_back("found");
    }
    // Writes nothing when the panel is empty, because a function run once per frame would
    // otherwise fill the log.
    int eachFrame() {
        NEED_IF_SET(panel, -1);
        return 1;
    }
    void showAll() {
        SET_ACTIVE_ALL(items, true);
        steps.push_back("all shown");
    }
};

class GuardTest : public testsupport::EngineTest {
protected:
    // These initialisers may use eng because the base class is built first. Their order matters
    // too, since g needs host.
    engine::GameObject* host = eng.createObject("Host");
    Guarded* g = host->addComponent<Guarded>();
    engine::GameObject* a = eng.createObject("A");
    engine::GameObject* b = eng.createObject("B");

    int lines(engine::LogLevel level) {
        int n = 0;
        // Adds the comparison result, 1 or 0, for each line.
        for (const auto& l : eng.log().lines()) n += l.level == level;
        return n;
    }
};

TEST_F(GuardTest, AnEmptyReferenceLogsClassFunctionObjectAndFieldAndEndsTheFunction) {
    g->show(false);
    EXPECT_EQ(g->steps, (std::vector<std::string>{"before"}));
    EXPECT_EQ(eng.log().countExact("Component.show on Host: Component.panel is not set or was destroyed"), 1);
    EXPECT_EQ(lines(engine::LogLevel::Error), 1);

    g->panel = a;
    g->show(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(g->steps.back(), "after");

    // A destroyed target reads as empty, like one never set.
    g->steps.clear();
    eng.destroy(a);
    // The destroy takes effect at the end of a frame, so one must run before the reference reads
    // as empty.
    frames(1);
    g->show(true);
    EXPECT_EQ(g->steps, (std::vector<std::string>{"before"}));
    // Two in total: one from the panel that was never set and one from the destroyed one.
    EXPECT_EQ(lines(engine::LogLevel::Error), 2);
}

TEST_F(GuardTest, IndexGuardsCheckBothEndsAndNameTheElement) {
    // Two elements, the second empty: valid indices are 0 and 1, and 1 passes the range check but
    // not the reference check.
    g->items = {a, nullptr};
    EXPECT_EQ(g->pick(0), 0);
    EXPECT_EQ(g->pick(-1), -1);
    EXPECT_EQ(g->pick(2), -1);
    EXPECT_EQ(eng.log().lines().size(), 2u);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "Component: items has no element -1 (it has 2)"), 1);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "Component: items has no element 2 (it has 2)"), 1);
    EXPECT_EQ(g->pick(1), -1);
    EXPECT_EQ(eng.log().countExact("Component.pick on Host: Component.items[1] is not set or was destroyed"), 1);

    g->pickOrStop(5);
    // Index 1 holds an empty reference, yet this form accepts it, so "picked" is recorded once,
    // for this call.
    g->pickOrStop(1);
    EXPECT_EQ(g->steps, (std::vector<std::string>{"picked"}));
    // The line quotes the expressions as written in the code, each with its value.
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "Component: i = 5 is out of range (items.size() = 2)"), 1);
}

TEST_F(GuardTest, AHelperThatGuardedStopsItsCallerWithOneLine) {
    g->caller();
    EXPECT_TRUE(g->steps.empty());
    EXPECT_EQ(eng.log().countExact("Component.helper on Host: Component.panel is not set or was destroyed"), 1);
    // One line for the whole chain of calls, written where the reference was found empty.
    EXPECT_EQ(eng.log().lines().size(), 1u);
    g->panel = a;
    g->caller();
    EXPECT_EQ(g->steps, (std::vector<std::string>{"caller went on"}));
}

TEST_F(GuardTest, SetActiveAllStopsAtTheFirstEmptyElement) {
    a->setActive(false);
    b->setActive(false);
    g->items = {a, nullptr, b};
    g->showAll();
    // The elements ahead of the empty one have been changed already and stay so; nothing is
    // undone.
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(g->steps.empty());
    EXPECT_EQ(eng.log().countExact("Component.showAll on Host: Component.items[1] is not set or was destroyed"), 1);
}

TEST_F(GuardTest, OptionalFieldsAreSkippedWithDebugLinesAndTheOperationGoesOn) {
    g->items = {a, nullptr, b};
    g->tolerant();
    EXPECT_EQ(g->steps, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(a->activeSelf());
    // The object after the empty element is reached as well, unlike in the strict form, which
    // stops there.
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(lines(engine::LogLevel::Error), 0);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "Component.tolerant on Host: Component.panel is not set; skipped"), 1);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "Component.items[1] is not set; skipped"), 1);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "items has no element 9 (it has 3)"), 1);
}

TEST_F(GuardTest, AnOptionalReferenceEndsTheFunctionWithADebugLineOrNone) {
    g->waitFor();
    EXPECT_EQ(g->eachFrame(), -1);
    EXPECT_TRUE(g->steps.empty());
    EXPECT_EQ(lines(engine::LogLevel::Error), 0);
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "Component.waitFor on Host: Component.panel is not set; skipped"), 1);
    // The one line comes from waitFor, although eachFrame met the same empty panel.
    EXPECT_EQ(eng.log().lines().size(), 1u) << "the per-frame form writes nothing";
    g->panel = a;
    g->waitFor();
    EXPECT_EQ(g->eachFrame(), 1);
    EXPECT_EQ(g->steps, (std::vector<std::string>{"found"}));
}

}  // namespace
