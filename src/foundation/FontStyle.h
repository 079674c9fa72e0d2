#pragma once

#include <string>

#include "engine/core/Types.h"

// The look of one text: font, size, fill, outline and shadow. Built by LanguageManager from a named
// style of "fonts/fontstyle.json" and handed by value to the text box.
struct FontStyle {
    int fontSize = 0;
    std::string fontName;
    loom::Rgb8 fontColor;
    loom::Rgb8 strokeColor;
    float strokeSize = 0;  // 0: no outline
    loom::Rgb8 shadowColor;
    float shadowDistance = 0;  // kept; the text box does not use it
    float shadowSize = 0;      // 0: no shadow
};
