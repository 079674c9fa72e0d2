/*
 * Checks the social service by handing parsed replies straight to its completion handlers and
 * reading the effects from the shared user, the inbox and the counted events. Other tests cover
 * the addresses built for profile pictures, read back through ProfilePhotoUrl, and the invite
 * dialog opened on the activity. User and service are singletons that keep their state from row to
 * row, so the loops put the fields they check back to known values before each handler runs.
 */
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "core/PurchaseGrant.h"
#include "foundation/ProfilePhotoUrl.h"
#include "services/ServicesTestFixture.h"

namespace {

rapidjson::Document parsed(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    return document;
}

FriendInfo friendOf(const std::string& idx, const std::string& snsId, const std::string& name) {
    FriendInfo info;
    info.A = idx;
    info.B = snsId;
    info.C = name;
    return info;
}

// One inbox entry as text, for comparing whole lists.
std::string describe(const InboxInfo& entry) {
    return entry.type + " " + entry.friendIdx + " " + entry.snsId + " " + entry.name;
}

std::vector<std::string> describeInbox() {
    std::vector<std::string> described;
    for (const auto& entry : FacebookUtil::getInstance()->inbox) described.push_back(describe(*entry));
    return described;
}

class FacebookUtilTest : public ServicesTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so nothing it does to the shared user can undo these
        // friends. An idx other than 11, 12 and 13 is a stranger in the tests below.
        ServicesTest::SetUp();
        UserInfo::getInstance()->friends = {friendOf("11", "fb11", "Ann Lee"), friendOf("12", "fb12", "Bo"),
                                            friendOf("13", "fb13", "Cy Ray")};
    }
};

TEST_F(FacebookUtilTest, PhotoAddressesPutTheIdFirstInThePath) {
    const std::string graph = "https://graph.test";
    const struct {
        const char* name;
        // For a guest player the address is the bare mark G_, whatever id or size is asked for. An
        // empty or zero id gives an empty address only when the player is no guest.
        bool guest;
        std::string id;
        int type;
        std::string expected;
        // The id as userIdOf finds it, still percent-encoded. In ../me?type=x# the slash, question
        // mark, equals sign and hash become %2f, %3f, %3d and %23, so the id stays one piece of
        // the path and cannot add a step or a query.
        std::string idInPath;
    } cases[] = {
        {"square", false, "4711", PHOTO_SQUARE, graph + "/4711/picture?type=square&return_ssl_resources=1",
         "4711"},
        {"large", false, "4711", PHOTO_LARGE, graph + "/4711/picture?type=large&return_ssl_resources=1",
         "4711"},
        {"normal", false, "4711", PHOTO_NORMAL, graph + "/4711/picture?type=normal&return_ssl_resources=1",
         "4711"},
        {"small", false, "4711", PHOTO_SMALL, graph + "/4711/picture?type=small&return_ssl_resources=1",
         "4711"},
        {"unknown size reads normal", false, "4711", 9,
         graph + "/4711/picture?type=normal&return_ssl_resources=1", "4711"},
        {"no id", false, "", PHOTO_SQUARE, "", ""},
        {"zero id", false, "0", PHOTO_SQUARE, "", ""},
        {"an id cannot leave its path piece", false, "../me?type=x#", PHOTO_SQUARE,
         graph + "/..%2fme%3ftype%3dx%23/picture?type=square&return_ssl_resources=1",
         "..%2fme%3ftype%3dx%23"},
        {"guest", true, "4711", PHOTO_SQUARE, "G_", "G_"},
        {"guest without an id", true, "", PHOTO_LARGE, "G_", "G_"},
        {"guest with zero id", true, "0", PHOTO_SQUARE, "G_", "G_"},
    };
    FacebookUtil* facebook = FacebookUtil::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::getInstance()->isGuest = c.guest;
        const std::string url = facebook->getPhotoURL(c.id, c.type);
        EXPECT_EQ(url, c.expected);
        // Reading the address back ties the two sides together: a change to how getPhotoURL builds
        // it must be matched in ProfilePhotoUrl. An empty address gives an empty id and does not
        // count as a guest's.
        EXPECT_EQ(ProfilePhotoUrl::userIdOf(url), c.idInPath);
        EXPECT_EQ(ProfilePhotoUrl::isGuestUrl(url), c.guest);
    }
}

