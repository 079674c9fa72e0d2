/*
 * Builds the overlay page by page and sorts its touches. `onTutorialUpdate` empties the page and
 * lays down a new shade and empty layers under fixed tags; `addBackGround` and `addMessageBox`
 * then find those layers by tag and fill them, in either order, but after that reset. What the two
 * leave behind (holes, their touchability, page type, active state) is what `TutorialTouchRules`
 * weighs each new touch against, and a touch that advances runs `callback`. A static count of
 * overlays holding the tutorial flag tells a destructor whether it may lower the flag.
 */
#include "stage/BaseTutorial.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"
#include "stage/TutorialLayout.h"
#include "stage/TutorialTouchRules.h"

namespace {
const char* const kCutOutPicture = "images/common/cbg/cbg_shadow.png";
// The 30 x 30 middle is what stretches when a cut-out takes the size of its hole; the border
// around it, 10 wide at the left and top, does not.
const loom::Rect kCutOutCentre(10, 10, 30, 30);
const char* const kTapIconPicture = "images/tutorial/icon_arrow.png";
const char* const kAvatarPicture = "images/tutorial/avatar.png";
const char* const kMessageStyle = "popup_txt_005";
const int kMessageTextSize = 30;
const float kTapBlinkSeconds = 1;
// Cut-outs go below anything else a stencil might hold.
const int kCutOutOrder = -1;
}  // namespace

BaseTutorial* BaseTutorial::create(bool flag) {
    auto* tutorial = new (std::nothrow) BaseTutorial();
    // The nothrow `new` can give null, so init runs only on a real object and `finishCreate` is
    // told false otherwise.
    return loom::finishCreate(tutorial, tutorial && tutorial->initWithParams(flag));
}

int BaseTutorial::flagHolders = 0;

BaseTutorial::~BaseTutorial() {
    // An overlay that never reached the screen never leaves it, so it takes the flag down here,
    // unless another overlay still holds it; otherwise the board would wait for a tutorial nobody
    // sees.
    if (!holdsFlag) return;
    // Releasing comes before the test so that this overlay is no longer counted: with two holders
    // the count drops to 1 and the flag stays up, with one it drops to 0 and the flag goes down.
    releaseFlag();
    if (flagHolders == 0) GameConfig::m_IsTutorial = false;
}

bool BaseTutorial::initWithParams(bool flag) {
    if (!Node::init()) return false;
    boxOffsetY = 0;
    active = false;
    GameConfig::m_IsTutorial = flag;
    // Only an overlay that raises the flag counts as a holder; the destructor of one made with
    // false returns before touching it.
    if (flag) holdFlag();
    return true;
}

void BaseTutorial::onEnter() {
    Node::onEnter();
    // One listener for the overlay's life: it pauses when the overlay leaves and resumes when it
    // comes back, so a second entry does not sort every touch twice.
    if (touchListener) return;
    touchListener = loom::TouchOneListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](loom::Touch* touch, loom::Event* event) {
        return onToucheBeganHandler(touch, event);
    };
    getEventDispatcher()->addListenerWithSceneGraphPriority(touchListener.get(), this);
}

void BaseTutorial::onExit() {
    Node::onExit();
    GameConfig::m_IsTutorial = false;
    // With the hold given up here, the destructor returns early later on and cannot lower a flag
    // that a newer overlay has raised in the meantime.
    releaseFlag();
}

// The `holdsFlag` guard lets an overlay add at most one to the count however often this is called,
// and `releaseFlag` takes away only what was added, so the count cannot fall below zero.
void BaseTutorial::holdFlag() {
    if (holdsFlag) return;
    holdsFlag = true;
    ++flagHolders;
}

void BaseTutorial::releaseFlag() {
    if (!holdsFlag) return;
    holdsFlag = false;
    --flagHolders;
}

void BaseTutorial::listenForEvent(const std::string& eventName,
                                  std::function<void(loom::CustomEvent*)> handler) {
    loom::CustomListener* listener = loom::CustomListener::create(eventName, std::move(handler));
    // Bound to the overlay: it hears only while the overlay runs and goes when the overlay goes.
    if (listener) getEventDispatcher()->addListenerWithSceneGraphPriority(listener, this);
}

// ---------------------------------------------------------------------------------------- page

