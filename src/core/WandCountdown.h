#pragma once

#include <string>

class UserInfo;

// What the wand counter of a popup shows under the count: "full" while the wands are at their
// maximum, the time to the next wand while they refill, the time left while wands are unlimited.
// Read by BasePopup's wand widget.
class WandCountdown {
public:
    enum class Kind { Full, Refilling, Unlimited };

    static Kind kindFor(const UserInfo& user);
    // Only a refill or an unlimited period needs the per-frame refresh.
    static bool counts(const UserInfo& user) { return kindFor(user) != Kind::Full; }
    static std::string timerText(const UserInfo& user);
    // A wand came back: the widget is built again.
    static bool wandRegenerated(const UserInfo& user);
};
