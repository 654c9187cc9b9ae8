/*
 * Measures a row of buttons along x only. Start sizes the results and logs one spacing; Update
 * then refreshes the distances from the centre marker.
 */
#include "menu/scroll_rect_snap.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(ScrollRectSnap) {
    c.field("bttn", &ScrollRectSnap::bttn)
        .field("center", &ScrollRectSnap::center)
        .field("distance", &ScrollRectSnap::distance)
        .field("bttnDistance", &ScrollRectSnap::bttnDistance);
}

void ScrollRectSnap::Start() {
    // Replaces whatever the scene stored, with one zero per button.
    distance.assign(bttn.size(), 0.0f);
    if (bttn.size() < 2) {
        log().debug("ScrollRectSnap on " + gameObject().path() + ": fewer than two buttons to measure");
        return;
    }
    bttnDistance = std::fabs(bttn[1]->transform().position().x - bttn[0]->transform().position().x);
    // The shortest text that reads back as the same number ("240", "212.5").
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, bttnDistance).ptr;
    log().info(std::string(text, end));
}

void ScrollRectSnap::Update() {
    engine::GameObject* mid = center.get();
    // Without a centre marker the last distances stay unchanged.
    if (!mid) return;
    const float cx = mid->transform().position().x;
    // Follows changes in the number of buttons; a missing button keeps its old entry, so indices
    // still match bttn.
    distance.resize(bttn.size());
    for (size_t i = 0; i < bttn.size(); ++i)
        if (engine::GameObject* b = bttn[i].get()) distance[i] = std::fabs(cx - b->transform().position().x);
}
