#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"

// Saves what a player sees as PNG pictures: the host's game launch makes one for
// `--screenshots DIR`. It gives the director an OpenGL ES renderer on an off-screen context before
// the game starts (so render textures baked while the game builds its screens hold pixels), draws
// only the frames it keeps, and keeps a picture of every milestone the host prints
// ("004-episode-map.png", ...) and, when asked, of every N-th frame ("frame-000120.png"). A milestone that is
// still moving in (a popup dropping onto the screen) is kept once it has had its frames to settle, or when
// the player acts first.
class ScreenshotTaker {
public:
    explicit ScreenshotTaker(std::ostream& out);
    ~ScreenshotTaker();

    // False, with the reason, when the folder cannot be made or nothing can draw.
    bool start(const std::string& dir, uint64_t everyFrames, std::string* error);
    bool started() const { return renderer_ != nullptr; }

    // A milestone the host printed; `name` becomes the file name. With no settle frames the
    // screen is kept now, before the next frame changes it, and so are the milestones still
    // settling.
    void milestone(const std::string& name, int settleFrames);
    // After every frame of the loop, with the number of frames run so far.
    void afterFrame(uint64_t framesRun);
    // The host stops: a milestone still settling is kept as it is.
    void finish();
    int picturesTaken() const { return taken_; }

private:
    struct Pending {
        std::string file;
        int framesLeft;
    };
    // The file name without its folder and ".png".
    void keep(const std::string& file);
    void keepPending();

    std::ostream& out_;
    std::string dir_;
    uint64_t every_ = 0;
    std::unique_ptr<loom::GlContext> context_;
    std::unique_ptr<loom::Renderer> renderer_;  // the GLES renderer; goes before its context
    std::vector<Pending> pending_;
    int milestones_ = 0;
    int taken_ = 0;
};
