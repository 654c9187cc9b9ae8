// Sections: opening · events · drawing and screenshots.

#include "platform/window/game_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/components/screenshot/png_screenshot.h"

namespace window {

// ---------------------------------------------------------------- opening

GameWindow::~GameWindow() {
    // Made current first because the renderer's GL work needs a live context; the renderer
    // therefore goes before the context, and the context before its window.
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // A failed open() has already shut the video subsystem down and left both pointers null, so
    // this test keeps it from being shut down a second time.
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

// Builds in dependency order: video subsystem, window, context, renderer. A step that fails undoes
// the earlier ones in reverse and nulls the pointers, so the destructor and present() find nothing
// to work on.
engine::Status GameWindow::open(const WindowOptions& options, engine::Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return engine::fail(std::string("no display: ") + SDL_GetError());
    // Attributes only affect windows and contexts created after they are set, so these come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (!window_) {
        // The error text is copied before the clean-up below, whose own SDL calls could replace
        // it.
        std::string err = std::string("no display: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return engine::fail(std::move(err));
    }
    context_ = SDL_GL_CreateContext(window_);
    int major = 0;
    if (context_) SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    // epoxy reports the version as major * 10 + minor, so 3.3 reads 33 and 3.2 reads 32. It asks
    // the current context, hence the null test first; SDL_GL_CreateContext has already made the
    // new one current.
    if (!context_ || epoxy_gl_version() < 33) {
        std::string err = std::string("no OpenGL 3.3 context: ") + (context_ ? "the driver offers less" : SDL_GetError());
        if (context_) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return engine::fail(std::move(err));
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Pixels, not window units: on a high-density screen an 800 wide window can have a 1600 wide
    // drawable.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    renderer_ = std::make_unique<render::Renderer>();
    if (auto started = renderer_->init(options.renderer, log); !started) {
        renderer_.reset();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return engine::fail("no OpenGL 3.3 context: " + started.error());
    }
    // A controller is optional: if the subsystem does not start, the window still opens and keys
    // work. The first device SDL can map is taken, and one plugged in later arrives through
    // handle().
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    return engine::okStatus();
}

void GameWindow::attach(engine::Engine& engine, const std::string& screenshotFolder) {
    engine.screen().width = std::max(1, width_);
    engine.screen().height = std::max(1, height_);
    // Requests still waiting belong to the engine attached before and must not be drawn from this
    // one.
    pending_.clear();
    engine::Engine* e = &engine;
    // Matches no frame number, as those count up from 0, so a request made before the first
    // present() waits in pending_.
    presentedFrame_ = -1;
    // The writer holds plain pointers to this window and the engine, so neither may be gone when a
    // screenshot is asked for.
    engine.screen().writer = [this, e, screenshotFolder](const engine::ScreenshotRequest& r) {
        std::filesystem::path target(r.file);
        if (target.is_relative()) {
            std::error_code ec;
            // The error_code overload reports failure without throwing, so a folder that cannot be
            // created does not stop the game here.
            std::filesystem::create_directories(screenshotFolder, ec);
            target = std::filesystem::path(screenshotFolder) / target;
        }
        // A first limit only: captureScaled() lowers the factor further when the graphics card
        // cannot hold a picture that large.
        const int factor = std::clamp(r.superSize, 1, 8);
        // Asked between frames (a scenario): the frame on screen is this one, taken now. Asked while a
        // frame runs (a key in Update): taken once that frame is drawn.
        if (r.frame == presentedFrame_) writeShot(*e, {target.string(), factor});
        else pending_.push_back({target.string(), factor});
    };
}

void GameWindow::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// ---------------------------------------------------------------- events

namespace {

// Scancodes name positions on the keyboard, not letters, so W, A, S and D stay in the same place
// on other layouts. A key without an entry yields nothing and handle() ignores it.
std::optional<engine::KeyCode> keyFor(SDL_Scancode s) {
    using engine::KeyCode;
    switch (s) {
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
        case SDL_SCANCODE_F: return KeyCode::F;
        case SDL_SCANCODE_C: return KeyCode::C;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_W: return KeyCode::W;
        case SDL_SCANCODE_A: return KeyCode::A;
        case SDL_SCANCODE_S: return KeyCode::S;
        case SDL_SCANCODE_D: return KeyCode::D;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        default: return std::nullopt;
    }
}

}  // namespace

bool GameWindow::pollEvents(engine::Engine& engine) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A close request does not end the loop: the remaining events are still handled, so key
        // and pointer releases queued behind it reach the input.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) open = false;
        handle(e, engine);
    }
    return open;
}

void GameWindow::handle(const SDL_Event& e, engine::Engine& engine) {
    auto& in = engine.input();
    // Mouse coordinates are in window units; the drawable may be larger (high-density screens).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Scales window units to drawable pixels: with an 800 wide window and a 1600 wide drawable kx
    // is 2, and a click at x 100 lands at 200. The lower bound of 1 avoids dividing by zero.
    const float kx = static_cast<float>(width_) / static_cast<float>(std::max(1, ww));
    const float ky = static_cast<float>(height_) / static_cast<float>(std::max(1, wh));
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends further key-down events marked as repeats; dropping them leaves one
            // press per push.
            if (e.key.repeat) break;
            const auto key = keyFor(e.key.keysym.scancode);
            if (!key) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down) in.press(*key); else in.release(*key);
            if (*key == engine::KeyCode::LeftArrow || *key == engine::KeyCode::A) left_ = down;
            if (*key == engine::KeyCode::RightArrow || *key == engine::KeyCode::D) right_ = down;
            if (*key == engine::KeyCode::LeftArrow || *key == engine::KeyCode::A || *key == engine::KeyCode::RightArrow ||
                *key == engine::KeyCode::D)
                updateAxis(engine);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also turns touches into mouse events with this id; without the test a finger
            // would count twice, here and in the finger cases below.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) in.pointerDown(static_cast<float>(e.button.x) * kx, static_cast<float>(e.button.y) * ky);
            else in.pointerUp(static_cast<float>(e.button.x) * kx, static_cast<float>(e.button.y) * ky);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // Fingers come in 0..1 of the window; ids above 0 keep them apart from the mouse.
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
            const float x = e.tfinger.x * static_cast<float>(width_), y = e.tfinger.y * static_cast<float>(height_);
            if (e.type == SDL_FINGERDOWN) in.pointerDown(x, y, id); else in.pointerUp(x, y, id);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // The raw range is -32768..32767, so full left comes out a hair below -1;
                // updateAxis() clamps it. A raw 3000 gives about 0.09 and is dropped, 16384 gives
                // about 0.5 and is kept.
                const float v = static_cast<float>(e.caxis.value) / 32767.0f;
                stick_ = std::fabs(v) < 0.15f ? 0 : v;  // a dead zone, or a resting stick drifts
                updateAxis(engine);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL may announce devices present at start too; the test keeps the controller open()
            // already took. For this event `which` is a device index, as SDL_GameControllerOpen
            // expects.
            if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Read again in pixels, as the event speaks of the window. The engine is given at
                // least 1 in each direction, so code dividing by the screen size never meets 0.
                SDL_GL_GetDrawableSize(window_, &width_, &height_);
                engine.screen().width = std::max(1, width_);
                engine.screen().height = std::max(1, height_);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys held while the window loses focus never report going up: let them go now.
                for (auto k : {engine::KeyCode::W, engine::KeyCode::A, engine::KeyCode::S, engine::KeyCode::D,
                               engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow,
                               engine::KeyCode::RightArrow, engine::KeyCode::LeftShift})
                    if (in.getKey(k)) in.release(k);
                // The axis is built from these flags, not from the released keys, so it would keep
                // steering without this. The stick's share is left as it was.
                left_ = right_ = false;
                updateAxis(engine);
            }
            break;
        default: break;
    }
}

