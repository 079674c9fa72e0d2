#pragma once

#include <rapidjson/document.h>

#include "core/BasePopup.h"

class SpriteButton;

// Congratulates the player on a finished jigsaw: the picture, the size's piece count and the play
// time. Entering the scene reports the completion ("puzzle/postPuzzleCompleted") and the saved
// board of that size is dropped, so the next visit starts empty. Share waits for the answer. The
// jigsaw scene opens it and returns to the map when it closes.
class CompletePuzzle : public BasePopup {
public:
    static CompletePuzzle* create(int stage, int step, int startTime);
    ~CompletePuzzle() override;
    const char* typeName() const override { return "CompletePuzzle"; }

    virtual bool initWithParams(int stage, int step, int startTime);
    void onEnter() override;

    void onShareHandler();
    void onRequestCompleted(bool ok, const rapidjson::Document& reply);

    int getStage() const { return stage; }
    int getStep() const { return step; }
    int getPlayTime() const { return playTime; }
    SpriteButton* getShareButton() const { return shareButton.get(); }

protected:
    int stage = 0;
    int step = 0;
    int playTime = 0;
    loom::RefPtr<SpriteButton> shareButton;

private:
    void buildFrame();
    void buildMascot();
    void buildPicture();
    void buildFigures();
    void buildButtons();
    void sendCompletion();
    void dropSavedBoard() const;
    bool isShowing() const { return getParent() && !isClosing(); }

    bool reported = false;
    bool answered = false;
};