TEST_F(FacebookUtilTest, AGuestFriendsPictureIsKnownWhateverTheGraphHostLooksLike) {
    // With /v12.0 the first piece after the host name is the version and not the id, and a closing
    // slash must not shift the id either.
    const char* hosts[] = {"https://graph.test", "https://graph.test/", "https://graph.test/v12.0",
                           "https://graph.test/v12.0/"};
    // The player is no guest here, so a guest verdict can only come from the friend's own id,
    // G_42.
    UserInfo::getInstance()->isGuest = false;
    FacebookUtil* facebook = FacebookUtil::getInstance();
    for (const char* host : hosts) {
        SCOPED_TRACE(host);
        BuildSettings::getInstance()->socialGraphHost = host;
        const std::string guest = facebook->getPhotoURL("G_42", PHOTO_SQUARE);
        EXPECT_EQ(ProfilePhotoUrl::userIdOf(guest), "G_42");
        EXPECT_TRUE(ProfilePhotoUrl::isGuestUrl(guest));
        const std::string friendPhoto = facebook->getPhotoURL("4711", PHOTO_SQUARE);
        EXPECT_EQ(ProfilePhotoUrl::userIdOf(friendPhoto), "4711");
        EXPECT_FALSE(ProfilePhotoUrl::isGuestUrl(friendPhoto));
    }
}

TEST_F(FacebookUtilTest, TheInboxKeepsOnlyKnownFriendsRequestsFirst) {
    const struct {
        const char* name;
        bool ok;
        // Entries are matched by a string idx: useridx in requestlist and friendidx in giftlist. A
        // number such as 11, an empty string, a missing key or the other list's key names nobody,
        // and the entry is dropped.
        std::string reply;
        // SEND lines stand for requests and GIFT lines for gifts, with social id and name filled
        // in from the friends list, since the reply carries just the idx. Requests come first even
        // where the reply lists the gifts first.
        std::vector<std::string> inbox;
    } cases[] = {
        {"requests then gifts",
         true,
         R"({"packet_status":0,"giftlist":[{"friendidx":"13"},{"friendidx":"11"}],)"
         R"("requestlist":[{"useridx":"12"}]})",
         {"SEND 12 fb12 Bo", "GIFT 13 fb13 Cy Ray", "GIFT 11 fb11 Ann Lee"}},
        {"strangers dropped",
         true,
         R"({"packet_status":0,"requestlist":[{"useridx":"99"},{"useridx":"11"}],"giftlist":[{"friendidx":"98"}]})",
         {"SEND 11 fb11 Ann Lee"}},
        {"entries naming nobody dropped",
         true,
         R"({"packet_status":0,"requestlist":[{},{"useridx":""},{"useridx":11},"11",null],)"
         R"("giftlist":[{"useridx":"12"},{"friendidx":"12"}]})",
         {"GIFT 12 fb12 Bo"}},
        {"lists that are no arrays",
         true,
         R"({"packet_status":0,"requestlist":{"useridx":"11"},"giftlist":"12"})",
         {}},
        {"no lists", true, R"({"packet_status":0})", {}},
        {"refused", true, R"({"packet_status":300,"requestlist":[{"useridx":"11"}]})", {}},
        {"no status", true, R"({"requestlist":[{"useridx":"11"}]})", {}},
        {"failed", false, "{}", {}},
        {"not an object", true, "[1,2]", {}},
    };
    FacebookUtil* facebook = FacebookUtil::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearEvents();
        facebook->inbox.push_back(std::make_shared<InboxInfo>());  // an entry from an earlier reply
        UserInfo::getInstance()->inboxCount = 7;
        facebook->fbGetInboxCompleted(c.ok, parsed(c.reply));
        EXPECT_EQ(describeInbox(), c.inbox);
        EXPECT_EQ(UserInfo::getInstance()->inboxCount, static_cast<int>(c.inbox.size()));
        // Both events are due once even for a failed or refused reply, because the list has been
        // emptied and its listeners have to hear of that.
        EXPECT_EQ(eventCount("update_inbox"), 1);
        EXPECT_EQ(eventCount("update_inbox_count"), 1);
    }
}

