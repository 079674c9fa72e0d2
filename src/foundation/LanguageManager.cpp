/*
 * Supplies texts and font styles in the current language from JSON files. init picks the language
 * and loads the styles and the English texts, plus the local texts when the language is not
 * English; changeLanguage later swaps just the local ones. getText looks in the local texts, then
 * in the English ones, and finally gives back the key. Before init has run, the documents are
 * empty, so keys come back as they are and the styles are the built-in fallback.
 */
#include "foundation/LanguageManager.h"

#include <algorithm>

#include "engine/services/FileUtils.h"
#include "engine/services/Settings.h"
#include "foundation/ColorUtil.h"
#include "foundation/JsonUtil.h"
#include "foundation/StringUtil.h"

LanguageManager* LanguageManager::m_Instance = nullptr;

namespace {

const char* const kLanguageCodeKey = "language_code";
const char* const kEnglishCode = "en";
const char* const kEnglishFile = "fonts/en.json";
const char* const kFontStyleFile = "fonts/fontstyle.json";

struct LanguageFiles {
    const char* code;
    const char* textFile;
};

// English is left out because its texts are loaded separately as the common fallback. The codes
// must be in canonical form, "ko" rather than "kr".
const LanguageFiles kLanguageFiles[] = {
    {"de", "fonts/de.json"}, {"fr", "fonts/fr.json"}, {"es", "fonts/es.json"}, {"pt", "fonts/pt.json"},
    {"ko", "fonts/kr.json"}, {"ja", "fonts/ja.json"}, {"zh", "fonts/zh.json"},
};

const char* textFileFor(const std::string& code) {
    const std::string canonical = LanguageManager::canonicalCode(code);
    for (const LanguageFiles& language : kLanguageFiles)
        if (canonical == language.code) return language.textFile;
    // An unlisted code has no file; the local texts then stay empty and the English ones show
    // through.
    return nullptr;
}

// "#RRGGBB": the "#" is skipped and at most six hex digits are read. A style with an empty or
// missing colour is broken; it shows white rather than failing.
loom::Rgb8 styleColor(const rapidjson::Value& style, const char* member) {
    std::string text = JsonUtil::getStr(style, member, "");
    // "#ff8000" becomes "ff8000". The first character is dropped whatever it is, so a colour needs
    // its "#".
    return ColorUtil::getHexStrToColor(text.size() > 1 ? text.substr(1, 6) : std::string());
}

}  // namespace

LanguageManager* LanguageManager::getInstace() {
    // Created on first use and not deleted in this class, so the pointer may be kept.
    if (!m_Instance) m_Instance = new LanguageManager();
    return m_Instance;
}

std::string LanguageManager::canonicalCode(const std::string& code) {
    // Both spellings are accepted from callers and from the settings; the rest of the class
    // compares with "ko".
    return code == "kr" ? "ko" : code;
}

LanguageManager::LanguageManager() {
    localTexts.SetObject();
}

void LanguageManager::loadDocument(const std::string& path, rapidjson::Document& document) {
    std::string text = loom::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return;
    // Parsed into a separate document and swapped in only on success, so a missing or broken file
    // leaves the old content standing. Callers changing language must therefore empty localTexts
    // first, or the former language would remain.
    rapidjson::Document parsed;
    parsed.Parse(text.data(), text.size());
    if (parsed.HasParseError() || !parsed.IsObject()) return;
    document.Swap(parsed);
}

void LanguageManager::init(const std::string& defaultCode) {
    loom::Settings* settings = loom::Settings::getInstance();
    // A language saved earlier wins over the default, which counts until changeLanguage has stored
    // one.
    languageCode = canonicalCode(settings->hasKey(kLanguageCodeKey) ? settings->getString(kLanguageCodeKey)
                                                                    : defaultCode);
    loadDocument(kFontStyleFile, fontStyles);
    loadDocument(kEnglishFile, englishTexts);
    localTexts.SetObject();
    if (languageCode != kEnglishCode) initLocaleLanguage();
}

void LanguageManager::initLocaleLanguage() {
    if (const char* file = textFileFor(languageCode)) loadDocument(file, localTexts);
}

