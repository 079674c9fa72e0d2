#pragma once

#include "core/AdsUtil.h"
#include "core/DatabaseUtil.h"
#include "core/FacebookUtil.h"
#include "core/GameCenterUtil.h"
#include "core/IapUtil.h"
#include "core/LoginUtil.h"
#include "core/UserInfo.h"
#include "foundation/AppActivityBridge.h"
#include "map/EpisodeMain.h"

// Pieces of a fresh launch that tests and fuzz targets share.
namespace gktest {

// The mailbox to the episode map as a fresh launch finds it.
inline void emptyMapMailbox() {
    EpisodeMain::m_NextStage = 0;
    EpisodeMain::m_PlayedStage = 0;
    EpisodeMain::m_UpdateStage = 0;
    EpisodeMain::m_PieceCount = 0;
    EpisodeMain::m_PuzzleStage = 0;
    EpisodeMain::m_EpisodeCompleted = false;
    EpisodeMain::m_DailyGift = false;
    EpisodeMain::m_WelcomeBackGift = false;
    EpisodeMain::m_AdminGiftList.clear();
    EpisodeMain::m_OpenOffer = true;
}

// The activity's callback holders empty, and the services, the player state and the local store
// dropped, so that their next use builds them afresh.
inline void forgetServices() {
    m_CurrentCallback = nullptr;
    m_SignInCallback = nullptr;
    m_FacebookCallback = nullptr;
    m_InappCallback = nullptr;
    AdsUtil::destroyInstance();
    LoginUtil::destroyInstance();
    GameCenterUtil::destroyInstance();
    FacebookUtil::destroyInstance();
    IapUtil::destroyInstance();
    UserInfo::destroyInstance();
    DatabaseUtil::destroyInstance();
}

}  // namespace gktest
