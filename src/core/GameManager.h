#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <vector>

#include "core/BackKeyRule.h"
#include "core/NetworkRequest.h"
#include "core/PlayerStateLoader.h"
#include "core/PopupTagRing.h"
#include "core/SceneType.h"
#include "engine/core/Ref.h"

namespace loom {
class CustomEvent;
class CustomListener;
class Node;
class Scene;
}  // namespace loom
class BasePopup;
class StageInfo;

// The game's flow controller: which scene runs, the popups and overlays stacked above it, the
// back key, and the current stage's data. Every subsystem reaches it through `getInstance`.
class GameManager : public PlayerStateLoader {
public:
    static constexpr int kProgressTag = 0;
    static constexpr int kTopOrder = 10000;
    static constexpr int kPopupOrder = 1000;
    static constexpr int kTutorialTag = 5000;

    static GameManager* getInstance();

    // The current stage's data; built by the stage loading flow, read directly by the stage code.
    static loom::RefPtr<StageInfo> stageInfo;

    SceneType getCurrentSceneType() const override { return currentSceneType; }
    loom::Scene* getCurrentScene() const;

    // Builds the scene of the type (a and b: jigsaw stage and step for the jigsaw scene) and
    // switches to it; the popups recorded on the old scene are forgotten, they leave with it.
    void changeScene(SceneType type, int a = 0, int b = 0);
    void changeScene(loom::Scene* scene, SceneType type);
    loom::Scene* getScene(SceneType type, int a, int b) const;

    // Adds the popup above the running scene with the next free tag of 1000..2000 and records it,
    // so that the back key finds it; drawing order 10000 on top, else 1000.
    void showPopup(BasePopup* popup, bool top);
    // Every recorded popup goes at once, without its closing slide or callback.
    void removeAllPopup();
    // Tags of the recorded popups that are still open, oldest first.
    std::vector<int> getPopupTags() const;

    // Loading overlay: tag 0, drawing order 10000; one at most.
    void showProgress(bool autoHide);
    void hideProgress();

    // Tutorial overlay: tag and drawing order 5000 on the running scene.
    void showTutorial(loom::Node* element);
    void removeTutorial();

    // The back key of every scene's main layer.
    void backButtonHandler();
    void onClosePopupHandler(loom::CustomEvent* event);
    void onLostConnect(loom::CustomEvent* event);
    void onLostConnectRetry(loom::CustomEvent* event);
    // Ends the main loop, which closes the app.
    void endGame();

    // --- server loading flows
    // Each reply handler takes (ok, reply) as the request queue hands it over; `onItsScene` is false
    // when the scene the flow started on has been replaced meanwhile: the player state is still
    // merged, but nothing is done to the screen and no stage is opened.

    // Signs in to the game server ("mobile/connect", sent at once): the sign-in scene, the settings
    // after a sign-in change, and the request queue when it needs a new session call it.
    void connect();
    void connectCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene = true);
    // Loads the player's whole state, then opens the episode map.
    void gameLoading();
    void onGameLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene = true);
    // Refreshes the player state without changing scene; mode 2 also asks for the daily stamp and
    // the offer.
    void onLoadUserInfo(int mode) override;
    void onCompletedUserInfo(bool ok, const rapidjson::Document& reply);
    // Loads an episode and opens the map on it, from the local store when the server cannot answer.
    void episodeLoading(int episode);
    void onEpisodeLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene = true);
    // The episode reply's merges without the operator gifts and without a scene change.
    void onCompletedUserEpisode(bool ok, const rapidjson::Document& reply);
    // Starts a logic stage at a step: fresh from the stage card and the stage scene's new loads,
    // not fresh when the stage scene replays a step of the stage just played (its data is kept).
    // A start asked for while another stage or jigsaw start waits for its answer is ignored.
    void stageLoading(int stage, int step, bool fresh);
    void onStageLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene = true);
    // Starts a jigsaw at a size step (1..3).
    void puzzleLoading(int jigsawStage, int step);
    void puzzleLoadCompleted(bool ok, const rapidjson::Document& reply, bool onItsScene = true);
    // A stage or jigsaw start is on its way to the server or the local store.
    bool isStartPending() const;

    SceneType currentSceneType = SCENE_NONE;
    // What the loading flows are loading: stage or jigsaw stage, step, episode, and whether the
    // stage starts afresh rather than replaying a step.
    int loadingStep = 0;
    int loadingStage = 0;
    bool freshLoad = true;
    bool tutorialShown = false;
    int loadingEpisode = 0;

private:
    // A popup shown through the manager, held until it closes or leaves the scene.
    struct RecordedPopup {
        int tag;
        loom::RefPtr<BasePopup> popup;
    };

    GameManager();
    void listenForEvents();
    void forgetEverything();
    void recordPopup(BasePopup* popup, int drawingOrder);
    bool isOpen(const RecordedPopup& record) const;
    bool isTagHeld(int tag) const;
    void forgetClosedPopups();
    void runBackAction(BackKeyAction action);

    // A reply callback that hands the flow's scene check to its handler.
    using FlowHandler = void (GameManager::*)(bool, const rapidjson::Document&, bool);
    NetworkCallback replyTo(FlowHandler handler);
    bool isOnScene(int serial) const { return serial == sceneSerial; }
    bool isInPlay() const { return currentSceneType == SCENE_STAGE || currentSceneType == SCENE_PUZZLE; }
    bool switchScene(SceneType type, int a = 0, int b = 0);
    void onSignInRefused(const rapidjson::Document& reply, bool onItsScene);
    void onSignedIn(const rapidjson::Document& reply, bool accepted, bool onItsScene);
    void takeAccount(const std::string& signedInIdx);
    void onSignInOffline(bool onItsScene);
    void mergeEpisodeReply(const rapidjson::Document& reply);
    // Loads an episode; the notice, when given, shows on the map once it is there.
    void loadEpisode(int episode, std::optional<std::string> notice);
    void finishEpisodeLoad(bool ok, const rapidjson::Document& reply, bool onItsScene,
                           const std::optional<std::string>& notice);
    void showStartNotice(const std::string& reason);
    bool openStage(const rapidjson::Document& reply, bool fromServer);
    bool prepareStageInfo(const std::string& definition, int playCount);
    void spendWand();
    void countStageStart();

    loom::RefPtr<loom::Scene> currentScene;
    // Counts scene switches, so a reply can tell whether the scene its flow started on still runs.
    int sceneSerial = 0;
    // The stage or jigsaw start waiting for its answer; a second start meanwhile is ignored.
    loom::RefPtr<NetworkRequest> pendingStart;
    PopupTagRing popupTagRing;
    std::vector<RecordedPopup> popupTags;
    loom::RefPtr<loom::CustomListener> lostConnectRetryListener;
    loom::RefPtr<loom::CustomListener> lostConnectListener;
    loom::RefPtr<loom::CustomListener> closePopupListener;
};
