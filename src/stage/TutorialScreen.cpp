/*
 * Copies the current game configuration into a plain value, so a screen already handed out keeps
 * its numbers when the configuration changes later.
 */
#include "stage/TutorialScreen.h"

#include "core/GameConfig.h"

TutorialScreen TutorialScreen::current() {
    const GameConfig* config = GameConfig::getInstance();
    TutorialScreen screen;
    screen.width = config->contentWidth;
    screen.height = config->contentHeight;
    screen.sideInset = config->sideInset;
    screen.topInset = config->topInset;
    screen.bottomInset = config->bottomInset;
    screen.landscape = config->isLandscape();
    screen.bottomBanner = GameConfig::m_UseBottomBanner;
    return screen;
}
