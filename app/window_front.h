#pragma once
// A session played in a window: the window draws every frame the session runs, its mouse, touch,
// keyboard and controller events reach the game through the input service, and the game's sound
// plays through the audio device. Without a window the session runs headless as before.

#include <memory>
#include <string>

#include "platform/services/result.h"
#include "platform/window/audio_output.h"
#include "platform/window/game_window.h"

class GameSession;
namespace engine {
class Log;
}

struct WindowFrontOptions {
    int width = 1280, height = 720;
    bool vsync = true;
    bool hidden = false;   ///< offscreen runs (scenarios, tests) keep the window off the screen
    bool shadows = true;
    bool lowQuality = false;  ///< no shadows and the world at half resolution (slow or software rendering)
    bool showFps = false;  ///< frames per second in the title and once a second on stdout
    bool sound = false;    ///< play the game's sound through the audio device (opened after the first frame)
};

class WindowFront {
public:
    /// Opens the window (once; later calls reuse it) and makes `session` draw in it after every frame.
    /// Fails with one line naming what is missing (display, GL 3.3 context) when no window could be
    /// opened. The front end must outlive the session's frames, or the session's afterFrame be cleared.
    engine::Status open(GameSession& session, const WindowFrontOptions& options);
    /// Opens the window before the session is there (at start-up, while it loads on another thread),
    /// for content in `contentDir` and saved data at `savePath`; what the renderer has to say goes to
    /// `log`. open() then attaches the session. Fails as open() does.
    engine::Status openFor(const WindowFrontOptions& options, const std::string& contentDir,
                           const std::string& savePath, engine::Log& log);

    /// Plays in real time until the window is closed, the game quits or `seconds` (when 0 or more)
    /// have passed after the first frame; then the saved data is synced.
    void play(GameSession& session, double seconds = -1);
    window::GameWindow& gameWindow() { return window_; }
    /// True once the player closed the window.
    bool closed() const { return closed_; }

private:
    engine::Status openWindow(const std::string& contentDir, const std::string& savePath, engine::Log& log);
    void afterFrame(GameSession& session);
    void countFrame();
    void reportAudio();

    void attach(GameSession& session);

    window::GameWindow window_;
    window::AudioOutput audio_;
    WindowFrontOptions options_;
    const void* attachedEngine_ = nullptr;
    std::string screenshotFolder_;
    bool closed_ = false;
    int framesThisSecond_ = 0;
    bool firstFrameSaid_ = false;
    bool audioStarted_ = false;
    double secondStarted_ = 0;
};

/// True when a display is there to open a window on (X11, Wayland, or an SDL video driver named).
bool displayAvailable();
