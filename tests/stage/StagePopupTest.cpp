/*
 * Checks the card of a single stage: its frame, the ranking of friends, the wand buttons in the
 * rows and the preview of painted cells. A typical test sets the stage number, builds the
 * background, hands over a ranking as JSON and then looks nodes up by tag, drawing order or name
 * to compare pictures, texts and places. The layout depends on the orientation, so a test sets it
 * before building the card, or changes it later and calls updateResize. Loops that show a card
 * close it before the next round.
 */
#include <gtest/gtest.h>

#include "StageCardTestSupport.h"
#include "engine/nodes/ClippingNode.h"
#include "foundation/ListScrollView.h"
#include "foundation/ProfileSprite.h"
#include "stage/RankItem.h"
#include "stage/StagePopup.h"

namespace {

using cardtest::StageCardTest;

class StagePopupTest : public StageCardTest {
protected:
    // The stage number must be set before addBg, which picks the frame pictures and the title from
    // it. The card goes on the scene only once it is built.
    StagePopup* openCard(int stage) {
        StagePopup* card = StagePopup::create();
        card->stage = stage;
        card->addBg();
        return show(card);
    }
    // Null when the card has no list, which several tests use as their check. The list is looked
    // up afresh on each call because turning the screen replaces it.
    static ListScrollView* rankList(StagePopup* card) {
        return dynamic_cast<ListScrollView*>(card->getRankLayer()->getChildByTag(StagePopup::kRankListTag));
    }
    // Rows are tagged from 1, so index 5 is found under tag 6. A missing list and a missing row
    // both give null, so callers assert before they use the result.
    static RankItem* row(StagePopup* card, int index) {
        ListScrollView* list = rankList(card);
        return list ? dynamic_cast<RankItem*>(list->getChildByTag(index + 1)) : nullptr;
    }
    // The parsed document lives only for this call. Rows built again later, as after a turn of the
    // screen, must come from what the card has kept.
    static void giveRanking(StagePopup* card, const char* json) {
        rapidjson::Document rows;
        rows.Parse(json);
        card->addRankList(rows);
    }
    // The rank mark of a row: the picture drawn above the row (drawing order 1).
    static std::string markOf(RankItem* item) {
        for (loom::Node* child : item->getChildren())
            if (child->getLocalZOrder() == 1 && dynamic_cast<loom::Sprite*>(child))
                return cardtest::picturePath(child);
        return "";
    }
    // The number shares drawing order 1 with the mark picture, so the type tells them apart. A row
    // with a medal has no number and gives an empty string.
    static std::string markNumberOf(RankItem* item) {
        for (loom::Node* child : item->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child); box && child->getLocalZOrder() == 1)
                return box->getText();
        return "";
    }
    // Takes the first child as the background, so a node placed before it would change what is
    // read here.
    static std::string backgroundOf(RankItem* item) {
        return cardtest::picturePath(item->getChildren().at(0));
    }
};

// Player 77 is the own row, 12 becomes a named friend once a test adds it, and 40 stays unknown
// unless added. The rows already stand in ranking order: 61, 95 and 200 seconds.
const char* const kThreeRows =
    R"([{"A":"12","B":3,"C":61},{"A":"77","B":3,"C":95},{"A":"40","B":3,"C":200}])";
const char* const kSixRows =
    R"([{"A":"1","C":1},{"A":"2","C":2},{"A":"3","C":3},{"A":"4","C":4},{"A":"5","C":5},{"A":"6","C":6}])";

