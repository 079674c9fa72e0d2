/*
 * Builds the rankings page once and refills its list from the server with each new choice of tab.
 * Control runs down a chain: a scope tab resets the board, the board tab sends a request, and the
 * accepted reply fills `rows` and replaces the list under listNode. rankType and category hold the
 * current choice and must be set before a request goes out, because its parameters are read from
 * them. requestSerial ties replies to requests, so that a late one can't overwrite a newer choice.
 */
#include "map/RankContent.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ButtonGroup.h"
#include "foundation/ImageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SelectButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/RankBoardRules.h"
#include "map/RankCategory.h"
#include "map/RankListItem.h"
#include "map/RankType.h"
#include "map/TopListItem.h"

namespace {
const char* const kPanel = "images/navigate/cbg_message.png";
const loom::Rect kPanelCentre(20, 20, 60, 60);
const int kTabGap = 6;
const float kPanelX = 388;
const float kStencilLift = 2;
const float kAlphaThreshold = 0.05f;
const int kFadedIconOpacity = 122;
const int kListOrder = 1;

// Size and position travel together so that the background and the clipping stencil are built from
// the same figures.
struct PanelFrame {
    loom::Size2 size;
    loom::Vec2 position;
};

// The background panel; the clipping stencil is the same panel two points higher.
PanelFrame panelFrame() {
    const GameConfig* config = GameConfig::getInstance();
    const int height = config->contentHeight;
    const int inset = config->bottomInset;
    if (config->isLandscape())
        return {loom::Size2(484, static_cast<float>(height - 190)),
                loom::Vec2(kPanelX, static_cast<float>(-(height / 2) - 60))};
    // The inset comes off the height, and half of it goes onto y, so y plus half the height stays
    // the same. With height 1000 and inset 40: 740 high at y -525, and -525 + 370 = -155. The
    // landscape figures give -155 too: 810 high at -560.
    return {loom::Size2(484, static_cast<float>(height - inset - 220)),
            loom::Vec2(kPanelX, static_cast<float>(inset / 2 - height / 2 - 45))};
}

loom::NineSliceSprite* createPanel(const PanelFrame& frame, float lift) {
    loom::NineSliceSprite* panel = loom::NineSliceSprite::create(kPanel, kPanelCentre);
    if (!panel) return nullptr;
    panel->setPreferredSize(frame.size);
    panel->setPosition(frame.position.x, frame.position.y + lift);
    return panel;
}

// Returns null without the picture, but a caption that can't be made just leaves the sheet bare.
// The caption is a child of the sheet, which is where addSheetIcon looks for it.
loom::Node* createSheet(const char* picture, int width, int height, int size, float x, float y,
                        const char* style, const char* key) {
    loom::Sprite* sheet = ImageManager::getSprite(picture);
    if (!sheet) return nullptr;
    if (TextBox* caption = TextBox::create(width, height, style, size, TEXT_CENTER)) {
        caption->setCode(key);
        caption->setPosition(x, y);
        sheet->addChild(caption);
    }
    return sheet;
}

void addSheetIcon(loom::Node* sheet, const char* icon, bool faded) {
    TextBox* caption = nullptr;
    // createSheet returns the sheet alone, so its caption is found again by type. Each turn
    // overwrites `caption`, so it ends null when no child is a TextBox.
    for (loom::Node* child : sheet->getChildren())
        if ((caption = dynamic_cast<TextBox*>(child))) break;
    loom::Sprite* picture = ImageManager::getSprite(icon);
    if (!caption || !picture) return;
    if (faded) picture->setOpacity(kFadedIconOpacity);
    caption->addIcon(picture, 5, true);
}
}  // namespace

RankContent* RankContent::create() {
    auto* content = new (std::nothrow) RankContent();
    return loom::finishCreate(content, content && content->init());
}

RankContent::~RankContent() {
    // The groups may outlive the page for a moment; their taps must not reach it.
    if (typeGroup) typeGroup->onGroupSelect = nullptr;
    if (categoryGroup) categoryGroup->onGroupSelect = nullptr;
}

bool RankContent::init() {
    return loom::Node::init();
}

// The list is taken to be listNode's first child. onRequestCompleted keeps that true by emptying
// listNode before it builds the next list.
ListScrollView* RankContent::getList() const {
    if (!listNode || listNode->getChildren().empty()) return nullptr;
    return dynamic_cast<ListScrollView*>(listNode->getChildren()[0]);
}

