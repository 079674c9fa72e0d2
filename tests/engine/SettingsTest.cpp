/*
 * Exercises the settings store against a real JSON file in a temporary directory: typed values,
 * defaults, the moment changes are written, and recovery from a failed write or a damaged file.
 * Most tests set values, get them to disk through flush() or a frame, and then call reload(),
 * which forgets what is in memory and reads the file as a restart would.
 */
#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "support/TempDir.h"

using namespace loom;
namespace fs = std::filesystem;

class SettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = gktest::makeTempDir("gk-settings");
        // A fatal failure here keeps the test body from running. With an empty dir the path would
        // be a bare settings.json in the current directory.
        ASSERT_FALSE(dir.empty());
        path = (dir / "settings.json").string();
        settings()->setFilePath(path);
    }
    void TearDown() override {
        // The engine is torn down while the directory still exists, and only then is the directory
        // deleted.
        EngineTest::TearDown();
        gktest::removeTempDir(dir.string());
    }
    // Static, so the lambdas without captures in the case tables can call it.
    static Settings* settings() { return Settings::getInstance(); }

    fs::path dir;
    std::string path;
};

TEST_F(SettingsTest, TypedValuesComeBackAfterARestart) {
    settings()->setBool("bgm_enabled", false);
    settings()->setInt("user_coin", 1200);
    settings()->setInt64("user_brush_time", 4102444800LL);  // after 2038
    settings()->setFloat("volume", 0.5f);
    settings()->setDouble("ratio", 1.0 / 3);
    settings()->setString("language_code", "ko");
    ASSERT_TRUE(settings()->flush());
    settings()->reload();
    // The default is the opposite of the stored value, so a lost key would fail the check.
    EXPECT_FALSE(settings()->getBool("bgm_enabled", true));
    EXPECT_EQ(settings()->getInt("user_coin"), 1200);
    EXPECT_EQ(settings()->getInt64("user_brush_time"), 4102444800LL);
    EXPECT_FLOAT_EQ(settings()->getFloat("volume"), 0.5f);
    // A third has no finite decimal form, so this fails if the file keeps too few digits.
    EXPECT_DOUBLE_EQ(settings()->getDouble("ratio"), 1.0 / 3);
    EXPECT_EQ(settings()->getString("language_code"), "ko");
}

TEST_F(SettingsTest, MissingOrMistypedKeysGiveTheDefault) {
    settings()->setString("name", "text");
    settings()->setInt("count", 3);
    // The key exists but holds a string, and text is not converted to a number, nor a number to
    // text on the next line.
    EXPECT_EQ(settings()->getInt("name", 7), 7);
    EXPECT_EQ(settings()->getString("count", "d"), "d");
    EXPECT_TRUE(settings()->getBool("absent", true));
    EXPECT_DOUBLE_EQ(settings()->getDouble("count"), 3.0);  // numbers convert
    EXPECT_EQ(settings()->getInt("absent", -1), -1);
    settings()->setInt64("huge", 1LL << 40);
    // 1 << 40 doesn't fit an int and is held at the largest one. Plain truncation would give 0,
    // since its low 32 bits are all zero.
    EXPECT_EQ(settings()->getInt("huge"), INT32_MAX);
}

TEST_F(SettingsTest, ChangesReachTheDiskAtTheEndOfTheFrame) {
    settings()->setInt("user_stage", 12);
    // Setting a value changes memory only; the file first appears when the frame ends.
    EXPECT_FALSE(fs::exists(path));
    frames(1);
    settings()->reload();
    EXPECT_EQ(settings()->getInt("user_stage"), 12);
}

