/*
 * Opening makes the window first, then a renderer on it, which the director gets as a raw pointer
 * while this object keeps ownership. Closing therefore runs the other way: director, renderer,
 * window. Each frame the window's events are pumped into the input, whose away state decides
 * whether the caller's frame goes ahead.
 */
#include "desktop/GameWindow.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"

GameWindow::~GameWindow() {
    stopDrawing();
    window_.reset();
}

void GameWindow::stopDrawing() {
    loom::Director* director = loom::Director::peekInstance();
    // Only this window's own renderer is taken out; another one set since then stays in the
    // director.
    if (director && renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
}

bool GameWindow::open(const loom::SdlWindow::Settings& settings, std::string* error) {
    window_ = loom::SdlWindow::open(settings, error);
    if (!window_) return false;
    renderer_ = loom::GlesRenderer::create(*window_, error);
    if (!renderer_) {
        window_.reset();
        return false;
    }
    loom::Director* director = loom::Director::getInstance();
    director->setRenderer(renderer_.get());
    director->setDrawsEveryFrame(true);
    // The game keeps a view it finds: its frame is the window, from the first screen on.
    const loom::Size2 frame(float(window_->width()), float(window_->height()));
    if (loom::GLView* view = director->getGLView())
        view->setFrameSize(frame.width, frame.height);
    else
        director->setGLView(loom::GLView::create(settings.title, frame));
    return true;
}

bool GameWindow::beforeFrame() {
    window_->pumpEvents(input_, input_.away() ? kAwayWaitMilliseconds : 0);
    if (!input_.away()) {
        input_.takeRedraw();
        return true;
    }
    if (input_.takeRedraw()) loom::Director::getInstance()->drawScene();
    return false;
}
