/*
 * Runs one jigsaw from entering the scene to leaving it. Creation only stores the parameters and
 * adds the background; the board, the pieces and the listeners follow when the enter transition
 * has ended. Touches drag an entry of `pieces`, and a drop close to its home snaps it, marks it
 * placed and saves the board. Once no piece is left unplaced, stageComplete plays the closing
 * show. Completion, quit and retry all end in onStageFinished, which asks `course` for the next
 * step.
 */
#include "jigsaw/PuzzleMain.h"

#include <algorithm>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NoticePopup.h"
#include "core/PopupType.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scene.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "foundation/BgmType.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "jigsaw/BoardStateText.h"
#include "jigsaw/JigsawHooks.h"
#include "jigsaw/PiecePicker.h"
#include "jigsaw/PuzzlePiece.h"
#include "jigsaw/TrayLayout.h"
#include "jigsaw/TrayShuffle.h"
#include "map/EpisodeMain.h"

namespace {

const char* const kFramePicture = "images/puzzle/cbg2.png";
const char* const kPutPieceSound = "sound/puzzle/put_piece.mp3";
const char* const kParticleFiles[] = {"particle/particle_texture_001.plist",
                                      "particle/particle_texture_002.plist"};
const loom::Rect kFrameCapInsets(0, 0, 20, 20);
// The three snap steps run one after another, 0.1 + 0.05 + 0.04 = 0.19 in all.
constexpr float kSnapMoveTime = 0.1f;
constexpr float kSnapGrowTime = 0.05f;
constexpr float kSnapShrinkTime = 0.04f;
// Added to the scale rather than multiplied with it: a piece at 0.9 swells to 1.1 and then returns
// to 0.9.
constexpr float kSnapGrowth = 0.2f;

// The scene registers itself with the scene factory when the library loads.
const bool kRegistered = [] {
    SceneFactory::registerBuilder(SCENE_PUZZLE,
                                  [](int stage, int step) { return PuzzleMain::createScene(stage, step); });
    // The value only gives the constant something to hold; the registration above is the effect
    // that counts.
    return true;
}();

}  // namespace

// The cast of kRegistered to void does nothing at run time and merely counts as a use of the
// constant.
loom::Scene* PuzzleMain::createScene(int stage, int step) {
    (void)kRegistered;
    loom::Scene* scene = loom::Scene::create();
    PuzzleMain* layer = create(stage, step);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
    return scene;
}

// The nothrow allocation gives null instead of throwing, and the && keeps initWithParams from
// being called on that null.
PuzzleMain* PuzzleMain::create(int stage, int step) {
    auto* layer = new (std::nothrow) PuzzleMain();
    return loom::finishCreate(layer, layer && layer->initWithParams(stage, step));
}

// Defaulted here and not in the header, which only forward declares PuzzlePiece, so the pieces are
// released where their full type is known.
PuzzleMain::~PuzzleMain() = default;

bool PuzzleMain::initWithParams(int jigsawStage, int sizeStep) {
    if (!BaseLayer::init()) return false;
    stage = jigsawStage;
    step = sizeStep;
    // Read at creation, before the enter transition has ended, and later handed unchanged to the
    // completion popup's factory.
    startTime = TimerUtil::getInstance()->getTimer();
    addBackground();
    return true;
}

std::string PuzzleMain::boardStateKey() const {
    return BoardStateText::key(UserInfo::getInstance()->userIdx, stage, step);
}

// ------------------------------------------------------------------------------------- building

void PuzzleMain::addBackground() {
    GameConfig* config = GameConfig::getInstance();
    const int colorType = config->getColoredType(config->getPuzzleEpisode(stage));
    loom::Sprite* background = loom::Sprite::createWithTexture(
        ImageManager::getTexture(CommonUtil::getEpisodeBackground(colorType)));
    // A missing texture only costs the background; the layer is still created.
    if (!background) return;
    background->setPosition(static_cast<float>(config->contentWidth / 2),
                            static_cast<float>(config->contentHeight / 2));
    background->setScale(config->contentScale);
    addChild(background, 0, kBackgroundTag);
}

