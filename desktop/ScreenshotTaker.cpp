/*
 * Draws and saves chosen frames as PNG files through an off-screen renderer lent to the director.
 * Milestones are either kept at once or put in a pending list that afterFrame counts down, and
 * both ways end in keep, which draws the scene afresh and reads it back. Until start succeeds,
 * milestones and frames are ignored. The owner should call finish at the end, since the destructor
 * writes no pending pictures.
 */
#include "desktop/ScreenshotTaker.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/ImageEncoder.h"
#ifdef LOOM_HAVE_GLES
#include "engine/platform/OffscreenGlContext.h"
#include "engine/render/gles/GlesRenderer.h"
#endif

namespace {
// The phone's frame until the game's GL view says otherwise.
const int kFirstWidth = 720, kFirstHeight = 1280;
}  // namespace

ScreenshotTaker::ScreenshotTaker(std::ostream& out) : out_(out) {}

ScreenshotTaker::~ScreenshotTaker() {
    loom::Director* director = loom::Director::peekInstance();
    // The director holds only a bare pointer, so it is cleared before the renderer is destroyed,
    // but only if it still points to this one. Drawing every frame is then switched back on.
    if (director && renderer_ && director->getRenderer() == renderer_.get()) {
        director->setRenderer(nullptr);
        director->setDrawsEveryFrame(true);
    }
}

bool ScreenshotTaker::start(const std::string& dir, uint64_t everyFrames, std::string* error) {
    std::error_code failed;
    std::filesystem::create_directories(dir, failed);
    // Checked by the folder's presence as well as the error code, so the run goes on only with a
    // real directory.
    if (failed || !std::filesystem::is_directory(dir)) {
        *error = "cannot make the screenshot folder " + dir;
        return false;
    }
#ifdef LOOM_HAVE_GLES
    auto context = loom::OffscreenGlContext::create(kFirstWidth, kFirstHeight, error);
    if (!context) return false;
    const std::string gpu = context->rendererName();
    std::unique_ptr<loom::GlesRenderer> renderer = loom::GlesRenderer::create(*context, error);
    if (!renderer) return false;
    // The members are set only once both objects exist, so a failed start leaves started() false.
    context_ = std::move(context);
    renderer_ = std::move(renderer);
    loom::Director::getInstance()->setRenderer(renderer_.get());
    // Nobody watches the frames in between: only the kept ones are drawn.
    loom::Director::getInstance()->setDrawsEveryFrame(false);
    dir_ = dir;
    every_ = everyFrames;
    out_ << "Screenshots: " << dir_ << " (OpenGL ES on " << gpu << ")\n";
    return true;
#else
    (void)everyFrames;
    *error = "this build has no OpenGL ES renderer, so it cannot take screenshots";
    return false;
#endif
}

// Milestones are numbered in the order they came, whenever their picture is kept.
void ScreenshotTaker::milestone(const std::string& name, int settleFrames) {
    if (!started()) return;
    char number[16];
    std::snprintf(number, sizeof number, "%03d-", ++milestones_);
    if (settleFrames <= 0) {
        // The player acts on what it sees now: a picture still settling is kept before the touch
        // changes the screen.
        keepPending();
        // The number has at least three digits: the fourth milestone, "episode-map", becomes
        // "004-episode-map".
        keep(number + name);
        return;
    }
    // The number is fixed now, so a picture saved some frames later still sorts by when its
    // milestone came.
    pending_.push_back({number + name, settleFrames});
}

void ScreenshotTaker::afterFrame(uint64_t framesRun) {
    if (!started()) return;
    for (std::size_t i = 0; i < pending_.size();) {
        // A milestone with 3 settle frames goes to 2, then 1, and is kept on the third call.
        if (--pending_[i].framesLeft > 0) {
            ++i;
            continue;
        }
        keep(pending_[i].file);
        // The next entry moves into this index, so i stays where it is.
        pending_.erase(pending_.begin() + std::ptrdiff_t(i));
    }
    // An interval of 0 turns periodic pictures off and also keeps the remainder from dividing by
    // zero.
    if (every_ > 0 && framesRun % every_ == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06llu", static_cast<unsigned long long>(framesRun));
        keep(name);
    }
}

void ScreenshotTaker::finish() {
    keepPending();
}

void ScreenshotTaker::keepPending() {
    for (const Pending& shot : pending_) keep(shot.file);
    pending_.clear();
}

// The screen as it is now, drawn for the picture.
void ScreenshotTaker::keep(const std::string& file) {
#ifdef LOOM_HAVE_GLES
    // The cast holds because start stores nothing but a GlesRenderer here.
    auto* gles = static_cast<loom::GlesRenderer*>(renderer_.get());
    // Frames in between are not drawn, so the screen has to be drawn now for the pixels to be
    // current.
    loom::Director::getInstance()->drawScene();
    loom::DecodedImage picture;
    if (!gles->readScreen(picture)) return;
    const std::string path = dir_ + "/" + file + ".png";
    if (!loom::ImageEncoder::writePng(path, picture)) {
        out_ << "Screenshot: cannot write " << path << "\n";
        return;
    }
    // Counts only pictures that were written; a failed read or write returns earlier.
    ++taken_;
    out_ << "Screenshot: " << path << " (" << picture.width << " x " << picture.height << ", "
         << gles->frameStats().drawCalls << " draw calls)\n";
#else
    (void)file;
#endif
}
