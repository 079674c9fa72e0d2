/*
 * Joins a base address, a fixed path and encoded values into share addresses. `query` encodes the
 * value but not the key, so keys must be plain literals.
 */
#include "core/ShareLinks.h"

#include "foundation/StringUtil.h"

namespace {

std::string query(const std::string& key, const std::string& value) {
    return key + "=" + StringUtil::url_encode(value);
}

std::string number(int value) {
    return std::to_string(value);
}

}  // namespace

std::string ShareLinks::stageClearLink(const std::string& webHost, int stage, const std::string& locale) {
    return webHost + "etc/opengraph/stage_clear.php?" + query("stage", number(stage)) + "&" +
           query("locale", locale) + "&" + query("v", number(kLinkVersion));
}

std::string ShareLinks::puzzleClearLink(const std::string& webHost, int stage, int step,
                                        const std::string& locale) {
    // Stage 20, step 2 and locale "en" give "stage=20&piece=64&locale=en&v=1" after the "?".
    return webHost + "etc/opengraph/puzzle_clear.php?" + query("stage", number(stage)) + "&" +
           query("piece", number(puzzlePieceCount(step))) + "&" + query("locale", locale) + "&" +
           query("v", number(kLinkVersion));
}

std::string ShareLinks::stagePicture(const std::string& contentHost, int stage) {
    return contentHost + "images/posting/stage/" + StringUtil::url_encode(number(stage)) + ".png";
}

// The counts are the squares of the sides 8, 10 and 5; step 1 reaches 25 through the default, as
// does an unknown step.
int ShareLinks::puzzlePieceCount(int step) {
    switch (step) {
        case 2:
            return 64;
        case 3:
            return 100;
        default:
            return 25;
    }
}