void PuzzleMain::onEnterTransitionFinished() {
    BaseLayer::onEnterTransitionFinished();
    // A second call must not build another board or register the listeners twice.
    if (entered) return;
    entered = true;
    EpisodeMain::m_PuzzleStage = stage;
    pieces.clear();
    // The frame, the guide and the pieces all read boardSize, so it comes first. The order below
    // matters too: addPieces hangs its pieces on the board layer, and the shuffle needs the full
    // list.
    computeBoardSize();
    addFrame();
    addGuide();
    addBoardLayer();
    addPieces();
    shufflePieces();
    addOptionPanel();
    SoundManager::getInstance()->playBgm(BGM_PUZZLE);
    registerListeners();
    // Until now every piece stands at its home, where addPieces put it. This call moves the
    // unplaced ones to the tray, in shuffled order, and gives the option panel its insets.
    onResize();
    // Left finished when the app went away during the show: its completion is still to come.
    if (isEveryPiecePlaced()) stageComplete();
}

void PuzzleMain::computeBoardSize() {
    GameConfig* config = GameConfig::getInstance();
    boardSize = JigsawGrid::boardSizeFor(config->contentWidth, config->contentHeight);
}

void PuzzleMain::addFrame() {
    loom::NineSliceSprite* frame =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(kFramePicture), kFrameCapInsets);
    // Without the frame the scene goes on; rescaleBoard looks it up by tag and copes with its
    // absence.
    if (!frame) return;
    GameConfig* config = GameConfig::getInstance();
    frame->setPreferredSize(loom::Size2(static_cast<float>(boardSize), static_cast<float>(boardSize)));
    frame->setPosition(static_cast<float>(config->contentWidth / 2),
                       static_cast<float>(config->contentHeight / 2));
    addChild(frame, 0, kFrameTag);
}

void PuzzleMain::addGuide() {
    // The guide uses the same picture file the pieces are cut from, so it matches the finished
    // board.
    guideImage = ImageManager::getSprite(PuzzlePiece::picturePath(stage));
    if (!guideImage) return;
    GameConfig* config = GameConfig::getInstance();
    guideImage->setCascadeOpacityEnabled(true);
    CommonUtil::scaleImage(guideImage.get(), static_cast<float>(boardSize), static_cast<float>(boardSize));
    guideImage->setPosition(static_cast<float>(config->contentWidth / 2),
                            static_cast<float>(config->contentHeight / 2));
    addChild(guideImage.get());
    // 76 of 255 is about 30 percent; stageComplete later raises it to 255.
    guideImage->setOpacity(kGuideOpacity);
}

void PuzzleMain::addBoardLayer() {
    boardLayer = loom::Node::create();
    // Lets the single fade in stageComplete take all the pieces along with the layer.
    boardLayer->setCascadeOpacityEnabled(true);
    placeBoardLayer();
    addChild(boardLayer.get());
}

void PuzzleMain::addPieces() {
    const std::vector<PuzzleInfo> edges =
        GameConfig::getInstance()->getPuzzleList(JigsawGrid::pieceCountForStep(step), true);
    // The grid is built from the number of edge sets received, so the grid, the restored flags and
    // the loop below share one count.
    grid = JigsawGrid(static_cast<int>(edges.size()));
    gridSize = grid.getGridSize();
    cellSize = grid.getCellSize();
    const int count = static_cast<int>(edges.size());
    // The flags are in home order. They can be read with `i` because the pieces are not shuffled
    // yet.
    const std::vector<bool> placed = BoardStateText::restore(BoardStateText::load(boardStateKey()), count);
    // Pieces are laid out in units of kBoardUnits per board side; this factor brings them to the
    // side in use.
    const float boardScale = static_cast<float>(boardSize) / JigsawGrid::kBoardUnits;
    for (int i = 0; i < count; ++i) {
        PuzzlePiece* piece = PuzzlePiece::create(stage, i, edges[static_cast<std::size_t>(i)],
                                                 grid.home640(i), grid.getPieceScale());
        if (!piece) continue;
        piece->setScale(boardScale);
        // This is the final position for a restored piece; an unplaced one is moved to its tray
        // slot by pieceArrage.
        piece->setPosition(grid.homeOnBoard(i, boardSize));
        piece->isPlaced = placed[static_cast<std::size_t>(i)];
        boardLayer->addChild(piece);
        pieces.emplace_back(piece);
    }
}

