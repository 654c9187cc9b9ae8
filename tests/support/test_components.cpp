/*
 * Turns the callbacks and operations of the test components into text entries in one shared
 * journal. TestRecorder::note builds an entry, adds it and then runs the hook for that event, so a
 * hook already finds its own entry there. The Journal queries split entries at the same dot and
 * colon that note writes, so the format must change in both places.
 */
#include "support/test_components.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/registry.h"

namespace testsupport {

Journal& journal() {
    static Journal j;
    return j;
}

std::vector<std::string> Journal::only(const std::vector<std::string>& events) const {
    std::vector<std::string> out;
    for (auto& e : entries_) {
        // Cuts after the first dot and before the first colon, so "Menu.PingInt:3" is compared as
        // "PingInt"; a label with its own dot would not match. The whole entry is returned.
        auto dot = e.find('.');
        std::string ev = dot == std::string::npos ? e : e.substr(dot + 1);
        ev = ev.substr(0, ev.find(':'));
        if (std::find(events.begin(), events.end(), ev) != events.end()) out.push_back(e);
    }
    return out;
}

// Matching the dot too keeps "Car" from picking up the entries of "Car2".
std::vector<std::string> Journal::of(const std::string& label) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.rfind(label + ".", 0) == 0) out.push_back(e);
    return out;
}

int Journal::count(const std::string& entry) const {
    return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
}

}  // namespace testsupport

std::string TestRecorder::name() const { return label.empty() ? gameObject().name : label; }

void TestRecorder::note(const std::string& event, const std::string& arg) {
    testsupport::journal().add(name() + "." + event + (arg.empty() ? "" : ":" + arg));
    auto it = hooks.find(event);
    if (it != hooks.end() && it->second) {
        // Assigning to the map entry during the call would destroy the function being run, so a
        // copy is called.
        auto hook = it->second;  // the hook may replace itself
        hook(*this);
    }
}

void TestRecorder::PingFloat(float v) {
    char buf[32];
    // %g drops trailing zeros: 2.0f is noted as "2" and 0.5f as "0.5".
    std::snprintf(buf, sizeof buf, "%g", v);
    note("PingFloat", buf);
}

KICKSTAND_COMPONENT(TestRecorder) {
    c.field("label", &TestRecorder::label)
        .field("number", &TestRecorder::number)
        .field("amount", &TestRecorder::amount)
        .field("flag", &TestRecorder::flag)
        .field("vec", &TestRecorder::vec)
        .field("tint", &TestRecorder::tint)
        .field("target", &TestRecorder::target)
        .field("peer", &TestRecorder::peer)
        .field("targets", &TestRecorder::targets)
        .field("clip", &TestRecorder::clip)
        .op("Ping", &TestRecorder::Ping)
        .op("Pong", &TestRecorder::Pong)
        .op("PingInt", &TestRecorder::PingInt)
        .op("PingFloat", &TestRecorder::PingFloat)
        .op("PingBool", &TestRecorder::PingBool)
        .op("PingText", &TestRecorder::PingText)
        .op("NeedsArg", &TestRecorder::NeedsArg);
}

KICKSTAND_COMPONENT(TestMarker) { c.field("id", &TestMarker::id); }

KICKSTAND_COMPONENT(TestRecorderChild) {
    c.field("label", &TestRecorderChild::label).field("extra", &TestRecorderChild::extra).op("Ping", &TestRecorderChild::Ping);
}
