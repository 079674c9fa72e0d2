#include "foundation/JsonUtil.h"

#include <climits>
#include <limits>

#include "foundation/StringUtil.h"

const rapidjson::Value* JsonUtil::findMember(const rapidjson::Value& object, const std::string& name) {
    if (!object.IsObject()) return nullptr;
    auto member = object.FindMember(rapidjson::StringRef(name.data(), name.size()));
    return member == object.MemberEnd() ? nullptr : &member->value;
}

namespace {

// Truncated toward zero and kept within the int range.
int truncateToInt(double value) {
    if (value != value) return 0;  // NaN
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int integerToInt(const rapidjson::Value& value) {
    if (value.IsInt()) return value.GetInt();
    if (value.IsInt64()) return value.GetInt64() > 0 ? INT_MAX : INT_MIN;
    return INT_MAX;  // an unsigned beyond int64
}

}  // namespace

std::string JsonUtil::getStr(const rapidjson::Value& object, const std::string& name,
                             const std::string& fallback) {
    const rapidjson::Value* value = findMember(object, name);
    if (!value || !value->IsString()) return fallback;
    return std::string(value->GetString(), value->GetStringLength());
}

int JsonUtil::getInt(const rapidjson::Value& object, const std::string& name, int fallback) {
    const rapidjson::Value* value = findMember(object, name);
    if (!value) return fallback;
    if (value->IsString())
        return StringUtil::getStoI(std::string(value->GetString(), value->GetStringLength()));
    if (value->IsDouble()) return truncateToInt(value->GetDouble());
    if (value->IsNumber()) return integerToInt(*value);
    return fallback;
}

int JsonUtil::getStringToInt(const rapidjson::Value& object, const std::string& name) {
    const rapidjson::Value* value = findMember(object, name);
    if (!value) return 0;
    if (value->IsString())
        return StringUtil::getStoI(std::string(value->GetString(), value->GetStringLength()));
    if (value->IsDouble()) return truncateToInt(value->GetDouble());
    return 0;
}

double JsonUtil::getDouble(const rapidjson::Value& object, const std::string& name) {
    const rapidjson::Value* value = findMember(object, name);
    if (!value || !value->IsNumber()) return 0;
    return value->GetDouble();
}

float JsonUtil::getFloat(const rapidjson::Value& object, const std::string& name) {
    double value = getDouble(object, name);
    const double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
