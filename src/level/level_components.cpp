/*
 * Makes both level controllers known to the engine's registry; a further level component needs a
 * declare line and an add line here.
 */
#include "level/level_components.h"

#include "platform/engine/registry.h"

KICKSTAND_DECLARE_COMPONENT(BackupGameControllerScript);
KICKSTAND_DECLARE_COMPONENT(GameControllerScript);

void registerLevelComponents(engine::Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, BackupGameControllerScript);
    KICKSTAND_ADD_COMPONENT(registry, GameControllerScript);
}
