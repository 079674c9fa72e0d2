/*
 * Builds the stage card on two sibling layers: frameLayer holds the card with its tiles, paintings
 * and buttons, rankLayer the ranking beside or below it. After init has made the layers, addBg
 * draws the basic card, and the other add methods put their pieces on frameLayer. A ranking,
 * online or offline, ends in addRankList, which keeps its own copy of the rows in rankList. When
 * the screen turns, updateResize moves the card and rebuilds the ranking's background and list
 * from that copy, so nothing has to be fetched again.
 */
#include "stage/StagePopup.h"

#include <cmath>
#include <utility>

#include "core/FacebookUtil.h"
#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/JsonUtil.h"
#include "foundation/LanguageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "stage/OverlayArt.h"
#include "stage/RankItem.h"
#include "stage/RankingRules.h"

namespace {

// The card's art is laid out around x = -120 to leave room for the ranking on its right. In
// portrait this shift brings it to -120 + 117 = -3, almost the middle, and 68 up, with the ranking
// below.
const loom::Vec2 kPortraitFrameAt(117, 68);

// One orientation's ranking background and the positions of the ranking's parts, all measured in
// rankLayer, which itself stays at the origin.
struct RankingPlaces {
    const char* background;
    loom::Vec2 backgroundAt;
    loom::Vec2 noFriendsAt;
    loom::Vec2 inviteAt;
    loom::Vec2 listAt;
};

const RankingPlaces kLandscapeRanking{
    "images/popup/stage/cbg_rank.png", {278, -37}, {280, 0}, {280, -100}, {149, -255}};
const RankingPlaces kPortraitRanking{
    "images/popup/stage/cbg_rank2.png", {0, -310}, {2, -290}, {2, -360}, {-258, -380}};

// Asks for the orientation on each call, so code that runs after a turn gets the new places
// without any stored state.
const RankingPlaces& rankingPlaces() {
    return GameConfig::getInstance()->isLandscape() ? kLandscapeRanking : kPortraitRanking;
}

// The list views of both orientations.
const int kLandscapeListWidth = 265;
const int kLandscapeListHeight = 435;
const int kPortraitListWidth = 515;
const int kPortraitListHeight = 135;

// The close button stays tappable when even the default picture is missing.
const int kCloseSpareSide = 60;
const int kPreviewSide = 110;
const int kPreviewSquare = 50;
const int kTileStride = 114;
const float kCharacterAlphaThreshold = 0.05f;

// Gives null for a missing picture. Callers can pass the result straight to addAt, which skips
// null children.
loom::Sprite* scaledPicture(const std::string& path, float width, float height) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (picture) CommonUtil::scaleImage(picture, width, height);
    return picture;
}

// A null parent or child is skipped without notice, so missing art costs one picture and not the
// whole card.
void addAt(loom::Node* parent, loom::Node* child, float x, float y, int z, int tag) {
    if (!parent || !child) return;
    child->setPosition(x, y);
    parent->addChild(child, z, tag);
}

}  // namespace

// The allocation can yield null instead of throwing, so the pointer is tested before init is
// called on it.
StagePopup* StagePopup::create() {
    auto* popup = new (std::nothrow) StagePopup();
    return loom::finishCreate(popup, popup && popup->init());
}

StagePopup::~StagePopup() {
    // Button callbacks hold a raw pointer to this popup, so they are silenced before the layers
    // that carry the buttons are released.
    OverlayArt::silenceButtons(this);
    frameLayer = nullptr;
    rankLayer = nullptr;
    rankHolder = nullptr;
    rankList.SetObject();
}

// Prepares only the two empty layers. An object value in rankList means that there is no ranking
// yet: onUpdateRankList draws nothing until it finds an array there.
bool StagePopup::init() {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    rankList.SetObject();
    rankLayer = loom::Node::create();
    frameLayer = loom::Node::create();
    if (!rankLayer || !frameLayer) return false;
    // The ranking goes in first, so the card is drawn over it.
    addContent(rankLayer.get(), 0, 0, 0);
    addContent(frameLayer.get(), 0, 0, 0);
    return true;
}

