/*
 * Turns a snapshot of the player's wand figures into what a counter shows. The figures are copied
 * by current, judged by of, and the resulting view is put into words by timerText.
 */
#include "core/WandTimerRule.h"

#include <algorithm>

#include "core/UserInfo.h"
#include "foundation/LanguageManager.h"
#include "foundation/StringUtil.h"

WandTimerRule::View WandTimerRule::of(const Figures& figures) {
    View view;
    if (figures.membershipType >= 1) {
        view.unlimited = true;
        view.counting = true;
        view.timeText = StringUtil::getUnlimitedTimeString(figures.membershipLeftSeconds);
        return view;
    }
    // A count above the maximum is full too; timeText stays empty and counting false.
    if (figures.brush >= figures.brushMax) {
        view.full = true;
        return view;
    }
    view.counting = true;
    view.timeText = StringUtil::getSecondToTimeString(secondsToNextWand(figures.brushTime), true, false);
    return view;
}

std::string WandTimerRule::timerText(const View& view) {
    return view.full ? LanguageManager::getInstace()->getText(kFullKey) : view.timeText;
}

// A brushTime of 600 leaves 1200 seconds; 1900 is held to 1800 and leaves 0.
int WandTimerRule::secondsToNextWand(int brushTime) {
    // The refill clock reads -1 while the wands are full; a stale -1 must not show 30:01.
    return kRefillSeconds - std::clamp(brushTime, 0, kRefillSeconds);
}

WandTimerRule::Figures WandTimerRule::current() {
    const UserInfo* user = UserInfo::getInstance();
    Figures figures;
    figures.membershipType = user->membershipType;
    figures.membershipLeftSeconds = user->membershipLeftSeconds;
    figures.brush = user->brush;
    figures.brushMax = user->brushMax;
    figures.brushTime = user->brushTime;
    return figures;
}
