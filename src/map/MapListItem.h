#pragma once

#include "foundation/ListViewItem.h"
#include "map/MapListInfo.h"

class SpriteButton;

// One card of the drawer's episode list: thumbnail, name, stage range and completed jigsaw sizes.
// The card of another opened episode loads that episode's map; the current episode's card is
// highlighted, a card not opened yet carries a lock, and neither takes taps.
class MapListItem : public ListViewItem {
public:
    static constexpr const char* kCard = "images/navigate/cbg_map.png";
    static constexpr const char* kCurrentCard = "images/navigate/cbg_map_select.png";
    static constexpr const char* kLock = "images/navigate/lock_map.png";
    static constexpr const char* kStageIcon = "images/navigate/icon_stage.png";
    static constexpr const char* kPuzzleIcon = "images/navigate/icon_puzzle.png";

    static MapListItem* create(const MapListInfo& info);
    const char* typeName() const override { return "MapListItem"; }
    // The card and its button; the rest is drawn when the card first comes into view.
    virtual bool initWithParams(const MapListInfo& info);
    void onInit() override;

    // Loads the card's episode, when it is one the player has opened and not the current one.
    void onChangeEpisodeHandler();
    // "images/navigate/thumb/<episode>.png".
    static std::string thumbnailFor(int episode);

    int episode = 0;
    loom::RefPtr<SpriteButton> cardButton;
    MapListInfo listInfo;

protected:
    MapListItem() = default;

private:
    void addPicture(const std::string& path, float x, float y);
    void addText(int width, int height, const char* style, int size, int align, float x, float y,
                 const std::string& text);
};
