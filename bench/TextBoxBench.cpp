// Speed of the text box: a list screen sets hundreds of texts at once (rows, captions, counters),
// each laid out and fitted; and of the sound switch, which now writes the settings file at once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/LanguageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TextBox.h"
#include "support/TempDir.h"

namespace {

// Texts of the lengths screens show: counters, captions, titles, a sentence that must shrink.
const std::vector<std::string>& sampleTexts() {
    static const std::vector<std::string> texts = {
        "12",
        "Play",
        "Stage 117",
        "Episode 12 Sweet Forest",
        "You have found every piece of this jigsaw!",
        "\xec\x8a\xa4\xed\x85\x8c\xec\x9d\xb4\xec\xa7\x80 117",
    };
    return texts;
}

// The asset pack's fonts when it is built (real FreeType metrics), else the fallback metric.
void useAssetPack(const std::string& languageCode) {
    loom::Director::reset();
    loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
    LanguageManager::getInstace()->init(languageCode);
}

void BM_TextBox1000SetTexts(benchmark::State& state) {
    useAssetPack(state.range(0) ? "ko" : "en");
    loom::RefPtr<TextBox> box = TextBox::create(240, 40, "popup_txt_001", 30, TEXT_CENTER);
    const auto& texts = sampleTexts();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) box->setText(texts[std::size_t(i) % texts.size()]);
        benchmark::DoNotOptimize(box->getTextLabel()->getScaleX());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel(box->getTextLabel()->usesFallbackMetrics() ? "fallback metric" : "FreeType");
}
BENCHMARK(BM_TextBox1000SetTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextBoxCreateAndFill(benchmark::State& state) {
    useAssetPack("en");
    for (auto _ : state) {
        loom::RefPtr<TextBox> box = TextBox::create(240, 40, "popup_title_001", 30, TEXT_MIDDLE_LEFT);
        box->setText("Episode 12 Sweet Forest");
        benchmark::DoNotOptimize(box->getTextLabel()->getPositionX());
        box = nullptr;
        loom::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_TextBoxCreateAndFill)->Unit(benchmark::kMicrosecond);

void BM_SoundSwitchFlipped(benchmark::State& state) {
    std::string dir = gktest::makeTempDir("gk-bench");
    loom::Director::reset();
    loom::Settings::getInstance()->setFilePath(dir + "/settings.json");
    SoundManager* sound = SoundManager::getInstance();
    bool on = false;
    for (auto _ : state) {
        sound->setBgmEnabled(on);
        on = !on;
    }
    gktest::removeTempDir(dir);
}
BENCHMARK(BM_SoundSwitchFlipped)->Unit(benchmark::kMicrosecond);

}  // namespace
