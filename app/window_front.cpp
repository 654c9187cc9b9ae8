/*
 * Ties a session's frames to a window and an audio output. open hooks afterFrame into the session,
 * so drawing, reading events, starting the sound and counting frames follow each frame the session
 * runs; play adds the real-time loop around that. openFor can put the window up first, and open
 * then just hooks the session in. attachedEngine_ remembers which engine is connected, so a change
 * of engine is noticed at the next frame.
 */
#include "window_front.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "game_session.h"
#include "platform/components/screenshot/png_screenshot.h"

namespace {

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A variable set to an empty string counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool displayAvailable() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"); }

engine::Status WindowFront::open(GameSession& session, const WindowFrontOptions& options) {
    // With the window already up, the options passed here are ignored and those it was opened with
    // stay in force.
    if (!window_.isOpen()) {
        options_ = options;
        if (auto opened = openWindow(session.options().contentDir, session.options().savePath, session.engine().log());
            !opened)
            return opened;
    }
    // Forgetting the engine makes the next frame attach again, even if the new session's engine
    // lies at the address of the old one.
    attachedEngine_ = nullptr;
    session.afterFrame = [this](GameSession& s) { afterFrame(s); };
    return engine::okStatus();
}

engine::Status WindowFront::openFor(const WindowFrontOptions& options, const std::string& contentDir,
                                    const std::string& savePath, engine::Log& log) {
    if (window_.isOpen()) return engine::okStatus();
    options_ = options;
    return openWindow(contentDir, savePath, log);
}

engine::Status WindowFront::openWindow(const std::string& contentDir, const std::string& save, engine::Log& log) {
    const WindowFrontOptions& options = options_;
    window::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.vsync = options.vsync;
    w.hidden = options.hidden;
    w.renderer.world.shadows = options.shadows && !options.lowQuality;
    if (options.lowQuality) w.renderer.world.resolutionScale = 0.5f;
    w.renderer.textureFolder = (std::filesystem::path(contentDir) / "textures").string();
    if (auto opened = window_.open(w, log); !opened) return opened;
    std::error_code ec;
    // If the temporary folder cannot be found, its path is empty and the screenshot folder becomes
    // relative to the working directory.
    screenshotFolder_ = !save.empty() && save != ":memory:"
                            ? engine::defaultScreenshotDirectory()
                            : (std::filesystem::temp_directory_path(ec) / "kickstand-screenshots").string();
    secondStarted_ = nowSeconds();
    return engine::okStatus();
}

void WindowFront::afterFrame(GameSession& session) {
    engine::Engine& e = session.engine();
    attach(session);  // a relaunch makes a new engine: feed that one
    if (!window_.pollEvents(e)) closed_ = true;
    window_.present(e);
    if (options_.showFps && !firstFrameSaid_) {
        // For start-up timing: said once, when the first picture has been drawn.
        window_.finish();
        std::cout << "first frame drawn" << std::endl;
        firstFrameSaid_ = true;
    }
    if (options_.sound && !audioStarted_) {
        // The sound card is looked for once the first picture is up, on a thread of its own; the
        // sound the game starts meanwhile waits for it.
        audioStarted_ = true;
        // attach has left the mixer out so far, because audioStarted_ was false; engines that come
        // later get theirs connected there.
        audio_.attach(e.audio().mixerHandle());
        audio_.openInBackground();
    }
    reportAudio();
    countFrame();
}

void WindowFront::reportAudio() {
    if (auto outcome = audio_.openResult(); outcome && !outcome->ok())
        std::cerr << "kickstand: " << outcome->error() << "; playing without sound\n";
}

void WindowFront::attach(GameSession& session) {
    engine::Engine& e = session.engine();
    if (attachedEngine_ == &e) return;
    window_.attach(e, screenshotFolder_);
    if (audioStarted_) audio_.attach(e.audio().mixerHandle());
    attachedEngine_ = &e;
}

void WindowFront::countFrame() {
    ++framesThisSecond_;
    const double now = nowSeconds();
    if (now - secondStarted_ < 1.0) return;
    // Divides by the time really passed, which is at least a second: 61 frames in 1.02 s give
    // 59.8, shown as 60.
    const double fps = framesThisSecond_ / (now - secondStarted_);
    if (options_.showFps) {
        const std::string text = std::to_string(static_cast<int>(fps + 0.5)) + " fps";
        window_.setTitle("Kickstand - " + text);
        std::cout << text << std::endl;
    }
    framesThisSecond_ = 0;
    secondStarted_ = now;
}

void WindowFront::play(GameSession& session, double seconds) {
    engine::Engine& e = session.engine();
    attach(session);
    // Events for the first frame, then the loop: real time per frame, capped so a stall (a dragged
    // window) does not make the world jump.
    if (!window_.pollEvents(e)) closed_ = true;
    double last = nowSeconds();
    const double started = last;
    bool first = true;
    // The first flag lets one frame run even when seconds is 0; a negative value sets no limit.
    while (!closed_ && !session.quitRequested() && (first || seconds < 0 || nowSeconds() - started < seconds)) {
        first = false;
        const double now = nowSeconds();
        // A stall of 3 s counts as 0.1 s; a clock that has not advanced gives 0, replaced below by
        // 1e-4 to keep the frame time above zero.
        const double dt = std::min(0.1, std::max(0.0, now - last));
        last = now;
        session.setFrameTime(dt > 0 ? dt : 1e-4);
        session.runFrames(1);  // draws through afterFrame, which also reads the next events
    }
    // A short run can end before the background opening does; waiting lets a failure still be
    // reported.
    audio_.waitOpened();
    reportAudio();
    session.end();
}
