/*
 * Start schedules EnableGameobject by name after WaitForSec seconds; it sets the colour of the
 * Image on the same object.
 */
#include "objectives/when_to_enable.h"

#include "platform/components/ui/image.h"
#include "platform/engine/engine.h"

void WhenToEnable::Start() { Invoke("EnableGameobject", WaitForSec); }

void WhenToEnable::EnableGameobject() {
    if (engine::Image* image = gameObject().getComponent<engine::Image>())
        image->color = engine::Color::white();
    else
        log().debug("WhenToEnable on " + gameObject().path() + ": no Image");
}

KICKSTAND_COMPONENT(WhenToEnable) {
    // The op carries the name that Invoke uses.
    c.field("WaitForSec", &WhenToEnable::WaitForSec).op("EnableGameobject", &WhenToEnable::EnableGameobject);
}
