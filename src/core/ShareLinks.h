#pragma once

#include <string>

// Builds what a cleared stage or jigsaw is shared with: the page on the game's web host that the
// social network's share dialog opens, and the stage picture on the content host that goes with
// the text when the player shares without signing in. Every value put into an address is
// URL-encoded. Used by the sign-in service; pure, so it is tested without the activity.
class ShareLinks {
public:
    // webHost and contentHost are base addresses ending in "/".
    static std::string stageClearLink(const std::string& webHost, int stage, const std::string& locale);
    static std::string puzzleClearLink(const std::string& webHost, int stage, int step,
                                       const std::string& locale);
    static std::string stagePicture(const std::string& contentHost, int stage);
    // Pieces of a jigsaw size: 64 for step 2, 100 for step 3, 25 for any other.
    static int puzzlePieceCount(int step);

    // The link format's version, as the web pages expect it.
    static constexpr int kLinkVersion = 1;
};