TEST_F(StagePopupTest, JigsawStagesWearTheirOwnFrame) {
    struct FrameCase {
        int stage;
        const char* frame;
        const char* ribbon;
        const char* close;
        const char* title;
    };
    // Neighbouring stages, so that the switch of pictures is pinned between 20 and 21.
    const FrameCase cases[] = {
        {20, "images/common/frame/frame_big_b.png", "images/common/cbg/cbg_title_b.png",
         "images/common/btn/btn_x3.png", "Stage 20"},
        {21, "images/common/frame/frame_big.png", "images/common/cbg/cbg_title.png",
         "images/common/btn/btn_x.png", "Stage 21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // This card is never shown, so the RefPtr is what holds it for the round.
        loom::RefPtr<StagePopup> card = StagePopup::create();
        card->stage = c.stage;
        card->addBg();
        loom::Node* frameLayer = card->getFrameLayer();
        loom::Node* frame = frameLayer->getChildByTag(StagePopup::kFrameTag);
        EXPECT_EQ(cardtest::picturePath(frame), c.frame);
        EXPECT_EQ(cardtest::picturePath(frameLayer->getChildByTag(StagePopup::kRibbonTag)), c.ribbon);
        auto* close = dynamic_cast<SpriteButton*>(frameLayer->getChildByTag(StagePopup::kCloseTag));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(cardtest::picturePath(close->getSheet()), c.close);
        EXPECT_TRUE(close->isEnabled());
        auto* title = dynamic_cast<TextBox*>(frameLayer->getChildByTag(StagePopup::kTitleTag));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getText(), c.title);
        EXPECT_EQ(frame->getPosition(), loom::Vec2(-120, -41));
        // Content size times scale gives the size on screen, which must be 555 by 544 for both
        // pictures. The small tolerance allows for rounding in the scale.
        EXPECT_NEAR(frame->getContentSize().width * frame->getScaleX(), 555, 0.01);
        EXPECT_NEAR(frame->getContentSize().height * frame->getScaleY(), 544, 0.01);
        auto* panel = dynamic_cast<loom::NineSliceSprite*>(frameLayer->getChildByTag(StagePopup::kPanelTag));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getContentSize(), loom::Size2(437, 309));
    }
}

TEST_F(StagePopupTest, RankingSitsBesideTheCardInLandscapeAndBelowItInPortrait) {
    struct PlaceCase {
        bool landscape;
        loom::Vec2 frameAt;
        const char* background;
        loom::Vec2 backgroundAt;
    };
    // In portrait the whole frame layer is shifted. A frame at -120, -41 inside it comes to -3,
    // 27, close to the middle, which leaves the space below for the ranking.
    const PlaceCase cases[] = {
        {true, {0, 0}, "images/popup/stage/cbg_rank.png", {278, -37}},
        {false, {117, 68}, "images/popup/stage/cbg_rank2.png", {0, -310}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        if (c.landscape)
            landscape();
        else
            portrait();
        loom::RefPtr<StagePopup> card = StagePopup::create();
        card->stage = 5;
        card->addBg();
        EXPECT_EQ(card->getFrameLayer()->getPosition(), c.frameAt);
        loom::Node* background = card->getRankLayer()->getChildByTag(StagePopup::kRankBackgroundTag);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(cardtest::picturePath(background), c.background);
        EXPECT_EQ(background->getPosition(), c.backgroundAt);
        // The ranking is drawn below the card.
        const auto& layers = card->getContent()->getChildren();
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_EQ(layers[0], card->getRankLayer());
        EXPECT_EQ(layers[1], card->getFrameLayer());
    }
}

TEST_F(StagePopupTest, ThreeRowsInLandscapeFillTheViewFromTheTop) {
    landscape();
    addFriend("12", "sns-12", "Mira Lenz");
    StagePopup* card = openCard(5);
    giveRanking(card, kThreeRows);
    ListScrollView* list = rankList(card);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getPosition(), loom::Vec2(149, -255));
    EXPECT_EQ(list->getContentSize(), loom::Size2(265, 435));
    // The rows are laid out over 425 points, not 3 x 87 = 261; the content is never shorter than
    // the view.
    EXPECT_EQ(list->getInnerContainerSize().height, 435);
    // The anchor is the top left corner, so these are the upper edges: 425, then 425 - 87 = 338,
    // then 338 - 87 = 251. Counting from 261 instead would push a short list to the bottom of the
    // view.
    const float rowTops[] = {425, 338, 251};
    const char* medals[] = {"images/popup/stage/icon_rank1.png", "images/popup/stage/icon_rank2.png",
                            "images/popup/stage/icon_rank3.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RankItem* item = row(card, i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition(), loom::Vec2(0, rowTops[i]));
        EXPECT_EQ(item->getAnchorPoint(), loom::Vec2(0, 1));
        EXPECT_EQ(markOf(item), medals[i]);
        EXPECT_EQ(markNumberOf(item), "");
    }
    // A row shows the first word of the friend's name and the time as minutes and seconds: 61
    // gives 01:01 and 200 gives 03:20. Player 40 was not added as a friend, so the row falls back
    // to "Friend".
    EXPECT_EQ(cardtest::textsOf(row(card, 0)), (std::vector<std::string>{"Mira", "01:01"}));
    EXPECT_EQ(cardtest::textsOf(row(card, 2)), (std::vector<std::string>{"Friend", "03:20"}));
    EXPECT_EQ(card->getRankLayer()->getChildByTag(StagePopup::kNoFriendsTag), nullptr);
}

