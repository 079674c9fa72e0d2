/*
 * Checks the pure text and number functions of ShareLinks: the piece count for a jigsaw step, the
 * stage and puzzle share links, and the stage picture address. No fixture is needed, since each
 * result depends on the arguments alone.
 */
#include <gtest/gtest.h>

#include "core/ShareLinks.h"

namespace {

// Steps outside 1 to 3 fall back to the smallest jigsaw, so 0, 4 and -1 all give 25.
TEST(ShareLinksTest, PieceCountFollowsTheJigsawSize) {
    const struct {
        int step;
        int pieces;
    } cases[] = {{1, 25}, {2, 64}, {3, 100}, {0, 25}, {4, 25}, {-1, 25}};
    for (const auto& c : cases) EXPECT_EQ(ShareLinks::puzzlePieceCount(c.step), c.pieces) << c.step;
}

// The host is put in front as it stands and must bring its own closing slash. Any path it has is
// kept, as "base/" shows, and a negative stage is written out unchanged.
TEST(ShareLinksTest, LinksPutEveryValueInItsPlace) {
    const std::string web = "https://web.example/";
    const std::string cdn = "https://cdn.example/base/";
    const struct {
        const char* name;
        std::string link;
        const char* expected;
    } cases[] = {
        {"stage", ShareLinks::stageClearLink(web, 37, "en"),
         "https://web.example/etc/opengraph/stage_clear.php?stage=37&locale=en&v=1"},
        {"jigsaw step 1", ShareLinks::puzzleClearLink(web, 10, 1, "ko"),
         "https://web.example/etc/opengraph/puzzle_clear.php?stage=10&piece=25&locale=ko&v=1"},
        {"jigsaw step 2", ShareLinks::puzzleClearLink(web, 20, 2, "de"),
         "https://web.example/etc/opengraph/puzzle_clear.php?stage=20&piece=64&locale=de&v=1"},
        {"jigsaw step 3", ShareLinks::puzzleClearLink(web, 700, 3, "ja"),
         "https://web.example/etc/opengraph/puzzle_clear.php?stage=700&piece=100&locale=ja&v=1"},
        {"picture", ShareLinks::stagePicture(cdn, 37),
         "https://cdn.example/base/images/posting/stage/37.png"},
        {"negative stage", ShareLinks::stagePicture(cdn, -3),
         "https://cdn.example/base/images/posting/stage/-3.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.link, c.expected) << c.name;
}

// The locale is percent-encoded with lower-case hex digits, so "pt&v=9" becomes "pt%26v%3d9" and
// stays one value instead of adding a second v. Dots pass through, but the slash in "../x y" does
// not. An empty locale keeps its parameter, with nothing after the equals sign.
TEST(ShareLinksTest, ALocaleCannotAddParametersOrLeaveTheQuery) {
    const struct {
        const char* locale;
        const char* encoded;
    } cases[] = {
        {"pt&v=9", "pt%26v%3d9"},
        {"en#top", "en%23top"},
        {"../x y", "..%2fx%20y"},
        {"", ""},
    };
    // Both link builders take a locale, so each one is held to the same encoding.
    for (const auto& c : cases) {
        EXPECT_EQ(ShareLinks::stageClearLink("https://w/", 1, c.locale),
                  std::string("https://w/etc/opengraph/stage_clear.php?stage=1&locale=") + c.encoded + "&v=1")
            << c.locale;
        EXPECT_EQ(ShareLinks::puzzleClearLink("https://w/", 1, 1, c.locale),
                  std::string("https://w/etc/opengraph/puzzle_clear.php?stage=1&piece=25&locale=") +
                      c.encoded + "&v=1")
            << c.locale;
    }
}

}  // namespace
