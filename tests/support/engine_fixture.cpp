/*
 * Loads scenes written inline as JSON, steps the engine and looks up objects for tests. Loading
 * parses first and commits second, so a scene the loader rejects is never committed. A lookup that
 * finds nothing throws, which ends the test there instead of going on with a null pointer.
 */
#include "support/engine_fixture.h"

#include "platform/engine/scene_loader.h"

namespace testsupport {

void EngineTest::load(const std::string& json, int sceneIndex) {
    auto parsed = engine::SceneLoader::parse(nlohmann::json::parse(json), "inline.json", eng);
    // Null when the parse succeeded; error() is read only after a failure, since it throws on a
    // good result.
    if (const std::string* err = parsed.ok() ? nullptr : &parsed.error()) {
        ADD_FAILURE() << "scene did not load: " << *err;
        return;
    }
    engine::SceneLoader::commit(parsed.value(), eng, sceneIndex);
}

std::string EngineTest::parseError(const std::string& json, const std::string& label) {
    // Text that is not valid JSON throws from nlohmann's parse, so only a well-formed document
    // that the loader rejects gives an error string.
    auto parsed = engine::SceneLoader::parse(nlohmann::json::parse(json), label, eng);
    if (const std::string* err = parsed.ok() ? nullptr : &parsed.error()) return *err;
    return "";
}

void EngineTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng.frame(dt);
}

engine::GameObject& EngineTest::obj(const std::string& path) {
    engine::GameObject* g = eng.findIncludingInactive(path);
    if (!g) throw std::runtime_error("no object at " + path);
    return *g;
}

TestRecorder& EngineTest::rec(const std::string& path) {
    TestRecorder* r = obj(path).getComponent<TestRecorder>();
    if (!r) throw std::runtime_error("no TestRecorder on " + path);
    return *r;
}

TestRecorder& EngineTest::spawn(const std::string& label) {
    engine::GameObject* g = eng.createObject(label);
    return *g->addComponent<TestRecorder>();
}

int EngineTest::logCount(engine::LogLevel level, const std::string& fragment) const {
    int n = 0;
    for (auto& l : const_cast<engine::Engine&>(eng).log().lines())
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::string fixturePath(const std::string& relative) { return std::string(KICKSTAND_TEST_DIR) + "/fixtures/" + relative; }

}  // namespace testsupport