TEST_F(StagePopupTest, SixRowsInLandscapeNumberTheSixth) {
    landscape();
    StagePopup* card = openCard(5);
    giveRanking(card, kSixRows);
    ListScrollView* list = rankList(card);
    ASSERT_NE(list, nullptr);
    // Six rows of 87 make 522, more than the 435 of the view, so the content grows. The sixth row
    // starts five rows down, at 522 - 5 x 87 = 87.
    EXPECT_EQ(list->getInnerContainerSize().height, 522);
    RankItem* sixth = row(card, 5);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(sixth->getPosition(), loom::Vec2(0, 87));
    // Without a medal of its own, the sixth place gets a plain mark with its number drawn on it.
    EXPECT_EQ(markOf(sixth), "images/popup/stage/icon_rank_bg.png");
    EXPECT_EQ(markNumberOf(sixth), "6");
}

TEST_F(StagePopupTest, OwnRowHasItsBackgroundNoSendButtonAndItsPhotoPlace) {
    struct OwnCase {
        bool landscape;
        const char* ownBackground;
        const char* friendBackground;
        float ownPhotoX;
        float friendPhotoX;
    };
    // Only portrait moves the own photo, to 69 instead of 49; in landscape both rows use 53.
    const OwnCase cases[] = {
        {true, "images/popup/stage/cbg_rank_item_me.png", "images/popup/stage/cbg_rank_item.png", 53, 53},
        {false, "images/popup/stage/cbg_rank_item_me2.png", "images/popup/stage/cbg_rank_item2.png", 69, 49},
    };
    addFriend("12", "sns-12", "Mira Lenz");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        if (c.landscape)
            landscape();
        else
            portrait();
        StagePopup* card = openCard(5);
        giveRanking(card, kThreeRows);
        RankItem* friendRow = row(card, 0);
        RankItem* ownRow = row(card, 1);
        ASSERT_TRUE(friendRow && ownRow);
        EXPECT_TRUE(ownRow->isOwnRow());
        EXPECT_EQ(backgroundOf(ownRow), c.ownBackground);
        EXPECT_EQ(backgroundOf(friendRow), c.friendBackground);
        // The own row has no button at all, which differs from the dull button of a friend who
        // already got a wand.
        EXPECT_EQ(ownRow->getSendButton(), nullptr);
        ASSERT_NE(friendRow->getSendButton(), nullptr);
        EXPECT_TRUE(friendRow->getSendButton()->isEnabled());
        // The photos come once the rows are in view.
        ASSERT_TRUE(ownRow->isBuilt() && friendRow->isBuilt());
        EXPECT_EQ(ownRow->getPhotoFrame()->getPositionX(), c.ownPhotoX);
        EXPECT_EQ(friendRow->getPhotoFrame()->getPositionX(), c.friendPhotoX);
        // Closed and run out here, so the next orientation starts without this card on the scene.
        card->onClose();
        frames(kCloseFrames);
    }
}

TEST_F(StagePopupTest, PhotosOnlyForPlayersWithASocialId) {
    UserInfo::getInstance()->isGuest = false;
    addFriend("12", "sns-12", "Mira Lenz");
    StagePopup* card = openCard(5);
    giveRanking(card, kThreeRows);
    struct PhotoCase {
        int row;
        bool photo;
    };
    // Row 0 is an added friend and row 1 the player, who is not a guest here. Row 2 is player 40,
    // absent from the friends and so without a social id. It must have no clipping node either,
    // not just an empty one.
    const PhotoCase cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto photos = cardtest::findAll<ProfileSprite>(row(card, c.row));
        EXPECT_EQ(photos.size(), c.photo ? 1u : 0u);
        EXPECT_EQ(cardtest::findAll<loom::ClippingNode>(row(card, c.row)).size(), c.photo ? 1u : 0u);
    }
}

