/*
 * Builds one portal node from an episode number and two flags that are read once, at creation, so
 * a change of state needs a new portal. The enabled flag chooses between a button and a bare
 * picture, and the coming-soon flag ends the enabled path before it adds a tap handler, glow or
 * arrow. A tap runs from the button's onClick through onPortalHandler to the game manager, which
 * gets the stored episode number.
 */
#include "map/EpisodePortal.h"

#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"

namespace {
const char* const kPortal = "images/episode/img_portal.png";
const char* const kPortalGlow = "images/episode/img_portal_effect.png";
const char* const kPortalDisabled = "images/episode/img_portal_enabled.png";
const char* const kComingSoon = "images/episode/img_coming_soon.png";
const char* const kArrow = "images/tutorial/icon_arrow_down.png";
const float kComingSoonY = 57;
const float kArrowY = 60;
const float kArrowRise = 30;
const float kArrowTime = 0.8f;
const float kGlowTime = 1.0f;
}  // namespace

EpisodePortal* EpisodePortal::create(int episode, bool enabled, bool comingSoon) {
    auto* portal = new (std::nothrow) EpisodePortal();
    return loom::finishCreate(
        portal, portal && portal->init() && portal->initWithParams(episode, enabled, comingSoon));
}

// The onClick lambda holds a bare this, and the reference-counted button can outlive the portal,
// so the callback is cut here.
EpisodePortal::~EpisodePortal() {
    if (button) button->onClick = nullptr;
}

bool EpisodePortal::initWithParams(int episodeNumber, bool enabled, bool comingSoon) {
    episode = episodeNumber;
    if (enabled) {
        addEnabledPortal(comingSoon);
    } else if (loom::Sprite* picture = ImageManager::getSprite(kPortalDisabled)) {
        addChild(picture, 0);
    }
    if (comingSoon) addComingSoonSign();
    setContentSize(loom::Size2(kSide, kSide));
    // A missing picture does not fail the setup: the portal keeps its size and just lacks that
    // child.
    return true;
}

void EpisodePortal::addEnabledPortal(bool comingSoon) {
    loom::Sprite* picture = ImageManager::getSprite(kPortal);
    if (picture) button = SpriteButton::create(picture, true, true);
    if (button) addChild(button.get(), 0);
    // Past the last episode there is nowhere to go yet.
    if (comingSoon) return;
    if (button) button->onClick = [this](loom::Ref*) { onPortalHandler(); };
    addGlow();
    addArrowWhenNew();
}

void EpisodePortal::addComingSoonSign() {
    if (loom::Sprite* sign = ImageManager::getSprite(kComingSoon)) {
        sign->setPosition(0, kComingSoonY);
        sign->setName(kComingSoonName);
        addChild(sign, 1);
    }
}

void EpisodePortal::addGlow() {
    loom::Sprite* glow = ImageManager::getSprite(kPortalGlow);
    if (!glow) return;
    glow->setName(kGlowName);
    addChild(glow, 1);
    glow->runAction(loom::RepeatForever::create(
        loom::Sequence::create(loom::FadeOut::create(kGlowTime), loom::FadeIn::create(kGlowTime))));
}

void EpisodePortal::addArrowWhenNew() {
    // The test compares the number with the size of the user's episode list: with 3 entries, a
    // portal to episode 3 returns here and one to episode 4 gets the arrow.
    if (episode <= static_cast<int>(UserInfo::getInstance()->episodes.size())) return;
    loom::Sprite* arrow = ImageManager::getSprite(kArrow);
    if (!arrow) return;
    arrow->setPosition(0, kArrowY);
    arrow->setName(kArrowName);
    addChild(arrow, 2);
    // The two moves are relative and cancel out, so the arrow swings between y 60 and 90 every 1.6
    // seconds; unequal moves would make it drift away.
    arrow->runAction(loom::RepeatForever::create(
        loom::Sequence::create(loom::MoveBy::create(kArrowTime, loom::Vec2(0, kArrowRise)),
                               loom::MoveBy::create(kArrowTime, loom::Vec2(0, -kArrowRise)))));
}

void EpisodePortal::onPortalHandler() {
    GameManager::getInstance()->episodeLoading(episode);
}
