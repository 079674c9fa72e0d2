/*
 * Shared fixture that runs the real messages page against singletons whose state it resets around
 * each test. A test sets the screen size and friends, calls openPage, and then drives the page
 * through its handlers. What the page asks for stays in NetworkHandler's queue, where queued reads
 * it and replyTo answers it by hand. Each reply is followed by one frame before the test looks at
 * the result through rows, cells, viewTexts or shownNotice. The queue, user data, content size and
 * close counter are shared state, so a test that loops over cases has to reset what it counts.
 */
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/FacebookUtil.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/ButtonGroup.h"
#include "foundation/LanguageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "map/InboxContent.h"
#include "map/InboxListItem.h"
#include "map/SendListItem.h"
#include "support/TestEnvironment.h"

namespace inboxtest {

// Fills the index, the social id and the full name, in that order; all three are strings, so
// swapped arguments would still compile.
inline FriendInfo friendOf(const std::string& idx, const std::string& snsId, const std::string& name) {
    FriendInfo info;
    info.A = idx;
    info.B = snsId;
    info.C = name;
    return info;
}

// One queued gift command as the server would read it.
struct Sent {
    std::string cmd;
    // Comma-separated lists for the bulk commands, a single value for the others.
    std::string indexes;
    std::string ids;
};

// The messages page alone in a scene: the pack's pictures and English texts, a signed-in player
// with friends, requests left in the queue (no server) so each test reads what was asked, and the
// drawer's close event counted. Inbox replies are played to the gift service by hand.
class InboxTest : public ::testing::Test {
protected:
    static constexpr int kLandscapeWidth = 1100;
    static constexpr int kLandscapeHeight = 640;

    // The environment comes up first and goes down last, so the singletons and the scene are used
    // only while it exists.
    void SetUp() override {
        env = std::make_unique<TestEnvironment>();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        // The queue belongs to a singleton, so requests left by an earlier test would otherwise be
        // counted in this one.
        NetworkHandler::getInstance()->queue.clear();
        UserInfo::destroyInstance();
        FacebookUtil::destroyInstance();
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        // Kept because GameConfig is not destroyed between tests; TearDown puts this size back for
        // whatever runs next.
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(kLandscapeWidth, kLandscapeHeight);
        SoundManager::getInstance()->bgmType = BGM_NONE;
        TimerUtil::getInstance()->initTimer();
        UserInfo* user = UserInfo::getInstance();
        user->isGuest = false;
        user->friends = {friendOf("11", "fb11", "Ann Lee"), friendOf("12", "fb12", "Bo Park"),
                         friendOf("13", "fb13", "Cy Ray")};
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene.get());
        // The lambda captures this, so the listener must be removed before the fixture goes away.
        // TearDown does that first, while the dispatcher is still up.
        closeListener =
            dispatcher()->addCustomListener("close_navigate", [this](loom::CustomEvent*) { ++closes; });
        frames(20);
    }
    void TearDown() override {
        if (closeListener) dispatcher()->removeListener(closeListener);
        // The page and scene references are dropped before the singletons are destroyed.
        page = nullptr;
        scene = nullptr;
        NetworkHandler::getInstance()->queue.clear();
        FacebookUtil::destroyInstance();
        UserInfo::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
        env.reset();
    }

    static loom::EventDispatcher* dispatcher() { return loom::Director::getInstance()->getEventDispatcher(); }
    // Steps the director by hand at a fixed 1/60 second, so tests do not depend on the wall clock.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }

    void portrait() { config->setContentSize(640, 1100); }

    // The fixture keeps its own reference, so page stays valid after removeFromParent. A second
    // call does not take the earlier page off the scene; the caller must do that first.
    InboxContent* openPage() {
        page = InboxContent::create();
        scene->addChild(page.get());
        frames(1);
        return page.get();
    }

    // The server's inbox reply: requests from these user indexes, gifts from those.
    static void inboxReply(const std::vector<std::string>& requests, const std::vector<std::string>& gifts) {
        // Requests are keyed by useridx and gifts by friendidx. Request "11" and gift "12" give a
        // requestlist of {"useridx":"11"} and a giftlist of {"friendidx":"12"}. Values are pasted
        // in unescaped, so pass plain indexes.
        std::string json = "{\"packet_status\":0,\"requestlist\":[";
        for (size_t i = 0; i < requests.size(); ++i)
            json += (i ? ",{\"useridx\":\"" : "{\"useridx\":\"") + requests[i] + "\"}";
        json += "],\"giftlist\":[";
        for (size_t i = 0; i < gifts.size(); ++i)
            json += (i ? ",{\"friendidx\":\"" : "{\"friendidx\":\"") + gifts[i] + "\"}";
        json += "]}";
        rapidjson::Document reply;
        reply.Parse(json.c_str());
        // Handed straight to the gift service. Unlike replyTo, this helper takes no request off
        // the queue itself.
        FacebookUtil::getInstance()->fbGetInboxCompleted(true, reply);
        frames(1);
    }