void RankContent::onEnter() {
    loom::Node::onEnter();
    // Entering again keeps the page as it is.
    if (built) return;
    built = true;
    buildPage();
    // This sets the page going and has to follow buildPage, which installs the callbacks: the
    // scope callback selects a board, and the board callback sends the first request. The group's
    // index starts at 0 here, while RankType and RankCategory start at 1.
    if (typeGroup) typeGroup->setSelectIndex(0, false);
}

SelectButton* RankContent::createScopeTab(const char* key) {
    loom::Node* normal =
        createSheet("images/navigate/tab_menu.png", 140, 40, 30, 88, 34, "popup_txt_004", key);
    loom::Node* selected =
        createSheet("images/navigate/tab_menu_select.png", 140, 40, 30, 88, 34, "popup_txt_002", key);
    // A tab needs both of its sheets; when one is missing there is no tab, and buildPage passes
    // over it.
    if (!normal || !selected) return nullptr;
    return SelectButton::create(normal, selected, true);
}

SelectButton* RankContent::createBoardTab(const char* icon, const char* key) {
    loom::Node* normal =
        createSheet("images/navigate/tab_rank_top.png", 150, 40, 24, 75, 22, "popup_txt_013", key);
    loom::Node* selected =
        createSheet("images/navigate/tab_rank_top_select.png", 150, 40, 24, 75, 22, "popup_txt_008", key);
    if (!normal || !selected) return nullptr;
    // The icon is added to both sheets and faded on the unselected one, so the chosen board stands
    // out.
    addSheetIcon(normal, icon, true);
    addSheetIcon(selected, icon, false);
    return SelectButton::create(normal, selected, true);
}

void RankContent::buildPage() {
    typeGroup = ButtonGroup::create(kTabGap, ButtonGroup::kRow);
    categoryGroup = ButtonGroup::create(kTabGap, ButtonGroup::kRow);
    if (!typeGroup || !categoryGroup) return;
    const PanelFrame frame = panelFrame();
    if (loom::NineSliceSprite* background = createPanel(frame, 0)) addChild(background);

    // The order of the keys fixes the index each tab reports: world comes first to match
    // RANK_TYPE_WORLD, friends second. The two board tabs below depend on their order in the same
    // way, against RankCategory.
    for (const char* key : {"common_txt_world", "common_txt_friends"})
        if (SelectButton* tab = createScopeTab(key)) typeGroup->addButton(tab);
    typeGroup->onGroupSelect = [this](int scope) { onChangeTab(scope); };
    typeGroup->setPosition(234, -110);
    addChild(typeGroup.get());

    if (SelectButton* tab = createBoardTab("images/navigate/icon_stage.png", "common_button_stage"))
        categoryGroup->addButton(tab);
    if (SelectButton* tab = createBoardTab("images/navigate/icon_puzzle.png", "common_button_jigsaw"))
        categoryGroup->addButton(tab);
    categoryGroup->onGroupSelect = [this](int board) { onUpdateRankList(board); };
    categoryGroup->setPosition(228, -194);
    addChild(categoryGroup.get());

    listNode = loom::Node::create();
    // The stencil is a second panel node, since the background one is already a child of the page.
    loom::NineSliceSprite* stencil = createPanel(frame, kStencilLift);
    loom::ClippingNode* clip = stencil ? loom::ClippingNode::create(stencil) : nullptr;
    if (!clip) return;
    clip->setAlphaThreshold(kAlphaThreshold);
    // The lists go under listNode inside the clip, so rows scrolled past the panel's edge are cut
    // off there.
    clip->addChild(listNode.get());
    addChild(clip);
}

void RankContent::onChangeTab(int scope) {
    if (scope == rankType) return;
    rankType = scope;
    // No board has the value -1, so the board callback sees a change even when Stage was already
    // chosen. Without this, going from World to Friends on the Stage board would send no request
    // and leave the world ranking on show.
    category = -1;
    if (categoryGroup) categoryGroup->setSelectIndex(0, false);
}

void RankContent::onUpdateRankList(int board) {
    const bool changed = board != category;
    // Stored before the request is sent, because sendRankingRequest reads the board from
    // `category`.
    category = board;
    if (changed) sendRankingRequest();
}