TEST_F(FacebookUtilTest, GiftRepliesMoveWandsInboxCountAndSentMarks) {
    enum Handler { Receive, ReceiveAll, Send, SendAll };
    const struct {
        const char* name;
        Handler handler;
        bool ok;
        std::string reply;
        int wandsBefore;
        // An accepted reply about one gift lowers the count by one and stops at 0. A reply about
        // all gifts sets it to the reply's inboxcount, which may be a number or a string such as
        // "0", and to 0 when the reply has none.
        int inboxBefore;
        // Wands gained are capped at brushMax, 5: with 4 wands and a giftcount of 3 the result is
        // 5, not 7. For a giftcount of 2147483647 the plain sum would not fit in a 32-bit int, so
        // the cap has to hold there without wrapping.
        int wandsAfter;
        int inboxAfter;
        // Each friend sent to is added in brackets, so 11,,13 gives [11][13] and the empty piece
        // leaves no mark.
        std::string sentMarks;
        // One event for an accepted reply, even when nothing was gained or nobody was sent to. A
        // failed or refused one gives none and must leave wands, count and marks as they were.
        int inboxEvents;
    } cases[] = {
        {"one gift received", Receive, true, R"({"packet_status":0,"brush":1})", 2, 3, 3, 2, "", 1},
        {"one gift, wands full", Receive, true, R"({"packet_status":0,"brush":1})", 5, 3, 5, 2, "", 1},
        {"nothing received", Receive, true, R"({"packet_status":0,"brush":0})", 2, 3, 2, 2, "", 1},
        {"count already none", Receive, true, R"({"packet_status":0,"brush":1})", 2, 0, 3, 0, "", 1},
        {"receive failed", Receive, false, "{}", 2, 3, 2, 3, "", 0},
        {"all received, capped", ReceiveAll, true, R"({"packet_status":0,"giftcount":3,"inboxcount":1})", 4,
         4, 5, 1, "", 1},
        {"all received", ReceiveAll, true, R"({"packet_status":0,"giftcount":2,"inboxcount":"0"})", 1, 4, 3,
         0, "", 1},
        {"a huge count cannot wrap", ReceiveAll, true,
         R"({"packet_status":0,"giftcount":2147483647,"inboxcount":0})", 4, 1, 5, 0, "", 1},
        {"none to receive", ReceiveAll, true, R"({"packet_status":0,"giftcount":0})", 1, 4, 1, 0, "", 1},
        {"receive all failed", ReceiveAll, false, "{}", 1, 4, 1, 4, "", 0},
        {"one sent", Send, true, R"({"packet_status":0,"friendidx":"12"})", 2, 3, 2, 2, "[12]", 1},
        {"sent to nobody", Send, true, R"({"packet_status":0,"friendidx":""})", 2, 3, 2, 2, "", 1},
        {"send failed", Send, false, R"({"friendidx":"12"})", 2, 3, 2, 3, "", 0},
        {"all sent", SendAll, true, R"({"packet_status":0,"friendid":"11,,13","inboxcount":2})", 2, 5, 2, 2,
         "[11][13]", 1},
        {"all sent to nobody", SendAll, true, R"({"packet_status":0,"friendid":""})", 2, 5, 2, 0, "", 1},
        {"send all failed", SendAll, false, R"({"friendid":"11"})", 2, 5, 2, 5, "", 0},
        {"receive refused", Receive, true, R"({"packet_status":300,"brush":1})", 2, 3, 2, 3, "", 0},
        {"receive all refused", ReceiveAll, true, R"({"packet_status":300,"giftcount":3,"inboxcount":0})", 1,
         4, 1, 4, "", 0},
        {"send refused", Send, true, R"({"packet_status":300,"friendidx":"12"})", 2, 3, 2, 3, "", 0},
        {"send all refused", SendAll, true, R"({"packet_status":300,"friendid":"11","inboxcount":0})", 2, 5,
         2, 5, "", 0},
    };
    FacebookUtil* facebook = FacebookUtil::getInstance();
    UserInfo* user = UserInfo::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearEvents();
        // The handlers change this shared user, so every row sets all four fields again. A mark
        // such as [12] would otherwise run on into rows that expect none.
        user->brushMax = 5;
        user->brush = c.wandsBefore;
        user->inboxCount = c.inboxBefore;
        user->noGiftFriends.clear();
        const rapidjson::Document reply = parsed(c.reply);
        switch (c.handler) {
            case Receive:
                facebook->fbReceiveGiftCompleted(c.ok, reply);
                break;
            case ReceiveAll:
                facebook->fbReceiveGiftAllCompleted(c.ok, reply);
                break;
            case Send:
                facebook->fbSendGiftCompleted(c.ok, reply);
                break;
            case SendAll:
                facebook->fbSendGiftAllCompleted(c.ok, reply);
                break;
        }
        EXPECT_EQ(user->brush, c.wandsAfter);
        EXPECT_EQ(user->inboxCount, c.inboxAfter);
        EXPECT_EQ(user->noGiftFriends, c.sentMarks);
        EXPECT_EQ(eventCount("update_inbox_count"), c.inboxEvents);
    }
}

