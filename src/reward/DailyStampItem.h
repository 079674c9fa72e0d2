#pragma once

#include "core/DailyReward.h"
#include "engine/core/Node.h"

class TextBox;

// One day's card of the stamp popup: the day, the reward's picture and amount, and, once reached,
// the stamp. Its look is redrawn whole when the day turns out completed or due today. Built by
// DailyStamp.
class DailyStampItem : public loom::Node {
public:
    static constexpr float kStampDropSeconds = 0.3f;
    static constexpr float kStampStartScale = 3.0f;
    static constexpr const char* kStampName = "stamp";
    static constexpr const char* kAmountName = "amount";
    static constexpr const char* kDayName = "day";

    static DailyStampItem* create(int day);
    virtual bool initWithParams(int day);
    const char* typeName() const override { return "DailyStampItem"; }

    // 0 redraws the card as completed, 1 as today's gift; other values change nothing.
    void onUpdate(int look);
    // A new node holding the reward's picture.
    loom::Node* getDailyItem() const;

    loom::Node* getCardNode() const { return cardNode.get(); }
    int getLook() const { return look; }

    loom::RefPtr<loom::Node> cardNode;
    int day = 0;
    DailyReward reward;

protected:
    DailyStampItem() = default;

private:
    void drawDefault();
    void drawCompleted();
    void drawToday();
    void addBackground(const char* path);
    TextBox* addDayLabel(const char* style);
    void addReward();
    void addAmount(const char* style);
    loom::Node* addStamp();

    int look = -1;
};
