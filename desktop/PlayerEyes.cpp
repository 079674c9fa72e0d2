/*
 * Reads the running scene for the scripted player without changing it. Popups, the tutorial and
 * the loading overlay are looked up by tag among the scene's direct children, while buttons are
 * found by one recursive search that takes a different test for each kind of lookup. Positions are
 * compared in world coordinates, the same ones the finger taps.
 */
#include "desktop/PlayerEyes.h"

#include <algorithm>

#include "core/BasePopup.h"
#include "core/UserInfo.h"
#include "desktop/PlayerFinger.h"
#include "engine/Engine.h"
#include "engine/nodes/ScrollView.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "stage/BaseTutorial.h"
#include "stage/TutorialTouchRules.h"

loom::Scene* PlayerEyes::scene() {
    return loom::Director::getInstance()->getRunningScene();
}

BasePopup* PlayerEyes::newestPopup() {
    loom::Scene* running = scene();
    if (!running) return nullptr;
    const std::vector<int> tags = GameManager::getInstance()->getPopupTags();
    // Walks the tags from the back, where the newest popup is expected; a tag whose node is gone
    // from the scene or is no BasePopup is passed over.
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag)
        if (auto* popup = dynamic_cast<BasePopup*>(running->getChildByTag(*tag))) return popup;
    return nullptr;
}

BaseTutorial* PlayerEyes::tutorial() {
    loom::Scene* running = scene();
    return running ? dynamic_cast<BaseTutorial*>(running->getChildByTag(GameManager::kTutorialTag)) : nullptr;
}

loom::Vec2 PlayerEyes::holeCentre(const loom::Rect& hole) {
    // The origin is the top left corner and y grows upwards, so half the height is subtracted:
    // origin (100, 500) with size 80 x 60 gives (140, 470).
    return loom::Vec2(hole.origin.x + hole.size.width / 2, hole.origin.y - hole.size.height / 2);
}

const loom::Rect* PlayerEyes::pointedHole(const BaseTutorial* tutorial) {
    if (!tutorial || tutorial->holes.empty()) return nullptr;
    const loom::Node* arrows = tutorial->getChildByTag(BaseTutorial::kArrowTag);
    if (!arrows || arrows->getChildren().empty()) return &tutorial->holes.front();
    // The first arrow's position is relative to the arrow node, so it is converted before being
    // compared with the holes.
    const loom::Vec2 tip = arrows->convertToWorldSpace(arrows->getChildren().front()->getPosition());
    const loom::Rect* nearest = nullptr;
    float nearestDistance = 0;
    for (const loom::Rect& hole : tutorial->holes) {
        // The gap between the tip and the hole along x, 0 when the tip is within its width: a hole
        // from 100 to 180 and a tip at 200 give 20.
        const float dx = std::max({hole.origin.x - tip.x, 0.0f, tip.x - hole.origin.x - hole.size.width});
        const float dy = std::max({hole.origin.y - hole.size.height - tip.y, 0.0f, tip.y - hole.origin.y});
        const float distance = dx * dx + dy * dy;
        // Squared distances are enough for comparing, and the strict test keeps the earlier hole
        // on a tie.
        if (!nearest || distance < nearestDistance) {
            nearest = &hole;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool PlayerEyes::loading() {
    loom::Scene* running = scene();
    loom::Node* overlay = running ? running->getChildByTag(GameManager::kProgressTag) : nullptr;
    return overlay && overlay->isVisible();
}

bool PlayerEyes::canSee(const loom::Node* node) {
    if (!node || !node->isActuallyVisible()) return false;
    const loom::Node* parent = node->getParent();
    // A node's position is measured in its parent, so without a parent there is no place on the
    // screen to test.
    if (!parent) return false;
    const loom::Vec2 centre = parent->convertToWorldSpace(node->getPosition());
    const loom::Size2 screen = loom::Director::getInstance()->getVisibleSize();
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.width || centre.y > screen.height) return false;
    // A centre within the screen can still be scrolled out of the list that holds the node.
    return !loom::ScrollView::isClippedAway(node, centre);
}

SpriteButton* PlayerEyes::findButton(loom::Node* root, const std::function<bool(SpriteButton*)>& matches) {
    if (!root) return nullptr;
    for (loom::Node* child : root->getChildren()) {
        // Skips the whole branch, since children of a hidden node are not shown either.
        if (!child->isVisible()) continue;
        // The node itself is tested before its children, so an outer button wins over one nested
        // in it.
        if (auto* button = dynamic_cast<SpriteButton*>(child); button && matches(button)) return button;
        if (SpriteButton* deeper = findButton(child, matches)) return deeper;
    }
    return nullptr;
}

SpriteButton* PlayerEyes::buttonFor(loom::Node* root, const std::string& target) {
    return findButton(root, [&target](SpriteButton* button) {
        // A button with no user object, or with one of another type, fails the cast and simply
        // does not match.
        auto* text = dynamic_cast<loom::RefValue<std::string>*>(button->getUserObject());
        return text && text->value() == target;
    });
}

SpriteButton* PlayerEyes::buttonWithPicture(loom::Node* root, const std::string& picture) {
    return findButton(root, [&picture](SpriteButton* button) {
        auto* face = dynamic_cast<loom::Sprite*>(button->getSheet());
        return face && face->getTexturePath() == picture;
    });
}

SpriteButton* PlayerEyes::buttonInHole(loom::Node* root, const loom::Rect& hole) {
    return findButton(root, [&hole](SpriteButton* button) {
        return TutorialTouchRules::isInsideHole(hole, PlayerFinger::centreOf(button));
    });
}

std::string PlayerEyes::captionOf(const SpriteButton* button) {
    // The caption is looked up as the child with tag 0 of the sheet holder; anything but a TextBox
    // there gives an empty caption.
    auto* box = button ? dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(0)) : nullptr;
    return box ? box->getText() : "";
}

bool PlayerEyes::canPress(const SpriteButton* button) {
    return button && button->isEnabled() && canSee(button);
}

std::shared_ptr<PuzzleStage> PlayerEyes::jigsawRecord(int stage) {
    return UserInfo::getInstance()->getPuzzleStage(stage);
}
