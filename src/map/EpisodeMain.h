#pragma once

#include <string>
#include <vector>

#include "core/BaseLayer.h"
#include "core/Result.h"
#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"
#include "map/MapLayout.h"

namespace loom {
class CustomEvent;
class Scene;
}  // namespace loom
class BasePopup;
class ListScrollView;
class StageMapPlan;

// The main layer of the episode map, the game's hub: the current episode as one strip of stage
// pots between the portals to the neighbouring episodes, with its title, the jigsaw-book button
// and the panels. It opens a tapped pot's stage (or the out-of-wands offer), scrolls to the stage
// just cleared and on to the next one, and on arrival starts a tutorial or the popup sequence.
// The game manager builds it anew for every visit of the map.
//
// Its static members are the mailbox through which the stage, jigsaw and player-state code leave
// their results for the map's next visit.
class EpisodeMain : public BaseLayer {
public:
    static constexpr int kBookTag = 0;
    static constexpr int kTitleTag = 1;
    static constexpr int kListTag = 2;
    static constexpr int kBackgroundTag = 3;
    // The game state the map's panels are made for.
    static constexpr int kMapGameState = 0;
    static constexpr const char* kTutorialArrowName = "tutorial_arrow";
    // The sequence has run its last step once the step count is past this.
    static constexpr int kLastPopupStep = 10;

    // A new scene holding a new map layer with tag 10.
    static loom::Scene* createScene();
    static EpisodeMain* create();
    // Makes the game manager build this scene for the episode map.
    static void registerScene();
    ~EpisodeMain() override;
    const char* typeName() const override { return "EpisodeMain"; }

    bool init() override;
    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExit() override;
    void onResize() override;

    // "stage_pot_click": the payload points to the tapped pot's stage.
    void episodeStageClick(loom::CustomEvent* event);
    void showPopupOutOfBrush(int stage);
    // A wand bought or earned in the offer opens the stage-start card for its stage.
    void onOutOfPopUpCallback(Result result);
    void onPuzzleOpen();
    void onMoveCallBack(ListScrollView* list, int index);
    void onMoveCompleted();
    // Builds the stage list with its pots and portals and starts its scroll; once per visit.
    void onUpdateStageMap();
    // One step of the popup sequence.
    void onShowPopup(Result result);
    void onTutorialCloseHandler(loom::CustomEvent* event);
    void onUpdateOffer(loom::CustomEvent* event);
    void onPlayStage();

    // The one rule by which the map opens a stage (pot tap, pending next stage): the stage-start
    // card with a wand left, else the out-of-wands offer; the pending stage is then used up.
    void openStage(int stage);
    // The last step of the popup sequence: it is finished, and the pending stage opens once the
    // list has stopped moving.
    void endPopupSequence();
    ListScrollView* getStageList() const;

    loom::RefPtr<loom::Node> userPanel;
    loom::RefPtr<loom::Node> navigatePanel;
    loom::RefPtr<loom::Node> optionPanel;
    loom::RefPtr<loom::Node> pagerPanel;
    loom::RefPtr<loom::Node> offerPanel;
    loom::RefPtr<loom::Node> mapContainer;
    int selectedStage = 0;
    int popupStep = 0;
    bool tutorialShown = false;
    bool moveCompleted = false;
    bool popupsFinished = false;

    // The stage to open by itself once the list has moved and the popups have ended.
    static int m_NextStage;
    // The stage played last: where the list comes back to when nothing was newly cleared.
    static int m_PlayedStage;
    // The stage just cleared for the first time: its pot flashes and the list moves on from it.
    static int m_UpdateStage;
    // Jigsaw pieces found on the jigsaw stage just cleared, for the piece counter's float.
    static int m_PieceCount;
    // The jigsaw just played: the book reopens at its episode.
    static int m_PuzzleStage;
    // The stage just played completed its episode.
    static bool m_EpisodeCompleted;
    // A player-state reply said the daily stamp is due; the map clears it once shown.
    static bool m_DailyGift;
    // The full player state said a welcome-back gift waits; the map clears it once shown.
    static bool m_WelcomeBackGift;
    // Operator gift numbers still to show, oldest first.
    static std::vector<std::string> m_AdminGiftList;
    // At most one seasonal offer popup per run of the process.
    static bool m_OpenOffer;
    // Kept for the event campaigns; nothing reads it.
    static std::string m_EventCode;

private:
    void addBackground(const MapLayout::Screen& screen);
    void addTitle(const MapLayout::Screen& screen);
    void addBookButton(const MapLayout::Screen& screen);
    void addPanels(const MapLayout::Screen& screen);
    void placePanels(const MapLayout::Screen& screen);
    loom::RefPtr<loom::Node> addPanel(loom::Node* panel);
    void listenWhileRunning();
    void listenFor(loom::RefPtr<loom::CustomListener>& listener, const char* eventName,
                   void (EpisodeMain::*handler)(loom::CustomEvent*));

    void addPortals(ListScrollView* list, int episode, int potCount);
    void startScroll(const StageMapPlan& plan, ListScrollView* list);
    void holdStageList(ListScrollView* list);
    void resizeStageList(ListScrollView* list, const MapLayout::Screen& screen);
    void showArrivalTutorial(const std::vector<int>& pages);
    // False when no book opened, so the popup sequence need not wait for it.
    bool openPendingJigsawBook();
    void offerLanguageChoice();

    void showStageStart(int stage);
    void onStageStartClosed(Result result);
    BasePopup* showJigsawBook(int episode);

    loom::RefPtr<loom::CustomListener> potClickListener;
    loom::RefPtr<loom::CustomListener> tutorialCloseListener;
    loom::RefPtr<loom::CustomListener> offerListener;
    loom::RefPtr<loom::Node> bookButton;
    bool arrived = false;
    // The list takes no drags for this visit.
    bool listHeld = false;
    // The arrow over the second pot is up.
    bool nextPotShown = false;
};