void StagePopup::onClose() {
    BasePopup::onClose();
}

bool StagePopup::isShowing() const {
    return getParent() && !isClosing();
}

// Returns null when the face or the button could not be made, so callers must check before using
// the result. An empty onClick is allowed and makes a tap do nothing.
SpriteButton* StagePopup::addCardButton(loom::Node* face, int x, int y, std::function<void()> onClick,
                                        bool enabled) {
    SpriteButton* button = face ? SpriteButton::create(face, enabled) : nullptr;
    if (!button) return nullptr;
    button->onClick = [onClick](loom::Ref*) {
        if (onClick) onClick();
    };
    addAt(frameLayer.get(), button, static_cast<float>(x), static_cast<float>(y), 0, -1);
    return button;
}

// Mind the parameter order: left, y and right go to the caption's text box, while x and buttonY
// place the button itself. The button is created with enabled set to false.
SpriteButton* StagePopup::addActionButton(loom::Node* face, const std::string& captionKey, int left, int y,
                                          int right, int x, int buttonY, std::function<void()> onClick) {
    SpriteButton* button = addCardButton(face, x, buttonY, std::move(onClick), false);
    if (button) button->setTextBox("popup_txt_003", 38, captionKey, left, y, right);
    return button;
}

TextBox* StagePopup::addCardMessage(const std::string& key, int width, int x) {
    TextBox* message = TextBox::create(width, 50, "popup_txt_005", 20, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!message) return nullptr;
    message->setCode(key);
    addAt(frameLayer.get(), message, static_cast<float>(x), 160, 0, -1);
    return message;
}

// Shows the character through a window cut to the same picture and size as the panel of addBg, 437
// by 309, so whatever reaches past the panel is hidden. The x and y given are relative to the
// clipping node at (-124, -21), not to the card. Without a stencil no character is drawn at all.
void StagePopup::addCharacter(const std::string& picture, int x, int y) {
    loom::NineSliceSprite* stencil = loom::NineSliceSprite::createWithTexture(
        ImageManager::getTexture("images/popup/puzzle/cbg_current.png"), loom::Rect(20, 10, 322, 28));
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : nullptr;
    if (!clip) return;
    stencil->setPreferredSize(loom::Size2(437, 309));
    clip->setAlphaThreshold(kCharacterAlphaThreshold);
    addAt(clip, scaledPicture(picture, 187, 387), static_cast<float>(x), static_cast<float>(y), 0, -1);
    addAt(frameLayer.get(), clip, -124, -21, 0, -1);
}

