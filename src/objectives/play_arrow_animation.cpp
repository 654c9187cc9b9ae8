#include "objectives/play_arrow_animation.h"

#include "platform/components/tween/animation.h"
#include "platform/engine/engine.h"

void PlayArrowAnimation::Start() {
    auto* animation = gameObject().getComponent<engine::tween::Animation>();
    if (!animation) {
        log().debug("PlayArrowAnimation on " + gameObject().path() + ": no Animation");
        return;
    }
    if (animation->Play("UpDownAnim")) animation->setSpeed("UpDownAnim", 0.25f);
}

KICKSTAND_COMPONENT(PlayArrowAnimation) {}
