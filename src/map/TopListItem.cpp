/*
 * Builds the podium row of the rankings in one pass when it is created. The entries are taken in
 * list order and matched to fixed places, and each becomes its own node holding the pictures,
 * photo and texts. The order of the list decides where an entry stands, while the rank stored in
 * the entry decides its medal, text style and number.
 */
#include "map/TopListItem.h"

#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/RankBoardRules.h"
#include "map/RankPhoto.h"

namespace {
const float kWidth = 484;
const float kHeight = 247;
// Where places 1, 2 and 3 stand.
const loom::Vec2 kPlaces[] = {loom::Vec2(243, 121), loom::Vec2(94, 117), loom::Vec2(391, 117)};

// A picture that cannot be loaded is left out and the rest of the entry is still built.
void addPicture(loom::Node* parent, const char* path, float y) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return;
    picture->setPosition(0, y);
    parent->addChild(picture);
}

TextBox* addText(loom::Node* parent, int width, int height, const char* style, int size, float y,
                 const std::string& text) {
    TextBox* box = TextBox::create(width, height, style, size, TEXT_CENTER);
    if (!box) return nullptr;
    box->setText(text);
    box->setPosition(0, y);
    parent->addChild(box);
    return box;
}
}  // namespace

TopListItem* TopListItem::create(const std::vector<RankListInfo>& entries) {
    auto* item = new (std::nothrow) TopListItem();
    return loom::finishCreate(item, item && item->initWithParams(entries));
}

bool TopListItem::initWithParams(const std::vector<RankListInfo>& entries) {
    if (!loom::Node::init()) return false;
    setContentSize(kWidth, kHeight);
    if (loom::Sprite* background = ImageManager::getSprite(kBackground)) {
        background->setAnchorPoint(loom::Vec2(0, 0));
        addChild(background);
    }
    const size_t places = sizeof(kPlaces) / sizeof(kPlaces[0]);
    // Stops at the shorter of the two: two entries leave the right place empty, and a fourth entry
    // is ignored.
    for (size_t i = 0; i < entries.size() && i < places; ++i) {
        loom::Node* entry = createEntry(entries[i]);
        if (!entry) continue;
        entry->setPosition(kPlaces[i]);
        // The tags run from 101 for the first place to 103 for the third.
        addChild(entry, 1, kEntryTagBase + static_cast<int>(i) + 1);
        userId = entries[i].userId;
    }
    return true;
}

loom::Node* TopListItem::createEntry(const RankListInfo& entry) {
    loom::Node* node = loom::Node::create();
    if (!node) return nullptr;
    if (RankBoardRules::isOwn(entry.userId, UserInfo::getInstance()->userId))
        addPicture(node, kOwnHighlight, 0);
    addPicture(node, kCrown, 50);
    RankPhoto::addTo(node, entry.userId, loom::Vec2(0, 46));
    const char* style = RankBoardRules::podiumStyle(entry.rank);
    addText(node, 130, 50, style, 20, 90, StringUtil::getShortName(entry.name));
    addPicture(node, RankBoardRules::medalPicture(entry.rank), -32);
    addText(node, 60, 50, style, 36, -19, StringUtil::getItoS(entry.rank));
    // The box is kept because the score's icon, chosen by the entry's type, is attached to it
    // afterwards; addText may return null.
    TextBox* amount = addText(node, 100, 30, style, 28, -90, StringUtil::getItoS(entry.amount));
    if (amount) amount->addIcon(ImageManager::getSprite(RankBoardRules::boardIcon(entry.type)), 10, true);
    return node;
}
