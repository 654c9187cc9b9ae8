#pragma once
// One launch of the game, headless: the saved data, the engine, the build list and the frame clock.
//
// Subsystems that must be present in every launch (the simulated ads SDK, for one) add a setup hook
// once, from registerKickstand (registration.h); every session runs the hooks right after its engine exists.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/preference_store.h"

struct SessionOptions {
    /// Saved-data file; empty or ":memory:" keeps the data in memory only.
    std::string savePath;
    /// The content folder (scenes/build.json and the scene files live in its "scenes" folder).
    std::string contentDir = KICKSTAND_CONTENT_DIR;
    /// Real seconds per frame.
    double frameTime = 1.0 / 60.0;
};

class GameSession {
public:
    /// Opens the saved data (throws std::runtime_error when no store can be opened at that path),
    /// makes the engine, reads the build list and runs the setup hooks. Nothing is loaded yet.
    explicit GameSession(SessionOptions options = {});
    /// Ends the session (see end()).
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::PreferenceStore& prefs() { return prefs_; }
    const SessionOptions& options() const { return options_; }

    /// What opening the saved data reported (a foreign file moved aside); empty when all went well.
    /// It is also written to stderr when the session starts.
    const std::string& openMessage() const { return openMessage_; }
    /// Why the build list could not be read; empty when it was.
    const std::string& buildListError() const { return buildListError_; }
    std::string scenesDir() const;

    /// Replaces the build list (files relative to the scenes folder, or absolute).
    void setBuildList(const std::vector<std::string>& files);
    /// Loads build-list scene `index` at once, as a launch does for scene 0. Fails with the build list's
    /// error, an index outside it, or the line the engine logged (Engine::loadSceneNow).
    engine::Status loadScene(int index);
    /// Loads a scene file at once as scene `index` (failure as Engine::loadSceneNow).
    engine::Status loadFile(const std::string& file, int index);

    double frameTime() const { return frameTime_; }
    /// Seconds per frame, > 0.
    void setFrameTime(double seconds) { frameTime_ = seconds; }
    /// Runs `count` frames; stops early once the game has asked to quit. Returns the frames run.
    int runFrames(int count);
    /// Called after every frame runFrames runs (the window draws it); empty when headless.
    std::function<void(GameSession&)> afterFrame;
    /// Frames needed to cover `seconds` of real time at the current frame time.
    int framesFor(double seconds) const;
    bool quitRequested() { return engine_->application().quitRequested(); }

    /// A new launch on the same saved data: the engine is shut down and replaced; nothing is loaded.
    void relaunch();
    /// Shuts the engine down (writes and syncs saved data). Safe to call twice.
    void end();
    /// Why the saved data could not be written when the session ended (one line naming the file and
    /// the reason); empty when it was, or before the end.
    const std::string& saveError() const { return saveError_; }

    /// Adds a hook run by every session once its engine exists (and again after each relaunch).
    static void addSetupHook(std::function<void(GameSession&)> hook);

private:
    void startEngine();
    static std::vector<std::function<void(GameSession&)>>& hooks();

    SessionOptions options_;
    engine::PreferenceStore prefs_;
    std::unique_ptr<engine::Engine> engine_;
    std::string openMessage_;
    std::string buildListError_;
    std::string saveError_;
    std::vector<std::string> buildList_;
    double frameTime_;
    bool ended_ = false;
};
