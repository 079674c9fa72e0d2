#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace loom {
class CustomEvent;
}
class InfoPanel;
class MarblePanel;
class StageInfo;
class TimePanel;
class TogglePanel;

// The heads-up display of the logic stage: the item bar, the fill/mark toggle with the pause
// button, the marbles, the play clock, the stage-and-step label and the option bar, laid out
// beside or below the board; it also runs the timer that recommends an item when the player has
// stopped making progress. The stage scene creates one when it enters and keeps it for all four
// steps; the panels talk to the board and the scene only through events.
class GamePanel : public loom::Node {
public:
    // The recommendation toast is the HUD's child with this tag.
    static constexpr int kRecommendTag = 1;
    static constexpr float kFirstRecommendDelay = 10;
    static constexpr float kRecommendDelay = 15;
    // After a recommendation the next one waits longer.
    static constexpr float kRepeatRecommendDelay = 60;
    static constexpr float kToastOffsetX = 200;

    // Null on failure, and without the stage data of the game manager.
    static GamePanel* create();
    bool init() override;
    void onEnter() override;

    // Places everything for the current screen; also called by the scene on size changes.
    void onResize();
    // The label follows the step the scene is building, and the toggle goes back to fill as the
    // new board does.
    void onUpdate();

    TogglePanel* getTogglePanel() const { return togglePanel.get(); }
    TimePanel* getTimePanel() const { return timePanel.get(); }
    MarblePanel* getMarblePanel() const { return marblePanel.get(); }
    loom::Node* getItemPanel() const { return itemPanel.get(); }
    loom::Node* getOptionPanel() const { return optionPanel.get(); }
    InfoPanel* getInfoPanel() const { return infoPanel.get(); }
    // Seconds between two looks for an item to recommend; 0 before the HUD entered the scene.
    float getRecommendInterval() const { return recommendInterval; }
    const char* typeName() const override { return "GamePanel"; }

protected:
    GamePanel() = default;

    // The recommendation timer: nothing during a tutorial or while the board is not playable.
    void onItemRecommend();
    // A cell changed or an item was picked: the player is moving, so the recommendation goes.
    void onUpdateBoardItem();

private:
    void listen(const std::string& eventName, std::function<void()> handler);
    void startRecommendTimer(float interval);
    void hideRecommendation();
    void showRecommendation(int itemKind);

    loom::RefPtr<TogglePanel> togglePanel;
    loom::RefPtr<TimePanel> timePanel;
    loom::RefPtr<MarblePanel> marblePanel;
    loom::RefPtr<loom::Node> itemPanel;
    loom::RefPtr<loom::Node> optionPanel;
    loom::RefPtr<InfoPanel> infoPanel;
    loom::RefPtr<StageInfo> stageInfo;
    float recommendInterval = 0;
    bool listening = false;
};
