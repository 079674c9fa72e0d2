#pragma once

#include <rapidjson/document.h>

#include <string>

#include "foundation/NumberRange.h"

// Typed reading of one member of a JSON object, with the coercions server replies and asset files
// need: numbers sent as texts, integers sent as floating point, anything else giving a default.
// A value that is not an object has no members, so every getter gives its default on it.
class JsonUtil {
public:
    // The member's text, else `fallback`.
    static std::string getStr(const rapidjson::Value& object, const std::string& name,
                              const std::string& fallback);
    // Text: its leading integer ("12x" gives 12); floating point: truncated; integer: as is.
    // Values beyond the int range clamp to it. Anything else: `fallback`.
    static int getInt(const rapidjson::Value& object, const std::string& name, int fallback);
    // As `getInt`, except that an integer-typed number reads as 0: the keys read through it count
    // only when they arrive as texts or floating point.
    static int getStringToInt(const rapidjson::Value& object, const std::string& name);
    // The same readings brought into the range of the member's kind. A member that is missing (or
    // not read by `getInt`) gives `fallback` as it is.
    static int getInt(const rapidjson::Value& object, const std::string& name, int fallback,
                      const NumberRange& range);
    static int getStringToInt(const rapidjson::Value& object, const std::string& name,
                              const NumberRange& range);
    // Numbers only; a text or anything else gives 0.
    static double getDouble(const rapidjson::Value& object, const std::string& name);
    static float getFloat(const rapidjson::Value& object, const std::string& name);

    // The first member of that name, or null.
    static const rapidjson::Value* findMember(const rapidjson::Value& object, const std::string& name);
    // The first member of that name when it holds a text, or null.
    static const rapidjson::Value* findString(const rapidjson::Value& object, const std::string& name);
    // The whole text of a string value, NUL bytes included.
    static std::string textOf(const rapidjson::Value& text);
    // An empty object, for a reply that never came.
    static const rapidjson::Document& emptyObject();
};
