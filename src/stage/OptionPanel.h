#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "stage/GameState.h"
#include "stage/OptionList.h"

namespace loom {
class CustomListener;
}
class SpriteButton;

// The option button in the corner of the episode map, the logic stage and the jigsaw. On the map
// it opens the settings; elsewhere it slides its OptionList out and back. The map, the stage HUD
// and the jigsaw scene create and place it.
class OptionPanel : public loom::Node {
public:
    static constexpr int kOptionButtonTag = 1;
    static constexpr int kOptionListTag = 2;

    // Null when the panel cannot be set up.
    static OptionPanel* create(GameState state);
    ~OptionPanel() override;
    const char* typeName() const override { return "OptionPanel"; }

    virtual bool initWithParams(GameState state);
    void onEnter() override;

    // The option button's click.
    void openOptionList();
    // "game_start" in the stage: play has begun, the button may be used.
    void onGameStartHandler();
    void closeOptionList();

    GameState getGameState() const { return gameState; }
    OptionList* getOptionList() const { return optionList.get(); }
    SpriteButton* getOptionButton() const { return optionButton.get(); }

private:
    void build();
    void listenForGameStart();

    loom::RefPtr<OptionList> optionList;
    GameState gameState = GAME_STATE_MAP;
    loom::RefPtr<SpriteButton> optionButton;
    loom::RefPtr<loom::CustomListener> gameStartListener;
};
