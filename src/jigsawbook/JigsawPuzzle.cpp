/*
 * Shows the jigsaw book one episode page at a time and starts or unlocks a jigsaw from it.
 * Initialisation builds the fixed parts once, places them for the current orientation and then
 * fills pageNode with cards. Turning a page, resizing and closing the unlock popup all lead back
 * to updateContent, which throws the cards away and rebuilds them from the current user records.
 * Each size button carries its stage and step as text in its user object, and the play and unlock
 * handlers parse that text to learn what was tapped.
 */
#include "jigsawbook/JigsawPuzzle.h"

#include <memory>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "jigsawbook/JigsawBookHooks.h"
#include "jigsawbook/JigsawPicture.h"
#include "jigsawbook/JigsawRules.h"
#include "jigsawbook/UnlockJigsaw.h"
#include "stage/OverlayArt.h"
#include "stage/StageCardHooks.h"

namespace {

const char* const kTutorialCloseEvent = "tutorial_close";

// Where the orientation-dependent art sits, and the book's size.
struct BookPlaces {
    loom::Vec2 bookAt;
    loom::Size2 bookSize;
    loom::Vec2 closeAt;
    loom::Vec2 titleAt;
    loom::Vec2 leftAt;
    loom::Vec2 rightAt;
    // Measured inside a size row, unlike the other places, which are in the popup's own
    // coordinates.
    int sizeButtonX;
};

const BookPlaces kLandscapeBook{{0, -70}, {624, 507}, {296, 167}, {0, 244}, {-306, -40}, {306, -40}, 106};
const BookPlaces kPortraitBook{{-272, -37}, {1126, 748}, {273, 301}, {0, 268}, {-288, 0}, {288, 0}, 134};

bool isLandscape() {
    return GameConfig::getInstance()->isLandscape();
}

// Looked up afresh on every call, so a change of orientation takes effect at the next placement or
// rebuild.
const BookPlaces& bookPlaces() {
    return isLandscape() ? kLandscapeBook : kPortraitBook;
}

void place(loom::Node* node, const loom::Vec2& at) {
    if (node) node->setPosition(at);
}

void addAt(loom::Node* parent, loom::Node* child, float x, float y, int z = 0) {
    // Skipping null lets callers pass the result of a sprite or node creation straight in; a
    // missing picture then leaves a hole instead of stopping the page.
    if (!parent || !child) return;
    child->setPosition(x, y);
    parent->addChild(child, z);
}

TextBox* plainText(int width, int height, const std::string& style, int size, TextAlign align,
                   const std::string& text) {
    TextBox* box = TextBox::create(width, height, style, size, align, TEXT_OVERFLOW_SHRINK);
    if (box) box->setText(text);
    return box;
}

std::string pieceCountText(int step) {
    return StringUtil::getItoS(JigsawRules::pieceCount(step));
}

// The user object of a book button, as the book wrote it.
JigsawRules::Target targetOf(loom::Ref* userObject) {
    // The cast gives null both for a missing object and for one of another type. The handlers
    // therefore check valid before they use the result.
    auto* text = dynamic_cast<loom::RefValue<std::string>*>(userObject);
    return text ? JigsawRules::parseTarget(text->value()) : JigsawRules::Target();
}

}  // namespace

JigsawPuzzle* JigsawPuzzle::create(int episode) {
    auto* popup = new (std::nothrow) JigsawPuzzle();
    return loom::finishCreate(popup, popup && popup->initWithParams(episode));
}

JigsawPuzzle::~JigsawPuzzle() {
    // Buttons of a page may outlive the book in the autorelease pool; they must not call back.
    OverlayArt::silenceButtons(this);
}

bool JigsawPuzzle::initWithParams(int episode) {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    // An episode outside the page range opens the first page, so page starts within the bounds
    // that the arrow handlers keep.
    page = episode < JigsawRules::kFirstPage || episode > JigsawRules::kLastPage ? JigsawRules::kFirstPage
                                                                                 : episode;
    // Made before the rest because updateContent has nowhere to put the cards without it.
    pageNode = loom::Node::create();
    if (!pageNode) return false;
    buildFrame();
    buildHeader();
    buildArrows();
    addContent(pageNode.get(), 0, 0, 0);
    // Must follow the three builders: the close button, title and arrows are created at 0, 0 and
    // get their real places only here, partly by tag.
    placeByOrientation();
    updateContent();
    onUpdateBtnState();
    showTutorials();
    return true;
}