    // Returns matches in queue order and leaves the queue as it is, so the size of the result is
    // the number of requests still unanswered.
    static std::vector<Sent> queued(const std::string& cmd) {
        std::vector<Sent> found;
        for (const auto& request : NetworkHandler::getInstance()->queue) {
            if (request->cmd != cmd) continue;
            // The two bulk commands carry their friends under other parameter names than the
            // single ones, so a new bulk command has to be added here to be read correctly.
            const bool bulk = cmd == "gift/postSendGiftAll" || cmd == "gift/postReceiveGiftAll";
            found.push_back({request->cmd, request->getParam(bulk ? "friendsidx" : "friendidx"),
                             request->getParam(bulk ? "facebooksid" : "friendid")});
        }
        return found;
    }

    // The server's reply to the last queued request of that command, played to its sender.
    static void replyTo(const std::string& cmd, const std::string& json) {
        // The loop has no break, so the latest match wins when the same command was queued twice.
        NetworkRequest* last = nullptr;
        for (const auto& request : NetworkHandler::getInstance()->queue)
            if (request->cmd == cmd) last = request.get();
        // A fatal assertion returns from this helper only; the calling test carries on, marked as
        // failed.
        ASSERT_NE(last, nullptr) << "nothing queued for " << cmd;
        rapidjson::Document reply;
        reply.Parse(json.c_str());
        // Answered, it leaves the queue as the handler would let it go.
        loom::RefPtr<NetworkRequest> held(last);
        auto& queue = NetworkHandler::getInstance()->queue;
        queue.erase(std::find(queue.begin(), queue.end(), held));
        // Called after the erase, so a callback that queues a new request cannot disturb the
        // iterator, and the answered one is no longer counted.
        held->callback(true, reply);
        frames(1);
    }
    static void accepted(const std::string& cmd) { replyTo(cmd, R"({"packet_status":0})"); }

    static GameManager* manager() { return GameManager::getInstance(); }
    // The notice on the scene, if any.
    NoticePopup* shownNotice() const {
        // A notice that is already closing may still be a child of the scene, so it is skipped and
        // counts as gone.
        for (loom::Node* child : scene->getChildren())
            if (auto* notice = dynamic_cast<NoticePopup*>(child))
                if (!notice->isClosing()) return notice;
        return nullptr;
    }

    // Inbox rows still in the list, by tag.
    std::vector<InboxListItem*> rows() const {
        std::vector<InboxListItem*> found;
        ListScrollView* list = page ? page->getList() : nullptr;
        // The page may still point to a list that is no longer in the current view, so the list
        // counts only while it hangs under the list node.
        if (!list || list->getParent() != page->getListNode()) return found;
        // Tags start at 1. A removed row leaves a gap that is skipped, so a position in the result
        // need not match tag - 1.
        for (int tag = 1; tag <= list->getTotalCount(); ++tag)
            if (auto* row = list->getChildByTag<InboxListItem>(tag)) found.push_back(row);
        return found;
    }
    // Works as rows does, for the send grid. While no cell has been removed, the cell with tag n
    // is at position n - 1, which SendViewTest relies on.
    std::vector<SendListItem*> cells() const {
        std::vector<SendListItem*> found;
        ListScrollView* list = page ? page->getList() : nullptr;
        if (!list || list->getParent() != page->getListNode()) return found;
        for (int tag = 1; tag <= list->getTotalCount(); ++tag)
            if (auto* cell = list->getChildByTag<SendListItem>(tag)) found.push_back(cell);
        return found;
    }
    // Texts of the text boxes directly in the current view.
    std::vector<std::string> viewTexts() const {
        std::vector<std::string> texts;
        if (!page) return texts;
        for (loom::Node* child : page->getListNode()->getChildren())
            if (auto* box = dynamic_cast<TextBox*>(child)) texts.push_back(box->getText());
        return texts;
    }
    // Needs both the button and the message, since either one alone would not prove that the
    // invite view is up.
    bool showsInvite() const {
        const std::vector<std::string> texts = viewTexts();
        const std::string invite = LanguageManager::getInstace()->getText("popup_msg_no_facebook_friends");
        return page && page->getInviteButton() &&
               std::find(texts.begin(), texts.end(), invite) != texts.end();
    }

    std::unique_ptr<TestEnvironment> env;
    GameConfig* config = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
    loom::RefPtr<loom::Scene> scene;
    loom::RefPtr<InboxContent> page;
    loom::EventListener* closeListener = nullptr;
    // Counts over the whole test and is not reset by openPage.
    int closes = 0;
};

}  // namespace inboxtest
