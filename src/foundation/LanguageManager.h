#pragma once

#include <rapidjson/document.h>

#include <string>

#include "foundation/FontStyle.h"

// Holds the current language, its texts, the English texts they fall back to and the font styles,
// all read from "fonts/". Every screen asks it for its visible texts; the text box asks it for
// styles and for the font that can show Korean, Japanese or Chinese.
class LanguageManager {
public:
    static LanguageManager* getInstace();
    static LanguageManager* getInstance() { return getInstace(); }
    // Korean goes by two codes, "ko" and "kr"; both are taken as "ko". Any other code is kept.
    static std::string canonicalCode(const std::string& code);

    // At launch, with the device's language: the stored choice wins over it.
    void init(const std::string& defaultCode);
    // Reads the current language's own text file, when it has one.
    void initLocaleLanguage();
    // The player's choice: stored as given and flushed at once, so it survives the process being
    // killed.
    // Texts already on screen stay as they are; the caller rebuilds its screen.
    void changeLanguage(const std::string& code);

    // The current language's text, else the English one, else the key itself.
    std::string getText(const std::string& key) const;
    // The family that replaces `family` for texts holding non-ASCII characters.
    std::string getFontName(const std::string& family) const;
    // The named style; `size` wins over the style's own size when above 10.
    FontStyle getFontStyle(const std::string& styleName, int size) const;
    std::string getItemText(int kind) const;
    // "# <episode> <title>".
    std::string getEpisodeName(int episode) const;

    rapidjson::Document englishTexts;
    rapidjson::Document localTexts;
    rapidjson::Document fontStyles;
    std::string languageCode;

    static LanguageManager* m_Instance;

private:
    LanguageManager();
    // Replaces `document` with the file's object; a missing, unparsable or non-object file leaves
    // it as it was.
    static void loadDocument(const std::string& path, rapidjson::Document& document);
    static FontStyle fallbackFontStyle();
};
