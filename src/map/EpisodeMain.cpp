#include "map/EpisodeMain.h"

bool EpisodeMain::m_DailyGift = false;
bool EpisodeMain::m_WelcomeBackGift = false;
std::vector<std::string> EpisodeMain::m_AdminGiftList;
int EpisodeMain::m_NextStage = 0;
int EpisodeMain::m_UpdateStage = 0;
int EpisodeMain::m_PieceCount = 0;
bool EpisodeMain::m_EpisodeCompleted = false;
