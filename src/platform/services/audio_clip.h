#pragma once
// A sound by name. Headless there is no sample data: a clip has a name and a length in seconds.

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string n, float len) : name(std::move(n)), length(len) {}
    std::string name;
    float length;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