void LanguageManager::changeLanguage(const std::string& code) {
    localTexts.SetObject();
    loom::Settings* settings = loom::Settings::getInstance();
    // The code is stored as given, even "kr"; init turns it into the canonical form when reading
    // it back.
    settings->setString(kLanguageCodeKey, code);
    settings->flush();
    languageCode = canonicalCode(code);
    if (languageCode != kEnglishCode) initLocaleLanguage();
}

std::string LanguageManager::getText(const std::string& key) const {
    // A member that is not a text counts as missing and falls through to English, but an empty
    // text counts as found and is returned.
    const rapidjson::Value* text = JsonUtil::findString(localTexts, key);
    if (!text) text = JsonUtil::findString(englishTexts, key);
    return text ? JsonUtil::textOf(*text) : key;
}

std::string LanguageManager::getFontName(const std::string& family) const {
    // These three languages replace the family whatever the style asks for. getFontStyle does not
    // apply this, so its fontName is still the style's own.
    const std::string code = canonicalCode(languageCode);
    if (code == "zh") return "NotoSansCJKsc";
    if (code == "ja") return "mplus";
    if (code == "ko") return "NanumGothicBold";
    return family;
}

FontStyle LanguageManager::fallbackFontStyle() {
    FontStyle style;
    style.fontName = "Luckiest Guy";
    style.fontSize = 30;
    style.fontColor = loom::Rgb8(0xFE, 0xFB, 0xDE);
    style.strokeColor = loom::Rgb8::black();
    style.strokeSize = 5;
    style.shadowColor = loom::Rgb8::white();
    style.shadowDistance = 0;
    style.shadowSize = 0;
    return style;
}

FontStyle LanguageManager::getFontStyle(const std::string& styleName, int size) const {
    const rapidjson::Value* found = JsonUtil::findMember(fontStyles, styleName);
    // The fallback style keeps its size of 30, whatever `size` was asked for.
    if (!found || !found->IsObject()) return fallbackFontStyle();
    const rapidjson::Value& style = *found;

    FontStyle result;
    result.fontName = JsonUtil::getStr(style, "fontname", "");
    if (result.fontName == "Changa One") result.fontName = "Berlin Sans FB Demi";
    // A size above 10 overrides the style's own; 10 or less, such as 0, means the size from the
    // file.
    result.fontSize = size > 10 ? size : JsonUtil::getInt(style, "fontsize", 0);
    result.fontColor = styleColor(style, "fontcolor");
    const double strokeSize = JsonUtil::getFloat(style, "strokesize");
    // Outlines are widened by half a point and are at least 2 wide: 1 gives 2, 3 gives 3.5, and 0
    // or less gives no outline.
    result.strokeSize = strokeSize > 0 ? static_cast<float>(std::max(2.0, strokeSize + 0.5)) : 0.0f;
    result.strokeColor =
        JsonUtil::findString(style, "strokecolor") ? styleColor(style, "strokecolor") : loom::Rgb8::white();
    result.shadowSize = JsonUtil::getFloat(style, "shadowsize");
    result.shadowColor =
        JsonUtil::findString(style, "shadowcolor") ? styleColor(style, "shadowcolor") : loom::Rgb8::white();
    result.shadowDistance = JsonUtil::getFloat(style, "shadowdistance");
    return result;
}

std::string LanguageManager::getItemText(int kind) const {
    switch (kind) {
        case 1:
            return getText("item_txt_potion");
        case 2:
            return getText("item_txt_rowbroom");
        case 3:
            return getText("item_txt_columnbroom");
        case 4:
            return getText("item_txt_stone");
        case 5:
            return getText("item_txt_randomview");
        default:
            // An unknown kind yields an untranslated text, such as "7 item" for 7.
            return StringUtil::getItoS(kind) + " item";
    }
}

std::string LanguageManager::getEpisodeName(int episode) const {
    std::string key;
    // The number is padded to three digits: episode 7 looks up "episode_title_007" and gives "# 7
    // " followed by the title, or by the key itself when neither language has one.
    StringUtil::formatStr(key, "episode_title_%03d", episode);
    return "# " + StringUtil::getItoS(episode) + " " + getText(key);
}
