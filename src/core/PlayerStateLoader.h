#pragma once

#include "core/SceneType.h"

// What the game clock needs from the game manager: which scene runs, and a way to reload the
// player state from the server. The game manager implements it and registers itself with
// `TimerUtil::setPlayerStateLoader`; until then the clock's reload requests go nowhere.
class PlayerStateLoader {
public:
    // A loader that goes away unregisters itself, so the clock never calls a dead one.
    virtual ~PlayerStateLoader();

    // Reloads the player state; mode 2 also asks for the daily stamp and the offer.
    virtual void onLoadUserInfo(int mode) = 0;
    virtual SceneType getCurrentSceneType() const = 0;
};
