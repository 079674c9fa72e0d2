#pragma once

#include <cstdint>
#include <string>

// When the rating prompt may open again, and the stored settings it keeps for that: the episode
// at which it last opened, when the player last rated, and when the player put it off in this
// version of the app. The popup sequence asks isDue; RatePopup writes the values.
class RatePromptRule {
public:
    static constexpr const char* kOpenEpisodeKey = "gknot_rate_open_episode";
    static constexpr const char* kRatedKey = "gknot_rate_open";
    static constexpr int kFirstEpisode = 2;
    static constexpr int kEpisodesBetween = 2;
    static constexpr int64_t kAfterRatingSeconds = 2592000;  // 30 days
    static constexpr int64_t kAfterLaterSeconds = 1209600;   // 14 days

    struct Facts {
        int currentEpisode = 0;
        bool episodeCompleted = false;
        int lastOpenEpisode = 0;
        int64_t ratedAt = 0;
        int64_t laterAt = 0;
        int64_t now = 0;
    };

    static bool isDue(const Facts& facts);
    // The "later" time is kept per app version: package and version joined by "_".
    static std::string laterKey(const std::string& package, const std::string& version);
    // The facts from the stored settings, the player and the clock.
    static Facts current();
};
