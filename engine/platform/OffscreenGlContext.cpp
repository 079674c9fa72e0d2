/*
 * Brings up an OpenGL ES 2 context through EGL and gives it a texture-backed frame buffer to serve
 * as its screen. `create` runs `open` first, which ends with the context current, and then
 * `allocateScreen`, whose GL calls depend on that. Each handle goes into its member as soon as it
 * exists, so when a later step fails, dropping the half-built object lets the destructor release
 * just what was made. `fitScreen` goes through `allocateScreen` again, which keeps the same GL
 * names and gives them new storage.
 */
#include "engine/platform/OffscreenGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace loom {

namespace {

// Finds `name` as a whole word in a space-separated list. A plain substring search would take a
// longer name for a shorter one: looking for "EGL_KHR_image" in "EGL_KHR_image_base
// EGL_KHR_image", the first hit is followed by '_' and passed over, the second ends the string and
// counts.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// Mesa's surfaceless platform needs no window system at all; elsewhere the default display.
EGLDisplay openDisplay() {
    // Asked without a display, EGL lists its client extensions, or returns null where it has no
    // such list; `hasExtension` takes null as "not there".
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        // An extension function is looked up at run time, so a missing one leads to the default
        // display instead of a link error.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Returns false so that a caller can report and leave in one statement. Reading eglGetError also
// resets it, so this has to run before any other EGL call, and the text is cut at 159 characters.
bool fail(std::string* error, const char* what) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (EGL error 0x%x)", what, unsigned(eglGetError()));
    if (error) *error = text;
    return false;
}

}  // namespace

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::create(int width, int height, std::string* error) {
    std::unique_ptr<OffscreenGlContext> context(new OffscreenGlContext());
    if (!context->open(error)) return nullptr;
    // A size below 1 becomes 1, as a frame buffer with an empty attachment is never complete: 0 by
    // 600 gives a 1 by 600 screen.
    if (!context->allocateScreen(width > 0 ? width : 1, height > 0 ? height : 1)) {
        if (error) *error = "no frame buffer for the screen";
        return nullptr;
    }
    return context;
}

bool OffscreenGlContext::open(std::string* error) {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) return fail(error, "no EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail(error, "EGL does not start");
    // Kept only once it is initialised; until then the destructor sees null and makes no EGL call.
    display_ = display;
    // The colour sizes are minimums. The pbuffer bit is asked for so that the same configuration
    // also suits the small surface made below where one is needed.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the look at `count`.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail(error, "no EGL configuration for OpenGL ES 2");
    // The bound API decides which kind of context eglCreateContext makes, so this comes before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(error, "EGL has no OpenGL ES");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail(error, "no OpenGL ES 2 context");
    context_ = context;
    // The screen is a frame buffer object; the surface only has to make the context current.
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        // One pixel is enough, since drawing goes to the frame buffer object and not to this
        // surface.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) return fail(error, "no EGL surface");
        surface_ = surface;
    }
    if (!makeCurrent()) return fail(error, "the OpenGL ES context cannot be made current");
    // The name can be read only while the context is current; if GL gives none, `rendererName_`
    // stays empty.
    if (const GLubyte* name = glGetString(GL_RENDERER)) rendererName_ = reinterpret_cast<const char*>(name);
    return true;
}

// GL names can be deleted only with their context current, so that comes first; if it cannot be
// made current, they are left to go with the context. The context is then released from the
// thread, because EGL puts off destroying one that is still current.
OffscreenGlContext::~OffscreenGlContext() {
    auto display = static_cast<EGLDisplay>(display_);
    if (!display) return;
    if (context_ && makeCurrent()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colorTexture_) glDeleteTextures(1, &colorTexture_);
        if (stencilBuffer_) glDeleteRenderbuffers(1, &stencilBuffer_);
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    // The display stays initialised: other contexts of the process may share it.
}

bool OffscreenGlContext::makeCurrent() {
    auto surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface, static_cast<EGLContext>(context_)) ==
           EGL_TRUE;
}

// Needs the context current. The names are generated on the first call and reused afterwards, so
// `screenFramebuffer` keeps its value through a resize, while the pixels do not survive it. On
// return frame buffer 0 and texture 0 are bound, whatever was bound before.
bool OffscreenGlContext::allocateScreen(int width, int height) {
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &colorTexture_);
        glGenRenderbuffers(1, &stencilBuffer_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter would expect mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, stencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) return false;
    // Recorded only for a complete frame buffer, so after a failure `fitScreen` still sees a
    // different size and tries again.
    width_ = width;
    height_ = height;
    return true;
}

// An unchanged size returns at once, so asking again for the same one neither reallocates nor
// loses the picture.
void OffscreenGlContext::fitScreen(int width, int height) {
    if (width < 1 || height < 1 || (width == width_ && height == height_)) return;
    allocateScreen(width, height);
}

}  // namespace loom
