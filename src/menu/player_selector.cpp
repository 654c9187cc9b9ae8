/*
 * Turns the rider index saved by the menu into a visible model when the component starts.
 */
#include "menu/player_selector.h"

#include "core/pref_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/guard.h"

KICKSTAND_COMPONENT(PlayerSelector) { c.field("CurrentPlayer", &PlayerSelector::CurrentPlayer); }

void PlayerSelector::Start() {
    const int rider = prefs().getInt(keys::kSelectedBiker);
    // The sign is tested first, since a negative index cast to size_t would become huge.
    if (rider < 0 || static_cast<size_t>(rider) >= CurrentPlayer.size()) {
        log().debug("PlayerSelector on " + gameObject().path() + ": no rider model " + std::to_string(rider));
        return;
    }
    SET_ACTIVE_AT(CurrentPlayer, rider, true);
}
