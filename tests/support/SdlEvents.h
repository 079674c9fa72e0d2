#pragma once

#include <SDL.h>

// The input events a person's mouse and keys send a window, made by hand for the window tests.
namespace gktest {

inline SDL_Event mouseButtonEvent(Uint32 windowId, Uint32 type, int x, int y,
                                  Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event mouseMotionEvent(Uint32 windowId, int x, int y, Uint32 buttons) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event keyEvent(Uint32 windowId, Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = windowId;
    event.key.keysym.sym = code;
    return event;
}

}  // namespace gktest
