#pragma once

#include <string>

#include "core/BasePopup.h"

namespace loom {
class CustomEvent;
class CustomListener;
class Sprite;
}  // namespace loom
class SpriteButton;
class TextBox;

// The jigsaw book the episode map opens: one page per episode with the jigsaws its stages own,
// each with its three sizes. An unlocked size has Play (the jigsaw scene starts through the game
// manager), a locked one Unlock (the unlock popup, after which the page is rebuilt). The arrows
// turn the pages; the counter shows the page's completed sizes. New players get the book's
// tutorial pages, and the 100-piece gift once the piece tutorial closes.
class JigsawPuzzle : public BasePopup {
public:
    // Tags of the content's children that follow the orientation.
    static constexpr int kCloseTag = 0;
    static constexpr int kCurrentBarTag = 1;
    static constexpr int kTitlePictureTag = 2;
    static constexpr int kTitleTag = 3;
    // The game tutorial pages the book opens.
    static constexpr int kBookTutorialPage = 6;
    static constexpr int kPieceTutorialPage = 5;
    static constexpr int kPieceGiftItem = 10;

    static JigsawPuzzle* create(int episode);
    ~JigsawPuzzle() override;
    const char* typeName() const override { return "JigsawPuzzle"; }

    virtual bool initWithParams(int episode);
    void updateResize() override;
    void updateContent();

    void onLeftBtnHandler();
    void onRightBtnHandler();
    void onUpdateBtnState();
    void onPlayHandler(loom::Ref* userObject);
    void onUnlockHandler(loom::Ref* userObject);
    void onUnlockCallback(Result result);
    void onTutorialCloseHandler(loom::CustomEvent* event);

    int getPage() const { return page; }
    loom::Node* getPageNode() const { return pageNode.get(); }
    SpriteButton* getLeftButton() const { return leftButton.get(); }
    SpriteButton* getRightButton() const { return rightButton.get(); }
    TextBox* getEpisodeTitle() const { return episodeTitle.get(); }
    TextBox* getProgressText() const { return progressText.get(); }
    loom::Sprite* getBookImage() const { return bookImage.get(); }

protected:
    loom::RefPtr<loom::Node> pageNode;
    loom::RefPtr<SpriteButton> leftButton;
    loom::RefPtr<SpriteButton> rightButton;
    int page = 1;
    loom::RefPtr<TextBox> episodeTitle;
    loom::RefPtr<TextBox> progressText;
    loom::RefPtr<loom::Sprite> bookImage;

private:
    void buildFrame();
    void buildHeader();
    void buildArrows();
    void placeByOrientation();
    void showTutorials();
    loom::Node* createPuzzle(int stage);
    void addCardPicture(loom::Node* card, int stage, bool cleared);
    loom::Node* createStage(int stage, int step);
    SpriteButton* createSizeButton(int stage, int step, bool unlocked, bool enabled);
    bool isShowing() const { return getParent() && !isClosing(); }

    loom::RefPtr<loom::CustomListener> tutorialCloseListener;
    // The unlock popup this book opened is still up.
    bool unlockOpen = false;
    // A Play pressed once starts one jigsaw; the scene change takes the book away.
    bool playPressed = false;
};
