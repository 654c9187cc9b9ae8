/*
 * Turns a button's press and release into nosOn and nosOff on the nitro system of the tagged
 * object. The system is looked up again on each call, so no pointer is kept that a respawn could
 * leave stale.
 */
#include "vehicle/nos_button.h"

#include "platform/engine/engine.h"
#include "vehicle/nossystem.h"

nossystem* NosButton::target() {
    engine::GameObject* player = engine().findWithTag(playerTag);
    // A missing tagged object and a missing nitro system both end in null, which the callers skip.
    nossystem* nos = player ? player->getComponentInChildren<nossystem>() : nullptr;
    if (!nos) log().debug("NosButton: no nitro system on an object tagged \"" + playerTag + "\"");
    return nos;
}

void NosButton::Press() {
    if (nossystem* nos = target()) nos->nosOn();
}

void NosButton::Release() {
    if (nossystem* nos = target()) nos->nosOff();
}

KICKSTAND_COMPONENT(NosButton) {
    c.field("playerTag", &NosButton::playerTag).op("Press", &NosButton::Press).op("Release", &NosButton::Release);
}
