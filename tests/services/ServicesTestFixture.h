#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bridge/StandInActivity.h"
#include "core/AdsUtil.h"
#include "core/BuildSettings.h"
#include "core/FacebookUtil.h"
#include "core/GameCenterUtil.h"
#include "core/LoginUtil.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/LanguageManager.h"
#include "support/TestEnvironment.h"

// Every service test starts from a fresh launch: engine, settings and player state new, the
// stand-in activity reset (online, nothing scripted or recorded), the callback holders empty, the
// services not yet created, hosts of its own, English texts from the asset pack, and the log captured so a
// test can show that nothing private reached it.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        BuildSettings* hosts = BuildSettings::getInstance();
        hosts->webHost = kWebHost;
        hosts->contentHost = kContentHost;
        hosts->socialGraphHost = kGraphHost;
        gk::StandInActivity::reset();
        clearHolders();
        dropServices();
        useLanguage("en");
        TimerUtil::getInstance()->initTimer();
        loom::setLogCapture(&log_);
        for (const char* name : kEvents) {
            loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
                name, [this, name](loom::CustomEvent*) { ++events_[name]; });
        }
    }
    void TearDown() override {
        loom::setLogCapture(nullptr);
        clearHolders();
        dropServices();
        gk::StandInActivity::reset();
        BuildSettings::getInstance()->restoreDefaults();
    }

    static void clearHolders() {
        m_CurrentCallback = nullptr;
        m_SignInCallback = nullptr;
        m_FacebookCallback = nullptr;
        m_InappCallback = nullptr;
    }
    static void dropServices() {
        AdsUtil::destroyInstance();
        LoginUtil::destroyInstance();
        GameCenterUtil::destroyInstance();
        FacebookUtil::destroyInstance();
        UserInfo::destroyInstance();
    }

    // The player's language choice, with its texts read from the pack.
    static void useLanguage(const std::string& code) {
        loom::Settings::getInstance()->setString("language_code", code);
        LanguageManager::getInstace()->init(code);
    }

    // Delivers what the activity queued, as the frame loop does.
    static int pump(int frames = 1) {
        int delivered = 0;
        for (int i = 0; i < frames; ++i) delivered += gk::StandInActivity::pump();
        return delivered;
    }

    // The activity's record of the calls named `method`, oldest first.
    static std::vector<gk::ActivityCallRecord> callsOf(const std::string& method) {
        std::vector<gk::ActivityCallRecord> found;
        for (const gk::ActivityCallRecord& record : gk::StandInActivity::records())
            if (record.method == method) found.push_back(record);
        return found;
    }

    int eventCount(const std::string& name) { return events_[name]; }
    void clearEvents() { events_.clear(); }

    static constexpr const char* kWebHost = "https://web.test/";
    static constexpr const char* kContentHost = "https://cdn.test/content/";
    static constexpr const char* kGraphHost = "https://graph.test";
    static constexpr const char* kEvents[] = {"facebook_loginupdate", "update_game_center", "update_inbox",
                                              "update_inbox_count", "update_userinfo"};

    TestEnvironment env_;
    std::string log_;
    std::map<std::string, int> events_;
};
