/*
 * Fills the drawer's episode page with a scrolling list of cards, one per episode. The list is
 * built on entering, not in init, and is found again by its tag, so no pointer to it is stored.
 */
#include "map/NavigateContent.h"

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "foundation/ListScrollView.h"
#include "map/EpisodeListRules.h"
#include "map/MapListItem.h"

namespace {
const float kListX = 158;
const int kListTopGap = 78;
}  // namespace

NavigateContent* NavigateContent::create() {
    auto* content = new (std::nothrow) NavigateContent();
    return loom::finishCreate(content, content && content->init());
}

bool NavigateContent::init() {
    return loom::Node::init();
}

ListScrollView* NavigateContent::getList() const {
    return dynamic_cast<ListScrollView*>(getChildByTag(kListTag));
}

void NavigateContent::onEnter() {
    loom::Node::onEnter();
    // A node can enter more than once; the list from the first time is kept.
    if (getList()) return;
    const GameConfig* config = GameConfig::getInstance();
    const int height =
        EpisodeListRules::listHeight(config->contentHeight, config->bottomInset, config->isLandscape());
    const int count = GameConfig::kEpisodeCount;
    ListScrollView* list =
        ListScrollView::create(EpisodeListRules::kListWidth, height, EpisodeListRules::kCardHeight, count,
                               loom::ScrollView::Direction::Vertical, 1, 0);
    if (!list) return;
    for (int episode = 1; episode <= count; ++episode) {
        MapListItem* card = MapListItem::create(EpisodeListRules::infoFor(episode));
        // A card that fails leaves a gap, as the others are placed by episode number.
        if (!card) continue;
        card->setAnchorPoint(loom::Vec2(0, 1));
        // The anchor is the top-left corner, so y is the card's top edge.
        card->setPosition(0, static_cast<float>(EpisodeListRules::cardTop(height, count, episode)));
        list->addChild(card, 0, episode);
    }
    // Adding the height back gives -78, so the gap stays the same for any list height.
    list->setPosition(kListX, static_cast<float>(-height - kListTopGap));
    addChild(list, 0, kListTag);
    // Episodes count from 1 and list places from 0: episode 3 moves to place 2.
    list->setMoveTo(UserInfo::getInstance()->getCurrentEpisode() - 1, 0);
}