// Lays the tiles out two to a row, counting k from 0. For k = 3 the column is 1 and the row 1,
// giving x = 114 - 87 = 27, y = 59 - 114 = -55 and the letter D.
void StagePopup::addStepTile(int k, bool lettered) {
    const float x = static_cast<float>((k % 2) * kTileStride - 87);
    const float y = static_cast<float>(59 - (k / 2) * kTileStride);
    addAt(frameLayer.get(),
          ImageManager::getSprite(lettered ? "images/popup/stage/cbg_step.png"
                                           : "images/popup/stage/cbg_step_bg.png"),
          x, y, 0, -1);
    if (!lettered) return;
    if (TextBox* letter = TextBox::create(112, 112, "popup_txt_011", 72, TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
        letter->setText(std::string(1, static_cast<char>('A' + k)));
        addAt(frameLayer.get(), letter, x, y, 0, -1);
    }
}

// The strip goes in before the text box, at the same place, so that the answer is drawn over it.
// If the text box can't be made, the strip stays and null is returned.
TextBox* StagePopup::addAnswer(const std::string& text) {
    addAt(frameLayer.get(), ImageManager::getSprite("images/popup/stage/cbg_quiz.png"), -30, -140, 0, -1);
    TextBox* answer = TextBox::create(210, 52, "popup_txt_002", 30, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!answer) return nullptr;
    answer->setText(text);
    addAt(frameLayer.get(), answer, -30, -140, 0, -1);
    return answer;
}

void StagePopup::addStepPreviews(const std::array<std::string, 4>& paintings) {
    // Steps count from 1 but the array from 0, hence the k - 1. Empty entries are skipped by
    // onCreatePreview.
    for (int k = 1; k <= 4; ++k) onCreatePreview(k, paintings[k - 1]);
}

// ---------------------------------------------------------------------------------- the card

void StagePopup::addBg() {
    // A jigsaw stage gets its own frame, ribbon and close button; the layout is the same for both
    // kinds.
    const bool jigsaw = isJigsawStage();
    loom::Node* frame = frameLayer.get();
    addAt(frame,
          scaledPicture(jigsaw ? "images/common/frame/frame_big_b.png" : "images/common/frame/frame_big.png",
                        555, 544),
          -120, -41, 0, kFrameTag);
    addAt(frame,
          scaledPicture(jigsaw ? "images/common/cbg/cbg_title_b.png" : "images/common/cbg/cbg_title.png", 394,
                        94),
          -120, 263, 0, kRibbonTag);
    if (TextBox* title = TextBox::create(240, 60, "popup_title_001", 50, TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
        const std::string format = LanguageManager::getInstace()->getText("popup_title_stage");
        title->setText(StringUtil::fillPlaceholder(format, StringUtil::getItoS(stage)));
        addAt(frame, title, -118, 265, 0, kTitleTag);
    }
    if (loom::NineSliceSprite* panel = loom::NineSliceSprite::createWithTexture(
            ImageManager::getTexture("images/popup/puzzle/cbg_current.png"), loom::Rect(20, 10, 322, 28))) {
        panel->setPreferredSize(loom::Size2(437, 309));
        addAt(frame, panel, -124, -24, 0, kPanelTag);
    }
    loom::Node* closeFace =
        OverlayArt::pictureFace(jigsaw ? "images/common/btn/btn_x3.png" : "images/common/btn/btn_x.png",
                                kCloseSpareSide, kCloseSpareSide);
    if (SpriteButton* close = addCardButton(closeFace, 137, 214, [this] { onClose(); }))
        close->setTag(kCloseTag);
    placeByOrientation();
    addRankBackground();
}

// Only the card's layer moves. The ranking's parts are placed one by one from rankingPlaces
// instead.
void StagePopup::placeByOrientation() {
    const bool landscape = GameConfig::getInstance()->isLandscape();
    if (frameLayer) frameLayer->setPosition(landscape ? loom::Vec2(0, 0) : kPortraitFrameAt);
}

// Adds a background without looking for an earlier one, so the old one must be removed by its tag
// first, as updateResize does.
void StagePopup::addRankBackground() {
    if (!rankLayer) return;
    const RankingPlaces& places = rankingPlaces();
    addAt(rankLayer.get(), ImageManager::getSprite(places.background), places.backgroundAt.x,
          places.backgroundAt.y, 0, kRankBackgroundTag);
}

// Draws a painting given as a string of cells, row by row from the top, where '1' is a filled
// cell. The side is the rounded-down root of the length: 100 characters make 10 by 10 cells of 110
// / 10 = 11 units, and 110 characters still make 10 by 10. An empty pattern or a step outside 1 to
// 4 draws nothing.
void StagePopup::onCreatePreview(int step, const std::string& pattern) {
    if (pattern.empty() || step < 1 || step > 4 || !frameLayer) return;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(pattern.size())));
    if (side < 1) return;
    const float cell = static_cast<float>(kPreviewSide) / side;
    UserInfo* user = UserInfo::getInstance();
    const std::string square =
        CommonUtil::getEpisodeColored(GameConfig::getInstance()->getColoredType(user->getCurrentEpisode()));
    loom::Node* preview = loom::Node::create();
    if (!preview) return;
    // Only the full rows of the square count; a longer pattern's rest is not drawn.
    const int cells = side * side;
    for (int k = 0; k < cells; ++k) {
        if (pattern[k] != '1') continue;
        // The picture is first brought to 50 units, and its holder then scales that to the cell
        // size: 11 / 50 = 0.22 for a side of 10. The holder keeps the two scalings apart.
        loom::Node* holder = loom::Node::create();
        loom::Sprite* picture = scaledPicture(square, kPreviewSquare, kPreviewSquare);
        if (!holder || !picture) continue;
        holder->addChild(picture);
        holder->setScale(cell / kPreviewSquare);
        // The preview's origin is its top left corner, so y runs negative downwards and half a
        // cell is added to reach the centre. With a side of 10, k = 23 is column 3 and row 2, at
        // (38.5, -27.5).
        holder->setPosition(cell * (k % side) + cell / 2, -cell * (k / side) - cell / 2);
        preview->addChild(holder);
    }
    // These corners centre the 110-unit painting on its tile from addStepTile. Step 1 spans x from
    // -142 to -32 and y from 114 to 4, whose middle (-87, 59) is the place of tile 0.
    const float x = (step % 2 == 1) ? -142 : -28;
    const float y = step <= 2 ? 114 : 0;
    preview->setName("preview");
    addAt(frameLayer.get(), preview, x, y, 0, -1);
}

