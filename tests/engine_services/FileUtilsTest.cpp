/*
 * Checks how files are found along the search paths, what missing ones read as, which paths are
 * refused, and how files are written. The fixture puts one asset under assets and one file beside
 * that directory, then makes assets the only search path, so a relative name can reach the outside
 * file only through a parent step.
 */
#include "EngineTestSupport.h"

namespace {

using loom::FileUtils;

class FileUtilsTest : public gktest::EngineTest {
protected:
    void SetUp() override {
        // Must come first, since it creates the directory that path() and writeFile() build on.
        EngineTest::SetUp();
        writeFile("assets/json/stage.json", "{\"stages\": []}");
        writeFile("secret.txt", "outside the asset root");
        FileUtils::getInstance()->setSearchPaths({path("assets")});
    }
};

TEST_F(FileUtilsTest, AssetsAreFoundAlongTheSearchPathsAndReadWhole) {
    auto* files = FileUtils::getInstance();
    EXPECT_EQ(files->fullPathForFilename("json/stage.json"), path("assets/json/stage.json"));
    EXPECT_TRUE(files->isFileExist("json/stage.json"));
    EXPECT_EQ(files->getStringFromFile("json/stage.json"), "{\"stages\": []}");
    EXPECT_EQ(files->getDataFromFile("json/stage.json").size(), 14u);

    writeFile("patch/json/stage.json", "patched");
    // The true puts the new path ahead of the existing one, so its copy of the same name wins.
    files->addSearchPath(path("patch"), true);
    EXPECT_EQ(files->getStringFromFile("json/stage.json"), "patched");
}

TEST_F(FileUtilsTest, MissingFilesReadEmpty) {
    auto* files = FileUtils::getInstance();
    // The last two name a directory that exists, which must not count as a file.
    for (const char* name : {"json/missing.json", "", "json", "json/"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isFileExist(name));
        EXPECT_EQ(files->getStringFromFile(name), "");
        EXPECT_TRUE(files->getDataFromFile(name).empty());
    }
}

TEST_F(FileUtilsTest, NoRelativePathWithParentStepsIsOpened) {
    auto* files = FileUtils::getInstance();
    // A parent step is refused wherever it leads: json/.. would stay inside the asset root and is
    // turned down as well.
    for (const char* name : {"../secret.txt", "json/../../secret.txt", "..", "json/..", "./../secret.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_EQ(files->getStringFromFile(name), "");
    }
    // Absolute paths for writing follow the same rule. This one would have landed beside assets,
    // which the next line checks.
    EXPECT_FALSE(files->writeFileAtomically(path("assets/../written.txt"), "x"));
    EXPECT_FALSE(std::filesystem::exists(path("written.txt")));
    // Names that merely contain dots are fine.
    writeFile("assets/..hidden", "dots");
    EXPECT_EQ(files->getStringFromFile("..hidden"), "dots");
}

TEST_F(FileUtilsTest, TheWritableDirectoryIsASettingAndWritesAreWhole) {
    auto* files = FileUtils::getInstance();
    files->setWritablePath(path("save"));
    // A slash is added to the end, which lets the name be appended directly below.
    EXPECT_EQ(files->getWritablePath(), path("save") + "/");
    // The directory did not exist before; setting it creates it.
    EXPECT_TRUE(std::filesystem::is_directory(path("save")));
    ASSERT_TRUE(files->writeFileAtomically(files->getWritablePath() + "board.txt", "0101"));
    EXPECT_EQ(files->getStringFromFile(path("save/board.txt")), "0101");
    // No temporary file may be left next to the finished one.
    EXPECT_FALSE(std::filesystem::exists(path("save/board.txt.tmp")));
}

}  // namespace
