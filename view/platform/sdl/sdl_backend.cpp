/*
 * Runs the game in an SDL window: PollEvents turns system events into touches, typed text and
 * pauses, Present draws the widget trees, and WaitForNextFrame paces the loop and measures its
 * time. Mouse and finger positions are first brought to renderer pixels and then to canvas units.
 * The background_ flag set while polling makes the wait sleep longer. InitSdl has to succeed
 * before a backend is made, and QuitSdl comes after it is destroyed.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

bool InitSdl(bool withVideo, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The software renderer hands its picture straight to the window: through a 3D texture
    // (the default on some systems) every presented frame costs a full upload and draw.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Without a window only events are started, so such a run needs neither a display nor a sound
    // device.
    Uint32 flags = SDL_INIT_EVENTS | (withVideo ? SDL_INIT_VIDEO | SDL_INIT_AUDIO : 0);
    if (SDL_Init(flags) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    return true;
}

void QuitSdl() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

bool SaveRendererPng(SDL_Renderer* renderer, int w, int h, const std::string& path, std::string& error) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    // Reads what is drawn but not yet presented; after SDL_RenderPresent the buffer's content can
    // no longer be relied on. The format must match the surface's, because the pixels are written
    // straight into its memory.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        ok = false;
        error = IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return ok;
}

// ---- window ----

SdlBackend::SdlBackend(int width, int height, const std::string& assetsPath) {
    window_ = SDL_CreateWindow("Colony", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // No accelerated renderer: try drawing in software before giving up.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    widgets_ = std::make_unique<WidgetRenderer>(renderer_, assetsPath);
    audio_ = std::make_unique<SdlAudio>();
    // Starts the clock here so that the first frame's time does not count from zero.
    lastCounter_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    // Members are destroyed only after this body has run, so they are reset by hand: the widget
    // renderer was built on renderer_ and has to go before it.
    audio_.reset();
    widgets_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

AudioOut& SdlBackend::Audio() {
    // Callers get an output in either case, so they need not check for a sound device.
    if (audio_ && audio_->Ok()) return *audio_;
    return silent_;
}

Vec2 SdlBackend::ScreenSize() const {
    int w = 540, h = 960;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlBackend::PollEvents(Engine& engine) {
    SDL_Event ev;
    Vec2 screen = ScreenSize();
    int winW = 1, winH = 1;
    // A window 540 points wide with 1080 pixels gives sx = 2, so a click at x 100 lands on pixel
    // 200.
    SDL_GetWindowSize(window_, &winW, &winH);
    // Mouse positions come in window points; the renderer may have more pixels.
    float sx = screen.x / static_cast<float>(winW), sy = screen.y / static_cast<float>(winH);
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: engine.Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background_ = true;
                engine.SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                engine.SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    background_ = true;
                    engine.SetPaused(true);
                }
                // A window minimised while maximised may come back as maximised, not restored.
                if (background_ && (ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                                    ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)) {
                    // The background_ test keeps an ordinary maximise from lifting a pause that
                    // did not come from minimising.
                    background_ = false;
                    engine.SetPaused(false);
                }
                engine.RequestRedraw();  // resized, uncovered or restored: the picture is stale
                break;
            case SDL_TEXTINPUT: engine.Input().typed += ev.text.text; break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                    engine.Input().backPressed = true;
                // Backspace and Enter do not arrive as text input, so they are added here as
                // control characters, in order with the letters around them. Key repeat sends more
                // key-down events, so a held Backspace goes on deleting.
                if (ev.key.keysym.sym == SDLK_BACKSPACE) engine.Input().typed += '\b';
                if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) engine.Input().typed += '\n';
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    engine.PushTouch({0, engine.ScreenToCanvas({ev.button.x * sx, ev.button.y * sy}), TouchPhase::Began});
                }
                break;
            case SDL_MOUSEMOTION:
                // The pointer follows the mouse with no button held as well; a Moved touch needs
                // the press.
                engine.Input().pointer = engine.ScreenToCanvas({ev.motion.x * sx, ev.motion.y * sy});
                if (mouseDown_)
                    engine.PushTouch({0, engine.ScreenToCanvas({ev.motion.x * sx, ev.motion.y * sy}), TouchPhase::Moved});
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press seen here is dropped, so a mouse Ended follows a
                // Began.
                if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    engine.PushTouch({0, engine.ScreenToCanvas({ev.button.x * sx, ev.button.y * sy}), TouchPhase::Ended});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions run from 0 to 1 across the window, so they are scaled by the
                // pixel size directly: 0.5 on a width of 1080 is 540.
                Vec2 p = engine.ScreenToCanvas({ev.tfinger.x * screen.x, ev.tfinger.y * screen.y});
                TouchPhase phase = ev.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                   : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
                // Id 0 belongs to the mouse, so fingers are moved up by one: finger 0 becomes
                // touch 1.
                engine.PushTouch({static_cast<int>(ev.tfinger.fingerId) + 1, p, phase});
                break;
            }
            default: break;
        }
    }
}

void SdlBackend::Present(Widget& sceneRoot, Widget& overlay) {
    Vec2 size = ScreenSize();
    widgets_->Draw(sceneRoot, overlay, static_cast<int>(size.x), static_cast<int>(size.y));
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& error) {
    Vec2 size = ScreenSize();
    // Draws the scene afresh, since the last picture was already presented. With no active scene,
    // whatever the renderer holds is saved.
    if (Engine::Exists() && Engine::Current().ActiveScene())
        widgets_->Draw(Engine::Current().ActiveScene()->Root(), Engine::Current().Overlay(), static_cast<int>(size.x),
                       static_cast<int>(size.y));
    return SaveRendererPng(renderer_, static_cast<int>(size.x), static_cast<int>(size.y), path, error);
}

double SdlBackend::WaitForNextFrame() {
    // Cap at 60 frames a second even without vsync, so an idle phone stays cool; after a
    // sixth of a second with nothing moving, 10 (a touch still wakes the next frame at once).
    const bool idle = Engine::Exists() && Engine::Current().IdleFrames() > 10;
    const double target = idle ? 1.0 / 10.0 : 1.0 / 60.0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // In the background no frame runs: sleep until the platform says something.
    if (background_) SDL_WaitEventTimeout(nullptr, 250);
    // Taken after the background sleep: a full 250 ms is already past either target, so the second
    // wait is skipped.
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / freq;
    // Sleep until the next frame is due, waking early for input (the next frame draws it).
    if (elapsed < target && SDL_WaitEventTimeout(nullptr, static_cast<int>((target - elapsed) * 1000.0)) == 1) {
        // Input came: take it soon, but at most 120 frames a second while the mouse moves.
        double now = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / freq;
        // Input 3 ms into the frame leaves 8.33 - 3 = 5.33, so it sleeps 5 ms more. The event
        // itself stays queued for PollEvents, because the wait was given no place to put it.
        if (now < 1.0 / 120.0) SDL_Delay(static_cast<Uint32>((1.0 / 120.0 - now) * 1000.0));
    }
    // The returned time runs from the previous call to this one, sleep included, and is not
    // capped: a long stall comes back as one long step.
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) / freq;
    lastCounter_ = now;
    return dt;
}

}  // namespace engine
