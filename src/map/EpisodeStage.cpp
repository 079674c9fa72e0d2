/*
 * Builds one stage pot in two phases and reports taps on it. Creation only stores the stage number
 * and works out its star value from the user's record; the pictures wait until the pot first
 * enters a running scene. That first entry fixes the state, which decides the pot picture and
 * whether play marks or clear marks are added. A tap on a pot that is not locked goes out as a
 * custom event carrying the stage, so the pot knows nothing of what opens next.
 */
#include "map/EpisodeStage.h"

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ColorUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMain.h"
#include "map/PotRules.h"
#include "map/StagePicture.h"

namespace {
const char* const kPlayMark = "images/episode/stage_pot_play.png";
const char* const kGlow = "images/episode/stage_pot_effect.png";
const char* const kCompleteMark = "images/episode/stage_pot_complete.png";
const char* const kCompleteFlash = "images/episode/stage_pot_complete_effect.png";
const char* const kNumberStyle = "stage_txt_004";
const int kNumberSize = 30;
const int kNumberBox = 50;
const float kNumberY = -24;
const float kCompleteY = 100;
const float kGlowFade = 0.8f;
const float kFlashIn = 0.8f;
const float kFlashOut = 0.5f;

// Returns null when the image is missing, so a caller that goes on to animate the picture has to
// test the result; the parent holds the picture once it is added.
loom::Sprite* addPicture(loom::Node* parent, const char* path, float x, float y, int z, const char* name) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return nullptr;
    picture->setPosition(x, y);
    picture->setName(name);
    parent->addChild(picture, z);
    return picture;
}
}  // namespace

EpisodeStage* EpisodeStage::create(int stage) {
    auto* pot = new (std::nothrow) EpisodeStage();
    return loom::finishCreate(pot, pot && pot->init() && pot->initWithParams(stage));
}

EpisodeStage::~EpisodeStage() {
    // A button kept alive elsewhere must not call into a pot that is gone.
    if (button) button->onClick = nullptr;
}

bool EpisodeStage::initWithParams(int stageNumber) {
    stage = stageNumber;
    const UserInfo* user = UserInfo::getInstance();
    std::shared_ptr<UserStage> record = user->getUserStage(stage);
    // The record's presence is passed separately from its star count, so that a stage without a
    // record can be told from one recorded with 0 stars.
    star = PotRules::starFor(stage, record != nullptr, record ? record->star : 0, user->bestStage);
    return true;
}

void EpisodeStage::onEnter() {
    ListViewItem::onEnter();
    // onEnter runs again whenever the pot comes back into a running scene, and the flag keeps a
    // second set of children from being added. It also means that a pot once built keeps its look.
    if (!potBuilt) buildPot();
}

void EpisodeStage::buildPot() {
    potBuilt = true;
    const int bestStage = UserInfo::getInstance()->bestStage;
    // The star value dates from creation, while bestStage is read afresh at this first entry. The
    // state must be set before the picture and marks below, which depend on it.
    state = PotRules::stateOf(stage, star, bestStage);
    locked = state == PotState::Locked;

    if (loom::Sprite* picture = ImageManager::getSprite(PotRules::pictureFor(stage, state))) {
        button = SpriteButton::create(picture, true, true, 0);
        if (button) {
            // A locked pot gets this handler too; onTouchHandler is what drops its taps.
            button->onClick = [this](loom::Ref*) { onTouchHandler(); };
            addChild(button.get(), 0);
        }
    }
    if (state == PotState::Playable) addPlayMarks();
    if (state == PotState::Cleared) addClearMarks();
    addStageNumber();
}

void EpisodeStage::addPlayMarks() {
    addPicture(this, kPlayMark, -3, 47, 1, kPlayMarkName);
    // Depth -1 puts the glow behind the pot button at depth 0, while the marks and the number at
    // depth 1 lie over it. One fade out and in takes 1.6 seconds.
    if (loom::Sprite* glow = addPicture(this, kGlow, 0, 0, -1, kGlowName)) {
        glow->setCascadeOpacityEnabled(true);
        glow->runAction(loom::RepeatForever::create(
            loom::Sequence::create(loom::FadeOut::create(kGlowFade), loom::FadeIn::create(kGlowFade))));
    }
}

void EpisodeStage::addClearMarks() {
    // The flash compares with m_UpdateStage while the pot is being built, so that value has to be
    // set before the pot first enters; a later change has no effect on it.
    addPicture(this, kCompleteMark, 0, kCompleteY, 1, kCompleteName);
    // Only the stage cleared for the first time just now flashes, once.
    if (stage == EpisodeMain::m_UpdateStage) {
        if (loom::Sprite* flash = addPicture(this, kCompleteFlash, 0, kCompleteY, 1, kFlashName)) {
            // Starting at opacity 0 keeps the flash hidden until its fade-in begins. After 0.8 +
            // 0.5 = 1.3 seconds it is invisible again but remains a child of the pot.
            flash->setOpacity(0);
            flash->runAction(
                loom::Sequence::create(loom::FadeIn::create(kFlashIn), loom::FadeOut::create(kFlashOut)));
        }
    }
    addStagePicture();
}

void EpisodeStage::addStagePicture() {
    const std::string colorInfo =
        StagePicture::colorInfo(GameConfig::getInstance()->getStageInfo(stage).definition);
    // A stage without colour information keeps its complete mark and simply gets no drawing.
    if (colorInfo.empty()) return;
    const int side = StagePicture::side(colorInfo);
    loom::DrawNode* drawing = loom::DrawNode::create(2);
    if (!drawing) return;
    const GameConfig* config = GameConfig::getInstance();
    // The fill colour follows the user's current episode rather than the stage number, and one
    // colour serves for the whole drawing.
    const int theme = config->getColoredType(UserInfo::getInstance()->getCurrentEpisode());
    const loom::RgbaF fill = ColorUtil::getHexToColor4F(config->getColored(theme));
    const loom::RgbaF white(1, 1, 1, 1);
    for (const loom::Rect& square : StagePicture::squares(colorInfo)) {
        const float left = square.getMinX(), right = square.getMaxX();
        const float bottom = square.getMinY(), top = square.getMaxY();
        drawing->drawPolygon({loom::Vec2(left, bottom), loom::Vec2(right, bottom), loom::Vec2(right, top),
                              loom::Vec2(left, top)},
                             fill, 0, white);
    }
    // Scale and position both derive from the same side value, so the squares are drawn in their
    // own units and fitted to the pot as one node.
    drawing->setScale(StagePicture::scaleFor(side));
    drawing->setPosition(StagePicture::positionFor(side));
    drawing->setName(kPictureName);
    addChild(drawing, 1);
}

void EpisodeStage::addStageNumber() {
    TextBox* number = TextBox::create(kNumberBox, kNumberBox, kNumberStyle, kNumberSize, TEXT_CENTER);
    if (!number) return;
    number->setText(StringUtil::getItoS(stage));
    number->setPosition(0, kNumberY);
    number->setName(kNumberName);
    addChild(number, 1);
}

void EpisodeStage::onTouchHandler() {
    if (locked) return;
    // The map may rebuild its list while it hears the tap.
    loom::RefPtr<EpisodeStage> keep(this);
    // The payload is the address of this pot's own stage field, so a listener should copy the
    // number during the dispatch; the pointer is guaranteed only while keep holds the pot.
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kClickEvent, &stage);
}
