#pragma once
// Something that moves an object at a configured speed (a navigation agent): decorative parts such as
// turning wheels read the setting without knowing who provides it.

namespace engine {

class SpeedSettingSource {
public:
    virtual ~SpeedSettingSource() = default;
    /// The configured top speed in metres per second (not the current velocity).
    virtual float speedSetting() const = 0;
};

}  // namespace engine
