#pragma once

#include <string>

#include "engine/core/Types.h"

// The eight languages the player can choose, in the order the language list shows them (row tag
// 1..8), with their flags and the text key of each one's own name. The language popup and the
// settings popup read them; nothing here touches a screen.
class LanguageChoice {
public:
    static constexpr int kCount = 8;
    static constexpr int kRowWidth = 181;
    static constexpr int kRowHeight = 49;
    static constexpr int kWindowHeight = 148;

    // The row of a language code; English's row for a code the list lacks. "kr" is Korean too,
    // here and for the flag and the name.
    static int indexForCode(const std::string& code);
    // The code of a row tag; "" outside 1..8.
    static std::string codeForIndex(int tag);
    static std::string flagForCode(const std::string& code);
    // The key of the language's own name, as the settings' language button shows it.
    static std::string nameKeyForCode(const std::string& code);

    // Height of the list's content: the lines of two rows, never less than the window.
    static int contentHeight(int rowCount);
    // Top-left corner of row i (0-based) inside the list's content.
    static loom::Vec2 rowCorner(int i, int rowCount);
};
