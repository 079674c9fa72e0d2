#include "fuzz/FuzzSupport.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameApplication.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/NetworkHandler.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/TouchInput.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "engine/services/TextureCache.h"
#include "engine/services/WallClock.h"
#include "foundation/LanguageManager.h"
#include "foundation/SoundManager.h"
#include "stage/StageInfo.h"
#include "support/FreshGame.h"

namespace fuzz {

namespace {

// A fixed day, so that timed rules (wand refill, offers, prompts) answer the same on every run.
constexpr int64_t kFixedNow = 1700000000;
constexpr int kContentWidth = 640;
constexpr int kContentHeight = 1100;

// Where the run's folder goes: $GK_FUZZ_TMPDIR when set (scripts/fuzz sets it and removes it after
// the run, so that a target stopped by a fault leaves nothing behind), else a folder in memory when
// the system has one: the
// game writes its settings and its store at every input, and waiting for a disk to confirm each
// write would slow the fuzzer down to a few inputs a second.
std::filesystem::path temporaryRoot() {
    std::error_code ignored;
    if (const char* chosen = std::getenv("GK_FUZZ_TMPDIR")) {
        std::filesystem::create_directories(chosen, ignored);
        return chosen;
    }
    const std::filesystem::path memory("/dev/shm");
    if (std::filesystem::is_directory(memory, ignored) && access(memory.c_str(), W_OK) == 0) return memory;
    return std::filesystem::temp_directory_path();
}

// The stages the fuzz targets' catalogue keeps: the first three episodes with their jigsaws, and a
// stage of every later size. The game reads the catalogue again at every sign-in, and the whole
// one would take most of each input's time.
constexpr int kCataloguedStages[] = {100, 200, 300, 400, 500, 600, 700};
constexpr int kFirstStagesKept = 60;

void emptyWritableDir() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(writableDir(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

bool keepsStage(int stage) {
    if (stage <= kFirstStagesKept) return true;
    for (int kept : kCataloguedStages)
        if (stage == kept) return true;
    return false;
}

// The pack's catalogue cut down to the stages kept, in a folder searched before the pack.
void writeShortCatalogue(const std::string& overlay) {
    rapidjson::Document whole;
    const std::string text = readFile(packDir() + "/json/stage.json");
    whole.Parse(text.data(), text.size());
    if (whole.HasParseError() || !whole.IsObject()) return;
    rapidjson::Document kept;
    kept.SetObject();
    for (int stage = 1; stage <= GameConfig::kStageCount; ++stage) {
        const std::string name = std::to_string(stage);
        auto row = whole.FindMember(name.c_str());
        if (row == whole.MemberEnd() || !keepsStage(stage)) continue;
        kept.AddMember(rapidjson::Value(name.c_str(), kept.GetAllocator()),
                       rapidjson::Value(row->value, kept.GetAllocator()), kept.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    kept.Accept(writer);
    writeFile(overlay + "json/stage.json", std::string(buffer.GetString(), buffer.GetSize()));
}

const std::string& runDir();

void removeRunDir() {
    std::error_code ignored;
    std::filesystem::remove_all(runDir(), ignored);
}

// Never destroyed: the folder is removed at exit, after the statics are gone.
const std::string& runDir() {
    static const std::string& dir = *new std::string([] {
        std::string pattern = (temporaryRoot() / "gk-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "fuzz: no temporary folder\n");
            std::abort();
        }
        std::atexit(removeRunDir);
        return pattern + "/";
    }());
    return dir;
}

const std::string& packOverlayDir() {
    static const std::string& dir = *new std::string([] {
        const std::string overlay = runDir() + "pack/";
        writeShortCatalogue(overlay);
        return overlay;
    }());
    return dir;
}

// What stays loaded for the whole run: reading the catalogue and the texts again for every input
// would cost more than most inputs.
void loadPackOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    GameConfig* config = GameConfig::getInstance();
    config->setContentSize(kContentWidth, kContentHeight);
    config->setStageJson();
    loom::TextureCache::getInstance()->keepFilePicturesOnReset(true);
}

}  // namespace

std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

const std::string& writableDir() {
    static const std::string& dir = *new std::string([] {
        const std::string writable = runDir() + "writable/";
        std::filesystem::create_directories(writable);
        return writable;
    }());
    return dir;
}

void searchFirst(const std::string& dir) {
    loom::FileUtils::getInstance()->setSearchPaths({dir, packOverlayDir(), packDir()});
}

std::string packDir() {
    return GK_ASSETS_DIR;
}

void writeFile(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void freshInstall() {
    loom::Director::reset();
    gktest::forgetServices();
    emptyWritableDir();
    gktest::emptyMapMailbox();
    loom::WallClock::setFixedTime({kFixedNow, 0});
    loom::FileUtils* files = loom::FileUtils::getInstance();
    files->setSearchPaths({packOverlayDir(), packDir()});
    files->setWritablePath(writableDir());
    loom::Settings::getInstance()->setFilePath(writableDir() + "settings.json");
    loadPackOnce();
    GameManager::stageInfo = nullptr;
    GameApplication::registerScenes();
    LanguageManager::getInstace()->init("en");
    SoundManager::getInstance()->bgmType = BGM_NONE;
    TimerUtil::getInstance()->initTimer();
    GameManager::getInstance();
    NetworkHandler::getInstance()->initNetwork();
}

void runFrames(int count) {
    for (int frame = 0; frame < count; ++frame) loom::Director::getInstance()->mainLoop(1.0 / 60);
}

void tap(const loom::Node* node) {
    const loom::Vec2 point = node->getParent()->convertToWorldSpace(node->getPosition());
    loom::Director::getInstance()->getTouchInput()->tap(point);
}

loom::Node* mainLayer() {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(SceneFactory::kMainLayerTag) : nullptr;
}

loom::Application* application() {
    if (!loom::Application::getInstance()) createApplication(nullptr);
    return loom::Application::getInstance();
}

void require(bool holds, const std::string& rule) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken rule: %s\n", rule.c_str());
    std::abort();
}

void requirePlayerInRange() {
    const UserInfo* user = UserInfo::getInstance();
    const auto count = [](int value) { return GameRanges::kCount.contains(value); };
    const auto seconds = [](int value) { return GameRanges::kSeconds.contains(value); };
    require(count(user->coin) && count(user->piece) && count(user->puzzleCount),
            "gold and pieces are counts");
    require(count(user->brush) && user->brush <= user->brushMax, "wands are a count up to their maximum");
    require(user->brushMax >= UserInfo::kMinBrushMax && count(user->brushMax), "the wand maximum is a count");
    require(user->brushTime >= -1 && user->brushTime < UserInfo::kBrushRefillSeconds,
            "the refill is in a period");
    require(GameRanges::kStage.contains(user->bestStage), "the best stage is a stage");
    require(user->getCurrentEpisode() >= 1 && GameRanges::kEpisode.contains(user->getCurrentEpisode()),
            "the current episode is an episode");
    require(count(user->inboxCount) && count(user->rateCount) && count(user->oneMore) &&
                count(user->totalPayment) && count(user->brushCount),
            "the inbox and the purchase figures are counts");
    for (int bought : user->buyCoin) require(count(bought), "gold packs bought are counts");
    require(seconds(user->membershipLeftSeconds) && seconds(user->offerLeftSeconds), "times left are times");
    for (const auto& item : user->items) require(count(item->count), "items held are counts");
    for (const auto& episode : user->episodes)
        require(episode->episode >= 1 && GameRanges::kEpisode.contains(episode->episode),
                "episodes are episodes");
    for (const auto& record : user->stages) {
        require(GameRanges::isStage(record->stage), "a stage record is of a stage");
        require(count(record->star) && seconds(record->playtime), "a stage record holds counts and times");
    }
    for (const auto& record : user->puzzles) {
        require(GameRanges::isStage(record->stage), "a jigsaw record is of a stage");
        require(seconds(record->play1time) && seconds(record->play2time) && seconds(record->play3time),
                "a jigsaw record holds times");
    }
}

}  // namespace fuzz
