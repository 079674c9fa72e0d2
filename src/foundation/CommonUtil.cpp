/*
 * Static helpers that act on the node or number passed in and hold no state of their own; the
 * random draws share the C library's generator. The node helpers return quietly on a null node or
 * parent. The episode pictures come from two parallel tables read through one index rule, while
 * the backgrounds have a separate mapping.
 */
#include "foundation/CommonUtil.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"

namespace {

// Both square tables are indexed by the same number, so they need this length and the same colour
// order.
const int kEpisodeThemeCount = 5;

const char* const kColoredSquares[kEpisodeThemeCount] = {
    "images/stage/square_colored_purple.png", "images/stage/square_colored_green.png",
    "images/stage/square_colored_red.png",    "images/stage/square_colored_blue.png",
    "images/stage/square_colored_orange.png",
};

const char* const kBlankSquares[kEpisodeThemeCount] = {
    "images/stage/square_blank_purple.png", "images/stage/square_blank_green.png",
    "images/stage/square_blank_red.png",    "images/stage/square_blank_blue.png",
    "images/stage/square_blank_orange.png",
};

}  // namespace

int CommonUtil::getRandom(int a, int b) {
    if (a >= b) return a;
    // In 64 bits, so a range as wide as the whole int range cannot overflow.
    long long span = static_cast<long long>(b) - a + 1;
    // For a = 3 and b = 7 the span is 5, the remainder runs from 0 to 4 and the result from 3 to
    // 7.
    return static_cast<int>(a + std::rand() % span);
}

void CommonUtil::seedRandom(unsigned seed) {
    std::srand(seed);
}

std::string CommonUtil::checkNullString(const std::string& text) {
    return text;
}

void CommonUtil::scaleImage(loom::Node* node, float width, float height) {
    if (!node) return;
    const loom::Size2& content = node->getContentSize();
    // Replaces the scale the node had: content 50 wide shown at width 100 gets scale 2. The zero
    // check avoids a division by zero.
    if (content.width != 0) node->setScaleX(width / content.width);
    if (content.height != 0) node->setScaleY(height / content.height);
}

void CommonUtil::removeAllChild(loom::Node* node, bool cleanup) {
    if (!node || node->getChildrenCount() == 0) return;
    node->removeAllChildrenWithCleanup(cleanup);
}

void CommonUtil::safeRemoveChild(loom::Node* node, bool cleanup) {
    // A node without a parent is left entirely alone, its listeners included.
    if (!node || !node->getParent()) return;
    // Must come before the detaching, because the parent may hold the last reference and the node
    // could be gone afterwards.
    loom::Director::getInstance()->getEventDispatcher()->removeListenersForTarget(node, true);
    node->removeFromParentAndCleanup(cleanup);
}

bool CommonUtil::isActuallyVisible(const loom::Node* node) {
    for (const loom::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void CommonUtil::shuffleArray() {}

int CommonUtil::episodeSquareIndex(int theme) {
    int index = theme % kEpisodeThemeCount;
    // In C++ the remainder takes the sign of the dividend: 7 gives 2, -5 gives 0, and -3 gives -3,
    // which becomes 1 here instead of reading before the table.
    return index < 0 ? 1 : index;
}

std::string CommonUtil::getEpisodeColored(int theme) {
    return kColoredSquares[episodeSquareIndex(theme)];
}

loom::Sprite* CommonUtil::getEpisodeBlankColored(int theme) {
    return ImageManager::getSprite(kBlankSquares[episodeSquareIndex(theme)]);
}

// The type is not reduced modulo 5 as the squares are: 1 and numbers outside 0..4 share the
// default picture, so 5 gives "bg.png" and not the picture of 0.
const char* CommonUtil::getEpisodeBackground(int coloredType) {
    switch (coloredType) {
        case 0:
            return "images/episode/bg5.png";
        case 2:
            return "images/episode/bg2.png";
        case 3:
            return "images/episode/bg4.png";
        case 4:
            return "images/episode/bg3.png";
        default:
            return "images/episode/bg.png";
    }
}

void CommonUtil::listenWhileRunning(loom::Node* node, const std::string& eventName,
                                    std::function<void(loom::CustomEvent*)> handler) {
    if (!node) return;
    // Scene graph priority ties the listener to the node, which is why no caller has to remove it
    // by hand.
    loom::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(
        loom::CustomListener::create(eventName, std::move(handler)), node);
}

void CommonUtil::positionByTag(int tag, float x, float y, loom::Node* parent) {
    if (!parent) return;
    // A tag that no child carries is skipped, so a screen may lay out optional children without
    // checking for them.
    if (loom::Node* child = parent->getChildByTag(tag)) child->setPosition(x, y);
}

void CommonUtil::positionByTag(int tag, float x, float y, float scale, loom::Node* parent) {
    if (!parent) return;
    if (loom::Node* child = parent->getChildByTag(tag)) {
        child->setScale(scale);
        child->setPosition(x, y);
    }
}
