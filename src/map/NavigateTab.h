#pragma once

// The drawer's tabs as its tab group reports them; 0 asks the drawer to close.
enum NavigateTab {
    NAVIGATE_CLOSE = 0,
    NAVIGATE_MAP = 1,
    NAVIGATE_MESSAGES = 2,
    NAVIGATE_RANKING = 3,
};
