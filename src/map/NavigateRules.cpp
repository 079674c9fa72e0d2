#include "map/NavigateRules.h"

#include "map/NavigateTab.h"

bool NavigateRules::openAfter(int tab, int currentTab, bool isOpen) {
    if (tab == NAVIGATE_CLOSE) return false;
    // The open tab tapped again toggles; any other tab opens.
    return tab == currentTab ? !isOpen : true;
}

int NavigateRules::badgeWidth(int entries) {
    if (entries <= 0) return 0;
    if (entries <= 10) return 29;
    if (entries <= 100) return 39;
    return 49;
}