TEST_F(SettingsTest, AChangeReachesTheDiskAtTheEndOfTheFrameItIsMadeIn) {
    // Most changes come from inside a frame (a timer, an action's call, a reply), and the last
    // frame of all may be the one that ends the main loop.
    struct SavesOnExit : Scene {
        // Writes while the scene is leaving, which in the cases that end the loop is after the
        // frame's ordinary work.
        void onExit() override {
            Settings::getInstance()->setInt("user_stage", 7);
            Scene::onExit();
        }
    };
    struct SavesWhenFreed : Node {
        // Writes 8 rather than 7, so the result shows whether this write or the one in onExit came
        // last.
        ~SavesWhenFreed() override { Settings::getInstance()->setInt("user_stage", 8); }
    };
    struct Case {
        const char* name;
        std::function<void(Node* onStage)> change;
        int expected = 7;
    } cases[] = {
        {"between frames", [](Node*) { settings()->setInt("user_stage", 7); }},
        {"in a timer",
         [](Node* node) {
             node->scheduleOnce([](float) { settings()->setInt("user_stage", 7); }, 0, "save");
         }},
        {"in an action's call",
         [](Node* node) { node->runAction(Call::create([] { settings()->setInt("user_stage", 7); })); }},
        {"in the frame that ends the loop",
         [](Node*) {
             settings()->setInt("user_stage", 7);
             Director::getInstance()->end();
         }},
        {"as the scene leaves when the loop ends", [](Node*) { Director::getInstance()->end(); }},
        {"as an object freed on the way out goes",
         [](Node*) {
             createAutoreleased<SavesWhenFreed>();  // goes after the scene has left
             Director::getInstance()->end();
         },
         8},
        {"as an object freed at the end of a frame goes", [](Node*) { createAutoreleased<SavesWhenFreed>(); },
         8},
    };
    for (const Case& c : cases) {
        Director::reset();
        settings()->setFilePath(path);
        // Clears what the previous case left on disk, which could otherwise pass for this case's
        // own write.
        settings()->deleteKey("user_stage");
        ASSERT_TRUE(settings()->flush());
        director()->runWithScene(createAutoreleased<SavesOnExit>());
        Node* node = Node::create();
        director()->getRunningScene()->addChild(node);
        c.change(node);
        // There is no flush call after the change, so this single frame has to get it to disk.
        frames(1);
        settings()->reload();  // what a restart would find
        EXPECT_EQ(settings()->getInt("user_stage"), c.expected) << c.name;
    }
}

TEST_F(SettingsTest, DeletedKeysStayDeleted) {
    settings()->setString("payment_info", "receipt");
    settings()->flush();
    EXPECT_TRUE(settings()->hasKey("payment_info"));
    settings()->deleteKey("payment_info");
    // Until this flush the file still holds the key, and reload would bring it back.
    settings()->flush();
    settings()->reload();
    EXPECT_FALSE(settings()->hasKey("payment_info"));
}

TEST_F(SettingsTest, ACrashBetweenWriteAndRenameKeepsTheLastGoodStore) {
    settings()->setInt("user_coin", 100);
    ASSERT_TRUE(settings()->flush());
    settings()->setInt("user_coin", 999);
    // Makes the next flush fail with 999 unsaved. The earlier file must be untouched, so reload
    // finds 100 and a store that still parses.
    settings()->failNextFlushBeforeRename();
    EXPECT_FALSE(settings()->flush());
    settings()->reload();  // the process died; a new one starts
    EXPECT_EQ(settings()->getInt("user_coin"), 100);
    EXPECT_FALSE(settings()->lastLoadFoundCorruptFile());
}

TEST_F(SettingsTest, ACorruptStoreIsSetAsideAndStartsEmpty) {
    // The closing brace is missing, so the text is not valid JSON. The temporary stream closes at
    // the end of the statement, before reload reads the file.
    std::ofstream(path) << "{\"user_coin\": 1";
    std::string log;
    setLogCapture(&log);
    settings()->reload();
    // Capture has to stop before log, a local, goes out of scope.
    setLogCapture(nullptr);
    EXPECT_TRUE(settings()->lastLoadFoundCorruptFile());
    EXPECT_FALSE(settings()->hasKey("user_coin"));
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
    EXPECT_NE(log.find("settings"), std::string::npos);
    // The store must still be usable after the damaged file was moved away.
    settings()->setInt("user_coin", 5);
    EXPECT_TRUE(settings()->flush());
    settings()->reload();
    EXPECT_EQ(settings()->getInt("user_coin"), 5);
}

TEST_F(SettingsTest, KeysAreOpaqueText) {
    // Covers keys that need JSON escapes, look like a path or a format string, are empty, or hold
    // a multi-byte UTF-8 character.
    const std::string keys[] = {"a\"b", "../../etc/passwd", "line\nbreak", "%s_%d_%d", "", "\xed\x95\x9c"};
    int i = 0;
    // Each key gets its own number, 1 to 6, so two keys that ended up as one would show as a wrong
    // value.
    for (const auto& key : keys) settings()->setInt(key, ++i);
    settings()->flush();
    settings()->reload();
    i = 0;
    for (const auto& key : keys) EXPECT_EQ(settings()->getInt(key), ++i) << key;
    // Would be true if the first key had been cut off at its quote.
    EXPECT_FALSE(settings()->hasKey("a"));
    EXPECT_FALSE(fs::exists(dir / "../../etc/passwd.json"));
}
