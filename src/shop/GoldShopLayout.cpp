/*
 * Computes sizes, positions and easing for the gold shop from its arguments and the class
 * constants, holding no state. resizeTarget has to agree with panelSize, because a finished resize
 * is followed by a layout at panelSize and a difference would show as a jump.
 */
#include "shop/GoldShopLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {
const int kCardsPerRow = 3;
}  // namespace

GoldShopLayout::PanelSize GoldShopLayout::panelSize(bool expanded, bool landscape, int screenWidth) {
    if (!expanded) return {kPanelWidth, kPanelHeight};
    if (landscape) return {std::min(kWideRowWidth, screenWidth), kPanelHeight};
    return {kPanelWidth, kTallPanelHeight};
}

GoldShopLayout::CardPlace GoldShopLayout::cardPlace(bool expanded, bool landscape, int panelWidth, int index,
                                                    int count) {
    // Collapsed cards sit at x = -210, 0 and 210. In portrait, index 4 is column 1 of row 1: x =
    // 0, y = 139 - 282 = -143.
    if (!expanded) return {-kCardStep + kCardStep * index, 0, 1.0f};
    if (!landscape)
        return {-kCardStep + kCardStep * (index % kCardsPerRow), kTopRowY - kRowStep * (index / kCardsPerRow),
                1.0f};
    // One row across a wide screen, shrunk together with the panel on a narrower one.
    const float scale = static_cast<float>(panelWidth) / kWideRowWidth;
    // Centres the row on 0. A panel 1040 wide gives scale 0.8 and a step of 168, so six cards run
    // from -420 to 420.
    const double x = kCardStep * scale * index - kCardStep * scale * (count - 1) / 2.0;
    return {static_cast<int>(x), 0, scale};
}

int GoldShopLayout::resizeTarget(bool expanding, bool landscape, int screenWidth) {
    if (expanding) return landscape ? std::min(kWideRowWidth, screenWidth) : kTallPanelHeight;
    return landscape ? kPanelWidth : kPanelHeight;
}

int GoldShopLayout::avatarY(int panelHeight) {
    return -(panelHeight / 2) - kAvatarBelowPanel;
}

int GoldShopLayout::titleBarY(int panelHeight) {
    return panelHeight / 2 + kTitleAbovePanel;
}

loom::Vec2 GoldShopLayout::topRightCorner(int screenWidth, int screenHeight, int width, int height) {
    return {static_cast<float>(screenWidth / 2 - width / 2 - kCornerMargin),
            static_cast<float>(screenHeight / 2 - height / 2 - kCornerMargin)};
}

loom::Vec2 GoldShopLayout::bottomRightCorner(int screenWidth, int screenHeight, int width, int height) {
    return {static_cast<float>(screenWidth / 2 - width / 2 - kCornerMargin),
            static_cast<float>(-(screenHeight / 2) + height / 2 + kCornerMargin)};
}

float GoldShopLayout::backOut(float t) {
    const float squared = t * t;
    return static_cast<float>((t * 2.70158 + 1.70158) * squared + 1);
}

int GoldShopLayout::resizeOffset(int sizeDelta, float elapsed, float duration) {
    if (duration <= 0) return sizeDelta;
    const float t = elapsed / duration - 1;
    return static_cast<int>(static_cast<float>(sizeDelta) * backOut(t));
}

bool GoldShopLayout::resizeEnds(int sizeDelta, int sizeOffset, float elapsed, float duration) {
    // The window also counts on the way up, so a frame landing within 4 points of the target ends
    // the resize before any overshoot.
    return std::abs(sizeDelta - sizeOffset) <= kSettleWindow || elapsed >= duration;
}
