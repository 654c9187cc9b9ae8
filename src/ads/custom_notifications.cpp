/*
 * Exposes four settings by name and, on Start, hands them to the platform's local notifications as
 * one repeating request.
 */
#include "ads/custom_notifications.h"

#include "platform/engine/engine.h"
#include "platform/components/notify/local_notifications.h"

KICKSTAND_COMPONENT(CustomNotifications) {
    c.field("delay", &CustomNotifications::delay)
        .field("timeOut", &CustomNotifications::timeOut)
        .field("title", &CustomNotifications::title)
        .field("longMessage", &CustomNotifications::longMessage);
}

void CustomNotifications::Start() {
    // The settings are read here and nowhere else in the class, so they must be filled before
    // Start.
    notify::LocalNotifications::sendRepeatingNotification(engine(), 1, delay, timeOut, title, longMessage,
                                                          notify::Color32{255, 68, 68, 255}, true, false, true,
                                                          "notify_icon_big");
}
