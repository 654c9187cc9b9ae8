/*
 * Turns the live object tree and the engine's log into plain text lines. writeScreen starts from
 * the objects that have no parent; the recursion gathers the lines of an object's children before
 * its own, since whether it gets a line depends on them too. writeNewLog works apart from that and
 * resumes at the caller's cursor, which the caller must keep between calls.
 */
#include "screen_summary.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"

namespace {

// Escapes line breaks and quotes, so that one text stays within its object's single output line.
std::string quotedText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

/// What the object itself shows, or empty.
std::string describe(engine::GameObject& go) {
    std::string d;
    for (auto* t : go.getComponents<engine::Text>())
        if (t->isActiveAndEnabled()) {
            d += " ";
            d += quotedText(t->text);
        }
    for (auto* b : go.getComponents<engine::Button>())
        if (b->isActiveAndEnabled()) d += b->interactable ? " [button]" : " [button, not interactable]";
    // Only a partly filled image counts; a full one adds nothing, so a plain picture does not
    // bring its object into the output.
    for (auto* i : go.getComponents<engine::Image>())
        if (i->isActiveAndEnabled() && i->fillAmount() < 1.0f) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " [fill %.2f]", i->fillAmount());
            d += buf;
        }
    for (auto* a : go.getComponents<engine::AudioSource>())
        if (a->isPlaying()) d += " [playing " + (a->clip ? a->clip->name : std::string()) + "]";
    return d;
}

/// Lines for `go` and its shown descendants; an object without anything to show appears only as the
/// heading of something below it.
std::vector<std::string> lines(engine::GameObject& go, int depth) {
    std::vector<std::string> out;
    // An inactive object ends the walk here, its whole subtree included.
    if (!go.activeInHierarchy()) return out;
    std::vector<std::string> below;
    for (engine::Transform* ch : go.transform().children()) {
        auto sub = lines(ch->gameObject(), depth + 1);
        below.insert(below.end(), sub.begin(), sub.end());
    }
    std::string d = describe(go);
    if (d.empty() && below.empty()) return out;
    // Two spaces per level after a base of two: depth 2 gives 2 * 2 + 2 = 6.
    out.push_back(std::string(static_cast<size_t>(depth) * 2 + 2, ' ') + go.name + d);
    out.insert(out.end(), below.begin(), below.end());
    return out;
}

}  // namespace

void ScreenSummary::writeScreen(engine::Engine& engine, std::ostream& out) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "scene %d, frame %lld, time %.2f s%s", engine.activeSceneIndex(),
                  static_cast<long long>(engine.time().frameCount()), engine.time().unscaledTime(),
                  engine.time().timeScale == 0 ? " (paused: time scale 0)" : "");
    out << buf << "\n";
    std::vector<std::string> all;
    for (engine::GameObject* go : engine.objects()) {
        // Children are reached through their parent; starting from them too would list them twice.
        if (go->transform().parent()) continue;
        auto sub = lines(*go, 0);
        all.insert(all.end(), sub.begin(), sub.end());
    }
    if (all.empty()) out << "  (nothing shown)\n";
    for (auto& l : all) out << l << "\n";
}

void ScreenSummary::writeNewLog(engine::Engine& engine, std::ostream& out, size_t& cursor) {
    // The cursor is a line number: lines the ring dropped before they were shown are skipped.
    const engine::Log& log = engine.log();
    if (cursor > log.written()) cursor = 0;  // a relaunch started a new log
    if (cursor < log.firstNumber()) cursor = log.firstNumber();
    for (; cursor < log.written(); ++cursor) {
        // Turns a line number into a position in the ring: with firstNumber 25, cursor 27 reads
        // lines()[2].
        const auto& l = log.lines()[cursor - log.firstNumber()];
        // The loop still moves the cursor past a skipped line, so it does not come up again next
        // time.
        if (l.level == engine::LogLevel::Debug) continue;
        out << "log " << engine::logLevelName(l.level) << ": " << l.text << "\n";
    }
}
