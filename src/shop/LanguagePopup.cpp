/*
 * Lets the player pick a language from a clipped, scrolling list and apply it. Setup finds the
 * current language's tag, builds the frame, list and buttons, then selects that row and scrolls to
 * it. Row tags from 1 to 8 tie everything together: the list reports its selection as a tag, and
 * LanguageChoice turns it into a code. Ticking a row changes nothing outside the list until the
 * apply button is pressed.
 */
#include "shop/LanguagePopup.h"

#include <new>

#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SpriteButton.h"
#include "shop/LanguageChoice.h"
#include "shop/LanguageItem.h"
#include "stage/OverlayArt.h"

namespace {
const float kDimOpacity = 0.4f;
const char* const kListPanel = "images/popup/setting/cbg.png";
const loom::Rect kListPanelInsets(50, 50, 222, 158);
// Two columns of 181 make the width of 362. The content is 196 high in a window of 148, so the
// list has 48 points to scroll.
const int kListWidth = 362;
const int kListHeight = 148;
const int kListX = -181;
const int kListY = -59;
const float kClipThreshold = 0.2f;
}  // namespace

LanguagePopup* LanguagePopup::create() {
    auto* popup = new (std::nothrow) LanguagePopup();
    return loom::finishCreate(popup, popup && popup->initWithParams());
}

LanguagePopup::~LanguagePopup() {
    // The button handlers capture a bare this and must not fire once the popup is gone.
    OverlayArt::silenceButtons(getContent());
}

bool LanguagePopup::initWithParams() {
    if (!BasePopup::init(0, false, TWEEN_DROP, kDimOpacity, false)) return false;
    currentLanguageIndex = LanguageChoice::indexForCode(LanguageManager::getInstace()->languageCode);
    addFrame();
    if (!addList()) return false;
    addButtons();
    // Selecting and scrolling need the rows in place, so both come after addList. The same index
    // is kept as the baseline that onApplyHandler compares against.
    languageList->setSelectIndex(currentLanguageIndex, false);
    languageList->setMoveTo(currentLanguageIndex, 0);
    return true;
}

void LanguagePopup::addFrame() {
    OverlayArt::addPicture(this, "images/common/frame/frame_notice.png", 0, 0, 506, 405);
    OverlayArt::addKeyText(this, 360, 50, "popup_title_001", 36, "popup_title_select_language", -3, 124);
    OverlayArt::addPanel(this, kListPanel, kListPanelInsets, 362, 153, -3, 14);
}

bool LanguagePopup::addList() {
    // The stencil uses the panel's own picture and insets, so the clip follows the panel's shape.
    // At 358 x 149 against 362 x 153 and with the same centre, it stays 2 points inside each edge.
    loom::NineSliceSprite* stencil =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(kListPanel), kListPanelInsets);
    loom::ClippingNode* clipping = loom::ClippingNode::create();
    if (!clipping) return false;
    if (stencil) {
        stencil->setPreferredSize(loom::Size2(358, 149));
        stencil->setPosition(-3, 14);
        clipping->setStencil(stencil);
    }
    clipping->setAlphaThreshold(kClipThreshold);
    clipping->setTag(kClippingTag);
    addContent(clipping, 0, 0, 0);

    languageList = ListScrollView::create(kListWidth, kListHeight, LanguageChoice::kRowHeight,
                                          LanguageChoice::kCount, ListScrollView::Direction::Vertical, 2, 0);
    if (!languageList) return false;
    languageList->setTag(kListTag);
    addContent(languageList.get(), kListX, kListY, clipping, 0);
    addRows();
    return true;
}

void LanguagePopup::addRows() {
    for (int i = 0; i < LanguageChoice::kCount; ++i) {
        const loom::Vec2 corner = LanguageChoice::rowCorner(i, LanguageChoice::kCount);
        // Even positions start a line, so eight rows get four stripes. A stripe shares its row's
        // top-left anchor and y, and its order of 0 keeps it beneath the rows at 1.
        if (i % 2 == 0) {
            // One stripe behind each line of two rows.
            if (loom::NineSliceSprite* stripe = loom::NineSliceSprite::createWithTexture(
                    ImageManager::getTexture("images/popup/setting/cbg_item.png"), loom::Rect(2, 5, 2, 5))) {
                stripe->setPreferredSize(
                    loom::Size2(static_cast<float>(kListWidth), LanguageChoice::kRowHeight));
                stripe->setAnchorPoint(loom::Vec2(0, 1));
                stripe->setPosition(0, corner.y);
                languageList->addChild(stripe, 0);
            }
        }
        LanguageItem* row = LanguageItem::create(LanguageChoice::codeForIndex(i + 1));
        // Tags and corners come from the loop index, so a row that could not be built leaves a gap
        // and the others keep their right language.
        if (!row) continue;
        row->setAnchorPoint(loom::Vec2(0, 1));
        row->setPosition(corner);
        languageList->addChild(row, 1, i + 1);
    }
}

void LanguagePopup::addButtons() {
    if (SpriteButton* apply = OverlayArt::addButton(
            this,
            OverlayArt::stretchedFace("images/common/btn/red_b.png", loom::Rect(10, 10, 150, 37), 250, 57),
            -2, -108, [this] { onApplyHandler(); })) {
        apply->setTextBox("popup_txt_003", 28, "common_button_apply", 2, 0, 2);
        apply->setTag(kApplyButtonTag);
    }
    if (SpriteButton* close =
            OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/btn_x.png", 60, 60), 237,
                                  191, [this] { onClose(); }))
        close->setTag(kCloseButtonTag);
}

void LanguagePopup::onApplyHandler() {
    const int selected = languageList ? languageList->getSelectedIndex() : -1;
    // Reloading is limited to a real change to a listed language; the range check also rejects the
    // -1 of a missing list. applied stops a second tap from loading the episode twice. With German
    // current, tag 2, choosing tag 3 switches to "fr".
    if (!applied && selected != currentLanguageIndex && selected >= 1 && selected <= LanguageChoice::kCount) {
        applied = true;
        // The language changes before the episode is loaded, so that the load already runs under
        // the new one.
        LanguageManager::getInstace()->changeLanguage(LanguageChoice::codeForIndex(selected));
        GameManager::getInstance()->episodeLoading(UserInfo::getInstance()->getCurrentEpisode());
    }
    // Reached with or without a change, so applying the current language simply closes the popup.
    onClose();
}