// Numbers beyond their range in an earlier reply (a state, a purchase) are brought into range as
// they are read, so the gift replies after them count on from there: the inbox badge never wraps
// round to a huge number, and neither do the wands.
TEST_F(FacebookUtilTest, GiftRepliesAfterOutOfRangeNumbersCountOnFromInRange) {
    enum Earlier { State, Purchase };
    enum Handler { Receive, ReceiveAll };
    const struct {
        const char* name;
        Earlier earlier;
        const char* earlierReply;
        Handler handler;
        const char* reply;
        // An inbox count of -3000000000 lies below what a 32-bit int can hold and has to end at 0.
        // The purchase of -2147483648 wands has to leave the 2 wands alone, so that one gift makes
        // 2 + 1 = 3, as in the other rows.
        int wandsAfter, inboxAfter;
    } cases[] = {
        {"receive one after an inbox count below any", State, R"({"inboxcount":-3000000000})", Receive,
         R"({"packet_status":0,"brush":1})", 3, 0},
        {"receive all after an inbox count below any", State, R"({"inboxcount":-3000000000})", ReceiveAll,
         R"({"packet_status":0,"giftcount":1})", 3, 0},
        {"receive all after a purchase of minus 2147483648 wands", Purchase,
         R"({"category":"1","amount":-2147483648})", ReceiveAll, R"({"packet_status":0,"giftcount":1})", 3,
         0},
    };
    FacebookUtil* facebook = FacebookUtil::getInstance();
    UserInfo* user = UserInfo::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->brushMax = 5;
        user->brush = 2;
        user->inboxCount = 4;
        const rapidjson::Document earlier = parsed(c.earlierReply);
        if (c.earlier == State)
            user->setUserInfo(earlier);
        else
            PurchaseGrant::apply(earlier, user);
        const rapidjson::Document reply = parsed(c.reply);
        if (c.handler == Receive)
            facebook->fbReceiveGiftCompleted(true, reply);
        else
            facebook->fbReceiveGiftAllCompleted(true, reply);
        EXPECT_EQ(user->brush, c.wandsAfter);
        EXPECT_EQ(user->inboxCount, c.inboxAfter);
    }
}

TEST_F(FacebookUtilTest, TheInviteDialogOpensWithTheInviteText) {
    for (const char* language : {"en", "ko"}) {
        useLanguage(language);
        // Records are cleared for each language, or the second pass would find two invites where
        // it expects one.
        gk::StandInActivity::clearRecords();
        FacebookUtil::getInstance()->fbInviteRequest();
        const auto invites = callsOf("sharedInvite");
        ASSERT_EQ(invites.size(), 1u) << language;
        EXPECT_EQ(invites[0].texts,
                  std::vector<std::string>{LanguageManager::getInstace()->getText("posting_title_invite")});
        // If getText gave back the bare key, the comparison above would still hold, as both sides
        // would have the key. This check rules that out.
        EXPECT_NE(invites[0].texts[0], "posting_title_invite");
    }
}

}  // namespace
