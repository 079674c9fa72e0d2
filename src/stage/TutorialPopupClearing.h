#pragma once

// Takes the popups off the stage scene so that a tutorial page can be played. The pause and quit
// cards hold the board locked until their resume button is pressed; when one goes this way the
// game resumes as that button would, so the board is never left locked under the tutorial. Used
// by the stage and item tutorials.
class TutorialPopupClearing {
public:
    // Removes every popup.
    static void removeAll();
    // Removes the popups only when a pause or quit card is among them: the page's hole would
    // otherwise point at a control that the locked board ignores.
    static void removePauseCard();

private:
    static bool pauseCardOpen();
    static void resumeIfLocked();
};