void BaseTutorial::onTutorialUpdate() {
    // Stays false until `addBackGround` has set the new holes, so the touch rules are told that a
    // half-built page is not active.
    active = false;
    // Cleared here and not in `addBackGround`, because the message may be built first and its tap
    // icon must still be known when the holes arrive.
    tapIconShown = false;
    for (int tag : {kShadeTag, kMessageTag, kAvatarTag, kArrowTag}) removeChildByTag(tag, true);
    // The reference would otherwise keep the last page's box alive after its layer is gone.
    messageBox = nullptr;
    addShade();
    // These layers share drawing order 0, so the order of adding decides what covers what: arrows
    // over the shade, the message over the arrows, the avatar on top.
    for (int tag : {kArrowTag, kMessageTag, kAvatarTag}) {
        loom::Node* layer = loom::Node::create();
        if (layer) addChild(layer, 0, tag);
    }
}

void BaseTutorial::addShade() {
    loom::ClippingNode* shade = loom::ClippingNode::create();
    // Kept as a member because the cut-outs are added later, by `addHoleCutOut`, when the shade is
    // already in the tree.
    stencil = loom::Node::create();
    if (!shade || !stencil) return;
    shade->setStencil(stencil.get());
    // The dark layer shows everywhere except where the stencil has its cut-outs.
    shade->setInverted(true);
    addChild(shade, 0, kShadeTag);
}

void BaseTutorial::addBackGround(const std::vector<loom::Rect>& newHoles, ArrowType arrow,
                                 const std::vector<loom::Vec2>& points, bool newHolesTouchable) {
    // A tap icon built before the shade overrides the argument here; one built after it clears
    // `holesTouchable` itself in `addMessageBox`. Both halves are needed for the order not to
    // matter.
    holesTouchable = newHolesTouchable && !tapIconShown;
    holes = newHoles;
    if (loom::Node* shade = getChildByTag(kShadeTag)) {
        const GameConfig* config = GameConfig::getInstance();
        const loom::Rgba8 dark(0, 0, 0, kShadeAlpha);
        // The layer covers the configured content size; if either side is not positive yet, the
        // size is left to the engine's default.
        loom::ColorLayer* layer =
            config->contentWidth > 0 && config->contentHeight > 0
                ? loom::ColorLayer::create(dark, static_cast<float>(config->contentWidth),
                                           static_cast<float>(config->contentHeight))
                : loom::ColorLayer::create(dark);
        if (layer) shade->addChild(layer);
        for (const loom::Rect& hole : holes) addHoleCutOut(hole);
        addArrowsFor(arrow, points);
    }
    // Set even when there is no shade to draw on, so the page still sorts touches by its holes.
    active = true;
}

void BaseTutorial::addHoleCutOut(const loom::Rect& hole) {
    if (!stencil) return;
    loom::NineSliceSprite* cutOut =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(kCutOutPicture), kCutOutCentre);
    if (!cutOut) return;
    // A hole's y is its top edge, so the picture hangs from its top-left corner: a hole (100, 500,
    // 80, 60) clears x 100 to 180 and y 440 to 500.
    cutOut->setAnchorPoint(loom::Vec2(0, 1));
    cutOut->setPreferredSize(hole.size);
    cutOut->setPosition(hole.origin);
    stencil->addChild(cutOut, kCutOutOrder);
}

void BaseTutorial::addArrowsFor(ArrowType arrow, const std::vector<loom::Vec2>& points) {
    if (points.empty()) {
        loom::Vec2 point;
        // Without points only the first hole gets an arrow, and none is drawn when the layout
        // finds no place for this arrow type.
        if (holes.empty() || !TutorialLayout::arrowPointForHole(arrow, holes.front(), point)) return;
        addArrow(arrow, static_cast<int>(point.x), static_cast<int>(point.y));
        return;
    }
    // Checked here because `addArrow` turns away only 0, while `ARROW_NONE` is 1.
    if (arrow == ARROW_NONE) return;
    for (const loom::Vec2& point : points)
        addArrow(arrow, static_cast<int>(point.x), static_cast<int>(point.y));
}

void BaseTutorial::addArrow(ArrowType type, int x, int y) {
    loom::Node* layer = getChildByTag(kArrowTag);
    if (type == 0 || !layer) return;
    const TutorialLayout::ArrowLook look = TutorialLayout::arrowLook(type);
    loom::Sprite* arrow =
        look.picture.empty() ? loom::Sprite::create() : ImageManager::getSprite(look.picture);
    if (!arrow) return;
    arrow->setAnchorPoint(look.anchor);
    arrow->setPosition(static_cast<float>(x), static_cast<float>(y));
    // Each move is followed by its exact reverse, so the arrow is back at its point after every
    // two bob times and does not drift however long the page stays.
    loom::MoveBy* out = loom::MoveBy::create(TutorialLayout::kArrowBobSeconds, look.bob);
    arrow->runAction(loom::RepeatForever::create(loom::Sequence::create(out, out->reverse())));
    layer->addChild(arrow);
}

