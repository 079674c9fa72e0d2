/*
 * Checks that the settings store keeps its values across a restart and copes with odd keys, odd
 * numbers and damaged files. Most tests set values through the Settings singleton, flush them, and
 * then have restart() drop the memory and load the file again, so the reads see what reached the
 * disk. A flush or a finished frame has to come before restart(), or the changes are lost with the
 * memory. Tests that need a broken file write it straight to settings.json and look at what the
 * reload reports.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "EngineTestSupport.h"

namespace {

using loom::Settings;

class SettingsTest : public gktest::EngineTest {
protected:
    Settings* settings() { return Settings::getInstance(); }
    // As the next launch would: forget memory, read the file.
    void restart() { settings()->reload(); }
};

TEST_F(SettingsTest, TypedValuesSurviveARestartAndMissingKeysGiveTheirDefault) {
    struct Case {
        const char* name;
        std::function<void(Settings*)> write;
        std::function<void(Settings*)> check;
    };
    // Every check passes a default that differs from the stored value, so a value lost on the way
    // comes back as the default and fails. The numbers are picked to show lost precision:
    // 4102444800123 does not fit in 32 bits, and 0.1f and 1.0 / 3 must come back bit for bit
    // because EXPECT_EQ allows no tolerance.
    const Case cases[] = {
        {"bool", [](Settings* s) { s->setBool("bgm_enabled", false); },
         [](Settings* s) { EXPECT_FALSE(s->getBool("bgm_enabled", true)); }},
        {"int", [](Settings* s) { s->setInt("user_coin", -1250); },
         [](Settings* s) { EXPECT_EQ(s->getInt("user_coin", 7), -1250); }},
        {"int64", [](Settings* s) { s->setInt64("user_brush_time", 4102444800123LL); },
         [](Settings* s) { EXPECT_EQ(s->getInt64("user_brush_time", 0), 4102444800123LL); }},
        {"float", [](Settings* s) { s->setFloat("volume", 0.1f); },
         [](Settings* s) { EXPECT_EQ(s->getFloat("volume", 0), 0.1f); }},
        {"double", [](Settings* s) { s->setDouble("ratio", 1.0 / 3); },
         [](Settings* s) { EXPECT_EQ(s->getDouble("ratio", 0), 1.0 / 3); }},
        {"string", [](Settings* s) { s->setString("language_code", "ko"); },
         [](Settings* s) { EXPECT_EQ(s->getString("language_code", "en"), "ko"); }},
        {"empty string", [](Settings* s) { s->setString("payment_info", ""); },
         [](Settings* s) { EXPECT_EQ(s->getString("payment_info", "x"), ""); }},
    };
    // All values are written before the single flush and checked after the single reload, so the
    // types also have to live side by side in one file.
    for (const Case& c : cases) c.write(settings());
    ASSERT_TRUE(settings()->flush());
    restart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(settings());
    }
    EXPECT_FALSE(settings()->hasKey("never_written"));
    EXPECT_TRUE(settings()->getBool("never_written", true));
    EXPECT_EQ(settings()->getInt("never_written", 42), 42);
    EXPECT_EQ(settings()->getString("never_written", "fallback"), "fallback");
}

TEST_F(SettingsTest, AValueOfAnotherTypeReadsAsTheDefault) {
    settings()->setString("item_1", "five");
    settings()->setBool("item_2", true);
    // A stored value of another type is not converted: the text "five" gives the default 3, and
    // the bool in item_2 does not turn into text. There is no reload here, so the rule holds for
    // values still in memory.
    EXPECT_EQ(settings()->getInt("item_1", 3), 3);
    EXPECT_EQ(settings()->getString("item_2", "none"), "none");
    EXPECT_FALSE(settings()->getBool("item_1", false));
}

TEST_F(SettingsTest, ChangesAreWrittenAtTheEndOfTheFrameWithoutAFlush) {
    settings()->setInt("user_stage", 12);
    // The finished frame is the only thing between the change and the reload, so it alone must
    // have written the file.
    frames(1);
    restart();
    EXPECT_EQ(settings()->getInt("user_stage", 0), 12);
}

TEST_F(SettingsTest, DeletedKeysStayDeletedAfterARestart) {
    settings()->setInt("item_3", 4);
    settings()->setInt("item_4", 5);
    // The first flush puts both keys on disk. The second one then has to remove a key the file
    // already holds, while item_4 shows that its neighbour stays.
    ASSERT_TRUE(settings()->flush());
    settings()->deleteKey("item_3");
    ASSERT_TRUE(settings()->flush());
    restart();
    EXPECT_FALSE(settings()->hasKey("item_3"));
    EXPECT_EQ(settings()->getInt("item_4", 0), 5);
}

TEST_F(SettingsTest, ACrashBetweenWriteAndRenameKeepsTheLastCompleteStore) {
    settings()->setInt("user_coin", 100);
    settings()->setString("player_id", "p-1");
    ASSERT_TRUE(settings()->flush());

    settings()->setInt("user_coin", 250);
    settings()->setString("player_id", "p-2");
    settings()->failNextFlushBeforeRename();
    // The interrupted flush reports false and must leave the earlier file whole. The reload gives
    // 100 together with "p-1"; two values changed in the same step show that the old and new
    // states are not mixed.
    EXPECT_FALSE(settings()->flush());

    restart();
    EXPECT_FALSE(settings()->lastLoadFoundCorruptFile());
    EXPECT_EQ(settings()->getInt("user_coin", 0), 100);
    EXPECT_EQ(settings()->getString("player_id"), "p-1");

    // The leftover half-step does not get in the way of the next write.
    settings()->setInt("user_coin", 300);
    // The forced failure lasts for one flush only, so this one goes through.
    ASSERT_TRUE(settings()->flush());
    restart();
    EXPECT_EQ(settings()->getInt("user_coin", 0), 300);
}

TEST_F(SettingsTest, ACorruptStoreIsReportedOnceAndStartsEmpty) {
    // The cases are an empty file, cut-off objects, plain text, valid JSON that is an array and
    // not an object, and raw bytes. The last one passes its length of 4 because it begins with a
    // NUL, where a C string would end at once.
    const std::string corrupt[] = {
        "", "{", "not json at all", "[1, 2, 3]", "{\"user_coin\": 5", std::string("\0\xff\xfe{", 4),
    };
    for (const std::string& contents : corrupt) {
        SCOPED_TRACE(contents);
        writeFile("settings.json", contents);
        std::string log;
        // The capture surrounds the reload alone, so one newline in the log means one message. It
        // is switched off before log goes out of scope, as the logger was given a pointer to it.
        loom::setLogCapture(&log);
        restart();
        loom::setLogCapture(nullptr);
        EXPECT_TRUE(settings()->lastLoadFoundCorruptFile());
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // Nothing is rescued from a damaged file, not even the readable user_coin of the cut-off
        // object. From the second round on, this also shows that the 9 stored by the round before
        // is gone from memory.
        EXPECT_FALSE(settings()->hasKey("user_coin"));

        // The store works again from empty, and the next start is clean.
        settings()->setInt("user_coin", 9);
        ASSERT_TRUE(settings()->flush());
        restart();
        EXPECT_FALSE(settings()->lastLoadFoundCorruptFile());
        EXPECT_EQ(settings()->getInt("user_coin", 0), 9);
    }
}

TEST_F(SettingsTest, KeysAreOpaqueText) {
    // Each key could be bent by escaping, by use as a path, by printf formatting or by C string
    // handling. "nul\0byte" is built with its length of 8 so that the NUL stays inside, and "nul"
    // follows as a key of its own: cut at the NUL, the two would fall together.
    const std::string keys[] = {
        "plain",
        "quote\"inside",
        "brace}{",
        "back\\slash",
        "new\nline",
        "",
        "../../escape",
        "/etc/passwd",
        std::string("nul\0byte", 8),
        "nul",
        "\xc3\xbc\xc3\xb1\xc3\xad",
        "\xff\xfe not utf-8",
        "stage_%d_%s",
    };
    // The keys get the values 100 to 112 in order, so two keys that end up as one show as a wrong
    // number, and a lost key shows as -1.
    for (std::size_t i = 0; i < std::size(keys); ++i) settings()->setInt(keys[i], int(i) + 100);
    ASSERT_TRUE(settings()->flush());
    restart();
    ASSERT_FALSE(settings()->lastLoadFoundCorruptFile());
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(settings()->getInt(keys[i], -1), int(i) + 100);
    }
    // Nothing but the store itself was written.
    std::vector<std::string> names;
    // The listing must match exactly, so a temporary file left behind by the flush would fail here
    // as well as a file named after a key.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsTest, NumbersThatAreNotFiniteDoNotCostTheRestOfTheStore) {
    settings()->setInt("user_coin", 500);
    // JSON has no literal for NaN or the infinities. Written carelessly, one of them would make
    // the whole file unreadable and take user_coin along with it.
    settings()->setDouble("nan", std::numeric_limits<double>::quiet_NaN());
    settings()->setDouble("up", std::numeric_limits<double>::infinity());
    settings()->setFloat("down", -std::numeric_limits<float>::infinity());
    ASSERT_TRUE(settings()->flush());
    restart();
    EXPECT_FALSE(settings()->lastLoadFoundCorruptFile());
    EXPECT_EQ(settings()->getInt("user_coin", 0), 500);
    // NaN is unequal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(settings()->getDouble("nan", 0)));
    EXPECT_EQ(settings()->getDouble("up", 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(settings()->getFloat("down", 0), -std::numeric_limits<float>::infinity());
}

TEST_F(SettingsTest, AStoreInADirectoryNotYetMadeIsCreatedOnFlush) {
    // Neither fresh nor fresh/profile exists yet, so the flush has to make both levels. The reload
    // then reads from the same new path.
    settings()->setFilePath(path("fresh/profile/settings.json"));
    settings()->setBool("sound_enabled", false);
    ASSERT_TRUE(settings()->flush());
    restart();
    EXPECT_FALSE(settings()->getBool("sound_enabled", true));
}

}  // namespace
