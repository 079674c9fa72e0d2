#pragma once

#include <rapidjson/document.h>

#include <array>
#include <functional>
#include <set>
#include <string>

#include "core/BasePopup.h"

class SpriteButton;
class TextBox;

// The shared frame of the stage cards (start, cleared, failed): the big card with the stage
// number in its ribbon, the panel and the close button, the four small step previews, and beside
// the card (landscape) or below it (portrait) the friends ranking of the stage with send-wand
// buttons, or an invite when no friend played it. Each card fills the frame, asks the server for
// the ranking and hands the reply's array to addRankList; without the server it shows the
// player's own record. The ranking is laid out again when the screen turns.
class StagePopup : public BasePopup {
public:
    // In the ranking layer.
    static constexpr int kRankBackgroundTag = 2;
    static constexpr int kNoFriendsTag = 6;
    static constexpr int kInviteTag = 7;
    static constexpr int kRankListTag = 8;
    // In the frame layer.
    static constexpr int kRibbonTag = 0;
    static constexpr int kFrameTag = 1;
    static constexpr int kCloseTag = 3;
    static constexpr int kTitleTag = 4;
    static constexpr int kPanelTag = 5;

    // A bare card; the stage cards have their own factories.
    static StagePopup* create();
    ~StagePopup() override;
    const char* typeName() const override { return "StagePopup"; }

    using BasePopup::init;
    bool init() override;
    void updateResize() override;
    void onClose() override;

    // The frame, ribbon, title, panel and close button of the stage set in `stage`, and the
    // ranking background.
    void addBg();
    // The friends ranking of the array, or the no-friends message with the invite button when it
    // holds no row. Anything but an array shows nothing.
    void addRankList(const rapidjson::Value& array);
    // (Re)builds the ranking list from the kept rows.
    void onUpdateRankList();
    // The player's painting of a step (1..4) as a small picture in its corner of the 2 x 2 square.
    void onCreatePreview(int step, const std::string& pattern);
    void onInviteHandler();

    // The online ranking of a reply: its "friends" array, if it has one.
    void showOnlineRanking(const rapidjson::Value& reply);
    // Without the server: the player's own record of the stage, or no row.
    void showOfflineRanking();

    loom::Node* getFrameLayer() const { return frameLayer.get(); }
    loom::Node* getRankLayer() const { return rankLayer.get(); }
    const rapidjson::Value& getRankList() const { return rankList; }

    int stage = 0;

protected:
    // The card is still on screen and has not begun to close: a late reply may still show on it.
    bool isShowing() const;
    // A button over the face in the frame layer at (x, y); null when it cannot be built.
    SpriteButton* addCardButton(loom::Node* face, int x, int y, std::function<void()> onClick,
                                bool enabled = true);
    // A caption-carrying card button of the picture, created disabled: the cards enable their
    // action buttons only once the server or the local store has answered.
    SpriteButton* addActionButton(loom::Node* face, const std::string& captionKey, int left, int y, int right,
                                  int x, int buttonY, std::function<void()> onClick);

    // The parts every stage card shares, in the frame layer.
    TextBox* addCardMessage(const std::string& key, int width, int x);
    // The character peeking into the panel: it shows only where it overlaps the panel.
    void addCharacter(const std::string& picture, int x, int y);
    // Step tile k = 0..3 (A to D), plain or with its letter.
    void addStepTile(int k, bool lettered);
    // The answer box with its text.
    TextBox* addAnswer(const std::string& text);
    // Previews of every step whose painting is known.
    void addStepPreviews(const std::array<std::string, 4>& paintings);

    loom::RefPtr<loom::Node> frameLayer;
    loom::RefPtr<loom::Node> rankLayer;
    loom::RefPtr<loom::Node> rankHolder;
    rapidjson::Document rankList;

private:
    bool isJigsawStage() const { return stage % 10 == 0; }
    void placeByOrientation();
    void addRankBackground();
    void placeEmptyRanking();
    void addEmptyRanking();

    // Friends this card sent a wand to; their rows stay dull when the list is built again.
    std::set<std::string> wandsSent;
};
