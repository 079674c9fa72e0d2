/*
 * Runs once per frame: reports new scenes and popups, restarts the calm clock if the screen
 * changed, plans a gesture if one is due, and last lets the finger deliver. Popups and tutorial
 * pages are answered before the scene under them, and the hands share one finger, so play is not
 * called while it is busy. Waits are measured in the director's total time. Once the course is
 * finished or the player is stuck, play is no longer called, but scenes and popups are still
 * reported.
 */
#include "desktop/HeadlessPlayer.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <sstream>

#include "core/BasePopup.h"
#include "core/GameManager.h"
#include "core/LoginScene.h"
#include "core/SceneFactory.h"
#include "desktop/PlayerEyes.h"
#include "engine/Engine.h"
#include "foundation/ListScrollView.h"
#include "foundation/SpriteButton.h"
#include "jigsaw/PuzzleMain.h"
#include "jigsaw/PuzzlePiece.h"
#include "map/EpisodeMain.h"
#include "stage/BoardItem.h"
#include "stage/GameTutorial.h"
#include "stage/StageMain.h"
#include "stage/StageTutorial.h"

namespace {

// These names also become milestone names through slug, so rewording one renames its milestone.
const char* sceneName(SceneType type) {
    switch (type) {
        case SCENE_SPLASH:
            return "Splash";
        case SCENE_LOGIN:
            return "Sign-in";
        case SCENE_EPISODE:
            return "Episode map";
        case SCENE_STAGE:
            return "Logic stage";
        case SCENE_PUZZLE:
            return "Jigsaw";
        default:
            return "Scene";
    }
}

// A milestone's short name: "sign-in", "episode-map".
std::string slug(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The casts matter: isalnum and tolower are undefined for a negative char, which a byte
        // outside ASCII can be.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != '-') {
            // A run of other characters gives one dash, and none at the start; a trailing one is
            // taken off after the loop.
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

double now() {
    return loom::Director::getInstance()->getTotalTime();
}

}  // namespace

// The hands keep references to tell_, finger_, course_ and jigsawPlay_, so the order of the
// members in the header matters: what is referred to is built before its users and destroyed after
// them.
HeadlessPlayer::HeadlessPlayer(std::ostream& out, const Options& options)
    : tell_(out, options.showTrees),
      course_(options.episodes),
      stagePlay_(tell_, finger_),
      jigsawPlay_(tell_, finger_, course_),
      popupPlay_(tell_, finger_, jigsawPlay_),
      mapPlay_(tell_, finger_, course_) {}

void HeadlessPlayer::look() {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (scene != shownScene_.get()) showScene(scene);
    showNewPopups(scene);
    // With a person playing, scenes and popups are still printed, but the clocks stand still and
    // the finger gets no turn.
    if (!plays_) return;
    const double time = now();
    watchTheScreen(time);
    // The sign-in scene may come back (a restart after a lost connection): Play again.
    const bool signingIn = pressPlayWhenReady(scene);
    // signingIn matters when the sign-in scene returns: pressedPlay_ is already true by then, and
    // play must still wait for the new press.
    if (!signingIn && pressedPlay_ && !finished_ && !stuck_ && !finger_.busy()) play(time);
    finger_.deliver();
}

void HeadlessPlayer::showScene(loom::Scene* scene) {
    loom::Director* director = loom::Director::getInstance();
    shownScene_ = scene;
    shownAt_ = director->getTotalTime();
    // A popup over the new scene is reported even if it has the same tag as one over the old
    // scene.
    shownPopupTags_.clear();
    ++scenesShown_;
    const std::string name = sceneName(GameManager::getInstance()->getCurrentSceneType());
    std::ostringstream line;
    line << name << " scene, frame " << director->getTotalFrames() << " (" << std::fixed
         << std::setprecision(2) << shownAt_ << " s):";
    tell_.say(line.str());
    tell_.show(scene, kDumpDepth);
    tell_.mark(slug(name));
}

void HeadlessPlayer::showNewPopups(loom::Scene* scene) {
    const std::vector<int> open = GameManager::getInstance()->getPopupTags();
    for (int tag : open) {
        if (std::find(shownPopupTags_.begin(), shownPopupTags_.end(), tag) != shownPopupTags_.end()) continue;
        if (loom::Node* popup = scene->getChildByTag(tag)) {
            tell_.say("A popup opens over it (tag " + std::to_string(tag) + "):");
            tell_.show(popup, kDumpDepth);
            tell_.mark(std::string("popup-") + popup->typeName(), kPopupSettleFrames);
        }
    }
    // The whole list is replaced, so a closed popup's tag is forgotten and reported again when it
    // next opens.
    shownPopupTags_ = open;
}

bool HeadlessPlayer::pressPlayWhenReady(loom::Scene* scene) {
    auto* login = dynamic_cast<LoginScene*>(scene->getChildByTag(SceneFactory::kMainLayerTag));
    if (!login || !login->getPlayButton()) return false;
    // One press for each scene object. The false afterwards lets play answer whatever opens over
    // the sign-in scene.
    if (scene == playPressedOn_.get()) return false;
    // True without a press: play is held back until the scene has been up for a second.
    if (loom::Director::getInstance()->getTotalTime() - shownAt_ < kSecondsBeforePlay) return true;
    pressedPlay_ = true;
    playPressedOn_ = scene;
    tell_.say("The player taps Play.", "sign-in-taps-play");
    finger_.tap(login->getPlayButton());
    return true;
}

// The top of the screen first: the newest popup or a game tutorial's page, whichever is drawn
// above the other, then the scene.
void HeadlessPlayer::play(double time) {
    if (time < restUntil_ || PlayerEyes::loading()) return;
    BasePopup* popup = PlayerEyes::newestPopup();
    // The tutorial's tag is used as its z order: a popup strictly above it is answered first,
    // otherwise the tutorial page gets the first turn.
    const bool popupOnTop = popup && popup->getLocalZOrder() > GameManager::kTutorialTag;
    if (!popupOnTop && followGameTutorial(time, popup)) return;
    if (popup) {
        // A card still waiting for its buttons also answers true, so it is asked again only every
        // half second: at 10.0 s, next at 10.5 s.
        if (popupPlay_.answer(popup)) restUntil_ = time + kSecondsAfterPress;
        return;
    }
    playScene(time);
}

// A page over the map, a card or the book, read on a still screen first: a tap in the hole its
// arrow points at (the control it talks about; the touch reaches it too), or in the middle of a
// page without holes, once a second. A page pointing at a button of the popup beneath leaves it to
// the popup hands: their press goes through the hole.
bool HeadlessPlayer::followGameTutorial(double time, BasePopup* beneath) {
    auto* tutorial = dynamic_cast<GameTutorial*>(PlayerEyes::tutorial());
    if (!tutorial || tutorial->isClosed()) return false;
    // True while only waiting, so neither the popup nor the scene beneath gets a turn. A new page
    // changes the screen signature and so starts the two seconds of reading again.
    if (time - calmSince_ < kSecondsReadingAPage || time - lastTutorialTap_ < kSecondsBetweenTutorialTaps)
        return true;
    const loom::Rect* hole = PlayerEyes::pointedHole(tutorial);
    if (beneath && hole && tutorial->holesTouchable && PlayerEyes::buttonInHole(beneath->getContent(), *hole))
        return false;
    lastTutorialTap_ = time;
    const loom::Size2 screen = loom::Director::getInstance()->getVisibleSize();
    loom::Vec2 point(screen.width / 2, screen.height / 2);
    if (hole) point = PlayerEyes::holeCentre(*hole);
    tell_.say("The player follows the tutorial over the map.", "map-tutorial");
    finger_.tapAt(point);
    return true;
}

void HeadlessPlayer::playScene(double time) {
    if (auto* map = PlayerEyes::mainLayer<EpisodeMain>()) {
        const HeadlessMapPlay::Outcome outcome = mapPlay_.act(map, time, calmSince_);
        if (outcome == HeadlessMapPlay::Outcome::Done) finish();
        // Waiting sets no rest, so the map is asked again on the next frame.
        if (outcome == HeadlessMapPlay::Outcome::Acted) restUntil_ = time + kSecondsAfterPress;
    } else if (PlayerEyes::mainLayer<StageMain>()) {
        stagePlay_.act(time);
    } else if (auto* puzzle = PlayerEyes::mainLayer<PuzzleMain>()) {
        // No rest is set after a drag; the next piece follows once the finger is free and the
        // board shows one to pick.
        jigsawPlay_.act(puzzle);
    }
}

// Everything the player can see change: the scene, its popups, a tutorial page, the loading
// overlay, the cells of the board, the pieces placed, where the map's list has scrolled to.
std::string HeadlessPlayer::screenSignature() const {
    // The text is only compared with the previous one, so addresses and counts are enough.
    // Anything left out here can change without restarting the calm clock, and a long wait on it
    // would count as stuck.
    std::ostringstream seen;
    seen << shownScene_.get() << '|' << PlayerEyes::loading() << '|';
    for (int tag : GameManager::getInstance()->getPopupTags()) seen << tag << ',';
    BaseTutorial* tutorial = PlayerEyes::tutorial();
    seen << '|' << tutorial;
    if (auto* game = dynamic_cast<GameTutorial*>(tutorial)) seen << ':' << game->page;
    if (auto* board = dynamic_cast<StageTutorial*>(tutorial)) seen << ':' << board->page;
    if (auto* stage = PlayerEyes::mainLayer<StageMain>(); stage && stage->getBoard()) {
        BoardMain* board = stage->getBoard();
        int done = 0;
        // A slot in the list of cells may be null.
        for (const auto& cell : board->getCells()) done += cell && cell->finished ? 1 : 0;
        seen << "|board " << board << ':' << board->getBoardState() << ':' << done;
    }
    if (auto* puzzle = PlayerEyes::mainLayer<PuzzleMain>()) {
        int placed = 0;
        for (const auto& piece : puzzle->getPieces()) placed += piece->isPlaced ? 1 : 0;
        seen << "|jigsaw " << placed << ':' << puzzle->playState;
    }
    if (auto* map = PlayerEyes::mainLayer<EpisodeMain>(); map && map->getStageList()) {
        const loom::Vec2 scrolled = map->getStageList()->getInnerContainerPosition();
        // The number of actions makes an arrival step that starts or ends count as a change even
        // while the list stands still.
        seen << "|map " << scrolled.x << ',' << scrolled.y << ':' << map->getNumberOfRunningActions();
    }
    return seen.str();
}

void HeadlessPlayer::watchTheScreen(double time) {
    const std::string seen = screenSignature();
    // The signature holds at least its separators, so the first look always differs from the empty
    // start and sets the calm clock.
    if (seen != signature_) {
        signature_ = seen;
        calmSince_ = time;
        return;
    }
    // Reached only on an unchanged screen: calm since 30 s, the player gives up on the first frame
    // after 150 s. The flags keep this from happening before Play or twice.
    if (pressedPlay_ && !finished_ && !stuck_ && time - calmSince_ > kSecondsBeforeStuck) giveUp(time);
}

void HeadlessPlayer::finish() {
    // Only stops the planning; the caller learns of the end through finished().
    finished_ = true;
    tell_.say(
        "The player has cleared episodes 1 to " + std::to_string(course_.episodes()) + "; it stops here.",
        "course-done");
}

void HeadlessPlayer::giveUp(double time) {
    // Nothing clears this again, even if the screen moves later.
    stuck_ = true;
    std::ostringstream line;
    line << "The player is stuck: nothing has changed on the screen for " << std::fixed
         << std::setprecision(0) << time - calmSince_ << " s. The screen:";
    tell_.say(line.str(), "stuck");
    tell_.showAlways(PlayerEyes::scene(), kDumpDepth);
}
