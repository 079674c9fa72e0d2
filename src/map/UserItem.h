#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "map/RewardKind.h"

// A floating reward number ("+500", "30+5") that pops up beside a counter of the user panel,
// rises, fades and removes itself. UserPanel adds one whenever the gold or pieces grow.
class UserItem : public loom::Node {
public:
    static constexpr const char* kGoldIcon = "images/panels/icon_gold.png";
    static constexpr const char* kPieceIcon = "images/panels/icon_puzzle.png";
    static constexpr const char* kEarnSound = "sound/game/piece_earn.mp3";
    static constexpr const char* kTextStyle = "stage_txt_007";
    static constexpr float kPopTime = 0.3f;
    static constexpr float kHoldTime = 0.2f;
    static constexpr float kRiseTime = 1.0f;
    // Before any board has been shown the cell size is 0; the float still rises this far.
    static constexpr int kLeastRise = 30;

    // Animates at once; null on failure.
    static UserItem* create(RewardKind kind, int amount, int bonus);
    const char* typeName() const override { return "UserItem"; }
    virtual bool initWithParams(int kind, int amount, int bonus);

    // "+amount", or "bonus+amount" when there is a bonus.
    static std::string rewardText(int amount, int bonus);
    static const char* iconFor(int kind);
    // Runs onCompleted, then takes the item away with its listeners.
    void onActionCompleted();

    // Run when the float has ended, before the item goes.
    std::function<void()> onCompleted;
    // The node that scales, fades and rises.
    loom::RefPtr<loom::Node> floatNode;

protected:
    UserItem() = default;
};
