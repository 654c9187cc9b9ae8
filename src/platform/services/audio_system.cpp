#include "platform/services/audio_system.h"

#include <memory>

namespace engine {

AudioClipRef AudioSystem::clip(const std::string& name) {
    auto& c = clips_[name];
    if (!c) c = std::make_shared<AudioClip>(name, 1.0f);
    return c;
}

AudioClipRef AudioSystem::defineClip(const std::string& name, float lengthSeconds) {
    auto& c = clips_[name];
    if (!c)
        c = std::make_shared<AudioClip>(name, lengthSeconds);
    else
        c->length = lengthSeconds;
    return c;
}

}  // namespace engine