void RankContent::sendRankingRequest() {
    GameManager::getInstance()->showProgress(true);
    // The callback captures this number by value, while requestSerial moves on. If Stage is asked
    // for as 1 and Jigsaw as 2 before any answer, reply 1 no longer matches and is dropped.
    const int serial = ++requestSerial;
    NetworkRequest* request = NetworkRequest::create(
        "getRanking",
        [this, serial](bool ok, const rapidjson::Document& reply) { onReply(serial, ok, reply); }, true);
    // The page stays alive until its answer has been heard, even when the drawer closed meanwhile.
    request->setOwner(this);
    request->addParams("type", StringUtil::getItoS(rankType));
    request->addParams("category", StringUtil::getItoS(category));
    NetworkHandler::getInstance()->sendRequest(request);
}

void RankContent::onReply(int serial, bool ok, const rapidjson::Document& reply) {
    // A newer tab choice is on its way: this answer belongs to a list no longer asked for.
    if (serial != requestSerial) return;
    // A page the drawer has let go shows nothing more; the overlay it raised still goes.
    if (!isRunning()) {
        GameManager::getInstance()->hideProgress();
        return;
    }
    onRequestCompleted(ok, reply);
}

void RankContent::onRequestCompleted(bool ok, const rapidjson::Document& reply) {
    rows.clear();
    GameManager::getInstance()->hideProgress();
    // A failed request isn't told apart from an empty ranking: both give no rows, and the podium
    // then shows the player alone.
    rows = RankBoardRules::readRows(ok, reply);
    if (!listNode) return;
    listNode->removeAllChildrenWithCleanup(true);
    if (category == RANK_CATEGORY_STAGE)
        createStageRank();
    else if (category == RANK_CATEGORY_JIGSAW)
        createJigsawRank();
}

void RankContent::createStageRank() {
    // The player's own amount counts just when `rows` is empty, as the score of the placeholder on
    // the podium. createJigsawRank passes the puzzle count for the same use.
    createRank(RANK_CATEGORY_STAGE, UserInfo::getInstance()->bestStage);
}

void RankContent::createJigsawRank() {
    createRank(RANK_CATEGORY_JIGSAW, UserInfo::getInstance()->getPuzzleCount());
}

void RankContent::createRank(int board, int placeholderAmount) {
    if (!listNode) return;
    const GameConfig* config = GameConfig::getInstance();
    const int height =
        RankBoardRules::listHeight(config->contentHeight, config->bottomInset, config->isLandscape());
    // Takes in the podium's entries as well, because contentHeight and rowTop reckon with three
    // row heights for them.
    const int count = static_cast<int>(rows.size());
    ListScrollView* list =
        ListScrollView::create(RankBoardRules::kListWidth, height, RankBoardRules::kRowHeight, count,
                               loom::ScrollView::Direction::Vertical, 1, RankBoardRules::kEndMargin);
    if (!list) return;
    const int content = RankBoardRules::contentHeight(count, height);
    const std::string& ownId = UserInfo::getInstance()->userId;
    if (TopListItem* podium =
            TopListItem::create(RankBoardRules::podiumEntries(rows, board, ownId, placeholderAmount))) {
        // Anchored at the top left, as the rows below are, because podiumTop and rowTop give the
        // top edge and not the middle.
        podium->setAnchorPoint(loom::Vec2(0, 1));
        podium->setPosition(0, static_cast<float>(RankBoardRules::podiumTop(content)));
        list->addChild(podium, kListOrder);
    }
    // `k` counts from 1 and starts behind the podium: with five rows it takes 4 and 5, that is
    // rows[3] and rows[4]. With three rows or fewer the loop doesn't run.
    for (int k = RankBoardRules::kPodiumSize + 1; k <= count; ++k) {
        const RankListInfo entry = RankBoardRules::rowEntry(rows[k - 1], board, k);
        RankListItem* row = RankListItem::create(&entry);
        // A row that can't be made leaves its place empty; the others don't move up, since rowTop
        // goes by `k` alone.
        if (!row) continue;
        row->setAnchorPoint(loom::Vec2(0, 1));
        row->setPosition(0, static_cast<float>(RankBoardRules::rowTop(content, k)));
        // Tagged by its place in the list, the place the list's lazy window counts by.
        list->addChild(row, kListOrder, k);
    }
    // listY is -height - 214, so y plus the height comes to -214 whatever the list's height.
    list->setPosition(RankBoardRules::kListX, RankBoardRules::listY(height));
    listNode->addChild(list);
}
