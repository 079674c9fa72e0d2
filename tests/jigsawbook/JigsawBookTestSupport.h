#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PuzzleStage.h"
#include "engine/nodes/ClippingNode.h"
#include "jigsawbook/JigsawBookHooks.h"
#include "stage/StageCardHooks.h"
#include "stage/StageCardTestSupport.h"

namespace jigsawtest {

// The jigsaw popups on a scene with the pack's pictures and English texts, the request queue
// held (requests wait until the test answers them), and the shop, gift and tutorial hooks
// recording what they were asked for.
class JigsawBookTest : public cardtest::StageCardTest {
protected:
    void SetUp() override {
        StageCardTest::SetUp();
        StageCardHooks::m_TutorialMaker = [this](const std::vector<int>& pages) -> loom::Node* {
            tutorialPages.push_back(pages);
            return loom::Node::create();
        };
        JigsawBookHooks::buyPopup = [this](POPUP_TYPE type) -> BasePopup* {
            shopsAsked.push_back(type);
            BasePopup* shop = stubPopup();
            lastShop = shop;
            return shop;
        };
        JigsawBookHooks::itemUnlock = [this](int item) -> BasePopup* {
            giftsAsked.push_back(item);
            return stubPopup();
        };
    }
    void TearDown() override {
        lastShop = nullptr;
        JigsawBookHooks::clear();
        StageCardTest::TearDown();
    }

    // A bare dialog standing in for another screen's popup.
    static BasePopup* stubPopup() {
        auto* popup = new (std::nothrow) BasePopup();
        return loom::finishCreate(popup, popup && popup->init(0, false, TWEEN_NONE, 0.4f, false));
    }

    static void setPuzzle(int stage, std::vector<bool> unlocks, std::vector<int> times) {
        auto record = std::make_shared<PuzzleStage>();
        record->stage = stage;
        record->unlock1 = unlocks[0];
        record->unlock2 = unlocks[1];
        record->unlock3 = unlocks[2];
        record->play1time = times[0];
        record->play2time = times[1];
        record->play3time = times[2];
        UserInfo::getInstance()->puzzles.push_back(record);
    }
    static void claimPieceGift(bool claimed) { UserInfo::getInstance()->items[10]->unlock = claimed; }

    // Taps a button and lets the click guard run out, so the next tap counts.
    static void press(const loom::Node* button) {
        tap(button);
        frames(20);
    }
    // Requests of the command still waiting in the queue.
    static int queuedCount(const std::string& cmd) { return static_cast<int>(queued(cmd).size()); }

    std::vector<std::vector<int>> tutorialPages;
    std::vector<POPUP_TYPE> shopsAsked;
    std::vector<int> giftsAsked;
    loom::RefPtr<BasePopup> lastShop;
};

}  // namespace jigsawtest
