/*
 * Exercises the lazy lookup behind Singleton::Instance(): it returns a component already in the
 * scene, or else builds one, bare or from a prefab template, and keeps the first when there are
 * several. Each test launches its own engine, because the Instantiated and Destroyed flags belong
 * to the class rather than to an object and are reset at launch. Destruction is deferred, so tests
 * run a frame after a removal before they look for the object. Two services cover both ways of
 * creation: PlainService has no template, PrefabService names one.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "support/result_assert.h"

namespace {

// With no Prefab attribute, Instance() falls back to a new object named after the class.
class PlainService : public Singleton<PlainService> {};
class PrefabService : public Singleton<PrefabService> {
public:
    // The name is the key looked up in the engine's resources; the template test first leaves it
    // out to get the error and then adds it.
    static inline const PrefabAttribute Prefab{"ServiceTemplate"};
    int value = 0;
};

}  // namespace

// Registered by the test program's list (support/test_main.cpp).
KICKSTAND_COMPONENT(PlainService) {
    // Registering the field lets a scene's JSON set Persistent. resetAtLaunch clears the
    // class-wide state that would otherwise carry over from one test's engine to the next.
    c.field("Persistent", &PlainService::Persistent).atLaunch(&PlainService::resetAtLaunch);
}
KICKSTAND_COMPONENT(PrefabService) {
    c.field("Persistent", &PrefabService::Persistent)
        .field("value", &PrefabService::value)
        .atLaunch(&PrefabService::resetAtLaunch);
}

namespace {

std::string writeScene(const std::string& name, const std::string& json) {
    auto path = std::filesystem::temp_directory_path() / ("kickstand_singleton_" + name + ".json");
    // The temporary stream closes at the end of its statement, so the JSON is flushed before the
    // path is handed out. Calling again with the same name overwrites the file.
    std::ofstream(path) << json;
    return path.string();
}

int warnings(engine::Engine& e, const std::string& fragment) { return e.log().count(fragment); }

const char* kWarning = "There is more than one instance of Singleton of type \"PlainService\". Keeping the first one. "
                       "Destroying the others.";

}  // namespace

TEST(Singleton, InstanceWithoutComponentMakesAnObjectNamedAfterTheClass) {
    engine::Engine e;
    PlainService* s = PlainService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name, "PlainService");
    EXPECT_EQ(s->gameObject().getComponents<PlainService>().size(), 1u);
    EXPECT_TRUE(PlainService::Instantiated());
    EXPECT_FALSE(PlainService::Destroyed());
    EXPECT_EQ(PlainService::Instance(), s);
    EXPECT_EQ(e.findObjectsOfType<PlainService>().size(), 1u);
}

TEST(Singleton, SurplusComponentsAreRemovedAndTheFirstKept) {
    engine::Engine e;
    // Nothing has called Instance() yet, so both components stay for now; the call below finds the
    // two, keeps A and logs one warning.
    auto* a = e.createObject("A")->addComponent<PlainService>();
    e.createObject("B")->addComponent<PlainService>();
    EXPECT_EQ(PlainService::Instance(), a);
    EXPECT_EQ(warnings(e, kWarning), 1);
    e.frame(0.016f);  // the surplus object goes at the end of the frame
    EXPECT_EQ(e.find("B"), nullptr);
    // Removing the surplus counts as a destruction: nothing new is ever made, the first stays.
    EXPECT_TRUE(PlainService::Destroyed());
    EXPECT_FALSE(PlainService::Instantiated());
    EXPECT_EQ(PlainService::Instance(), a);
    EXPECT_EQ(warnings(e, kWarning), 1);
    e.destroy(&a->gameObject());
    e.frame(0.016f);
    // With the class marked as destroyed, an empty scene gives null instead of a fresh object.
    EXPECT_EQ(PlainService::Instance(), nullptr);
    EXPECT_EQ(e.findObjectsOfType<PlainService>().size(), 0u);
}

TEST(Singleton, MissingTemplateRaisesTheErrorAndRetriesLater) {
    engine::Engine e;
    try {
        PrefabService::Instance();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(),
                     "Could not find Prefab \"ServiceTemplate\" on Resources for Singleton of type \"PrefabService\".");
    }
    EXPECT_FALSE(PrefabService::Instantiated());

    // The template lives outside the scene, so Instance() must return a copy; value 7 instead of
    // the default 0 shows that the copy came from it.
    auto templ = std::make_shared<engine::GameObject>("ServiceTemplate");
    templ->addComponent<PrefabService>()->value = 7;
    e.resources().add("ServiceTemplate", templ);
    PrefabService* s = PrefabService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name, "ServiceTemplate");
    EXPECT_EQ(s->value, 7);
    EXPECT_NE(&s->gameObject(), templ.get());
    EXPECT_TRUE(PrefabService::Instantiated());
}

TEST(Singleton, PersistentServiceSurvivesSceneChangesAndItsDuplicateRemovesItself) {
    engine::Engine e;
    std::string scene = writeScene("persistent", R"({"objects": [
        {"name": "Service", "components": [{"class": "PlainService", "Persistent": true}]},
        {"name": "Other"}]})");
    std::string plain = writeScene("plain", R"({"objects": [{"name": "Level"}]})");
    e.setBuildList({scene, plain});
    // No waiting frames: a load requested below is complete after the next frame.
    e.setLoadFrames(0);
    ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(scene, 0)));
    PlainService* first = PlainService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PlainService::Instantiated());

    e.loadSceneAsync(1);
    e.frame(0.016f);
    // The missing Other shows that the scene was really replaced, so the service survived by its
    // own persistence.
    EXPECT_EQ(e.find("Other"), nullptr);
    EXPECT_NE(e.find("Level"), nullptr);
    EXPECT_EQ(PlainService::Instance(), first);

    e.loadSceneAsync(0);
    e.frame(0.016f);  // the scene's own copy of the service removes itself in its creation step
    e.frame(0.016f);
    EXPECT_EQ(e.findObjectsOfType<PlainService>().size(), 1u);
    EXPECT_EQ(PlainService::Instance(), first);
    // No warning, because the copy removed itself before Instance() could find two.
    EXPECT_EQ(warnings(e, kWarning), 0);
}

TEST(Singleton, InstanceFindsAnInactiveComponentAndSwitchesItsObjectOn) {
    engine::Engine e;
    engine::GameObject* go = e.createObject("Sleeping");
    go->setActive(false);
    auto* s = go->addComponent<PlainService>();
    EXPECT_EQ(PlainService::Instance(), s);
    EXPECT_TRUE(go->activeSelf());
    // The search includes inactive objects, so a second service created by mistake would be
    // counted even if switched off.
    EXPECT_EQ(e.findObjectsOfType<PlainService>(true).size(), 1u);
}

TEST(Singleton, APersistentComponentRegistersItselfWhenCreated) {
    engine::Engine e;
    ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(writeScene("empty", R"({"objects": []})"), 0)));
    engine::GameObject* go = e.createObject("Service");
    go->setActive(false);  // so the field is set before the creation step runs
    auto* s = go->addComponent<PlainService>();
    s->Persistent = true;
    go->setActive(true);
    EXPECT_TRUE(PlainService::Instantiated());
    EXPECT_TRUE(go->keptAcrossScenes());
    EXPECT_EQ(PlainService::Instance(), s);
    ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(writeScene("empty", R"({"objects": []})"), 0)));
    EXPECT_EQ(PlainService::Instance(), s);
}

TEST(Singleton, ALaterDuplicateRemovesItsOwnObjectInItsCreationStep) {
    engine::Engine e;
    PlainService* first = PlainService::Instance();
    engine::GameObject* dup = e.createObject("Duplicate");
    dup->addComponent<PlainService>();
    // A registered instance already exists, so the newcomer marks its object at once; the object
    // leaves the scene with the next frame.
    EXPECT_TRUE(dup->isPendingDestroy());
    e.frame(0.016f);
    EXPECT_EQ(e.find("Duplicate"), nullptr);
    // The removal counts as a destruction of a component of the class.
    EXPECT_TRUE(PlainService::Destroyed());
    EXPECT_EQ(PlainService::Instance(), first);
    EXPECT_EQ(e.findObjectsOfType<PlainService>().size(), 1u);
    EXPECT_EQ(warnings(e, "more than one instance"), 0);
}

TEST(Singleton, ClassStateStartsFreshAtEachLaunch) {
    {
        // The inner scope ends this engine with Destroyed still set, so the second launch has
        // something to reset.
        engine::Engine e;
        auto* s = PlainService::Instance();
        e.destroy(&s->gameObject());
        e.frame(0.016f);
        EXPECT_TRUE(PlainService::Destroyed());
    }
    engine::Engine e2;
    EXPECT_FALSE(PlainService::Destroyed());
    EXPECT_FALSE(PlainService::Instantiated());
    EXPECT_NE(PlainService::Instance(), nullptr);
}
