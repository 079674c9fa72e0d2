#pragma once

// What the Java activity reports about an ad through the ads callback.
enum AdEvent {
    AD_STOPPED = 1,   // it could not play, or stopped before showing
    AD_SHOWN = 2,     // it is on screen
    AD_CLOSED = 3,    // the player closed it
    AD_FINISHED = 4,  // it played to the end; the callback's flag says whether it earned the reward
};
