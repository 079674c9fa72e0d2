/*
 * Runs one table of addresses through two static functions, one giving the user id in a profile
 * photo address and one telling whether that id belongs to a guest. The guest answer follows the
 * id alone: "G_" in a query or in an earlier path piece does not count.
 */
#include <gtest/gtest.h>

#include "foundation/ProfilePhotoUrl.h"

namespace {

// Where "picture" occurs twice the last one decides, so "/a/picture/G_3/picture" gives "G_3" and
// not "a". The query takes no part: "?id=G_9" straight after the host leaves an empty id.
TEST(ProfilePhotoUrlTest, TheIdIsThePieceBeforePictureOrTheFirstPieceOrTheBareText) {
    // guest is true just where id starts with a capital "G" and an underscore; "G" and "g_12" both
    // miss it.
    struct Case {
        const char* url;
        const char* id;
        bool guest;
    } cases[] = {
        {"https://graph.example.com/1234567/picture?type=square&return_ssl_resources=1", "1234567", false},
        {"https://graph.example.com/G_77/picture?type=large", "G_77", true},
        {"G_", "G_", true},
        {"G_1234", "G_1234", true},
        // A capital G elsewhere is no guest.
        {"https://Graph.Example.com/1234/picture?type=square", "1234", false},
        {"https://graph.example.com/12G_34/picture?type=square", "12G_34", false},
        {"https://graph.example.com/1234/picture?type=G_", "1234", false},
        {"https://graph.example.com/Gabriel/picture", "Gabriel", false},
        {"http://127.0.0.1:8080/G_5/picture", "G_5", true},
        {"http://127.0.0.1:8080/55/picture", "55", false},
        {"https://graph.example.com/G_9", "G_9", true},
        // Hosts written with a closing "/" or a path of their own.
        {"https://graph.example.com//G_77/picture?type=square", "G_77", true},
        {"https://graph.example.com/v12.0/G_77/picture?type=square", "G_77", true},
        {"https://graph.example.com/v12.0/1234/picture?type=square", "1234", false},
        {"https://graph.example.com/G_v/1234/picture", "1234", false},
        {"https://graph.example.com/a/picture/G_3/picture?type=large", "G_3", true},
        {"https://graph.example.com/G_9/", "G_9", true},
        {"https://graph.example.com?id=G_9", "", false},
        {"https://graph.example.com", "", false},
        {"g_12", "g_12", false},
        {"G", "G", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfilePhotoUrl::userIdOf(c.url), c.id) << c.url;
        EXPECT_EQ(ProfilePhotoUrl::isGuestUrl(c.url), c.guest) << c.url;
    }
}

}  // namespace
