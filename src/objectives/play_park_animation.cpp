#include "objectives/play_park_animation.h"

#include "platform/components/tween/animation.h"
#include "platform/engine/engine.h"

void PlayParkAnimation::Start() {
    auto* animation = gameObject().getComponent<engine::tween::Animation>();
    if (!animation) {
        log().debug("PlayParkAnimation on " + gameObject().path() + ": no Animation");
        return;
    }
    if (animation->Play("UpDownAnim")) animation->setSpeed("UpDownAnim", 0.25f);
}

KICKSTAND_COMPONENT(PlayParkAnimation) {}