// Changes only the order of the vector. Each piece keeps its homeIndex, so from here on an index
// into `pieces` is a place in the tray order and says nothing about where the piece belongs.
void PuzzleMain::shufflePieces() {
    const std::vector<int> order =
        TrayShuffle::order(static_cast<int>(pieces.size()), TrayShuffle::deviceSeed());
    std::vector<loom::RefPtr<PuzzlePiece>> shuffled;
    shuffled.reserve(pieces.size());
    // The order has to name each index once: {2, 0, 1} puts the third piece first, then the first,
    // then the second.
    for (int index : order) shuffled.push_back(pieces[static_cast<std::size_t>(index)]);
    pieces.swap(shuffled);
}

void PuzzleMain::addOptionPanel() {
    // Calling an empty std::function throws std::bad_function_call, so the hook is tested before
    // it is used.
    if (!JigsawHooks::optionPanel) return;
    optionPanel = JigsawHooks::optionPanel(kJigsawGameState);
    if (!optionPanel) return;
    // A first position without insets; placeOptionPanel adds them when onResize runs at the end of
    // the entry.
    optionPanel->setPosition(static_cast<float>(kOptionX), static_cast<float>(kOptionY));
    addChild(optionPanel.get());
}

void PuzzleMain::registerListeners() {
    loom::TouchAllListener* touches = loom::TouchAllListener::create();
    touches->onTouchesBegan = [this](const std::vector<loom::Touch*>& t, loom::Event* e) {
        onTouchesBegan(t, e);
    };
    touches->onTouchesMoved = [this](const std::vector<loom::Touch*>& t, loom::Event* e) {
        onTouchesMoved(t, e);
    };
    touches->onTouchesEnded = [this](const std::vector<loom::Touch*>& t, loom::Event* e) {
        onTouchesEnded(t, e);
    };
    // A finger the system takes away still lets go of its piece.
    touches->onTouchesCancelled = [this](const std::vector<loom::Touch*>& t, loom::Event* e) {
        onTouchesEnded(t, e);
    };
    getEventDispatcher()->addListenerWithSceneGraphPriority(touches, this);
    // These names are matched as text, so the sender must spell them exactly as here, piece_arrage
    // included.
    listen("image_guide", [this](loom::CustomEvent* event) { onImageGuideHandler(event); });
    listen("piece_arrage", [this](loom::CustomEvent* event) { onPieceArrageHadnler(event); });
    listen("quit", [this](loom::CustomEvent* event) { onQuitHandler(event); });
    listen("pause", [this](loom::CustomEvent* event) { onPauseHandler(event); });
    listen("resume", [this](loom::CustomEvent* event) { onResumeHandler(event); });
    listen("retry", [this](loom::CustomEvent* event) { onRetryHandler(event); });
}

void PuzzleMain::listen(const std::string& eventName, std::function<void(loom::CustomEvent*)> handler) {
    CommonUtil::listenWhileRunning(this, eventName, std::move(handler));
}

// ------------------------------------------------------------------------------------- layout

void PuzzleMain::onResize() {
    BaseLayer::onResize();
    // Kept because computeBoardSize overwrites the field, and the comparison below needs the old
    // side.
    const int previousBoard = boardSize;
    computeBoardSize();
    // With the side unchanged nothing is rescaled, so a snap animation under way can finish
    // undisturbed.
    if (boardSize != previousBoard) rescaleBoard();
    GameConfig* config = GameConfig::getInstance();
    const float centreX = static_cast<float>(config->contentWidth / 2);
    const float centreY = static_cast<float>(config->contentHeight / 2);
    BaseLayer::positionByTag(kBackgroundTag, centreX, centreY, config->contentScale, this);
    BaseLayer::positionByTag(kFrameTag, centreX, centreY, this);
    if (guideImage) guideImage->setPosition(centreX, centreY);
    placeBoardLayer();
    placeOptionPanel();
    // Comes after the new board size is known, since the tray slots depend on it. A piece under a
    // finger is unplaced and therefore goes back to its slot as well.
    pieceArrage();
}

