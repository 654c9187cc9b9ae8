#include "objectives/objective_util.h"

#include "platform/components/ui/button_binding.h"
#include "platform/engine/engine.h"

namespace objectives {

void raise(engine::Component& owner, const std::vector<engine::ButtonBinding>& event) {
    engine::runBindings(owner.engine(), event, [&owner](const engine::ButtonBinding& b) {
        owner.log().debug(owner.className() + ": event target " + b.targetPath + " is gone");
    });
}

void warnOnce(engine::Component& owner, bool& done, const std::string& text) {
    if (done) return;
    done = true;
    owner.log().warning(owner.className() + " on " + owner.gameObject().path() + ": " + text);
}

}  // namespace objectives
