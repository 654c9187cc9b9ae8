#pragma once
// Test-only components that record their callbacks into one shared journal, so a test can compare the
// exact order of lifecycle calls, timed invocations and button operations across objects.
//
// Entries read "<label>.<Event>" (label: the `label` field, or the object's name when empty), with an
// argument after a colon where there is one: "Menu.PingInt:3", "Pad.OnApplicationPause:1".

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace testsupport {

class Journal {
public:
    void add(const std::string& entry) { entries_.push_back(entry); }
    void clear() { entries_.clear(); }
    const std::vector<std::string>& all() const { return entries_; }
    /// Entries whose event (the part after the first '.') is one of `events`, in order.
    std::vector<std::string> only(const std::vector<std::string>& events) const;
    /// Entries that start with `label` + ".", in order.
    std::vector<std::string> of(const std::string& label) const;
    int count(const std::string& entry) const;

private:
    std::vector<std::string> entries_;
};

/// The one journal every TestRecorder writes to; the fixture clears it before each test.
Journal& journal();

}  // namespace testsupport

/// Records every callback and operation. `hooks` run right after an entry is recorded, keyed by the
/// event name ("Update", "Ping", ...), so a test can make a callback do something (destroy, load, throw).
class TestRecorder : public engine::Component {
public:
    std::string label;
    int number = 0;
    float amount = 0;
    bool flag = false;
    engine::Vector3 vec{};
    engine::Color tint{};
    engine::Ref<engine::GameObject> target;
    engine::Ref<TestRecorder> peer;
    std::vector<engine::Ref<engine::GameObject>> targets;
    engine::AudioClipRef clip;

    std::map<std::string, std::function<void(TestRecorder&)>> hooks;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void OnGUI() override { note("OnGUI"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { note("OnApplicationPause", paused ? "1" : "0"); }
    /// Noted with the other side's object name: "Zone.OnTriggerEnter:Bike".
    void OnTriggerEnter(engine::Collider& other) override { note("OnTriggerEnter", other.gameObject().name); }
    void OnCollisionEnter(engine::Collision& c) override {
        note("OnCollisionEnter", c.gameObject ? c.gameObject->name : "?");
    }

    // Registered operations.
    void Ping() { note("Ping"); }
    void Pong() { note("Pong"); }
    void PingInt(int v) { note("PingInt", std::to_string(v)); }
    void PingFloat(float v);
    void PingBool(bool v) { note("PingBool", v ? "1" : "0"); }
    void PingText(std::string v) { note("PingText", v); }
    /// Needs an argument, so timed invocation refuses it.
    void NeedsArg(int v) { note("NeedsArg", std::to_string(v)); }

    std::string name() const;
    void note(const std::string& event, const std::string& arg = "");
};

/// A plain component with one field and no callbacks (a second class for finds and references).
class TestMarker : public engine::Component {
public:
    int id = 0;
};

/// A class that derives from TestRecorder, for finds by base class.
class TestRecorderChild : public TestRecorder {
public:
    int extra = 0;
};