// A board of another side: the frame, the guide and every piece take the new scale, and the
// placed pieces their new homes, so the whole board stays one picture.
void PuzzleMain::rescaleBoard() {
    const float side = static_cast<float>(boardSize);
    // The cast gives null when addFrame found no picture, and the frame is then skipped.
    if (auto* frame = dynamic_cast<loom::NineSliceSprite*>(getChildByTag(kFrameTag)))
        frame->setPreferredSize(loom::Size2(side, side));
    if (guideImage) CommonUtil::scaleImage(guideImage.get(), side, side);
    const float boardScale = side / JigsawGrid::kBoardUnits;
    for (const auto& piece : pieces) {
        // Unplaced pieces only take the new scale here; their positions follow from pieceArrage at
        // the end of onResize.
        if (piece->isPlaced) {
            // A snap on its way would end at the old home and size.
            piece->stopAllActions();
            piece->setPosition(grid.homeOnBoard(piece->homeIndex, boardSize));
        }
        // Also undoes a snap stopped halfway, which would otherwise leave the piece at its swollen
        // size.
        piece->setScale(boardScale);
    }
}

void PuzzleMain::placeBoardLayer() {
    if (!boardLayer) return;
    GameConfig* config = GameConfig::getInstance();
    const int width = config->contentWidth;
    const int height = config->contentHeight;
    // Puts the layer's origin on the top left corner of the centred board. With a 640 by 1136
    // screen and a board of 600, x is 40 / 2 = 20 and y is 1136 - 536 / 2 = 868, which is 300
    // above the centre at 568.
    boardLayer->setPosition(static_cast<float>((width - boardSize) / 2),
                            static_cast<float>(height - (height - boardSize) / 2));
}

void PuzzleMain::placeOptionPanel() {
    if (!optionPanel) return;
    GameConfig* config = GameConfig::getInstance();
    // The side inset counts in landscape only, the bottom inset in both orientations. In
    // landscape, insets of 44 and 21 put the panel at (42 + 44, 46 + 21) = (86, 67).
    const int side = config->isLandscape() ? config->sideInset : 0;
    optionPanel->setPosition(static_cast<float>(kOptionX + side),
                             static_cast<float>(kOptionY + config->bottomInset));
}

TrayLayout::Screen PuzzleMain::trayScreen() const {
    // pieceArrage and traySlotOf both take their screen from here, so the two compute the same
    // slots for the same number of pieces.
    GameConfig* config = GameConfig::getInstance();
    TrayLayout::Screen screen;
    screen.width = config->contentWidth;
    screen.height = config->contentHeight;
    screen.topInset = config->topInset;
    screen.bottomInset = config->bottomInset;
    screen.boardSize = boardSize;
    screen.landscape = config->isLandscape();
    return screen;
}

void PuzzleMain::pieceArrage() {
    // The layout is made for the number of unplaced pieces, so they are counted before any slot is
    // handed out.
    const int unplaced = static_cast<int>(std::count_if(
        pieces.begin(), pieces.end(), [](const loom::RefPtr<PuzzlePiece>& p) { return !p->isPlaced; }));
    const std::vector<loom::Vec2> slots = TrayLayout::slots(trayScreen(), gridSize, unplaced);
    std::size_t slot = 0;
    for (const auto& piece : pieces) {
        // Placed pieces use up no slot: if the second of four is placed, the others take slots 0,
        // 1 and 2. Should the slots run out, the remaining pieces stay where they are.
        if (piece->isPlaced || slot >= slots.size()) continue;
        piece->setPosition(slots[slot++]);
    }
}

// The tray slot the piece has in the current layout.
loom::Vec2 PuzzleMain::traySlotOf(const PuzzlePiece* target) const {
    // Counts exactly as pieceArrage does, so the result is the slot that method would assign. With
    // unplaced pieces at vector positions 0, 2 and 3, the piece at position 3 gets slot 2.
    int unplaced = 0;
    int slot = -1;
    for (const auto& piece : pieces) {
        if (piece->isPlaced) continue;
        if (piece.get() == target) slot = unplaced;
        ++unplaced;
    }
    const std::vector<loom::Vec2> slots = TrayLayout::slots(trayScreen(), gridSize, unplaced);
    // A placed target, or one beyond the last slot, has no slot and keeps its position.
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return target->getPosition();
    return slots[static_cast<std::size_t>(slot)];
}

