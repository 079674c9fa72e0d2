#pragma once

#include "RewardTestSupport.h"
#include "bridge/StandInActivity.h"

namespace rewardtest {

// The reward popups' fixture with the stand-in activity of a Java VM behind the request queue: a
// test still answers the held queue itself, or lets the real queue serve it offline.
class OfflineRewardTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        gk::StandInActivity::reset();
    }
    void TearDown() override {
        gk::StandInActivity::reset();
        RewardTest::TearDown();
    }
    // The queue goes on with the activity offline: one poll, and a popup's closing.
    void serveOffline() {
        gk::StandInActivity::setNetworkConnected(false);
        releaseQueue();
        seconds(1);
    }
};

}  // namespace rewardtest
