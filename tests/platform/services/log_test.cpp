// The log as a bounded ring: what it keeps, how readers keep their place by line number, and sinks
// that see every line however many the ring drops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/preference_store.h"
#include "platform/engine/engine.h"

namespace {

using engine::Log;
using engine::LogLevel;

TEST(Log, KeepsTheNewestLinesUpToItsCapacityAndNumbersThemForLife) {
    Log log;
    EXPECT_EQ(log.capacity(), Log::kDefaultCapacity);
    log.setCapacity(3);
    for (int i = 0; i < 5; ++i) log.info("line " + std::to_string(i));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines().front().text, "line 2");
    EXPECT_EQ(log.lines().back().text, "line 4");
    EXPECT_EQ(log.firstNumber(), 2u);
    EXPECT_EQ(log.written(), 5u);
    // count() looks at kept lines, hence 3 and not the 5 that were written.
    EXPECT_EQ(log.count("line"), 3);

    log.setCapacity(1);  // lowering drops at once
    EXPECT_EQ(log.lines().front().text, "line 4");
    log.clear();  // numbering goes on past a clear
    EXPECT_TRUE(log.lines().empty());
    log.info("after");
    EXPECT_EQ(log.firstNumber(), 5u);
    EXPECT_EQ(log.written(), 6u);
}

TEST(Log, ALongSessionStaysBoundedWhileACountingSinkSeesEveryLine) {
    Log log;
    engine::CountingSink counter(log);
    counter.watch("tick");
    // Three times the ring plus 7, so the ring has dropped most of the lines by the end and the
    // right totals can come only from the sink.
    const int n = static_cast<int>(Log::kDefaultCapacity) * 3 + 7;
    for (int i = 0; i < n; ++i) log.debug("tick " + std::to_string(i));
    log.error("broke");
    EXPECT_EQ(log.lines().size(), Log::kDefaultCapacity);
    EXPECT_EQ(counter.total(), n + 1);
    EXPECT_EQ(counter.count(LogLevel::Debug), n);
    EXPECT_EQ(counter.count(LogLevel::Error), 1);
    EXPECT_EQ(counter.count("tick"), n);
    EXPECT_EQ(counter.count("never watched"), 0);
}

TEST(Log, SinksComeAndGoAndSeeTheChannel) {
    Log log;
    std::vector<std::string> seen;
    // The id is the handle for removing the sink later. The lambda holds a reference to the list,
    // so the list must live as long as the sink is attached.
    const auto id = log.addSink([&](const engine::LogLine& l) { seen.push_back(std::string(l.channel) + ":" + l.text); });
    {
        // The inner scope ends the counter before the log is written again: its destructor has to
        // detach it, or the later line would call into a dead object.
        engine::CountingSink counter(log);
        log.write(LogLevel::Warning, "disk", "prefs");
        EXPECT_EQ(counter.total(), 1);
    }
    log.removeSink(id);
    log.info("unseen");  // neither sink is attached any more
    EXPECT_EQ(seen, (std::vector<std::string>{"prefs:disk"}));
}

TEST(Log, TheStoreHandsWhatItReportedBeforeAnEngineToTheLogItIsGiven) {
    engine::PreferenceStore store;
    store.log().write(LogLevel::Warning, "early", engine::PreferenceStore::kLogChannel);
    Log engineLog;
    // From here the store writes to the given log, and what it had collected in its own moves over
    // with text and channel intact.
    store.setLog(&engineLog);
    EXPECT_EQ(&store.log(), &engineLog);
    ASSERT_EQ(engineLog.lines().size(), 1u);
    EXPECT_EQ(engineLog.lines()[0].text, "early");
    EXPECT_STREQ(engineLog.lines()[0].channel, "prefs");
    // A null log sends the store back to its own, which must now be empty.
    store.setLog(nullptr);
    EXPECT_TRUE(store.log().lines().empty()) << "handed on, not kept twice";
}

TEST(Log, AnEngineTakesOverTheStoresReportsAndHandsTheStoreBackWhenItEnds) {
    engine::PreferenceStore store;
    store.log().write(LogLevel::Warning, "before the engine", engine::PreferenceStore::kLogChannel);
    {
        // The engine is destroyed at the end of this scope while the store lives on, so its
        // destructor must detach its log from the store; otherwise the write below would go to
        // freed memory.
        engine::Engine e(&store);
        EXPECT_EQ(&store.log(), &e.log());
        EXPECT_EQ(e.log().count("before the engine"), 1);
    }
    store.log().write(LogLevel::Warning, "after", engine::PreferenceStore::kLogChannel);  // no dangling log
    EXPECT_EQ(store.log().count("after"), 1);
}

}  // namespace
