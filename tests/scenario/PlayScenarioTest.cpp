/*
 * Takes a new player offline from the sign-in scene to the first board by taps. The fixture's
 * reachTheMap launches the game and waits for the map, and its lookups then find the map, a
 * stage's pot and the stage card in the live scene. They search afresh on each call and return
 * null while a part is not there yet, which is why the test can poll them with runUntil.
 */
#include "LaunchScenario.h"
#include "core/NetworkHandler.h"
#include "foundation/ListScrollView.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeStage.h"
#include "stage/BoardMain.h"
#include "stage/StageInfo.h"
#include "stage/StageMain.h"
#include "stage/StageStart.h"

namespace {

// A new player's road from the sign-in scene to the first board, offline, by taps only.
class PlayScenario : public LaunchScenario {
protected:
    void reachTheMap() {
        gk::StandInActivity::setNetworkConnected(false);
        ASSERT_TRUE(startGame());
        ASSERT_TRUE(runUntil([] { return loginScene() != nullptr; }, 10));
        tap(loginScene()->getPlayButton());
        ASSERT_TRUE(runUntil([] { return sceneType() == SCENE_EPISODE; }, 120));
        // The map scrolls to the player's stage before it takes taps.
        runFrames(300);
    }
    static EpisodeMain* map() { return dynamic_cast<EpisodeMain*>(mainLayer()); }
    // Each step towards the list may still be missing while the map is being built, so it is
    // checked before use. Children that are not stages are skipped.
    static EpisodeStage* pot(int stage) {
        ListScrollView* list = map() ? map()->getStageList() : nullptr;
        loom::Node* container = list ? list->getInnerContainer() : nullptr;
        if (!container) return nullptr;
        for (loom::Node* child : container->getChildren()) {
            auto* candidate = dynamic_cast<EpisodeStage*>(child);
            if (candidate && candidate->stage == stage) return candidate;
        }
        return nullptr;
    }
    static StageStart* startCard() {
        loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (loom::Node* child : scene->getChildren())
            if (auto* card = dynamic_cast<StageStart*>(child)) return card;
        return nullptr;
    }
};

TEST_F(PlayScenario, APotOnTheMapOpensItsCardAndPlayStartsTheStage) {
    reachTheMap();
    EpisodeStage* first = pot(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->button);
    // The map may have opened the card by itself; a tap is made only when there is none.
    if (!startCard()) tap(first->button.get());
    ASSERT_TRUE(runUntil([] { return startCard() != nullptr; }, 120)) << "the pot opens the stage card";
    StageStart* card = startCard();
    EXPECT_EQ(card->stage, 1);

    // Play waits for the card's ranking, which the local store answers offline.
    ASSERT_TRUE(runUntil([card] { return card->getPlayButton() && card->getPlayButton()->isVisible(); }, 120));
    runFrames(30);
    tap(card->getPlayButton());
    ASSERT_TRUE(runUntil([] { return sceneType() == SCENE_STAGE; }, 300)) << "Play loads the stage";
    // The scene type changes before the main layer is sure to be the stage, so the layer gets a
    // wait of its own.
    ASSERT_TRUE(runUntil([] { return dynamic_cast<StageMain*>(mainLayer()) != nullptr; }, 60));
    ASSERT_TRUE(GameManager::stageInfo);
    EXPECT_EQ(GameManager::stageInfo->stage, 1);
    EXPECT_TRUE(runUntil([] { return BoardMain::m_Self != nullptr; }, 120)) << "the first step's board is up";
}

}  // namespace