TEST_F(StagePopupTest, SendWandButtonGoesOncePerFriend) {
    addFriend("12", "sns-12", "Mira Lenz");
    addFriend("40", "sns-40", "Tomas");
    // Recorded before the ranking is given, because the row decides whether its button is dull
    // while it is being built.
    UserInfo::getInstance()->setFriendSendGift("40");
    StagePopup* card = openCard(5);
    giveRanking(card, kThreeRows);
    SpriteButton* toMira = row(card, 0)->getSendButton();
    SpriteButton* toTomas = row(card, 2)->getSendButton();
    ASSERT_TRUE(toMira && toTomas);
    EXPECT_FALSE(toTomas->isEnabled()) << "a wand already went to Tomas";
    // Tapping a dull button sends nothing.
    tap(toTomas);
    EXPECT_TRUE(queued("gift/postSendGift").empty());

    tap(toMira);
    frames(20);
    tap(toMira);
    // Calling the handler directly goes round the disabled button, so the handler itself has to
    // refuse a second wand.
    row(card, 0)->onSendGiftHandler();
    const auto sent = queued("gift/postSendGift");
    ASSERT_EQ(sent.size(), 1u) << "a wand goes once, whatever the taps";
    // The request needs both ids: the player id from the ranking row and the social id from the
    // friend added above.
    EXPECT_EQ(sent[0]->getParam("friendidx"), "12");
    EXPECT_EQ(sent[0]->getParam("friendid"), "sns-12");
    EXPECT_FALSE(toMira->isEnabled());

    // Turned round before the server answered: the rebuilt row stays dull.
    landscape();
    // The list is built anew here, so the row and its button are fetched again instead of using
    // toMira.
    card->updateResize();
    ASSERT_NE(row(card, 0), nullptr);
    EXPECT_FALSE(row(card, 0)->getSendButton()->isEnabled());
    row(card, 0)->onSendGiftHandler();
    EXPECT_EQ(queued("gift/postSendGift").size(), 1u);
}

TEST_F(StagePopupTest, RowWithoutIdsSendsNothing) {
    StagePopup* card = openCard(5);
    // Two ways to lack an id: player 40 is not among the friends added here, so no social id is
    // known, and the second row does not even name a player.
    giveRanking(card, R"([{"A":"40","C":3},{"C":9}])");
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(row(card, i), nullptr);
        row(card, i)->onSendGiftHandler();
    }
    EXPECT_TRUE(queued("gift/postSendGift").empty());
}

TEST_F(StagePopupTest, TurningRoundRebuildsTheListWithTheSameRows) {
    addFriend("12", "sns-12", "Mira Lenz");
    StagePopup* card = openCard(5);
    giveRanking(card, kThreeRows);
    ListScrollView* before = rankList(card);
    ASSERT_NE(before, nullptr);
    // In portrait the rows run sideways, so the place in the ranking shows in x: the third row
    // lies at 290.
    EXPECT_EQ(before->getDirection(), ListScrollView::Direction::Horizontal);
    EXPECT_EQ(before->getPosition(), loom::Vec2(-258, -380));
    EXPECT_EQ(row(card, 2)->getPosition(), loom::Vec2(290, 125));

    landscape();
    card->updateResize();
    ListScrollView* after = rankList(card);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getDirection(), ListScrollView::Direction::Vertical);
    EXPECT_EQ(after->getPosition(), loom::Vec2(149, -255));
    EXPECT_EQ(card->getFrameLayer()->getPosition(), loom::Vec2(0, 0));
    EXPECT_EQ(cardtest::picturePath(card->getRankLayer()->getChildByTag(StagePopup::kRankBackgroundTag)),
              "images/popup/stage/cbg_rank.png");
    // Counted by hand, since a lookup by tag returns a single child and would not reveal an old
    // list left beside the new one.
    int lists = 0;
    for (loom::Node* child : card->getRankLayer()->getChildren())
        lists += child->getTag() == StagePopup::kRankListTag;
    EXPECT_EQ(lists, 1);
    const char* names[] = {"Mira", "Me", "Friend"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(row(card, i), nullptr);
        EXPECT_EQ(cardtest::textsOf(row(card, i)).at(0), names[i]);
    }
}

