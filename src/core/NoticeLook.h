#pragma once

#include "core/PopupType.h"

// What a notice of one kind shows and how it goes away: its title and message keys, the avatar
// beside them, the key of its one button and its way of closing. The notice popup builds itself
// from it; kept apart so that the table reads without a screen.
struct NoticeLook {
    enum class Closing {
        ByItself,     // after a short while, no button at all
        CloseButton,  // the close button at the corner
        ButtonOnly,   // nothing but its own button
    };

    // Kinds outside the notice table show their frame and a close button only.
    static NoticeLook forKind(POPUP_TYPE kind);

    bool hasButton() const { return buttonKey[0] != '\0'; }
    bool hasTitle() const { return titleKey[0] != '\0'; }

    const char* titleKey = "";
    const char* messageKey = "";
    const char* avatarPath = "";
    int avatarWidth = 0;
    int avatarHeight = 0;
    const char* buttonKey = "";
    Closing closing = Closing::CloseButton;
};