// ------------------------------------------------------------------------------------- touches

loom::Touch* PuzzleMain::draggingTouch(const std::vector<loom::Touch*>& touches) const {
    if (touches.empty() || selectedIndex < 0) return nullptr;
    loom::Touch* touch = touches.front();
    return touch && touch->getId() == dragTouchId ? touch : nullptr;
}

void PuzzleMain::onTouchesBegan(const std::vector<loom::Touch*>& touches, loom::Event*) {
    // playState starts at -1, so pieces can be picked without a resume event first; only a pause
    // or the completion blocks new picks.
    if (touches.empty() || playState == kPlayStatePaused || !boardLayer) return;
    // One piece at a time: while a finger drags, another finger picks nothing.
    if (selectedIndex >= 0) return;
    loom::Touch* touch = touches.front();
    // Piece positions are relative to the board layer, so the touch is converted before it is
    // compared with them.
    const loom::Vec2 point = boardLayer->convertToNodeSpace(touch->getLocation());
    // The spots follow the order of `pieces`, which lets the picked index serve directly as
    // selectedIndex.
    std::vector<PiecePicker::Spot> spots;
    spots.reserve(pieces.size());
    for (const auto& piece : pieces)
        spots.push_back({piece->getPosition(), piece->getLocalZOrder(), piece->isPlaced});
    const PiecePicker::Pick pick = PiecePicker::pick(spots, point, grid);
    selectedIndex = pick.index;
    if (selectedIndex < 0) return;
    dragTouchId = touch->getId();
    PuzzlePiece* piece = pieces[static_cast<std::size_t>(selectedIndex)].get();
    // One above the greatest order brings the piece to the front: with orders 0, 0 and 3 it gets
    // 4. It keeps that order after the drop, so the piece lifted last stays on top.
    piece->setLocalZOrder(pick.topOrder + 1);
}

void PuzzleMain::onTouchesMoved(const std::vector<loom::Touch*>& touches, loom::Event*) {
    // The play state is not asked here: a pause blocks new picks, while a drag already begun goes
    // on.
    loom::Touch* touch = draggingTouch(touches);
    if (!touch) return;
    const loom::Vec2 delta = touch->getDelta();
    if (delta.x == 0 && delta.y == 0) return;
    PuzzlePiece* piece = pieces[static_cast<std::size_t>(selectedIndex)].get();
    // The touch movement can be added as it is because this class moves the board layer but never
    // scales it.
    piece->setPosition(piece->getPosition() + delta);
}

void PuzzleMain::onTouchesEnded(const std::vector<loom::Touch*>& touches, loom::Event*) {
    if (!draggingTouch(touches)) return;
    PuzzlePiece* piece = pieces[static_cast<std::size_t>(selectedIndex)].get();
    // Has to come before the completion check, which reads the isPlaced flag that a snap sets.
    dropPiece(piece);
    // If the last piece goes home during a pause, the completion waits for onResumeHandler, which
    // repeats this check.
    if (playState != kPlayStatePaused && isEveryPiecePlaced()) stageComplete();
    // Clearing the index is what allows the next finger to pick a piece.
    selectedIndex = -1;
    dragTouchId = -1;
}

void PuzzleMain::dropPiece(PuzzlePiece* piece) {
    computeBoardSize();
    if (grid.isWithinSnap(piece->getPosition(), piece->homeIndex, boardSize)) {
        snapPiece(piece);
        return;
    }
    // A piece let go off the screen could never be reached again: it goes back to the tray.
    if (!isOnScreen(piece->getPosition())) piece->setPosition(traySlotOf(piece));
}

