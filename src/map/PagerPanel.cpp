#include "map/PagerPanel.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/PagerRules.h"

namespace {
const int kLabelWidth = 60;
const int kLabelHeight = 50;
const char* const kLabelStyle = "common_txt_001";
const int kLabelSize = 32;
}  // namespace

PagerPanel* PagerPanel::create() {
    auto* panel = new (std::nothrow) PagerPanel();
    return loom::finishCreate(panel, panel && panel->init());
}

bool PagerPanel::init() {
    if (!loom::Node::init()) return false;
    if (loom::Sprite* background = ImageManager::getSprite(kBackground)) addChild(background);
    leftButton = addButton(kLeftPicture, -kButtonX);
    if (leftButton) leftButton->onClick = [this](loom::Ref*) { onLeftBtnHandler(); };
    rightButton = addButton(kRightPicture, kButtonX);
    if (rightButton) rightButton->onClick = [this](loom::Ref*) { onRightBtnHandler(); };

    episodeLabel = TextBox::create(kLabelWidth, kLabelHeight, kLabelStyle, kLabelSize, TEXT_CENTER);
    if (!episodeLabel) return false;
    addChild(episodeLabel.get());
    const UserInfo* user = UserInfo::getInstance();
    if (user->currentEpisode) episodeLabel->setText(StringUtil::getItoS(user->getCurrentEpisode()));
    onUpdateBtnState();
    return true;
}

SpriteButton* PagerPanel::addButton(const char* picture, float x) {
    loom::Sprite* face = ImageManager::getSprite(picture);
    SpriteButton* button = face ? SpriteButton::create(face, true) : nullptr;
    if (!button) return nullptr;
    button->setPosition(x, 0);
    addChild(button);
    return button;
}

void PagerPanel::onUpdateBtnState() {
    const UserInfo* user = UserInfo::getInstance();
    if (!user->currentEpisode) return;
    const int episode = user->getCurrentEpisode();
    if (leftButton) leftButton->setEnabled(PagerRules::leftEnabled(true, episode));
    if (rightButton)
        rightButton->setEnabled(
            PagerRules::rightEnabled(true, GameConfig::getInstance()->isEnabledNextEpisode()));
}

void PagerPanel::onLeftBtnHandler() {
    loom::RefPtr<PagerPanel> keep(this);
    const UserInfo* user = UserInfo::getInstance();
    GameManager::getInstance()->episodeLoading(
        PagerRules::leftTarget(user->currentEpisode != nullptr, user->getCurrentEpisode()));
    onUpdateBtnState();
}

void PagerPanel::onRightBtnHandler() {
    loom::RefPtr<PagerPanel> keep(this);
    const UserInfo* user = UserInfo::getInstance();
    GameManager::getInstance()->episodeLoading(
        PagerRules::rightTarget(user->currentEpisode != nullptr, user->getCurrentEpisode()));
    onUpdateBtnState();
}