TEST_F(StagePopupTest, EmptyRankingInvitesFriends) {
    struct EmptyCase {
        bool landscape;
        loom::Vec2 messageAt;
        loom::Vec2 inviteAt;
    };
    // The button sits 100 below the message in landscape but only 70 in portrait, so each needs
    // its own place.
    const EmptyCase cases[] = {{true, {280, 0}, {280, -100}}, {false, {2, -290}, {2, -360}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
        if (c.landscape)
            landscape();
        else
            portrait();
        StagePopup* card = openCard(5);
        giveRanking(card, "[]");
        auto* message =
            dynamic_cast<TextBox*>(card->getRankLayer()->getChildByTag(StagePopup::kNoFriendsTag));
        auto* invite =
            dynamic_cast<SpriteButton*>(card->getRankLayer()->getChildByTag(StagePopup::kInviteTag));
        ASSERT_TRUE(message && invite);
        EXPECT_EQ(message->getText(), "No friends have played this stage yet.");
        EXPECT_EQ(message->getPosition(), c.messageAt);
        EXPECT_EQ(invite->getPosition(), c.inviteAt);
        EXPECT_EQ(cardtest::caption(invite), "Invite");
        EXPECT_TRUE(invite->isEnabled());
        EXPECT_EQ(rankList(card), nullptr);
        // Turning round moves the message and the button.
        if (c.landscape)
            portrait();
        else
            landscape();
        card->updateResize();
        // The message node survives the turn and is only moved, so the pointer taken before it
        // still serves, unlike a pointer to the rank list.
        EXPECT_NE(message->getPosition(), c.messageAt);
        card->onClose();
        frames(kCloseFrames);
    }
}

TEST_F(StagePopupTest, AnythingButAnArrayShowsNothing) {
    StagePopup* card = openCard(5);
    // All four are valid JSON but no array. They must not be taken for an empty ranking, which
    // would show the message and the invite button.
    for (const char* json : {"{}", "5", "\"rows\"", "null"}) {
        SCOPED_TRACE(json);
        giveRanking(card, json);
        for (int tag : {StagePopup::kNoFriendsTag, StagePopup::kInviteTag, StagePopup::kRankListTag})
            EXPECT_EQ(card->getRankLayer()->getChildByTag(tag), nullptr);
    }
    // A reply without "friends" leaves the area blank too.
    rapidjson::Document reply;
    // Here "friends" is present but holds an object, so a packet_status of 0 alone does not bring
    // up a list.
    reply.Parse(R"({"packet_status":0,"friends":{"A":"1"}})");
    card->showOnlineRanking(reply);
    EXPECT_EQ(rankList(card), nullptr);
    EXPECT_EQ(card->getRankLayer()->getChildByTag(StagePopup::kNoFriendsTag), nullptr);
}

TEST_F(StagePopupTest, SecondRankingReplacesTheFirst) {
    StagePopup* card = openCard(5);
    // Goes from empty to full and back to empty, so each kind of content has to clear away the
    // other.
    giveRanking(card, "[]");
    giveRanking(card, kSixRows);
    EXPECT_EQ(card->getRankLayer()->getChildByTag(StagePopup::kNoFriendsTag), nullptr);
    EXPECT_EQ(card->getRankLayer()->getChildByTag(StagePopup::kInviteTag), nullptr);
    ASSERT_NE(rankList(card), nullptr);
    // Exactly 6, so the new rows stand alone in the list.
    EXPECT_EQ(rankList(card)->getTotalCount(), 6);
    giveRanking(card, "[]");
    EXPECT_EQ(rankList(card), nullptr);
    EXPECT_NE(card->getRankLayer()->getChildByTag(StagePopup::kNoFriendsTag), nullptr);
}

TEST_F(StagePopupTest, OfflineRankingShowsTheOwnBestTimeOfAClearedStage) {
    struct OfflineCase {
        const char* name;
        int star;
        int playtime;
        bool row;
    };
    // A record without stars gives the same view as an empty ranking. With 3 stars and 75 seconds
    // the single own row reads 01:15.
    const OfflineCase cases[] = {{"never cleared", 0, 0, false}, {"cleared before", 3, 75, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRecord(6, c.star, c.playtime);
        StagePopup* card = openCard(6);
        card->showOfflineRanking();
        if (c.row) {
            ASSERT_NE(rankList(card), nullptr);
            EXPECT_EQ(rankList(card)->getTotalCount(), 1);
            EXPECT_EQ(cardtest::textsOf(row(card, 0)), (std::vector<std::string>{"Me", "01:15"}));
        } else {
            EXPECT_NE(card->getRankLayer()->getChildByTag(StagePopup::kInviteTag), nullptr);
        }
        card->onClose();
        frames(kCloseFrames);
    }
}

TEST_F(StagePopupTest, PreviewDrawsThePaintedCellsInItsCorner) {
    struct PreviewCase {
        int step;
        std::string pattern;
        loom::Vec2 corner;
        std::size_t cells;
        float cell;
    };
    // The pattern is read as a square whose side is the whole part of the root of its length,
    // fitted into 110 points. 25 characters give 5 a side and cells of 22; 4 give 2 and 55. Ten
    // give 3 a side, so the painted tenth character falls outside and nothing is drawn. Three give
    // a side of 1, and only the first character counts. The steps fill top left, top right, bottom
    // left and bottom right.
    const PreviewCase cases[] = {
        {1, std::string(25, '1'), {-142, 114}, 25, 22},
        {2, "1001", {-28, 114}, 2, 55},
        {3, "0000000001", {-142, 0}, 0, 110.0f / 3},
        {4, "1x1", {-28, 0}, 1, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        loom::RefPtr<StagePopup> card = StagePopup::create();
        card->stage = 5;
        card->onCreatePreview(c.step, c.pattern);
        loom::Node* preview = card->getFrameLayer()->getChildByName("preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getPosition(), c.corner);
        ASSERT_EQ(preview->getChildrenCount(), c.cells);
        // A preview without painted cells has no first child to measure.
        if (c.cells == 0) continue;
        loom::Node* first = preview->getChildren().at(0);
        // The scale is the cell size over 50, so 22 gives 0.44. Cells are placed by their centre
        // and run downwards from the top left corner, so the first of these lies at 11, -11.
        EXPECT_FLOAT_EQ(first->getScaleX(), c.cell / 50);
        EXPECT_FLOAT_EQ(first->getPositionX(), c.cell / 2);
        EXPECT_FLOAT_EQ(first->getPositionY(), -c.cell / 2);
    }
    // The 25-cell square: the last cell at the bottom right of the 110-point corner.
    loom::RefPtr<StagePopup> card = StagePopup::create();
    card->onCreatePreview(1, std::string(25, '1'));
    loom::Node* last = card->getFrameLayer()->getChildByName("preview")->getChildren().back();
    // Four whole cells and a half: 4 x 22 + 11 = 99, with y negative because rows go down.
    EXPECT_EQ(last->getPosition(), loom::Vec2(99, -99));

    loom::RefPtr<StagePopup> empty = StagePopup::create();
    // An empty pattern adds no preview node at all, whereas a pattern with nothing painted leaves
    // an empty one.
    empty->onCreatePreview(1, "");
    EXPECT_EQ(empty->getFrameLayer()->getChildByName("preview"), nullptr);
}

TEST_F(StagePopupTest, CloseButtonClosesWithTheClearedResult) {
    StagePopup* card = openCard(5);
    tap(card->getFrameLayer()->getChildByTag(StagePopup::kCloseTag));
    frames(kCloseFrames);
    // One result for one tap. The card was opened for stage 5, yet the result carries stage 0 and
    // no confirmation, so closing cannot be mistaken for a choice to play.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].stage, 0);
    EXPECT_FALSE(results[0].confirmed);
    EXPECT_FALSE(onScene(card));
}

}  // namespace