void PuzzleMain::snapPiece(PuzzlePiece* piece) {
    // Remembered so the last step of the animation can return to the size the piece had before the
    // growth.
    const float scale = piece->getScale();
    piece->stopAllActions();
    piece->runAction(loom::Sequence::create(
        loom::MoveTo::create(kSnapMoveTime, grid.homeOnBoard(piece->homeIndex, boardSize)),
        loom::ScaleTo::create(kSnapGrowTime, scale + kSnapGrowth),
        loom::ScaleTo::create(kSnapShrinkTime, scale)));
    // Set at once and not when the animation ends: the save below and the completion check in
    // onTouchesEnded both read it before the piece has arrived. It also keeps the moving piece
    // from being picked again.
    piece->isPlaced = true;
    SoundManager::getInstance()->playSound(kPutPieceSound, false);
    saveBoardState();
}

void PuzzleMain::saveBoardState() {
    // Indexed by home and not by place in `pieces`, which is shuffled on entry. A grid of 5 has 25
    // flags, and a piece with homeIndex 7 sets flag 7 wherever it stands in the vector.
    std::vector<bool> placedByHome(static_cast<std::size_t>(gridSize * gridSize), false);
    for (const auto& piece : pieces)
        if (piece->isPlaced && piece->homeIndex >= 0 &&
            piece->homeIndex < static_cast<int>(placedByHome.size()))
            placedByHome[static_cast<std::size_t>(piece->homeIndex)] = true;
    BoardStateText::save(boardStateKey(), BoardStateText::build(placedByHome));
}

bool PuzzleMain::isOnScreen(const loom::Vec2& boardPoint) const {
    // Without a layer there is nothing to convert with, so the point counts as on screen and the
    // piece is left alone.
    if (!boardLayer) return true;
    GameConfig* config = GameConfig::getInstance();
    // Adding the layer's position is enough, as the layer is only moved. With the layer at (20,
    // 868), the board point (300, -300) lies at (320, 568) on the screen. Points exactly on the
    // border count as on screen.
    const loom::Vec2 screenPoint = boardLayer->getPosition() + boardPoint;
    return screenPoint.x >= 0 && screenPoint.y >= 0 &&
           screenPoint.x <= static_cast<float>(config->contentWidth) &&
           screenPoint.y <= static_cast<float>(config->contentHeight);
}

bool PuzzleMain::isEveryPiecePlaced() const {
    // all_of is true for an empty range, so without the first test a scene with no pieces would
    // complete at once.
    return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(),
                                          [](const loom::RefPtr<PuzzlePiece>& p) { return p->isPlaced; });
}

// ------------------------------------------------------------------------------------- completion

void PuzzleMain::stageComplete() {
    // Reached from the entry, from a drop and from a resume; only the first call gets past this
    // line.
    if (!course.complete()) return;
    playState = kPlayStatePaused;
    silenceWaysOut();
    if (guideImage) {
        // The player may have switched the guide off, and the fade would then show nothing.
        guideImage->setVisible(true);
        guideImage->runAction(loom::Sequence::create(loom::Delay::create(kCompleteDelay),
                                                     loom::FadeTo::create(kCompleteFade, 255)));
    }
    if (!boardLayer) return;
    // Waits 1.5, fades for 1.0, starts the particles and waits another 1.0, so onStageFinished
    // comes after 3.5. The guide above has the same delay and fade time, so it brightens while the
    // pieces vanish.
    boardLayer->runAction(loom::Sequence::create(
        loom::Delay::create(kCompleteDelay), loom::FadeOut::create(kCompleteFade),
        loom::Call::create([this] { onParticleHandler(); }), loom::Delay::create(kParticleTime),
        loom::Call::create([this] { onStageFinished(); })));
}

// The last piece is home and the completion is on its way: nothing may quit or retry the jigsaw
// meanwhile. The option bar stops answering, and a quit notice already up goes away.
void PuzzleMain::silenceWaysOut() {
    if (optionPanel) getEventDispatcher()->pauseListenersForTarget(optionPanel.get(), true);
    GameManager* manager = GameManager::getInstance();
    loom::Scene* running = manager->getCurrentScene();
    if (!running) return;
    for (int tag : manager->getPopupTags()) {
        // The cast gives null for a tag without a child and for other kinds of popup, so only
        // notices get as far as the type check.
        auto* notice = dynamic_cast<NoticePopup*>(running->getChildByTag(tag));
        if (notice && notice->getPopupType() == POPUP_PUZZLE_QUIT) notice->onClose();
    }
}

