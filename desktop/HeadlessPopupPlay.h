#pragma once

#include <string>

#include "desktop/PlayerFinger.h"
#include "desktop/PlayerMilestones.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class BasePopup;
class HeadlessJigsawPlay;
class SpriteButton;

// The headless player's answer to the popup on top: Play on a stage card, Next on a cleared card,
// Retry on a failed one, Accept, Receive or Later on the map's notices and gifts, the language
// kept, a rewarded video for a wand when none is left, the jigsaw book and its unlock popup through
// the jigsaw hands; the close button, or the back key, for anything else. Popups that close by
// themselves (the step banners, the completed picture) are left alone. Used by HeadlessPlayer.
class HeadlessPopupPlay {
public:
    HeadlessPopupPlay(PlayerMilestones& tell, PlayerFinger& finger, HeadlessJigsawPlay& jigsaw)
        : tell_(tell), finger_(finger), jigsaw_(jigsaw) {}

    // With the popup opened and the finger free; true when it pressed something.
    bool answer(BasePopup* popup);
    int stagesCleared() const { return stagesCleared_; }

private:
    bool answerStageCards(BasePopup* popup);
    bool answerMapPopups(BasePopup* popup);
    bool answerNotice(BasePopup* popup);
    // Taps the button when it can be pressed, telling what the player does and the milestone name.
    bool press(loom::Node* button, const std::string& what, const std::string& name);
    bool takeReward(BasePopup* popup, SpriteButton* button, const std::string& what, const std::string& name);
    bool closeOrGoBack(BasePopup* popup);

    PlayerMilestones& tell_;
    PlayerFinger& finger_;
    HeadlessJigsawPlay& jigsaw_;
    // The reward popup the player took: left alone until it has closed itself.
    loom::RefPtr<loom::Node> rewardTaken_;
    int stagesCleared_ = 0;
};
