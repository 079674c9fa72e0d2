/*
 * Builds a popup in two stages. initWithFrame lays down the frame, title, close button and an
 * empty content node, so it has to succeed before the popup is shown. The first onEnter then has
 * the subclass collect its friends and fills that node with the panel, the grid, the check-all
 * line and the send button. The check box drives the selection in the grid, and a subclass's
 * onSendButton can ask beginSend whether it may still send.
 */
#include "map/FriendGridPopup.h"

#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/ListViewItem.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "map/AskFriendsRules.h"
#include "stage/OverlayArt.h"

namespace {
const float kDimOpacity = 0.4f;
const int kContentOffset = 60;
const char* const kFramePicture = "images/common/frame/frame_big.png";
const char* const kPanelPicture = "images/navigate/cbg_message.png";
const loom::Rect kPanelInsets(20, 20, 60, 60);
const char* const kCheckBackground = "images/common/icon/icon_check_bg.png";
const char* const kCheckMark = "images/common/icon/icon_check.png";
const int kCloseSpareSide = 60;
const int kSendSpareWidth = 250;
const int kSendSpareHeight = 57;
}  // namespace

// The handlers set in this class capture a bare this and do not keep the popup alive, so they have
// to be cut before its members go.
FriendGridPopup::~FriendGridPopup() {
    // The check box and the buttons may outlive the popup in an autorelease pool.
    if (checkAllBox) checkAllBox->onChange = nullptr;
    OverlayArt::silenceButtons(getContent());
}

bool FriendGridPopup::initWithFrame() {
    if (!BasePopup::init(kContentOffset, true, TWEEN_DROP, kDimOpacity, false)) return false;
    if (loom::Sprite* frame = OverlayArt::addPicture(this, kFramePicture, 0, 0))
        setContentSize(frame->getContentSize());
    if (loom::Node* titleBar = OverlayArt::addPicture(this, "images/common/cbg/cbg_title.png", 0, 354))
        titleBar->setTag(kTitleTag);
    if (TextBox* title =
            OverlayArt::addKeyText(this, 265, 55, "popup_title_001", 40, "popup_title_send_request", 3, 355))
        title->setName("title");
    if (SpriteButton* close = OverlayArt::addButton(
            this, OverlayArt::pictureFace("images/common/btn/btn_x.png", kCloseSpareSide, kCloseSpareSide),
            282, 279, [this] { onClose(); }))
        close->setTag(kCloseButtonTag);
    contentNode = loom::Node::create();
    // A missing picture above only leaves its part out, but the grid and its controls all hang on
    // this node, so without it creation fails.
    if (!contentNode) return false;
    addContent(contentNode.get(), 0, 0, 0);
    return true;
}

void FriendGridPopup::onEnter() {
    BasePopup::onEnter();
    // Entering again (a scene change) keeps the grid the player has already changed.
    if (gridBuilt) return;
    gridBuilt = true;
    // Has to come first: addFriendGrid asks cellCount and makeCell, which depend on the friends
    // gathered here.
    collectFriends();
    addPanel();
    addFriendGrid();
    addCheckAllLine();
    addSendButton();
}

void FriendGridPopup::addPanel() {
    loom::Node* panel =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(kPanelPicture), kPanelInsets);
    if (!panel) return;
    static_cast<loom::NineSliceSprite*>(panel)->setPreferredSize(loom::Size2(490, 366));
    panel->setTag(kPanelTag);
    addContent(panel, -6, 67, contentNode.get(), 0);
}

void FriendGridPopup::addFriendGrid() {
    const int count = cellCount();
    friendGrid = ListScrollView::create(AskFriendsRules::kGridWidth, AskFriendsRules::kGridHeight,
                                        AskFriendsRules::kCellSize, count, ListScrollView::Direction::Vertical,
                                        AskFriendsRules::kPerLine, 0);
    if (!friendGrid) return;
    friendGrid->setTag(kGridTag);
    for (int i = 0; i < count; ++i) {
        ListViewItem* cell = makeCell(i);
        // A cell that cannot be built leaves a gap and does not shift the rest, because both
        // corner and tag come from i. If cell 1 fails, cell 2 still sits in the third place with
        // tag 3.
        if (!cell) continue;
        const AskFriendsRules::Corner corner = AskFriendsRules::cellCorner(i, count);
        cell->setAnchorPoint(loom::Vec2(0, 1));
        cell->setPosition(static_cast<float>(corner.x), static_cast<float>(corner.y));
        friendGrid->addChild(cell, 1, i + 1);
    }
    addContent(friendGrid.get(), -237, -106, contentNode.get(), 1);
}

void FriendGridPopup::addCheckAllLine() {
    TextBox* line = TextBox::create(250, 50, "popup_txt_005", 20, TEXT_MIDDLE_LEFT);
    if (!line) return;
    line->setCode("common_txt_check_all");
    checkAllBox = CustomCheckBox::create(kCheckBackground, kCheckMark);
    if (checkAllBox) {
        // Set before onChange is assigned, so ticking the box here does not run the handler; the
        // cells keep the marks that makeCell gave them.
        checkAllBox->setCheck(true);
        checkAllBox->onChange = [this](bool) { onCheckBoxHandler(); };
        line->addIcon(checkAllBox.get(), 0, true);
    }
    line->setTag(kCheckAllTag);
    addContent(line, -100, -150, contentNode.get(), 1);
}

void FriendGridPopup::addSendButton() {
    loom::Node* face =
        OverlayArt::pictureFace("images/common/btn/red_b.png", kSendSpareWidth, kSendSpareHeight);
    SpriteButton* send = face ? SpriteButton::create(face, true) : nullptr;
    if (!send) return;
    send->onClick = [this](loom::Ref*) { onSendButton(); };
    send->setTextBox("popup_txt_003", 28, "common_button_send_all", 2, 0, 2);
    send->setTag(kSendButtonTag);
    addContent(send, 0, -210, contentNode.get(), 1);
}

void FriendGridPopup::onCheckBoxHandler() {
    if (!friendGrid || !checkAllBox) return;
    // The state is read back from the box, not taken from the callback's argument, so the handler
    // can also be called directly.
    friendGrid->setAllSelected(checkAllBox->isChecked(), AskFriendsRules::kMaxSelected);
}

// Nothing here clears the flag again, so a subclass should call this just before it sends, once it
// knows it has something to send.
bool FriendGridPopup::beginSend() {
    // A second tap while the popup slides out must not send again.
    if (sent || isClosing()) return false;
    sent = true;
    return true;
}
