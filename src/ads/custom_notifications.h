#pragma once
// Schedules the repeating reminder notification once, on the first frame of its scene.

#include <string>

#include "platform/engine/component.h"

class CustomNotifications : public engine::Component {
public:
    int delay = 0;    ///< seconds before the first notification
    int timeOut = 0;  ///< the package's timeout (repeat) parameter, seconds
    std::string title;
    std::string longMessage;

    void Start() override;
};