// Keys and stick add up to one axis. Left and right together cancel to 0; right with the stick at
// -0.4 gives 0.6; right with the stick at 0.5 would give 1.5 and is held at 1.
void GameWindow::updateAxis(engine::Engine& engine) {
    const float keys = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    engine.input().setAxis("Horizontal", std::clamp(keys + stick_, -1.0f, 1.0f));
}

// ---------------------------------------------------------------- drawing and screenshots

void GameWindow::present(engine::Engine& engine) {
    if (!window_ || !renderer_) return;
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->draw(engine, width_, height_);
    // Set before the waiting shots are written and kept after the swap: a request carrying this
    // frame number from now on is taken at once by the writer from attach().
    presentedFrame_ = engine.time().frameCount();
    writeScreenshots(engine);
    // Swapped last, because capture(), the fallback for a screenshot, reads the back buffer, which
    // is only defined until the swap.
    SDL_GL_SwapWindow(window_);
}

void GameWindow::finish() {
    // Blocks until the graphics card has carried out every command given so far.
    if (window_) glFinish();
}

// Reads the window's own back buffer at drawable size, so it belongs between drawing and the swap,
// with the context current.
engine::FrameImage GameWindow::capture() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return render::Renderer::readPixels(width_, height_);
}

engine::FrameImage GameWindow::captureScaled(engine::Engine& engine, int factor) {
    // Always drawn again offscreen: after a swap the back buffer's content is undefined. The size is
    // the engine's screen: the window's own, unless a scenario set another (what its clicks reach).
    const int sw = std::max(1, engine.screen().width), sh = std::max(1, engine.screen().height);
    GLint maxSize = 4096;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Lowers the factor until the longer side fits: 1920x1080 asked at 8 with a limit of 4096
    // gives 4096 / 1920 = 2, so 3840x2160. A screen already wider than the limit divides to 0, is
    // raised to 1, and the next line cuts the size itself.
    factor = std::clamp(factor, 1, std::max(1, maxSize / std::max(sw, sh)));
    const int w = std::min(sw * factor, static_cast<int>(maxSize)), h = std::min(sh * factor, static_cast<int>(maxSize));
    GLuint fbo = 0, rb[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    // One buffer for colour and one for depth. Renderbuffers suffice because the picture is only
    // read back, never sampled as a texture.
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    engine::FrameImage img;
    // If the driver refuses this combination nothing is drawn and img stays empty, which selects
    // the fallback at the end.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        renderer_->draw(engine, w, h);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        img = render::Renderer::readPixels(w, h);
    }
    // Later drawing and reads must go to the window again, not to the offscreen target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, rb);
    glDeleteFramebuffers(1, &fbo);
    // The fallback has the window's drawable size, whatever factor was asked.
    if (img.rgb.empty()) return capture();
    return img;
}

void GameWindow::writeScreenshots(engine::Engine& engine) {
    // Taken after the frame is drawn, so the picture is the frame the request was made in.
    const auto shots = std::move(pending_);
    // A moved-from vector has no promised content; clearing it makes sure no shot is taken again
    // next frame.
    pending_.clear();
    for (const PendingShot& shot : shots) writeShot(engine, shot);
}

// Reached from present() and directly from the writer between frames, so it makes the context
// current itself. A picture that cannot be written leaves only a debug line, and the game goes on.
void GameWindow::writeShot(engine::Engine& engine, const PendingShot& shot) {
    if (!window_) return;
    SDL_GL_MakeCurrent(window_, context_);
    const engine::FrameImage img = captureScaled(engine, shot.factor);
    // The picture is drawn at the asked size already: written 1:1.
    if (auto written = engine::writePng(shot.path, img, 1); !written) engine.log().debug("screenshot: " + written.error());
}

}  // namespace window
