#pragma once

#include <rapidjson/document.h>

#include "stage/StagePopup.h"

class SpriteButton;

// The card the episode map opens for a stage pot: the stage's message, its four step tiles (the
// step pictures and the answer word once cleared), the character, the friends' ranking and Play.
// Entering asks the server for the ranking ("stage/getStageInfo"); Play stays dull until that
// answer, or the local store's, has come. Play starts the stage loading and leaves the card to go
// with the scene change; with no wand left the card closes itself instead and hands the stage
// with a wand count of 0 to its creator, who offers wands.
class StageStart : public StagePopup {
public:
    // The game tutorial page that points at Play.
    static constexpr int kPlayTutorialPage = 2;

    static StageStart* create(int stage);
    const char* typeName() const override { return "StageStart"; }

    virtual bool initWithParams(int stage);
    void onEnter() override;

    void onRequestCompleted(bool ok, const rapidjson::Document& reply);
    void onPlayHandler();

    SpriteButton* getPlayButton() const { return playButton.get(); }
    bool hasAnswer() const { return answered; }

protected:
    loom::RefPtr<SpriteButton> playButton;

private:
    void addCard(int stars);
    void sendRankingRequest();
    void closeWithoutWands();

    bool asked = false;
    bool answered = false;
    bool playPressed = false;
};
