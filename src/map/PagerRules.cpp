#include "map/PagerRules.h"

int PagerRules::leftTarget(bool hasEpisode, int episode) {
    return hasEpisode && episode >= 3 ? episode - 1 : kFirstEpisode;
}

int PagerRules::rightTarget(bool hasEpisode, int episode) {
    return hasEpisode && episode >= 1 ? episode + 1 : kFirstEpisode;
}