void StagePopup::onInviteHandler() {
    FacebookUtil::getInstance()->fbInviteRequest();
}

// ------------------------------------------------------------------------------- the ranking

void StagePopup::showOnlineRanking(const rapidjson::Value& reply) {
    // A reply without a friends array leaves the ranking as it stands.
    const rapidjson::Value* friends = JsonUtil::findMember(reply, "friends");
    if (friends && friends->IsArray()) addRankList(*friends);
}

void StagePopup::showOfflineRanking() {
    // The rows live only in this call, which is enough because addRankList copies what it keeps.
    rapidjson::Document rows;
    UserInfo* user = UserInfo::getInstance();
    RankingRules::offlineRanking(user->getUserStage(stage).get(), user->userIdx, rows);
    addRankList(rows);
}

void StagePopup::addRankList(const rapidjson::Value& array) {
    // Ignored once the layer has been taken off its parent, or when the value is not an array; the
    // ranking shown before then stays.
    if (!rankLayer || !rankLayer->getParent() || !array.IsArray()) return;
    // A second ranking replaces the first.
    rankLayer->removeChildByTag(kNoFriendsTag);
    rankLayer->removeChildByTag(kInviteTag);
    rankLayer->removeChildByTag(kRankListTag);
    if (rankHolder) CommonUtil::safeRemoveChild(rankHolder.get(), true);
    rankHolder = nullptr;
    rankList.SetObject();
    if (array.Empty()) {
        addEmptyRanking();
    } else {
        // A deep copy into rankList's own allocator, so the caller's document may go away while
        // later turns of the screen still rebuild from it.
        rankList.CopyFrom(array, rankList.GetAllocator());
        // The holder must exist before onUpdateRankList, which does nothing without it. The list
        // itself is added to rankLayer, not to this node.
        rankHolder = loom::Node::create();
        addAt(rankLayer.get(), rankHolder.get(), 0, 0, 0, -1);
        onUpdateRankList();
    }
    placeEmptyRanking();
}

