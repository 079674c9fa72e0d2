// Language and font-style files: the first byte picks the file the rest replaces (the English,
// Korean, German or Chinese texts, or "fonts/fontstyle.json"); the texts are loaded as at launch,
// every style of the pack is set in a text box with the file's own keys, and the sign-in scene and
// the episode map are built from them.
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/TextBox.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct TextFile {
    const char* path;
    const char* languageCode;
};

const TextFile kFiles[] = {
    {"fonts/en.json", "en"}, {"fonts/kr.json", "ko"},        {"fonts/de.json", "de"},
    {"fonts/zh.json", "zh"}, {"fonts/fontstyle.json", "en"},
};
constexpr std::size_t kKeysShown = 16;

std::vector<std::string> memberNames(const std::string& json, std::size_t most) {
    std::vector<std::string> names;
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) return names;
    for (auto member = document.MemberBegin(); member != document.MemberEnd() && names.size() < most;
         ++member)
        names.emplace_back(member->name.GetString(), member->name.GetStringLength());
    return names;
}

const std::vector<std::string>& packStyles() {
    static const std::vector<std::string> styles =
        memberNames(fuzz::readFile(fuzz::packDir() + "/fonts/fontstyle.json"), SIZE_MAX);
    return styles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::freshInstall();
    const TextFile& file = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
    const std::string contents = fuzz::text(data + 1, size - 1);
    fuzz::writeFile(fuzz::writableDir() + file.path, contents);
    fuzz::searchFirst(fuzz::writableDir());
    LanguageManager* language = LanguageManager::getInstace();
    language->init(file.languageCode);

    std::vector<std::string> keys = memberNames(contents, kKeysShown);
    keys.push_back("common_txt_day");
    for (const std::string& style : packStyles()) {
        loom::RefPtr<TextBox> box(TextBox::create(200, 60, style, 0, TEXT_CENTER));
        fuzz::require(box != nullptr, "every style makes a text box");
        for (const std::string& key : keys) box->setCode(key);
        box->setMultiLine(180, 0);
        box->setText(language->getText(keys.front()));
    }
    for (int kind = 0; kind <= 10; ++kind) language->getItemText(kind);
    for (int episode = 1; episode <= GameConfig::kEpisodeCount; ++episode) language->getEpisodeName(episode);

    GameManager* manager = GameManager::getInstance();
    manager->changeScene(SCENE_LOGIN);
    fuzz::runFrames(10);
    manager->changeScene(SCENE_EPISODE);
    fuzz::runFrames(10);
    fuzz::require(manager->getCurrentSceneType() == SCENE_EPISODE, "the map opens whatever the texts say");
    return 0;
}
