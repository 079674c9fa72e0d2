#pragma once

#include "engine/core/Ref.h"
#include "foundation/ListViewItem.h"
#include "map/PotState.h"

class SpriteButton;

// One stage pot in the map's stage list: cleared (with the small picture of its stage), playable
// (bobbing glow and play mark) or locked, with its stage number. A tap on a pot that is not locked
// announces "stage_pot_click" with the stage for the map to open it. Made by EpisodeMain.
class EpisodeStage : public ListViewItem {
public:
    static constexpr const char* kClickEvent = "stage_pot_click";
    static constexpr const char* kPlayMarkName = "play_mark";
    static constexpr const char* kGlowName = "play_glow";
    static constexpr const char* kCompleteName = "complete_mark";
    static constexpr const char* kFlashName = "complete_flash";
    static constexpr const char* kPictureName = "stage_picture";
    static constexpr const char* kNumberName = "stage_number";

    // Null when the node cannot be set up.
    static EpisodeStage* create(int stage);
    ~EpisodeStage() override;
    const char* typeName() const override { return "EpisodeStage"; }

    virtual bool initWithParams(int stage);
    // The pot takes its state from the player's progress when it first reaches the screen.
    void onEnter() override;
    void onTouchHandler();

    PotState getState() const { return state; }

    int stage = 0;
    int star = 0;
    bool locked = false;
    loom::RefPtr<SpriteButton> button;

private:
    void buildPot();
    void addPlayMarks();
    void addClearMarks();
    void addStagePicture();
    void addStageNumber();

    PotState state = PotState::Locked;
    bool potBuilt = false;
};
