#include "map/EpisodeMain.h"

bool EpisodeMain::m_DailyGift = false;
bool EpisodeMain::m_WelcomeBackGift = false;
std::vector<std::string> EpisodeMain::m_AdminGiftList;
