#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "engine/services/ImageDecoder.h"

namespace gktest {

// What the X server shows in an SDL window, as a picture (rows from the top, opaque): the screen
// as the player sees it, read back from the server rather than from the renderer.
inline bool shootWindow(uint32_t windowId, loom::DecodedImage& out) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    out.width = attributes.width;
    out.height = attributes.height;
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* to = &out.rgba[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4];
            to[0] = uint8_t((pixel & image->red_mask) >> 16);
            to[1] = uint8_t((pixel & image->green_mask) >> 8);
            to[2] = uint8_t(pixel & image->blue_mask);
            to[3] = 255;
        }
    XDestroyImage(image);
    return true;
}

}  // namespace gktest