void PuzzleMain::onKeyReleased(loom::KeyCode code, loom::Event* event) {
    // A completed jigsaw asks no quit question; a popup above it still takes the key.
    if (code == loom::KeyCode::Back && course.isCompleted() &&
        GameManager::getInstance()->getPopupTags().empty())
        return;
    BaseLayer::onKeyReleased(code, event);
}

void PuzzleMain::onParticleHandler() {
    GameConfig* config = GameConfig::getInstance();
    for (const char* file : kParticleFiles) {
        loom::ParticleSystem* burst = loom::ParticleSystem::create(file);
        // A particle file that does not load is skipped; the end of the jigsaw does not depend on
        // the bursts.
        if (!burst) continue;
        burst->setPosition(static_cast<float>(config->contentWidth / 2),
                           static_cast<float>(config->contentHeight - kParticleBelowTop));
        addChild(burst, 1);
    }
}

void PuzzleMain::onStageFinished() {
    GameManager* manager = GameManager::getInstance();
    // A completion gets ShowCompletion from the first finish and ToMap from the second, made when
    // the popup closes. A quit gets FinishAgain first, so this method calls itself and the second
    // finish gives ToMap. A retry takes the same two calls and ends in Retry. Each later call
    // gives Nothing.
    switch (course.finish()) {
        case PuzzleCourse::Step::ShowCompletion: {
            BasePopup* popup =
                JigsawHooks::completePuzzle ? JigsawHooks::completePuzzle(stage, step, startTime) : nullptr;
            // With no popup to wait for, the second finish is made right away and leads to the
            // map.
            if (!popup) {
                onStageFinished();
                return;
            }
            // The callback holds its own reference, so the layer still exists when it is asked
            // whether it is running, even after its scene was released.
            loom::RefPtr<PuzzleMain> self(this);
            // A popup that closes after the scene was left calls back nobody.
            popup->closeCallback = [self](Result) {
                if (self->isRunning()) self->onStageFinished();
            };
            manager->showPopup(popup, false);
            return;
        }
        case PuzzleCourse::Step::FinishAgain:
            onStageFinished();
            return;
        case PuzzleCourse::Step::Retry:
            // Must come before the load: the new scene restores from the same key and would
            // otherwise bring the placed pieces back.
            BoardStateText::save(boardStateKey(), "");
            manager->puzzleLoading(stage, step);
            return;
        case PuzzleCourse::Step::ToMap:
            manager->episodeLoading(UserInfo::getInstance()->getCurrentEpisode());
            return;
        case PuzzleCourse::Step::Nothing:
            return;
    }
}

// ------------------------------------------------------------------------------------- events

void PuzzleMain::onImageGuideHandler(loom::CustomEvent*) {
    // Switches visibility only; the opacity stays as it was, so the guide returns just as faint.
    if (guideImage) guideImage->setVisible(!guideImage->isVisible());
}

void PuzzleMain::onPieceArrageHadnler(loom::CustomEvent*) {
    pieceArrage();
}

void PuzzleMain::onQuitHandler(loom::CustomEvent*) {
    // Refused once the last piece is home: the completion is reported whatever is pressed.
    if (course.quit()) onStageFinished();
}

void PuzzleMain::onPauseHandler(loom::CustomEvent*) {
    SoundManager::getInstance()->pauseBgm();
    // Does not let go of a piece being dragged; that finger can still drop and even snap it.
    playState = kPlayStatePaused;
}

void PuzzleMain::onResumeHandler(loom::CustomEvent*) {
    SoundManager::getInstance()->resumeBgm();
    // Playing again before the check below, since stageComplete sets the state back to paused.
    playState = kPlayStatePlaying;
    // The last piece may have gone home during the pause; the jigsaw is finished all the same.
    if (selectedIndex < 0 && isEveryPiecePlaced()) stageComplete();
}

void PuzzleMain::onRetryHandler(loom::CustomEvent*) {
    // Refused after the completion, just like a quit.
    if (course.retry()) onStageFinished();
}