// Both parts are added at the origin and get their real places from placeEmptyRanking afterwards.
// Their z of 1 keeps them above the background at 0, even when a turn adds that background anew.
void StagePopup::addEmptyRanking() {
    if (TextBox* message = TextBox::create(400, 80, "popup_txt_005", 30, TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
        message->setCode("popup_msg_no_friends");
        addAt(rankLayer.get(), message, 0, 0, 1, kNoFriendsTag);
    }
    loom::Node* face =
        OverlayArt::pictureFace("images/common/btn/br_s.png", kCloseSpareSide, kCloseSpareSide);
    SpriteButton* invite = face ? SpriteButton::create(face, true) : nullptr;
    if (!invite) return;
    invite->setTextBox("popup_txt_003", 24, "common_button_invite", 2, 0, 2);
    invite->onClick = [this](loom::Ref*) { onInviteHandler(); };
    addAt(rankLayer.get(), invite, 0, 0, 1, kInviteTag);
}

// Finds the parts by tag, so the same code serves a fresh ranking and a turned screen.
void StagePopup::placeEmptyRanking() {
    if (!rankLayer) return;
    const RankingPlaces& places = rankingPlaces();
    CommonUtil::positionByTag(kNoFriendsTag, places.noFriendsAt.x, places.noFriendsAt.y, rankLayer.get());
    CommonUtil::positionByTag(kInviteTag, places.inviteAt.x, places.inviteAt.y, rankLayer.get());
}

// Builds the whole list again from rankList, since view size, row size and scroll direction all
// depend on the orientation. The old list goes first, so a repeated call doesn't stack two.
void StagePopup::onUpdateRankList() {
    if (!rankList.IsArray() || rankList.Empty() || !rankHolder || !rankLayer) return;
    rankLayer->removeChildByTag(kRankListTag);
    const int count = static_cast<int>(rankList.Size());
    const bool landscape = GameConfig::getInstance()->isLandscape();
    ListScrollView* list = landscape ? ListScrollView::create(kLandscapeListWidth, kLandscapeListHeight,
                                                              RankingRules::kLandscapeRowSize, count,
                                                              ListScrollView::Direction::Vertical, 1, 0)
                                     : ListScrollView::create(kPortraitListWidth, kPortraitListHeight,
                                                              RankingRules::kPortraitRowSize, count,
                                                              ListScrollView::Direction::Horizontal, 1, 0);
    if (!list) return;
    // In landscape a short ranking still fills the view from its top.
    if (landscape) {
        list->setInnerContainerSize(
            loom::Size2(kLandscapeListWidth, static_cast<float>(RankingRules::landscapeLength(count))));
        list->jumpToTop();
    }
    const UserInfo* user = UserInfo::getInstance();
    for (int i = 0; i < count; ++i) {
        StageRankInfo info = RankingRules::rowOf(rankList[static_cast<rapidjson::SizeType>(i)], *user);
        // Rows are thrown away on each rebuild, so the friends who were sent a wand are remembered
        // in the popup. Without this a turn of the screen would forget them.
        info.wandSent = wandsSent.count(info.userIdx) > 0;
        RankItem* row = RankItem::create(&info, i);
        if (!row) continue;
        row->onWandSent = [this](const std::string& friendIdx) { wandsSent.insert(friendIdx); };
        row->setAnchorPoint(loom::Vec2(0, 1));
        row->setPosition(RankingRules::rowPosition(i, count, landscape));
        list->addChild(row, 1, i + 1);
    }
    list->setMoveTo(RankingRules::ownRowIndex(rankList, user->userIdx), 0);
    const RankingPlaces& places = rankingPlaces();
    addAt(rankLayer.get(), list, places.listAt.x, places.listAt.y, 0, kRankListTag);
}

// ------------------------------------------------------------------------------ turning round

void StagePopup::updateResize() {
    // The pieces tied to the old orientation are removed before new ones are added under the same
    // tags. The background must come back before the list: both have z 0, so the later one is
    // drawn on top.
    BasePopup::updateResize();
    if (!rankLayer) return;
    rankLayer->removeChildByTag(kRankBackgroundTag);
    rankLayer->removeChildByTag(kRankListTag);
    placeByOrientation();
    addRankBackground();
    placeEmptyRanking();
    onUpdateRankList();
}
