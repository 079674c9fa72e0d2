/*
 * Builds an episode card in two steps. initWithParams makes only the background button, which
 * gives the card its size, and onInit later adds the pictures and texts from the stored listInfo.
 * Whether the card takes taps is settled at creation, but onChangeEpisodeHandler asks
 * EpisodeListRules again before it loads anything.
 */
#include "map/MapListItem.h"

#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/EpisodeListRules.h"

namespace {
const int kNoPressZoomType = 1;
}  // namespace

MapListItem* MapListItem::create(const MapListInfo& info) {
    auto* item = new (std::nothrow) MapListItem();
    return loom::finishCreate(item, item && item->initWithParams(info));
}

std::string MapListItem::thumbnailFor(int number) {
    std::string path;
    // The path comes from the number alone; whether such a picture exists is not checked here.
    StringUtil::formatStr(path, "images/navigate/thumb/%d.png", number);
    return path;
}

bool MapListItem::initWithParams(const MapListInfo& info) {
    if (!loom::Node::init()) return false;
    episode = info.episode;
    // Kept as a copy because onInit needs the values after the caller's info may be gone.
    listInfo = info;
    const bool current = episode == UserInfo::getInstance()->getCurrentEpisode();
    loom::Sprite* card = ImageManager::getSprite(current ? kCurrentCard : kCard);
    if (!card) return false;
    const loom::Size2 size = card->getContentSize();
    // Set here and not in onInit, since the list places the card by its size before its contents
    // are drawn.
    setContentSize(size);
    cardButton = SpriteButton::create(card, false, true, kNoPressZoomType, true);
    if (!cardButton) return false;
    cardButton->setPosition(size.width / 2, size.height / 2);
    addChild(cardButton.get());
    // Only here does the button get a handler, so the current card and locked cards have nothing
    // to run when tapped.
    if (!EpisodeListRules::isLocked(episode) && !current) {
        cardButton->setEnabled(true);
        cardButton->onClick = [this](loom::Ref*) { onChangeEpisodeHandler(); };
    }
    return true;
}

void MapListItem::onInit() {
    // Keeps a repeated call from adding the pictures and texts twice.
    if (itemBuilt) return;
    ListViewItem::onInit();
    const MapListInfo& info = listInfo;
    // Heights are measured down from the card's top edge, so they hold for both card pictures.
    const float top = getContentSize().height;
    addPicture(thumbnailFor(episode), 83, top - 68);
    // Uses the thumbnail's position and is added after it, so that the lock covers it.
    if (EpisodeListRules::isLocked(episode)) addPicture(kLock, 83, top - 68);
    addText(270, 50, "popup_txt_001", 30, TEXT_MIDDLE_LEFT, 322, top - 49,
            LanguageManager::getInstace()->getEpisodeName(episode));
    addPicture(kStageIcon, 199, top - 92);
    std::string stages;
    StringUtil::formatStr(stages, "%d-%d", info.firstStage, info.lastStage);
    addText(85, 40, "popup_txt_002", 24, TEXT_CENTER, 260, top - 92, stages);
    addPicture(kPuzzleIcon, 323, top - 92);
    std::string jigsaws;
    // Owned comes before total: 3 of 12 reads "3/12".
    StringUtil::formatStr(jigsaws, "%d/%d", info.pieceOwned, info.pieceTotal);
    addText(80, 40, "popup_txt_002", 24, TEXT_CENTER, 375, top - 92, jigsaws);
}

void MapListItem::addPicture(const std::string& path, float x, float y) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    // A missing picture is skipped and the rest of the card is still built.
    if (!picture) return;
    picture->setPosition(x, y);
    addChild(picture, 1);
}

void MapListItem::addText(int width, int height, const char* style, int size, int align, float x, float y,
                          const std::string& text) {
    // The header takes align as an int, so callers must pass a TextAlign value for this cast to be
    // valid.
    TextBox* box = TextBox::create(width, height, style, size, static_cast<TextAlign>(align));
    if (!box) return;
    box->setText(text);
    box->setPosition(x, y);
    addChild(box, 1);
}

void MapListItem::onChangeEpisodeHandler() {
    // The player state may have changed since the card was built: a locked episode never loads.
    if (!EpisodeListRules::opensEpisode(episode)) return;
    GameManager::getInstance()->episodeLoading(episode);
}
