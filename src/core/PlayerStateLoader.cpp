/*
 * Has the game clock's helper forget a loader that is being destroyed.
 */
#include "core/PlayerStateLoader.h"

#include "core/TimerUtil.h"

PlayerStateLoader::~PlayerStateLoader() {
    TimerUtil::forgetPlayerStateLoader(this);
}
