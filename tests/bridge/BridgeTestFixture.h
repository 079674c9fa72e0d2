#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bridge/StandInActivity.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "foundation/AppActivityBridge.h"

// Every bridge test starts from a fresh launch: the stand-in activity reset (online, nothing
// scripted, queued or recorded), the four callback holders empty and the log captured.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Director::reset();
        gk::StandInActivity::reset();
        clearHolders();
        loom::setLogCapture(&log_);
    }
    void TearDown() override {
        loom::setLogCapture(nullptr);
        clearHolders();
        gk::StandInActivity::reset();
        loom::Director::reset();
    }

    static void clearHolders() {
        m_CurrentCallback = nullptr;
        m_SignInCallback = nullptr;
        m_FacebookCallback = nullptr;
        m_InappCallback = nullptr;
    }

    // One frame of the host's loop, as far as the activity is concerned.
    static int pumpFrames(int frames = 1) {
        int delivered = 0;
        for (int i = 0; i < frames; ++i) delivered += gk::StandInActivity::pump();
        return delivered;
    }

    std::string log_;
};
