#pragma once

#include <rapidjson/document.h>

#include "stage/StagePopup.h"

class SpriteButton;
class TextBox;

// The cleared card: reports the cleared stage ("stage/postStageCompleted"), shows the answer word,
// the player's four step paintings, the play time and the friends' ranking, and offers Next (Good
// on a stage replayed), Share and Retry once the answer has come. It may play the stage
// interstitial on entering, gives back the wand the start took, and leaves notes for the episode
// map: the stage to open next, the first clear, the pieces found and the episode completed. Shown
// by the stage scene, whose callback reads the Result (Retry: the stage, confirmed).
class StageComplete : public StagePopup {
public:
    static StageComplete* create(int stage);
    const char* typeName() const override { return "StageComplete"; }

    virtual bool initWithParams(int stage);
    void onEnter() override;

    void onRequestCompleted(bool ok, const rapidjson::Document& reply);
    void onNextHandler();
    void onShareHandler();
    void onRetryHandler();
    // Enables the three buttons.
    void addButton();

    SpriteButton* getNextButton() const { return nextButton.get(); }
    SpriteButton* getShareButton() const { return shareButton.get(); }
    SpriteButton* getRetryButton() const { return retryButton.get(); }
    TextBox* getAnswerText() const { return answerText.get(); }
    bool hasAnswer() const { return answered; }

protected:
    loom::RefPtr<SpriteButton> nextButton;
    loom::RefPtr<SpriteButton> shareButton;
    loom::RefPtr<SpriteButton> retryButton;
    loom::RefPtr<TextBox> answerText;

private:
    void addCard();
    void addPlayTime(int seconds);
    void addButtons();
    void playInterstitialWhenDue();
    void reportClear();
    void noteForTheMap(bool ok, const rapidjson::Document& reply);
    void giveWandBack();
    // Next and Share leave the same note and close the same way.
    bool leaveForTheMap();

    // What the player had before this clear counts: the clear itself may already be in the records
    // when the local store answers.
    bool clearedBefore = false;
    int piecesFound = 0;
    bool reported = false;
    bool answered = false;
};
