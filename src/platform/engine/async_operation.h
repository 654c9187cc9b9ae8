#pragma once
// A scene load in progress.

#include <string>

namespace engine {

class AsyncOperation {
public:
    /// True once the scene has been loaded (and, for a single load, the old scene unloaded).
    bool isDone() const { return done_; }
    /// 0..1; 0.9 while held open, as the engine this mirrors reports a load waiting for activation.
    float progress() const { return done_ ? 1.0f : progress_; }
    /// True when the scene file failed to load; the running scene is left as it was.
    bool failed() const { return failed_; }
    int sceneIndex() const { return sceneIndex_; }
    bool additive() const { return additive_; }

private:
    friend class Engine;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0;
    int sceneIndex_ = 0;
    bool additive_ = false;
    int framesLeft_ = 2;
    int framesTotal_ = 2;  // framesLeft_ when the load was asked for, for progress()
    std::string file_;
};

}  // namespace engine
