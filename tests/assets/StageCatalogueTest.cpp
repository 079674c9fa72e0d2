/*
 * Checks the 700 stages of the pack's stage.json: their members, sizes, fairness, variety and
 * jigsaw pictures. The suite set-up parses the catalogue once and unpacks each stage's definition
 * into stages_, and the tests then only read that shared data. Text members are read through
 * row(), which takes a stage number, while grids come from stages_, which is indexed from 0.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <set>

#include "PackTestSupport.h"
#include "lib/PictureGrid.h"
#include "lib/StageBuilder.h"

namespace {

const char* const kMembers[] = {"question", "definition", "en", "de", "fr", "es", "kr", "pt", "ja", "zh"};

class StageCatalogue : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The assertions here guard every later lookup,
    // since RapidJSON's operator[] requires the member to exist.
    static void SetUpTestSuite() {
        catalogue_ = new rapidjson::Document;
        ASSERT_TRUE(packtest::parseJson(packtest::packPath("json/stage.json"), catalogue_));
        for (int stage = 1; stage <= 700; ++stage) {
            const std::string name = std::to_string(stage);
            ASSERT_TRUE(catalogue_->HasMember(name.c_str())) << stage;
            const auto& row = (*catalogue_)[name.c_str()];
            ASSERT_TRUE(row.IsObject()) << stage;
            rapidjson::Document definition;
            ASSERT_TRUE(row.HasMember("definition") && row["definition"].IsString()) << stage;
            // The definition is a string that itself holds JSON, so it needs a second parse.
            definition.Parse(row["definition"].GetString());
            ASSERT_FALSE(definition.HasParseError()) << stage;
            gkt::StageDefinition d;
            d.stage = stage;
            for (const char* key : {"baseinfo", "colorinfo", "randominfo", "openinfo"})
                ASSERT_TRUE(definition.HasMember(key) && definition[key].IsString()) << stage << " " << key;
            // atoi reads the leading digits and stops at the first other character.
            d.side = std::atoi(definition["baseinfo"].GetString());
            d.colorInfo = definition["colorinfo"].GetString();
            d.randomInfo = definition["randominfo"].GetString();
            d.openInfo = definition["openinfo"].GetString();
            // Stages are added in order from 1, so stage n sits at index n - 1.
            stages_.push_back(d);
        }
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        catalogue_ = nullptr;
        stages_.clear();
    }
    static const rapidjson::Value& row(int stage) { return (*catalogue_)[std::to_string(stage).c_str()]; }

    static rapidjson::Document* catalogue_;
    static std::vector<gkt::StageDefinition> stages_;
};

rapidjson::Document* StageCatalogue::catalogue_ = nullptr;
std::vector<gkt::StageDefinition> StageCatalogue::stages_;

TEST_F(StageCatalogue, EveryStageHasItsMembersAndAnswerWords) {
    for (int stage = 1; stage <= 700; ++stage) {
        for (const char* member : kMembers) {
            ASSERT_TRUE(row(stage).HasMember(member) && row(stage)[member].IsString()) << stage << " " << member;
            EXPECT_GT(row(stage)[member].GetStringLength(), 0u) << stage << " " << member;
        }
        ASSERT_TRUE(row(stage).HasMember("stagetime") && row(stage)["stagetime"].IsInt()) << stage;
    }
}

TEST_F(StageCatalogue, SizesAreEvenAndGrowWithTheStages) {
    int previous = 0;
    for (const auto& d : stages_) {
        EXPECT_EQ(d.side % 2, 0) << d.stage;
        // Only stage 1 may be smaller than 10. Since a side may never be less than the one before
        // it and the last must be 40, the sizes climb from the first stage to the last.
        EXPECT_GE(d.side, d.stage == 1 ? 6 : 10) << d.stage;
        EXPECT_LE(d.side, 40) << d.stage;
        EXPECT_GE(d.side, previous) << d.stage;
        previous = d.side;
    }
    EXPECT_EQ(stages_.back().side, 40);
    EXPECT_EQ(stages_[9].side, 10) << "stage 10 teaches the hidden piece on a 5 x 5 step";
}

TEST_F(StageCatalogue, EveryStepIsFairWithItsOpenedAndRandomCells) {
    int withRandom = 0, withOpened = 0;
    for (const auto& d : stages_) {
        std::string why;
        EXPECT_TRUE(gkt::StageBuilder::isFair(d, &why)) << "stage " << d.stage << ": " << why;
        // Adds 1 for a stage with at least one such cell, however many it has.
        withRandom += d.randomInfo.find('1') != std::string::npos;
        withOpened += d.openInfo.find('1') != std::string::npos;
    }
    // These floors keep the fairness check meaningful: a catalogue with hardly any random or
    // opened cells would not put those rules to the test.
    EXPECT_GT(withRandom, 50);
    EXPECT_GT(withOpened, 50);
}

TEST_F(StageCatalogue, PicturesShowManyDifferentThings) {
    std::set<std::string> subjects;
    for (int stage = 1; stage <= 700; ++stage) subjects.insert(row(stage)["en"].GetString());
    // Stages may share a subject, so distinct English words are counted rather than stages.
    EXPECT_GT(subjects.size(), 100u);
    // No picture comes straight back on the next stage.
    for (int stage = 2; stage <= 700; ++stage)
        EXPECT_STRNE(row(stage)["question"].GetString(), row(stage - 1)["question"].GetString()) << stage;
}

// The first tutorial points at row 0, column 2 and the "1 1" row of a 3 x 3 step.
TEST_F(StageCatalogue, FirstStageFitsTheTutorial) {
    const auto& first = stages_[0];
    ASSERT_EQ(first.side, 6);
    EXPECT_EQ(first.openInfo.find('1'), std::string::npos) << "the tutorial wants every cell painted by hand";
    EXPECT_EQ(first.randomInfo.find('1'), std::string::npos);
    const std::string stepA = gkt::PictureGrid::quadrant(first.colorInfo, 6, 1);
    // The step is a string of 3 x 3 cells, row by row, so index is row * 3 + column: 0 to 2 are
    // the top row, 5 ends the middle row and 8 is the bottom right corner.
    for (int cell : {0, 1, 2, 5, 8}) EXPECT_EQ(stepA[cell], '1') << cell;
    for (int step : {1, 2, 3}) {
        const std::string cells = gkt::PictureGrid::quadrant(first.colorInfo, 6, step);
        // Characters 3 to 5 are the middle row; painted, empty, painted is what gives the clue "1
        // 1".
        EXPECT_EQ(cells.substr(3, 3), "101") << "step " << step;
    }
}

TEST_F(StageCatalogue, JigsawPicturesShowTheirStage) {
    for (const auto& d : stages_) {
        // Only every tenth stage has its jigsaw picture checked here, 70 in all.
        if (d.stage % 10 != 0) continue;
        int width = 0, height = 0, channels = 0;
        const std::string path = packtest::packPath("images/puzzle/bg/" + std::to_string(d.stage) + ".jpg");
        // The last argument asks for three channels whatever the file holds, which the pixel step
        // of 3 below depends on.
        unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << path;
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 640);
        int mismatches = 0;
        for (int r = 0; r < d.side; ++r)
            for (int c = 0; c < d.side; ++c) {
                // Samples the middle of the cell, away from blurred borders. With side 40 a cell
                // is 16 pixels wide, so column 0 gives 640 / 80 = 8 and column 39 gives 79 * 640 /
                // 80 = 632.
                const int x = (2 * c + 1) * 640 / (2 * d.side), y = (2 * r + 1) * 640 / (2 * d.side);
                const unsigned char* p = pixels + (y * width + x) * 3;
                // JPEG shifts colours slightly, so paper is any light pixel rather than one exact
                // value; the lower limit for blue lets it be a little warm.
                const bool paper = p[0] > 200 && p[1] > 200 && p[2] > 180;
                // A painted cell must not look like paper and an empty one must, so the two being
                // equal is a mismatch.
                mismatches += paper == (d.colorInfo[r * d.side + c] == '1');
            }
        stbi_image_free(pixels);
        EXPECT_EQ(mismatches, 0) << path;
    }
}

}  // namespace
