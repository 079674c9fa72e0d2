/*
 * Runs profile sprites against a small HTTP server on the loopback address and checks what they
 * show before, during and after a download. A test scripts the server's answers, puts a sprite
 * into the scene and pumps frames until it turns visible or the HTTP client has nothing pending,
 * then compares the sprite's state with the server's hit counts. The server answers on threads of
 * its own, so counts, scripts and the release flag are shared under one mutex. The HTTP client and
 * the user info are singletons, which the fixture clears between tests.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PictureFiles.h"
#include "bridge/StandInActivity.h"
#include "core/UserInfo.h"
#include "engine/EngineServices.h"
#include "foundation/ProfileSprite.h"
#include "support/TestEnvironment.h"
#include "support/FramePump.h"

namespace {

const char* const kDefaultPicture = "images/common/icon/icon_profile.png";

// One scripted answer of the picture server.
struct Reply {
    // Status and body are set apart from each other, so a script can pair a good status with a
    // useless body, or a failure with a good picture.
    int status;
    enum Body { Picture, Text, CutPicture } body;
};

const Reply kPicture = {200, Reply::Picture};
const Reply kServerError = {500, Reply::Picture};  // a picture body does not make a failure good
const Reply kNotFound = {404, Reply::Text};
const Reply kTextPage = {200, Reply::Text};  // "success" that is no picture
const Reply kCutPicture = {200, Reply::CutPicture};

// A loopback picture server on its own thread. Every "/<id>/picture" answers from that id's
// script, then with the picture; "/hold/<id>/picture" waits until released.
class PictureServer {
public:
    // The picture is 100 x 50, unlike the square 64 x 64 default, so a scale shows which of the
    // two it was worked out from.
    PictureServer() : picture_(PictureFiles::pngBytes(100, 50)) {
        // One request per connection: an idle kept-alive connection would otherwise hold a server
        // thread and slow down the shutdown.
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/hold/([^/]+)/picture)", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the wait, so a test can tell that a request has arrived while it is
            // still held. It also has to come before the lock below, because countHit takes the
            // same non-recursive mutex.
            countHit("hold/" + req.matches[1].str());
            std::unique_lock<std::mutex> lock(mutex_);
            // The limit of ten seconds lets the handler finish even when a test ends early without
            // a release.
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            lock.unlock();
            answer(kPicture, res);
        });
        // The id cannot contain a slash, so this pattern does not match the "/hold/<id>/picture"
        // addresses, whichever route is registered first.
        server_.Get(R"(/([^/]+)/picture)", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.matches[1].str();
            Reply reply = kPicture;
            {
                // The reply is copied out under the lock and sent after it, so sending does not
                // block a test that reads the counts.
                std::lock_guard<std::mutex> lock(mutex_);
                ++hits_[id];
                std::deque<Reply>& script = scripts_[id];
                if (!script.empty()) {
                    reply = script.front();
                    script.pop_front();
                }
            }
            answer(reply, res);
        });
        // Binding comes before the thread starts, so the port is known by the time url() is first
        // called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor then waits until the server runs: the first request must find it
        // listening, and the destructor needs a running server to stop.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~PictureServer() {
        // Held handlers have to be let go first; the join would otherwise wait for them until
        // their ten seconds are over. The join in turn must come before the members go, since the
        // handlers use them.
        release();
        server_.stop();
        thread_.join();
    }

    // The id goes into the path as it stands, so a test can pass "v12.0/G_1006" for a longer path
    // or "/G_1007" for a double slash.
    std::string url(const std::string& id) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + id + "/picture?type=square";
    }
    std::string heldUrl(const std::string& id) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/hold/" + id + "/picture?type=square";
    }

    // Replaces whatever is left of an earlier script for this id; the hit count goes on.
    void script(const std::string& id, const std::vector<Reply>& replies) {
        std::lock_guard<std::mutex> lock(mutex_);
        scripts_[id].assign(replies.begin(), replies.end());
    }
    // Reads 0 for an id that was not asked for. Held addresses are counted under "hold/" plus the
    // id.
    int hits(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[id];
    }
    // Stays in force: once released, later held requests pass straight through.
    void release() {
        {
            // Setting the flag under the mutex keeps a handler from missing the wake-up between
            // its check of the flag and its sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

private:
    void countHit(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++hits_[id];
    }
    void answer(const Reply& reply, httplib::Response& res) const {
        res.status = reply.status;
        if (reply.body == Reply::Text) {
            res.set_content("<html>no picture here</html>", "text/html");
            return;
        }
        std::string bytes(picture_.begin(), picture_.end());
        // A third of the bytes still starts like a PNG and comes with status 200 and an image
        // type, so just the decoding can show that it is broken.
        if (reply.body == Reply::CutPicture) bytes.resize(bytes.size() / 3);
        res.set_content(bytes, "image/png");
    }

    // Filled in the constructor and only read afterwards, so the handlers use it without the lock.
    std::vector<uint8_t> picture_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards release_, hits_ and scripts_, which both the test's thread and the handlers touch.
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::map<std::string, int> hits_;
    std::map<std::string, std::deque<Reply>> scripts_;
};

class ProfileSpriteTest : public ::testing::Test {
protected:
    // The pictures are written before a sprite is created, because the default one is shown from
    // the start. At 64 x 64 in the usual 32 x 48 box its scale is min(32/64, 48/64) = 0.5, the
    // value many tests expect. A failed write ends the test before its body runs.
    void SetUp() override {
        gk::StandInActivity::reset();
        UserInfo::destroyInstance();
        UserInfo::getInstance()->isGuest = false;
        ASSERT_TRUE(pictures.write(kDefaultPicture, 64, 64));
        ASSERT_TRUE(pictures.write("images/common/default.png", 16, 16));
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene.get());
    }
    void TearDown() override {
        // The test's local server is already gone here; a request left over would otherwise run on
        // into the next test.
        loom::HttpClient::getInstance()->cancelAll();
        UserInfo::destroyInstance();
        gk::StandInActivity::reset();
    }

    // The sprite returned is not owned by the caller: the scene holds it, so the pointer is good
    // only while the sprite stays in the scene or something else keeps a reference.
    ProfileSprite* profile(const std::string& url, int width = 32, int height = 48) {
        ProfileSprite* sprite = ProfileSprite::create(url, kDefaultPicture, width, height);
        if (sprite) scene->addChild(sprite);
        return sprite;
    }

    // The cap turns a wait for something that does not happen into a failed assertion instead of a
    // hang.
    static bool pumpUntil(const std::function<bool()>& done, int frameCap = 20000) {
        return gktest::pumpFramesUntil(done, frameCap);
    }
    static void frames(int count) {
        // The condition is never met, so the count alone ends the pumping.
        pumpUntil([] { return false; }, count);
    }
    static bool idle() { return loom::HttpClient::getInstance()->getPendingCount() == 0; }

    // Declared before pictures, whose initializer reads env.writableDir; members are set up in the
    // order of their declaration.
    TestEnvironment env;
    PictureFiles pictures{env.writableDir};
    loom::RefPtr<loom::Scene> scene;
};

// A cached picture comes before all the other rules, so it shows for guests and offline too.
// Without one, a download needs an address with a non-guest id, a player who is no guest, and a
// connection.
TEST_F(ProfileSpriteTest, SettingUpShowsTheCachedOrDefaultPictureAndDownloadsOnlyWhenItMay) {
    PictureServer server;
    // Cached under its address without a request. At 40 x 20 in a 32 x 48 box its scale is
    // min(32/40, 48/20) = 0.8.
    loom::TextureCache::getInstance()->addImageData(PictureFiles::pngBytes(40, 20), server.url("seen"));
    struct Case {
        const char* name;
        std::string url;
        bool guestPlayer;
        bool online;
        bool downloads;
        // shownKey and scale describe the sprite right after creation, before a download can have
        // ended.
        std::string shownKey;
        float scale;
    } cases[] = {
        {"friend", server.url("1001"), false, true, true, kDefaultPicture, 0.5f},
        {"guest id", server.url("G_1002"), false, true, false, kDefaultPicture, 0.5f},
        {"guest marker", "G_", false, true, false, kDefaultPicture, 0.5f},
        {"guest id behind a host path", server.url("v12.0/G_1006"), false, true, false, kDefaultPicture, 0.5f},
        {"guest id behind a closing slash", server.url("/G_1007"), false, true, false, kDefaultPicture, 0.5f},
        {"capital G inside an id", server.url("10G03"), false, true, true, kDefaultPicture, 0.5f},
        {"capital G as an id", server.url("Gunnar"), false, true, true, kDefaultPicture, 0.5f},
        {"guest player", server.url("1004"), true, true, false, kDefaultPicture, 0.5f},
        {"offline", server.url("1005"), false, false, false, kDefaultPicture, 0.5f},
        {"no address", "", false, true, false, kDefaultPicture, 0.5f},
        {"downloaded before", server.url("seen"), false, true, false, server.url("seen"), 0.8f},
        {"downloaded before, offline", server.url("seen"), false, false, false, server.url("seen"), 0.8f},
        {"downloaded before, guest", server.url("seen"), true, true, false, server.url("seen"), 0.8f},
    };
    for (const Case& c : cases) {
        // Both switches outlive a row, so each row sets both.
        UserInfo::getInstance()->isGuest = c.guestPlayer;
        gk::StandInActivity::setNetworkConnected(c.online);
        ProfileSprite* sprite = profile(c.url);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->getPhotoUrl(), c.url) << c.name;
        EXPECT_EQ(sprite->getTexturePath(), c.shownKey) << c.name;
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale) << c.name;
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale) << c.name;
        EXPECT_EQ(sprite->isVisible(), !c.downloads) << "hidden while downloading: " << c.name;
        EXPECT_EQ(sprite->getPhotoRequest() != nullptr, c.downloads) << c.name;
        // A count of exactly one works because the row before was pumped until nothing was
        // pending.
        EXPECT_EQ(loom::HttpClient::getInstance()->getPendingCount(), c.downloads ? 1u : 0u) << c.name;
        if (c.downloads) {
            // A request's tag is the address followed by the number of the try, counted from 0.
            EXPECT_EQ(sprite->getPhotoRequest()->getTag(), c.url + "0") << c.name;
            EXPECT_EQ(sprite->getPhotoRequest()->getMethod(), loom::HttpRequest::Method::Get) << c.name;
            ASSERT_TRUE(pumpUntil([sprite] { return sprite->isVisible(); })) << c.name;
            EXPECT_EQ(sprite->getTexturePath(), c.url) << c.name;
        }
        sprite->removeFromParent();
        ASSERT_TRUE(pumpUntil(idle)) << c.name;
    }
    // A sprite may look right and still have asked in vain, so the server's own counts are checked
    // as well.
    EXPECT_EQ(server.hits("G_1002") + server.hits("1004") + server.hits("1005") + server.hits("seen"), 0);
    EXPECT_TRUE(idle());
}

TEST_F(ProfileSpriteTest, APictureIsAskedForAtMostFourTimes) {
    PictureServer server;
    struct Case {
        const char* id;
        std::vector<Reply> replies;
        // The number of requests that must reach the server. "2003" fails three times, finds its
        // script used up and gets the picture on the fourth try; "2006" stops after four of its
        // six replies and leaves two unused.
        int tries;
        bool downloaded;
    } cases[] = {
        {"2001", {}, 1, true},
        {"2002", {kServerError}, 2, true},
        {"2003", {kServerError, kTextPage, kNotFound}, 4, true},
        {"2004", {kCutPicture, kCutPicture, kCutPicture}, 4, true},
        {"2005", {kServerError, kServerError, kServerError, kServerError}, 4, false},
        {"2006", {kTextPage, kNotFound, kCutPicture, kServerError, kServerError, kServerError}, 4, false},
    };
    for (const Case& c : cases) {
        server.script(c.id, c.replies);
        const std::string url = server.url(c.id);
        ProfileSprite* sprite = profile(url);
        ASSERT_NE(sprite, nullptr) << c.id;
        std::vector<std::string> tags;
        // Notes each new tag once while frames go by. The request is null when no download runs,
        // and one request lasts several frames, hence the two checks.
        auto noteTag = [&] {
            if (loom::HttpRequest* r = sprite->getPhotoRequest())
                if (tags.empty() || tags.back() != r->getTag()) tags.push_back(r->getTag());
        };
        // Called once before the first frame, so that the tag of try 0 cannot be missed.
        noteTag();
        ASSERT_TRUE(pumpUntil([&] {
            noteTag();
            return sprite->isVisible();
        })) << c.id;
        frames(30);  // no try after the end
        EXPECT_EQ(server.hits(c.id), c.tries) << c.id;
        std::vector<std::string> expectedTags;
        for (int i = 0; i < c.tries; ++i) expectedTags.push_back(url + std::to_string(i));
        EXPECT_EQ(tags, expectedTags) << c.id;
        EXPECT_EQ(sprite->isDownloaded(), c.downloaded) << c.id;
        EXPECT_EQ(sprite->getTexturePath(), c.downloaded ? url : std::string(kDefaultPicture)) << c.id;
        // The count holds failed tries and goes back to 0 on success: "2004" fails three times and
        // still ends at 0, while giving up leaves it at 4.
        EXPECT_EQ(sprite->getRetryCount(), c.downloaded ? 0 : 4) << c.id;
        EXPECT_EQ(sprite->getPhotoRequest(), nullptr) << c.id;
        EXPECT_TRUE(idle()) << c.id;
        // The scale chosen for the default picture stays with the downloaded one.
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f) << c.id;
        sprite->removeFromParent();
    }
}

TEST_F(ProfileSpriteTest, AnAddressTheClientRefusesEndsOnTheDefaultPictureAfterFourTries) {
    // Plain http leaves this machine never; each try fails without contact.
    ProfileSprite* sprite = profile("http://graph.invalid/3001/picture?type=square");
    ASSERT_NE(sprite, nullptr);
    // Even a refused address does not fail inside create: the sprite starts hidden and the
    // failures come in with later frames.
    EXPECT_FALSE(sprite->isVisible());
    ASSERT_TRUE(pumpUntil([sprite] { return sprite->isVisible(); }));
    EXPECT_EQ(sprite->getRetryCount(), 4);
    EXPECT_EQ(sprite->getTexturePath(), kDefaultPicture);
    EXPECT_FALSE(sprite->isDownloaded());
}

TEST_F(ProfileSpriteTest, AnEmptyPictureIsSetUpInASecondStep) {
    PictureServer server;
    // No scene holds the sprite between the two steps, so the test keeps its own reference.
    loom::RefPtr<ProfileSprite> sprite = ProfileSprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getPhotoRequest(), nullptr);
    EXPECT_TRUE(idle());

    ASSERT_TRUE(sprite->initWithParams(server.url("8001"), kDefaultPicture, 64, 32));
    scene->addChild(sprite.get());
    EXPECT_EQ(sprite->getTexturePath(), kDefaultPicture);
    // Here the height decides: 64 x 64 in a 64 x 32 box gives min(64/64, 32/64) = 0.5.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    ASSERT_TRUE(pumpUntil([&] { return sprite->isVisible(); }));
    EXPECT_TRUE(sprite->isDownloaded());
}

TEST_F(ProfileSpriteTest, ASecondPictureOfADownloadedAddressShowsAtOnce) {
    PictureServer server;
    const std::string url = server.url("4001");
    ProfileSprite* first = profile(url);
    ASSERT_TRUE(pumpUntil([first] { return first->isVisible(); }));
    ASSERT_TRUE(first->isDownloaded());

    ProfileSprite* second = profile(url, 50, 50);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->getPhotoRequest(), nullptr);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    // Worked out from the downloaded picture: min(50/100, 50/50) = 0.5. The first sprite has the
    // same scale by another way, from the default picture in its own box.
    EXPECT_FLOAT_EQ(second->getScaleX(), 0.5f) << "100 x 50 fitted into 50 x 50";
    // Gives an unwanted second request time to reach the server before the hits are counted.
    frames(30);
    EXPECT_EQ(server.hits("4001"), 1);
}

TEST_F(ProfileSpriteTest, PicturesOfOneAddressShareTheDownloadInFlight) {
    PictureServer server;
    // A held address keeps the first download in flight while the second sprite is created.
    const std::string url = server.heldUrl("4101");
    ProfileSprite* first = profile(url);
    ProfileSprite* second = profile(url, 50, 50);
    ASSERT_NE(first->getPhotoRequest(), nullptr);
    EXPECT_EQ(second->getPhotoRequest(), first->getPhotoRequest()) << "one request for both";
    EXPECT_EQ(loom::HttpClient::getInstance()->getPendingCount(), 1u);
    EXPECT_FALSE(second->isVisible());

    server.release();
    ASSERT_TRUE(pumpUntil([&] { return first->isVisible() && second->isVisible(); }));
    EXPECT_EQ(server.hits("hold/4101"), 1);
    EXPECT_EQ(second->getTexture(), first->getTexture());
    EXPECT_EQ(second->getTexturePath(), url);
    EXPECT_EQ(second->getPhotoRequest(), nullptr);
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.5f);
    // 50/64 comes from the default picture shown at creation. Fitting the 100 x 50 download anew
    // would give 0.5, so this also shows that the scale is not worked out again.
    EXPECT_FLOAT_EQ(second->getScaleX(), 50.0f / 64) << "each keeps the scale of its own box";
}

TEST_F(ProfileSpriteTest, ASharedDownloadThatFailsEndsEveryPictureOnTheDefault) {
    PictureServer server;
    // Exactly enough failures for one series of tries; if each sprite ran its own, the fifth
    // request would get a picture.
    server.script("4201", {kServerError, kServerError, kServerError, kServerError});
    const std::string url = server.url("4201");
    ProfileSprite* first = profile(url);
    ProfileSprite* second = profile(url);
    ASSERT_TRUE(pumpUntil([&] { return first->isVisible() && second->isVisible(); }));
    frames(30);
    EXPECT_EQ(server.hits("4201"), 4) << "four tries in all, not four each";
    EXPECT_EQ(first->getTexturePath(), kDefaultPicture);
    EXPECT_EQ(second->getTexturePath(), kDefaultPicture);
    EXPECT_TRUE(idle());
}

TEST_F(ProfileSpriteTest, WhenTheDownloadingPictureGoesTheOneSharingItDownloadsInstead) {
    PictureServer server;
    const std::string url = server.heldUrl("4301");
    ProfileSprite* first = profile(url);
    ProfileSprite* second = profile(url);
    ASSERT_TRUE(pumpUntil([&] { return server.hits("hold/4301") == 1; }));
    // The reference keeps the request readable after its sprite is gone. It also keeps its memory
    // from being reused, so the comparison with the second sprite's request below means something.
    loom::RefPtr<loom::HttpRequest> abandoned = first->getPhotoRequest();
    first->removeFromParent();
    frames(1);  // the first picture is gone with the frame's pool
    EXPECT_TRUE(abandoned->isCancelled());
    // The second sprite had only shared the download, so it has to start a request of its own when
    // the first one's is cancelled.
    ASSERT_NE(second->getPhotoRequest(), nullptr);
    EXPECT_NE(second->getPhotoRequest(), abandoned.get());
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return second->isVisible(); }));
    EXPECT_EQ(second->getTexturePath(), url);
    ASSERT_TRUE(pumpUntil(idle));
}

TEST_F(ProfileSpriteTest, ReDownloadStartsOverAndReplacesTheCachedPicture) {
    PictureServer server;
    const std::string url = server.url("5001");
    ProfileSprite* sprite = profile(url);
    ASSERT_TRUE(pumpUntil([sprite] { return sprite->isVisible(); }));
    // Holding the old texture keeps its memory taken; a new texture at the same place would
    // otherwise look like the old one.
    loom::RefPtr<loom::Texture> before = sprite->getTexture();

    sprite->reDownload();
    // A new series of tries starts at 0 again.
    EXPECT_EQ(sprite->getPhotoRequest()->getTag(), url + "0");
    ASSERT_TRUE(pumpUntil(idle));
    EXPECT_EQ(server.hits("5001"), 2);
    EXPECT_NE(sprite->getTexture(), before.get()) << "a fresh texture under the same address";
    EXPECT_EQ(loom::TextureCache::getInstance()->getTextureForKey(url), sprite->getTexture());

    // Four failures after a good picture leave the default picture showing.
    server.script("5001", {kServerError, kServerError, kServerError, kServerError});
    sprite->reDownload();
    ASSERT_TRUE(pumpUntil(idle));
    // Two hits from before plus the four failed tries.
    EXPECT_EQ(server.hits("5001"), 6);
    EXPECT_EQ(sprite->getTexturePath(), kDefaultPicture);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_TRUE(sprite->isDownloaded()) << "the earlier picture stays cached";
}

TEST_F(ProfileSpriteTest, DownloadFailedTakesTheNextTryAndCancelsTheOneInFlight) {
    PictureServer server;
    const std::string url = server.heldUrl("6001");
    ProfileSprite* sprite = profile(url);
    ASSERT_TRUE(pumpUntil([&] { return server.hits("hold/6001") == 1; }));
    loom::RefPtr<loom::HttpRequest> first = sprite->getPhotoRequest();

    // Called by hand while the request is still held, so the failure counts although no answer has
    // come. The old request must be cancelled, or two downloads would be pending for one sprite.
    sprite->downloadFailed();
    EXPECT_TRUE(first->isCancelled());
    EXPECT_EQ(sprite->getRetryCount(), 1);
    EXPECT_EQ(sprite->getPhotoRequest()->getTag(), url + "1");
    EXPECT_EQ(loom::HttpClient::getInstance()->getPendingCount(), 1u);
    server.release();
    ASSERT_TRUE(pumpUntil(idle));
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getTexturePath(), url);
}

TEST_F(ProfileSpriteTest, APictureDestroyedWhileDownloadingGetsNoCallback) {
    PictureServer server;
    const std::string url = server.heldUrl("7001");
    // The test's own reference lets the badge outlive the sprite, so its listeners and parent can
    // still be checked afterwards.
    loom::RefPtr<loom::Node> badge = loom::Node::create();
    ProfileSprite* sprite = profile(url);
    ASSERT_NE(sprite, nullptr);
    sprite->addChild(badge.get());
    auto* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    dispatcher->addListenerWithSceneGraphPriority(loom::TouchOneListener::create(), sprite);
    dispatcher->addListenerWithSceneGraphPriority(loom::TouchOneListener::create(), badge.get());
    ASSERT_TRUE(pumpUntil([&] { return server.hits("hold/7001") == 1; }));
    // Kept for the same reason: the sprite's own hold on the request ends with the sprite.
    loom::RefPtr<loom::HttpRequest> request = sprite->getPhotoRequest();
    ASSERT_NE(request, nullptr);

    sprite->removeFromParent();
    frames(1);  // the last reference goes with the frame's pool
    EXPECT_TRUE(request->isCancelled());
    EXPECT_FALSE(request->isInFlight());
    EXPECT_TRUE(idle());
    EXPECT_EQ(dispatcher->countListenersForTarget(badge.get()), 0u) << "the descendants' listeners go too";
    // A parent pointer left in place would lead to a destroyed sprite.
    EXPECT_EQ(badge->getParent(), nullptr);

    // The server now answers the cancelled request, and the frames after it give a stray
    // completion time to run. It would show as a texture cached under the address.
    server.release();
    frames(120);
    EXPECT_FALSE(loom::TextureCache::getInstance()->hasTexture(url)) << "the completion never ran";
}

}  // namespace
