/*
 * Takes a stage out of marbles with the game's own offer plugged into the scene, then checks what
 * comes back to the stage. Setup opens stage 12, a message makes the offer appear, and a test
 * answers it by a purchase or by closing. Results are read from the shared log, the probes'
 * records and the network queue, so a test clears the log before the step it counts.
 */
#include <vector>

#include "app/GameScreens.h"
#include "core/IapUtil.h"
#include "core/PaymentConfig.h"
#include "shop/OfferHooks.h"
#include "shop/OutOfPopup.h"
#include "stage/StageSceneTestSupport.h"

namespace {

using namespace stagescene;

// The stage scene with the real out-of-marbles offer plugged in as the game plugs it; the
// notices and result cards stay probes.
class OfferStageTest : public StageSceneFixture {
protected:
    void SetUp() override {
        StageSceneFixture::SetUp();
        PaymentConfig::initPayment();
        IapUtil::destroyInstance();
        GameScreens::install();
        // Copied before registerProbes() and put back after it, so that whatever the probes plug
        // into this hook does not replace the factory left there by install().
        const StageMainHooks::OfferFactory offer = StageMainHooks::outOfPopup;
        registerProbes();
        StageMainHooks::outOfPopup = offer;
        makeStage(12, {"10", "01"});
        openScene();
        ASSERT_NE(stageMain, nullptr);
        log.clear();
    }
    void TearDown() override {
        IapUtil::destroyInstance();
        OfferHooks::clear();
        StageSceneFixture::TearDown();
    }
    OutOfPopup* openOffer() const {
        loom::Scene* scene = GameManager::getInstance()->getCurrentScene();
        if (!scene) return nullptr;
        // An offer in its closing slide can still be a child of the scene, so it is passed over
        // and does not count as open.
        for (loom::Node* child : scene->getChildren())
            if (auto* offer = dynamic_cast<OutOfPopup*>(child))
                if (!offer->isClosing()) return offer;
        return nullptr;
    }
    // Out of marbles: the offer opens half a second later and finishes its opening.
    OutOfPopup* runOutOfMarbles() {
        // The result is null when no offer came up, so callers assert on it before use.
        send("out_of_paint");
        seconds(0.6);
        OutOfPopup* offer = openOffer();
        seconds(0.6);
        return offer;
    }
};

TEST_F(OfferStageTest, RunningOutOfMarblesOpensTheOfferForTheStage) {
    OutOfPopup* offer = runOutOfMarbles();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPopupType(), POPUP_OUT_OF_BALLS);
    EXPECT_EQ(offer->getStage(), 12);
    EXPECT_EQ(offer->getStep(), 1);
}

TEST_F(OfferStageTest, ABoughtChanceGivesThreeMarblesAndPlayGoesOn) {
    OutOfPopup* offer = runOutOfMarbles();
    ASSERT_NE(offer, nullptr);
    log.clear();
    offer->onBuyCallbackHandler();
    waitForClosing();
    EXPECT_EQ(log.count("update_paint"), 1);
    EXPECT_EQ(log.count("resume"), 1);
    EXPECT_EQ(made("StageFailed"), 0);
    bool usedItem = false;
    for (const auto& request : NetworkHandler::getInstance()->queue)
        if (request->cmd == "stage/postStageUseItem" && request->getParam("item") == "10") usedItem = true;
    EXPECT_TRUE(usedItem);
}

TEST_F(OfferStageTest, ClosingTheOfferWithoutPiecesFailsTheStageOutOfMarbles) {
    OutOfPopup* offer = runOutOfMarbles();
    ASSERT_NE(offer, nullptr);
    offer->onClose();
    waitForClosing();
    ASSERT_EQ(shown("StageFailed").size(), 1u);
    EXPECT_EQ(shown("StageFailed")[0]->args, (std::vector<int>{12, FAIL_OUT_OF_PAINT, 0}));
    EXPECT_EQ(log.count("resume"), 0);
}

TEST_F(OfferStageTest, AnOfferAnsweringAfterTheStageWasLeftReachesNoStage) {
    // The reference keeps the popup alive once changeScene() drops the scene that held it; the
    // late callback below would otherwise run on a freed object.
    loom::RefPtr<OutOfPopup> offer(runOutOfMarbles());
    ASSERT_NE(offer, nullptr);
    GameManager::getInstance()->changeScene(loom::Scene::create(), SCENE_EPISODE);
    frames(2);
    log.clear();
    offer->onBuyCallbackHandler();
    seconds(0.3);
    EXPECT_EQ(log.count("update_paint"), 0);
    EXPECT_EQ(log.count("resume"), 0);
    EXPECT_EQ(made("StageFailed"), 0);
}

}  // namespace
