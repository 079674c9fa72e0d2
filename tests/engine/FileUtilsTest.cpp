/*
 * Checks how file names are resolved and how files are written, against a small directory tree
 * made for each test. Setup lays out a patch and a pack directory that share one file name, puts a
 * third directory outside both, and points the shared file service at the first two. Teardown puts
 * the earlier search paths back before the tree is deleted.
 */
#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "support/TempDir.h"

using namespace loom;
namespace fs = std::filesystem;

class FileUtilsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = gktest::makeTempDir("gk-files");
        // Stops before anything is created, since an empty root would turn the paths below into
        // ones relative to the working directory.
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "pack/json");
        fs::create_directories(root / "patch/json");
        fs::create_directories(root / "secret");
        write(root / "pack/json/stage.json", "pack");
        write(root / "pack/json/only.json", "only");
        write(root / "patch/json/stage.json", "patch");
        write(root / "secret/key.txt", "hidden");
        saved = FileUtils::getInstance()->getSearchPaths();
        // The patch comes first, so its stage.json hides the one in the pack, while only.json is
        // still found in the pack.
        FileUtils::getInstance()->setSearchPaths({(root / "patch").string(), (root / "pack").string()});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(saved);
        EngineTest::TearDown();
        gktest::removeTempDir(root.string());
    }
    // The stream is a temporary, so the file is closed when the statement ends. The directory must
    // already exist.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    fs::path root;
    std::vector<std::string> saved;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->getStringFromFile("json/stage.json"), "patch");
    EXPECT_EQ(files->getStringFromFile("json/only.json"), "only");
    // A missing file reads as an empty string, so the content alone cannot tell it from an empty
    // file.
    EXPECT_EQ(files->getStringFromFile("json/missing.json"), "");
    EXPECT_TRUE(files->isFileExist("json/only.json"));
    EXPECT_FALSE(files->isFileExist("json"));  // a directory is not a file
    EXPECT_EQ(files->getDataFromFile("json/only.json"), (std::vector<uint8_t>{'o', 'n', 'l', 'y'}));
}

TEST_F(FileUtilsTest, NamesWithParentStepsAreNeverOpened) {
    FileUtils* files = FileUtils::getInstance();
    // The first two would reach a real file if followed: from pack, json/../../secret goes down
    // one level, up two, and lands beside pack.
    for (const char* name : {"../secret/key.txt", "json/../../secret/key.txt", "..", "json/.."}) {
        EXPECT_EQ(files->fullPathForFilename(name), "") << name;
        EXPECT_EQ(files->getStringFromFile(name), "") << name;
    }
    // Dots that are not a parent step are ordinary names.
    EXPECT_FALSE(FileUtils::hasParentReference("json/..hidden"));
    EXPECT_FALSE(FileUtils::hasParentReference("a.b/c"));
}

TEST_F(FileUtilsTest, WritesReplaceFilesWhole) {
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath((root / "data").string());
    std::string dir = files->getWritablePath();
    // The path was set without a final slash, and the line that builds the save path relies on it
    // being there.
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(fs::is_directory(dir));
    std::string path = dir + "save.txt";
    EXPECT_TRUE(files->writeFileAtomically(path, "one"));
    EXPECT_TRUE(files->writeFileAtomically(path, "two"));
    EXPECT_EQ(files->getStringFromFile(path), "two");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Missing parent directories are not created, so the write reports failure.
    EXPECT_FALSE(files->writeFileAtomically((root / "no/such/dir/x").string(), "x"));
}