void BaseTutorial::addMessageBox(TutorialType type, const std::string& textKey, int boxStyle, AlignType align,
                                 bool avatar, int offsetY, bool tapIcon) {
    // Stored before anything can fail: `alignMessageBox` reads both values, now and on later
    // calls, and the touch rules read the page type.
    boxOffsetY = offsetY;
    pageType = type;
    // The page's touch rule holds even if its picture cannot be shown.
    if (tapIcon) {
        tapIconShown = true;
        holesTouchable = false;
    }
    loom::Node* layer = getChildByTag(kMessageTag);
    const TutorialLayout::BoxLook look = TutorialLayout::boxLook(boxStyle);
    loom::Sprite* box = layer ? ImageManager::getSprite(look.picture) : nullptr;
    if (box) {
        messageBox = box;
        const loom::Size2 size = box->getContentSize();
        const loom::Vec2 centre(size.width / 2, size.height / 2);
        // The layer takes the size of the box and a centre anchor, so placing the layer places the
        // middle of the box. Children count from the layer's lower left corner: in a 400 x 200 box
        // the centre is (200, 100).
        layer->setContentSize(size);
        layer->setAnchorPoint(loom::Vec2(0.5f, 0.5f));
        box->setPosition(centre);
        layer->addChild(box);
        if (tapIcon) addTapIcon(layer, centre, look.tapIcon);
        // An inset larger than the picture gives 0 instead of a negative size: a width of 100 with
        // an inset of 120 would otherwise be -20.
        const int textWidth = std::max(0, static_cast<int>(size.width) - look.textWidthInset);
        const int textHeight = std::max(0, static_cast<int>(size.height) - look.textHeightInset);
        if (TextBox* text = TextBox::create(textWidth, textHeight, kMessageStyle, kMessageTextSize,
                                            TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
            text->setCode(textKey);
            text->setPosition(centre.x, centre.y + static_cast<float>(look.textY));
            layer->addChild(text);
        }
    }
    if (avatar) addAvatar();
    // Must come after the box is built, since the position depends on the content size given to
    // the layer above.
    alignMessageBox(align);
}

void BaseTutorial::addTapIcon(loom::Node* layer, const loom::Vec2& centre, const loom::Vec2& offset) {
    loom::Sprite* icon = ImageManager::getSprite(kTapIconPicture);
    if (!icon) return;
    icon->setPosition(centre + offset);
    icon->runAction(loom::RepeatForever::create(loom::Blink::create(kTapBlinkSeconds, 1)));
    layer->addChild(icon);
}

void BaseTutorial::addAvatar() {
    loom::Node* layer = getChildByTag(kAvatarTag);
    loom::Sprite* picture = layer ? ImageManager::getSprite(kAvatarPicture) : nullptr;
    if (!picture) return;
    picture->setPosition(
        TutorialLayout::avatarCentre(GameConfig::getInstance()->contentWidth, picture->getContentSize()));
    layer->addChild(picture);
}

void BaseTutorial::alignMessageBox(AlignType align) {
    loom::Node* layer = getChildByTag(kMessageTag);
    if (!layer) return;
    const GameConfig* config = GameConfig::getInstance();
    layer->setPosition(TutorialLayout::messageCentre(align, pageType, config->isLandscape(),
                                                     config->contentWidth, config->contentHeight,
                                                     layer->getContentSize(), boxOffsetY));
}

// --------------------------------------------------------------------------------------- touch

bool BaseTutorial::onToucheBeganHandler(loom::Touch* touch, loom::Event*) {
    if (!touch) return false;
    // The touch is converted to the overlay's own space, the one the holes are given in.
    const TutorialTouchRules::Outcome outcome =
        TutorialTouchRules::onTouch(active, holes, holesTouchable, pageType, convertTouchToNodeSpace(touch));
    // The outcome is held in a local, so a page rebuilt by the callback cannot change how this
    // touch ends: it advances the page, returns false and goes on to the game.
    if (outcome == TutorialTouchRules::ADVANCE_AND_PASS) runCallback();
    return outcome == TutorialTouchRules::SWALLOW;
}

void BaseTutorial::runCallback() {
    // Calling an empty `std::function` would throw.
    if (!callback) return;
    // The advance may rebuild the page (setting a new callback) or take the overlay off the scene:
    // run a copy, with the overlay kept alive until it returns.
    loom::RefPtr<BaseTutorial> keepAlive(this);
    const std::function<void()> advance = callback;
    advance();
}
