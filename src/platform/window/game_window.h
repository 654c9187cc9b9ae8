#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, the renderer, and the events that
// become the engine's input (mouse and touch as pointer events, keys, the "Horizontal" axis from the
// arrow keys or a game controller's left stick). Screenshots the game asks for are taken from the
// drawn frame. Everything here only reads the world, except what goes through the input service.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/services/result.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Engine;
struct ScreenshotRequest;
}  // namespace engine

namespace window {

struct WindowOptions {
    int width = 1280, height = 720;
    bool vsync = true;
    bool hidden = false;  ///< no window on screen (tests, offscreen drivers)
    std::string title = "Kickstand";
    render::RendererSettings renderer;
};

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Opens the window and its context. Fails with one line naming what is missing ("no display: ...",
    /// "no OpenGL 3.3 context: ...") and leaves nothing open.
    engine::Status open(const WindowOptions& options, engine::Log& log);
    bool isOpen() const { return window_ != nullptr; }

    /// Feeds this engine: its screen takes the window's size, and the screenshots it asks for are taken
    /// from the next frame drawn here (a relative file name lands in `screenshotFolder`). Call again
    /// after the engine is replaced.
    void attach(engine::Engine& engine, const std::string& screenshotFolder);
    /// Moves the waiting window events into the engine's input. Returns false once the window's close
    /// button has been pressed (or the system asked the program to quit).
    bool pollEvents(engine::Engine& engine);
    /// Draws the engine's world and screens, writes the screenshots asked for in its frame, and shows
    /// the picture.
    void present(engine::Engine& engine);
    /// Waits until the drawing sent so far is finished (for timing a frame).
    void finish();
    /// The last drawn picture at the window's size.
    engine::FrameImage capture() const;
    /// Draws the frame again at `factor` times the engine's screen size (the window's, unless a scenario set
    /// another) into an offscreen buffer and reads it.
    engine::FrameImage captureScaled(engine::Engine& engine, int factor);

    int width() const { return width_; }
    int height() const { return height_; }
    void setTitle(const std::string& title);
    render::Renderer& renderer() { return *renderer_; }

private:
    void handle(const SDL_Event& e, engine::Engine& engine);
    void updateAxis(engine::Engine& engine);
    void writeScreenshots(engine::Engine& engine);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* controller_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;  // GL objects: released before the context
    int width_ = 0, height_ = 0;
    bool left_ = false, right_ = false;
    float stick_ = 0;
    struct PendingShot {
        std::string path;
        int factor;
    };
    void writeShot(engine::Engine& engine, const PendingShot& shot);
    std::vector<PendingShot> pending_;
    int64_t presentedFrame_ = -1;
};

}  // namespace window
