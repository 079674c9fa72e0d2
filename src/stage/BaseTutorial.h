#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "stage/AlignType.h"
#include "stage/ArrowType.h"
#include "stage/TutorialType.h"

namespace loom {
class CustomEvent;
class Event;
class Touch;
}  // namespace loom

// The full-screen overlay of every tutorial page: a dark shade with see-through holes over the
// controls the page talks about, bobbing arrows pointing at them, and a message box with an
// optional character and an optional blinking tap icon. It sorts the touches while a page is up:
// outside the holes they are swallowed; inside they reach the control below and, on all but board
// pages, move the page on; with no holes, or with the tap icon, any touch moves the page on and
// still reaches the game. The stage, item and game tutorials derive from it and build each page
// with `onTutorialUpdate`, `addBackGround` and `addMessageBox`; the game manager puts it on the
// running scene with tag and drawing order 5000. `GameConfig::m_IsTutorial` is up from its
// creation until it starts leaving the scene.
//
// Screen points: origin bottom left, y up, W x H = `GameConfig::contentWidth` x `contentHeight`.
// A hole is (x, y, w, h) with y its top edge.
class BaseTutorial : public loom::Node {
public:
    // Children by tag, rebuilt for every page in this order, each drawn above the one before.
    static constexpr int kShadeTag = 0;
    static constexpr int kMessageTag = 2;
    static constexpr int kAvatarTag = 3;
    static constexpr int kArrowTag = 4;
    static constexpr uint8_t kShadeAlpha = 125;

    // A bare overlay; the scripts have their own factories.
    static BaseTutorial* create(bool flag);
    ~BaseTutorial() override;
    const char* typeName() const override { return "BaseTutorial"; }

    void onEnter() override;
    void onExit() override;

    // Clears the page: a new empty shade and empty arrow, message and avatar layers. The scripts
    // call it first, then build their page.
    virtual void onTutorialUpdate();
    // `flag` raises `GameConfig::m_IsTutorial` (every script passes true).
    virtual bool initWithParams(bool flag);

    // The shade with its holes and the arrows, then touches are sorted. With no points the arrow
    // stands beside the first hole; otherwise one arrow on each point.
    void addBackGround(const std::vector<loom::Rect>& newHoles, ArrowType arrow,
                       const std::vector<loom::Vec2>& points, bool newHolesTouchable);
    void addArrow(ArrowType type, int x, int y);
    // The message of the page; with the tap icon any touch moves the page on.
    void addMessageBox(TutorialType type, const std::string& textKey, int boxStyle, AlignType align,
                       bool avatar, int offsetY, bool tapIcon);
    void alignMessageBox(AlignType align);

    // Sorts a touch that begins while the overlay is up; true claims (and swallows) it.
    bool onToucheBeganHandler(loom::Touch* touch, loom::Event* event);

    // Hears a named event while the overlay is on the running scene; the listener goes with the
    // overlay, so a handler never outlives it.
    void listenForEvent(const std::string& eventName, std::function<void(loom::CustomEvent*)> handler);

    // What a touch that moves the page on calls; the scripts set it to their advance. May be empty.
    std::function<void()> callback;
    int pageType = 0;
    loom::RefPtr<loom::Sprite> messageBox;
    loom::RefPtr<loom::Node> stencil;
    std::vector<loom::Rect> holes;
    int boxOffsetY = 0;
    bool active = false;
    bool holesTouchable = true;

protected:
    BaseTutorial() = default;

private:
    void addShade();
    void addHoleCutOut(const loom::Rect& hole);
    void addArrowsFor(ArrowType arrow, const std::vector<loom::Vec2>& points);
    void addTapIcon(loom::Node* layer, const loom::Vec2& centre, const loom::Vec2& offset);
    void addAvatar();
    void runCallback();
    void holdFlag();
    void releaseFlag();

    loom::RefPtr<loom::TouchOneListener> touchListener;
    // The current page shows the tap icon; its holes then never sort touches, whichever of the
    // message and the shade the page builds first.
    bool tapIconShown = false;
    // This overlay raised the tutorial flag and has not left the scene since.
    bool holdsFlag = false;
    // Overlays alive that raised the flag and have not left the scene.
    static int flagHolders;
};
