/*
 * Runs two independent timers from creation, one to load the extra scene and one to hide the
 * cover. Both name their operation as text, so the strings in Awake must match the registered
 * names.
 */
#include "menu/first_level_loading.h"

#include "core/pref_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/guard.h"

KICKSTAND_COMPONENT(firstLevelLoading) {
    c.field("loadingPanel", &firstLevelLoading::loadingPanel)
        .op("activateLevel", &firstLevelLoading::activateLevel)
        .op("disablePanel", &firstLevelLoading::disablePanel);
}

void firstLevelLoading::Awake() {
    engine().time().timeScale = 1;
    Invoke("activateLevel", 2.0f);
    Invoke("disablePanel", 9.0f);
}

void firstLevelLoading::activateLevel() { engine().loadSceneAsync(keys::kDelayedAdditiveScene, true); }

void firstLevelLoading::disablePanel() { SET_ACTIVE(loadingPanel, false); }
