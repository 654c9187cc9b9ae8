#pragma once
// A test fixture with a fresh engine, inline scene loading and small helpers to run frames and reach
// objects. The shared journal is cleared before the engine is made.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "support/result_assert.h"
#include "support/test_components.h"

namespace testsupport {

/// Clears the journal at construction, so it runs before the fixture's engine exists.
struct JournalReset {
    JournalReset() { journal().clear(); }
};

class EngineTest : public ::testing::Test {
protected:
    /// Fixed steps are off (fixedDeltaTime 0) unless a test turns them on, so frame journals stay short.
    EngineTest() { eng.time().fixedDeltaTime = 0; }

    JournalReset reset_;
    engine::Engine eng;

    /// Parses `json` (a scene document) and commits it as scene `sceneIndex`; fails the test on an error.
    void load(const std::string& json, int sceneIndex = 0);
    /// The error text parsing `json` gives, or "" when it parses.
    std::string parseError(const std::string& json, const std::string& label = "inline.json");
    /// Runs `n` frames of `dt` seconds.
    void frames(int n, float dt = 1.0f / 60.0f);
    /// Object by path or name (inactive included); fails the test when missing.
    engine::GameObject& obj(const std::string& path);
    /// The first TestRecorder on the object at `path`.
    TestRecorder& rec(const std::string& path);
    /// A new live object with a TestRecorder labelled `label` (Awake/OnEnable run at once).
    TestRecorder& spawn(const std::string& label);
    /// Log lines at the given level containing `fragment`.
    int logCount(engine::LogLevel level, const std::string& fragment) const;
};

/// Names parameterised cases after their `name` member.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& param) const {
        return param.param.name;
    }
};

/// Absolute path of a file under tests/fixtures/.
std::string fixturePath(const std::string& relative);

}  // namespace testsupport
