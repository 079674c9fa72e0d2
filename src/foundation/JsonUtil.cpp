/*
 * Reads one member of a JSON object and converts it to the wanted type without failing on a wrong
 * shape. The getters go through findMember, which also covers values that are not objects. Texts
 * and floating-point numbers are read by one shared helper; getInt and getStringToInt differ in
 * what they do with the values it refuses. The overloads with a range wrap the plain ones and
 * clamp their result.
 */
#include "foundation/JsonUtil.h"

#include <climits>
#include <limits>

#include "foundation/StringUtil.h"

const rapidjson::Value* JsonUtil::findMember(const rapidjson::Value& object, const std::string& name) {
    // RapidJSON asserts when FindMember is called on something that is not an object, so this test
    // has to come first.
    if (!object.IsObject()) return nullptr;
    // StringRef points at the name without copying it, which is enough for the length of the
    // lookup.
    auto member = object.FindMember(rapidjson::StringRef(name.data(), name.size()));
    return member == object.MemberEnd() ? nullptr : &member->value;
}

const rapidjson::Value* JsonUtil::findString(const rapidjson::Value& object, const std::string& name) {
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsString() ? value : nullptr;
}

std::string JsonUtil::textOf(const rapidjson::Value& text) {
    return std::string(text.GetString(), text.GetStringLength());
}

namespace {

// Truncated toward zero and kept within the int range.
int truncateToInt(double value) {
    // NaN would pass both range tests below and reach the cast, which is undefined for it.
    if (value != value) return 0;  // NaN
    // Casting a double outside the int range is undefined, so the limits are tested first: 3e9
    // gives INT_MAX, while -2.7 passes and becomes -2.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int integerToInt(const rapidjson::Value& value) {
    if (value.IsInt()) return value.GetInt();
    // A 64-bit value that failed IsInt lies outside the int range, so its sign tells which limit
    // it passed: 3000000000 gives INT_MAX.
    if (value.IsInt64()) return value.GetInt64() > 0 ? INT_MAX : INT_MIN;
    return INT_MAX;  // an unsigned beyond int64
}

// The two readings getInt and getStringToInt share: a text's leading integer, a floating-point
// number truncated. False for any other value.
bool readTextOrFraction(const rapidjson::Value& value, int& read) {
    if (value.IsString()) {
        read = StringUtil::getStoI(JsonUtil::textOf(value));
        return true;
    }
    if (value.IsDouble()) {
        read = truncateToInt(value.GetDouble());
        return true;
    }
    return false;
}

}  // namespace

std::string JsonUtil::getStr(const rapidjson::Value& object, const std::string& name,
                             const std::string& fallback) {
    const rapidjson::Value* value = findString(object, name);
    return value ? textOf(*value) : fallback;
}

int JsonUtil::getInt(const rapidjson::Value& object, const std::string& name, int fallback) {
    const rapidjson::Value* value = findMember(object, name);
    if (!value) return fallback;
    int read = 0;
    if (readTextOrFraction(*value, read)) return read;
    // Integers get here because readTextOrFraction refuses them; so do true, null, arrays and
    // objects, which take the fallback.
    return value->IsNumber() ? integerToInt(*value) : fallback;
}

int JsonUtil::getStringToInt(const rapidjson::Value& object, const std::string& name) {
    const rapidjson::Value* value = findMember(object, name);
    int read = 0;
    // "7" and 7.0 both give 7, but a plain 7 gives 0.
    return value && readTextOrFraction(*value, read) ? read : 0;
}

int JsonUtil::getInt(const rapidjson::Value& object, const std::string& name, int fallback,
                     const NumberRange& range) {
    const rapidjson::Value* value = findMember(object, name);
    // The kind is tested here because the inner getInt cannot tell a fallback from a value read;
    // the fallback must leave unclamped.
    if (!value || !(value->IsString() || value->IsNumber())) return fallback;
    return range.clampInt(getInt(object, name, fallback));
}

int JsonUtil::getStringToInt(const rapidjson::Value& object, const std::string& name,
                             const NumberRange& range) {
    // Unlike in getInt, the 0 of a missing member goes through the clamp as well.
    return range.clampInt(getStringToInt(object, name));
}

double JsonUtil::getDouble(const rapidjson::Value& object, const std::string& name) {
    const rapidjson::Value* value = findMember(object, name);
    if (!value || !value->IsNumber()) return 0;
    return value->GetDouble();
}

float JsonUtil::getFloat(const rapidjson::Value& object, const std::string& name) {
    double value = getDouble(object, name);
    // Compared as doubles, since converting a value beyond the float range is undefined: 1e39
    // becomes infinity instead.
    const double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

const rapidjson::Document& JsonUtil::emptyObject() {
    // Built on the first call and shared afterwards. A new Document holds null, hence the
    // SetObject.
    static const rapidjson::Document empty = [] {
        rapidjson::Document document;
        document.SetObject();
        return document;
    }();
    return empty;
}
