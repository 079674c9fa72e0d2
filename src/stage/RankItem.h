#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/ListViewItem.h"
#include "stage/StageRankInfo.h"

namespace loom {
class Sprite;
}  // namespace loom
class SpriteButton;

// One row of a stage card's friends ranking: the row background (the player's own row has its
// own), rank medal or number, short name, play time, the profile photo (built when the row first
// scrolls into view) and, on friends' rows, the button that sends that friend a wand. Made by
// StagePopup for its ranking list; laid out for the orientation it was made in.
class RankItem : public ListViewItem {
public:
    // Row coordinates: (0, 0) is the row's bottom-left corner.
    static constexpr int kMarkTextSize = 22;

    static RankItem* create(StageRankInfo* info, int rowIndex);
    ~RankItem() override;
    const char* typeName() const override { return "RankItem"; }

    bool initWithParams(StageRankInfo* info, int rowIndex);
    // The photo frame and the photo.
    void onInit() override;
    // Sends this friend a wand, once: the button goes dull at once, without waiting for the
    // server, so a second tap cannot send another.
    void onSendGiftHandler();

    bool isOwnRow() const { return ownRow; }
    SpriteButton* getSendButton() const { return sendButton.get(); }
    loom::Sprite* getPhotoFrame() const { return photoFrame.get(); }

    std::string userIdx;
    std::string snsId;
    // Hears the friend's idx when a wand goes from this row, so the card remembers it.
    std::function<void(const std::string& friendIdx)> onWandSent;

private:
    void addBackground();
    void addTexts(const StageRankInfo& info);
    void addSendButton(bool wandSent);
    void addRankMark(int rowIndex);
    void addPhoto();

    bool landscape = true;
    bool ownRow = false;
    bool wandSent = false;
    loom::RefPtr<SpriteButton> sendButton;
    loom::RefPtr<loom::Sprite> photoFrame;
};