void JigsawPuzzle::buildFrame() {
    bookImage = ImageManager::getSprite("images/popup/puzzle/cbg_book.png");
    addContent(bookImage.get(), 0, 0, 0);
    if (SpriteButton* close =
            OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/btn_x2.png", 60, 60), 0, 0,
                                  [this] { onClose(); }))
        close->setTag(kCloseTag);
    if (loom::Sprite* titlePicture = ImageManager::getSprite("images/popup/puzzle/cbg_title.png")) {
        titlePicture->setTag(kTitlePictureTag);
        addContent(titlePicture, 0, 229, 0);
    }
    if (loom::Node* bar = OverlayArt::addPanel(this, "images/popup/puzzle/cbg_current.png",
                                               loom::Rect(20, 10, 322, 28), 446, 55, 0, 200))
        bar->setTag(kCurrentBarTag);
}

void JigsawPuzzle::buildHeader() {
    if (TextBox* title =
            OverlayArt::addKeyText(this, 440, 60, "popup_title_001", 50, "popup_title_jigsaw_puzzle", 0, 0))
        title->setTag(kTitleTag);
    episodeTitle = TextBox::create(260, 40, "popup_txt_001", 30, TEXT_MIDDLE_LEFT, TEXT_OVERFLOW_SHRINK);
    addContent(episodeTitle.get(), -52, 198, 0);
    progressText = TextBox::create(80, 40, "popup_txt_002", 24, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    // The icon is attached to the text box itself, so it needs the box to exist; the text arrives
    // later from updateContent.
    if (progressText) {
        if (loom::Sprite* icon = ImageManager::getSprite("images/popup/puzzle/icon_puzzle_stage.png"))
            progressText->addIcon(icon, 5, true);
        addContent(progressText.get(), 140, 198, 0);
    }
}

void JigsawPuzzle::buildArrows() {
    leftButton =
        OverlayArt::addButton(this, OverlayArt::pictureFace("images/popup/puzzle/btn_left.png", 60, 80), 0, 0,
                              [this] { onLeftBtnHandler(); });
    rightButton =
        OverlayArt::addButton(this, OverlayArt::pictureFace("images/popup/puzzle/btn_right.png", 60, 80), 0,
                              0, [this] { onRightBtnHandler(); });
}

// Runs at start and on every resize. It sets absolute places and visibility, so repeating it does
// no harm.
void JigsawPuzzle::placeByOrientation() {
    const BookPlaces& places = bookPlaces();
    if (bookImage) {
        place(bookImage.get(), places.bookAt);
        CommonUtil::scaleImage(bookImage.get(), places.bookSize.width, places.bookSize.height);
    }
    repositionTag(kCloseTag, static_cast<int>(places.closeAt.x), static_cast<int>(places.closeAt.y));
    repositionTag(kTitleTag, static_cast<int>(places.titleAt.x), static_cast<int>(places.titleAt.y));
    // The title picture belongs to landscape and the bar to portrait, so exactly one of the two is
    // meant to show.
    visibleTag(kTitlePictureTag, isLandscape());
    visibleTag(kCurrentBarTag, !isLandscape());
    place(leftButton.get(), places.leftAt);
    place(rightButton.get(), places.rightAt);
}

void JigsawPuzzle::showTutorials() {
    const UserInfo* user = UserInfo::getInstance();
    GameManager* manager = GameManager::getInstance();
    // The two tutorials exclude each other by best stage: at 9 the book tutorial is shown, at 10
    // the piece tutorial, and that one only if isGetPuzzleGift() is true.
    if (user->bestStage <= 9) manager->showTutorial(StageCardHooks::createGameTutorial({kBookTutorialPage}));
    if (!user->isGetPuzzleGift() || user->bestStage < 10) return;
    manager->showTutorial(StageCardHooks::createGameTutorial({kPieceTutorialPage}));
    // Registered only along with the piece tutorial, whose closing should bring up the gift notice
    // through onTutorialCloseHandler.
    tutorialCloseListener = loom::CustomListener::create(
        kTutorialCloseEvent, [this](loom::CustomEvent* event) { onTutorialCloseHandler(event); });
    getEventDispatcher()->addListenerWithSceneGraphPriority(tutorialCloseListener.get(), this);
}

void JigsawPuzzle::updateResize() {
    BasePopup::updateResize();
    placeByOrientation();
    // The cards need a full rebuild because card places, row places and the size button offset all
    // depend on the orientation.
    updateContent();
}

// ------------------------------------------------------------------------------------ the page

void JigsawPuzzle::updateContent() {
    if (!pageNode) return;
    // Must come before the children are removed, since afterwards the old buttons can no longer be
    // reached through pageNode and could still call into the book.
    OverlayArt::silenceButtons(pageNode.get());
    pageNode->removeAllChildren();
    const std::vector<int> stages = GameConfig::getInstance()->getPuzzleStage(page);
    if (episodeTitle) episodeTitle->setText(LanguageManager::getInstace()->getEpisodeName(page));
    const bool landscape = isLandscape();
    const int count = static_cast<int>(stages.size());
    // Keeps the shared records alive while the plain pointers in records are in use. Both lists
    // get one entry per stage, in the same order.
    std::vector<std::shared_ptr<PuzzleStage>> held;
    std::vector<const PuzzleStage*> records;
    for (int i = 0; i < count; ++i) {
        const JigsawRules::Place at = JigsawRules::cardPlace(i, count, landscape);
        addAt(pageNode.get(), createPuzzle(stages[i]), static_cast<float>(at.x), static_cast<float>(at.y));
        held.push_back(UserInfo::getInstance()->getPuzzleStage(stages[i]));
        records.push_back(held.back().get());
    }
    // Fills the space beside a lone card, or an empty page, in landscape.
    if (landscape && count <= 1)
        addAt(pageNode.get(), ImageManager::getSprite("images/popup/puzzle/cbg_pattern.png"), -144, -20);
    const JigsawRules::Progress progress = JigsawRules::pageProgress(records);
    // Shows completed and total as counted by the page rules, in the form 3/12.
    if (progressText)
        progressText->setText(StringUtil::getItoS(progress.completed) + "/" +
                              StringUtil::getItoS(progress.total));
}

loom::Node* JigsawPuzzle::createPuzzle(int stage) {
    loom::Node* card = loom::Node::create();
    if (!card) return nullptr;
    // The card for stage 12 is named jigsaw_12, which makes it findable by name.
    card->setName("jigsaw_" + StringUtil::getItoS(stage));
    addAt(card, ImageManager::getSprite("images/popup/puzzle/cbg_puzzle.png"), 0, 0);
    // The picture goes in before the grid art so that the grid lies over it.
    addCardPicture(card, stage, UserInfo::getInstance()->bestStage >= stage);
    addAt(card, ImageManager::getSprite("images/popup/puzzle/cbg_grid.png"), 0, 0);
    const bool landscape = isLandscape();
    for (int step = 1; step <= JigsawRules::kSizeCount; ++step) {
        const JigsawRules::Place at = JigsawRules::sizeRowPlace(step, landscape);
        addAt(card, createStage(stage, step), static_cast<float>(at.x), static_cast<float>(at.y));
    }
    return card;
}

void JigsawPuzzle::addCardPicture(loom::Node* card, int stage, bool cleared) {
    if (cleared) {
        addAt(card,
              JigsawPicture::create(ImageManager::getSprite("images/popup/puzzle/clip_puzzle.png"), stage), 0,
              0);
        return;
    }
    // The lock and the stage number use z 1 because the grid art is added after them at z 0 and
    // would otherwise cover them.
    addAt(card, ImageManager::getSprite("images/popup/puzzle/icon_lock_stage.png"), 0, 3, 1);
    addAt(card, plainText(50, 35, "popup_txt_010", 30, TEXT_CENTER, StringUtil::getItoS(stage)), 0, -11, 1);
}

loom::Node* JigsawPuzzle::createStage(int stage, int step) {
    loom::Node* row = loom::Node::create();
    if (!row) return nullptr;
    // The tag is the step, so a row can be found within its card by size.
    row->setTag(step);
    addAt(row, ImageManager::getSprite("images/popup/puzzle/icon_puzzle.png"), 0, 0);
    addAt(row, plainText(40, 30, "popup_txt_008", 24, TEXT_CENTER, pieceCountText(step)), 0, -6);
    const std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(stage);
    const bool unlocked = JigsawRules::isUnlocked(record.get(), step);
    // The clear mark needs the size to be unlocked as well as completed, so it never appears
    // together with the lock, which sits at nearly the same spot.
    if (unlocked && JigsawRules::isCompleted(record.get(), step))
        addAt(row, ImageManager::getSprite("images/popup/puzzle/icon_clear.png"), 29, -20);
    if (!unlocked) addAt(row, ImageManager::getSprite("images/popup/puzzle/icon_lock.png"), 29, -14);
    // A locked size can be tapped once the player's best stage has reached this one. With a best
    // stage of 12, a locked size of stage 10 has a working unlock button and one of stage 15 a
    // disabled button; an unlocked size can be played either way.
    const bool enabled = unlocked || UserInfo::getInstance()->bestStage >= stage;
    addAt(row, createSizeButton(stage, step, unlocked, enabled), static_cast<float>(bookPlaces().sizeButtonX),
          -6);
    return row;
}

SpriteButton* JigsawPuzzle::createSizeButton(int stage, int step, bool unlocked, bool enabled) {
    loom::Node* face = OverlayArt::pictureFace(
        unlocked ? "images/common/btn/br_s2.png" : "images/common/btn/bg_s2.png", 90, 44);
    SpriteButton* button = face ? SpriteButton::create(face, enabled) : nullptr;
    if (!button) return nullptr;
    button->setName(unlocked ? "play" : "unlock");
    button->setTextBox("popup_txt_003", 24, unlocked ? "common_button_play" : "common_button_unlock", 0, -2,
                       2);
    // Written by targetText and read back by parseTarget in targetOf, so the two formats must
    // change together.
    button->setUserObject(loom::RefValue<std::string>::create(JigsawRules::targetText(stage, step)));
    // The handler is fixed when the button is made. A size that becomes unlocked gets its play
    // button from the next updateContent.
    if (unlocked)
        button->onClick = [this](loom::Ref* target) { onPlayHandler(target); };
    else
        button->onClick = [this](loom::Ref* target) { onUnlockHandler(target); };
    return button;
}

// ---------------------------------------------------------------------------------- the buttons

void JigsawPuzzle::onLeftBtnHandler() {
    // Checked here as well as through the button state, so page cannot leave its range even if a
    // tap arrives late.
    if (!JigsawRules::canTurnLeft(page)) return;
    --page;
    updateContent();
    onUpdateBtnState();
}

void JigsawPuzzle::onRightBtnHandler() {
    if (!JigsawRules::canTurnRight(page)) return;
    ++page;
    updateContent();
    // The arrows follow the new page, so the button goes dead on reaching the last one.
    onUpdateBtnState();
}

void JigsawPuzzle::onUpdateBtnState() {
    if (leftButton) leftButton->setEnabled(JigsawRules::canTurnLeft(page));
    if (rightButton) rightButton->setEnabled(JigsawRules::canTurnRight(page));
}

void JigsawPuzzle::onPlayHandler(loom::Ref* userObject) {
    const JigsawRules::Target target = targetOf(userObject);
    if (!target.valid || playPressed || !isShowing()) return;
    // Set before loading starts, so a quick second tap on this or another play button does not
    // load again.
    playPressed = true;
    GameManager::getInstance()->puzzleLoading(target.stage, target.step);
}

void JigsawPuzzle::onUnlockHandler(loom::Ref* userObject) {
    const JigsawRules::Target target = targetOf(userObject);
    if (!target.valid || !isShowing()) return;
    // A second tap while the first unlock popup is up would open a second one, and pay twice.
    if (unlockOpen) return;
    UnlockJigsaw* unlock = UnlockJigsaw::create(target.stage, target.step);
    if (!unlock) return;
    // The callback holds a counted reference, so the book still exists when the unlock popup
    // closes, even if it has left the scene by then.
    loom::RefPtr<JigsawPuzzle> book(this);
    unlock->closeCallback = [book](Result result) { book->onUnlockCallback(result); };
    // Set only after the popup was made; had creation failed, the flag would stay clear and the
    // player could tap again.
    unlockOpen = true;
    GameManager::getInstance()->showPopup(unlock, false);
}

void JigsawPuzzle::onUnlockCallback(Result) {
    // Cleared whatever the result and even when the book is off the scene, as otherwise no further
    // unlock could be opened.
    unlockOpen = false;
    // The rebuild turns a newly unlocked size into a playable one, and is skipped when the book is
    // no longer attached.
    if (getParent()) updateContent();
}

void JigsawPuzzle::onTutorialCloseHandler(loom::CustomEvent*) {
    // The state is checked again because time has passed since the listener was registered, and
    // the book may be closing.
    if (!UserInfo::getInstance()->isGetPuzzleGift() || !isShowing()) return;
    // Null while no item unlock hook is plugged in; the book then simply carries on without the
    // notice.
    if (BasePopup* gift = JigsawBookHooks::createItemUnlock(kPieceGiftItem))
        GameManager::getInstance()->showPopup(gift, false);
}
