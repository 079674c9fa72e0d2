// Speed of the engine services the game leans on every frame or every screen: stored settings
// written and flushed, labels measured, and the pack's largest pictures decoded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "support/TempDir.h"

namespace {

// Keys shaped like the game's own ("item_%d", "%s_%d_%d" boards, counters).
std::vector<std::string> settingKeys() {
    // The last number is the loop index, so the 1,000 keys are all different although the middle
    // one repeats after 36: index 37 gives "stage_board_1_37".
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("stage_board_" + std::to_string(i % 36) + "_" + std::to_string(i));
    return keys;
}

void BM_Settings1000WritesThenFlush(benchmark::State& state) {
    // A temporary directory keeps the benchmark's settings file apart from any real one. It is
    // made and removed outside the timed loop.
    std::string dir = gktest::makeTempDir("gk-bench");
    auto* settings = loom::Settings::getInstance();
    settings->setFilePath(dir + "/settings.json");
    auto keys = settingKeys();
    int round = 0;
    for (auto _ : state) {
        // Adding the round gives every key a new value on each pass: key 5 gets 5 in the first
        // round and 6 in the second. Each flush thus follows real changes.
        for (std::size_t i = 0; i < keys.size(); ++i) settings->setInt(keys[i], int(i) + round);
        benchmark::DoNotOptimize(settings->flush());
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    gktest::removeTempDir(dir);
}
BENCHMARK(BM_Settings1000WritesThenFlush)->Unit(benchmark::kMillisecond);

void BM_Settings1000WritesEachFlushed(benchmark::State& state) {
    std::string dir = gktest::makeTempDir("gk-bench");
    auto* settings = loom::Settings::getInstance();
    settings->setFilePath(dir + "/settings.json");
    auto keys = settingKeys();
    for (auto _ : state) {
        // Here the flush is inside the loop over the keys, so one iteration does 1,000 flushes
        // where the benchmark above does one. Both report 1,000 items, which makes their rates
        // directly comparable.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            settings->setInt(keys[i], int(i));
            benchmark::DoNotOptimize(settings->flush());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    gktest::removeTempDir(dir);
}
// The count is fixed at 3 iterations, already 3,000 flushes, instead of letting the library raise
// it until the run is long enough.
BENCHMARK(BM_Settings1000WritesEachFlushed)->Unit(benchmark::kMillisecond)->Iterations(3);

// A word and a number make each text different: index 12 gives "Gold 444" (12 % 10 = 2, 12 * 37 =
// 444). No text in a pass is a repeat of another.
std::vector<std::string> shortTexts() {
    const char* words[] = {"Stage", "Clear", "Gold",  "Play", "Retry",
                           "Wand",  "Full",  "Piece", "Shop", "Gift"};
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) texts.push_back(std::string(words[i % 10]) + " " + std::to_string(i * 37));
    return texts;
}

// Shared by the two benchmarks below, which differ only in the font name, so their times compare
// the two ways of measuring the same texts.
void measureLabels(benchmark::State& state, const std::string& font) {
    auto texts = shortTexts();
    loom::FileUtils::getInstance()->addSearchPath("/usr/share/fonts/truetype/dejavu");
    for (auto _ : state) {
        // No engine frame runs in this loop to release the labels. A pool of its own for each pass
        // frees them at the pop, and that release is part of the measured time.
        loom::AutoreleasePool::push();
        float total = 0;
        for (const std::string& text : texts) {
            loom::Label* label = loom::Label::createWithTTF(text, font, 30);
            // The widths are summed and handed to DoNotOptimize so that the measuring has a result
            // that is used.
            total += label->getContentSize().width;
        }
        benchmark::DoNotOptimize(total);
        loom::AutoreleasePool::pop();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Label1000ShortTextsFreeType(benchmark::State& state) {
    measureLabels(state, "DejaVuSans.ttf");
}
BENCHMARK(BM_Label1000ShortTextsFreeType)->Unit(benchmark::kMillisecond);

void BM_Label1000ShortTextsFallback(benchmark::State& state) {
    measureLabels(state, "fonts/not-installed.ttf");
}
BENCHMARK(BM_Label1000ShortTextsFallback)->Unit(benchmark::kMillisecond);

void BM_Label1000ShrinkToBox(benchmark::State& state) {
    auto texts = shortTexts();
    loom::FileUtils::getInstance()->addSearchPath("/usr/share/fonts/truetype/dejavu");
    for (auto _ : state) {
        loom::AutoreleasePool::push();
        for (const std::string& text : texts) {
            // The 60 x 30 box is small for texts at size 30, which gives the shrinking work to do.
            // The size is read back after the overflow mode is set, so it is the one chosen for
            // the box.
            loom::Label* label = loom::Label::createWithTTF(text, "DejaVuSans.ttf", 30, loom::Size2(60, 30));
            label->setOverflow(loom::LabelOverflow::Shrink);
            benchmark::DoNotOptimize(label->getRenderedFontSize());
        }
        loom::AutoreleasePool::pop();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Label1000ShrinkToBox)->Unit(benchmark::kMillisecond);

// The map's background (PNG) and the largest jigsaw picture (JPEG) of the pack, decoded once.
void BM_DecodePackPicture(benchmark::State& state, const char* file) {
    std::ifstream in(std::string(GK_ASSETS_DIR) + "/" + file, std::ios::binary);
    // The whole file is read before the loop, so only decoding is timed. The extra parentheses
    // around the first iterator keep the line from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        const loom::DecodedImage image = loom::ImageDecoder::decode(bytes);
        if (!image.ok()) state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image.rgba.data());
    }
}
// The capture passes the file to the function and adds its label to the benchmark's name, so the
// two formats are reported apart.
BENCHMARK_CAPTURE(BM_DecodePackPicture, map_background_png, "images/episode/bg2.png")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePackPicture, jigsaw_picture_jpeg, "images/puzzle/bg/700.jpg")
    ->Unit(benchmark::kMillisecond);

}  // namespace
