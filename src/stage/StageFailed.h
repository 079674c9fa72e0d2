#pragma once

#include <rapidjson/document.h>

#include "stage/StagePopup.h"

class SpriteButton;

// The failed card: reports the failure and its reason ("stage/postStageFailed"), shows which
// steps were done and the friends' ranking, and offers Retry once the answer has come. Shown by
// the stage scene, whose callback reads the Result (Retry: the stage, the step being played and
// the player's wands).
class StageFailed : public StagePopup {
public:
    static constexpr int kWandsUntilAnswered = 5;

    static StageFailed* create(int stage, int failType);
    const char* typeName() const override { return "StageFailed"; }

    virtual bool initWithParams(int stage, int failType);
    void onEnter() override;

    void onRequestCompleted(bool ok, const rapidjson::Document& reply);
    void onRetryHandler();

    SpriteButton* getRetryButton() const { return retryButton.get(); }
    int getWandCount() const { return wandCount; }
    int getFailType() const { return failType; }
    bool hasAnswer() const { return answered; }

protected:
    loom::RefPtr<SpriteButton> retryButton;
    int wandCount = kWandsUntilAnswered;
    int failType = 0;

private:
    void addCard();
    void addPicture(const char* path, float x, float y);
    void reportFailure();

    // The step being played when the stage was lost.
    int playedStep = 1;
    bool reported = false;
    bool answered = false;
};
