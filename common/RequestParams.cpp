/*
 * Turns a JSON object into an ordered list of name and text pairs and answers questions about it.
 * The list keeps repeated names, and the lookups settle what a repeat means: after
 * {"cmd":"a","cmd":"b"}, get gives "b", count gives 2 and keys names cmd twice.
 */
#include "common/RequestParams.h"

#include <rapidjson/document.h>

bool RequestParams::parse(const std::string& json) {
    members.clear();
    rapidjson::Document document;
    // Iterative, so that a text nested deeper than any stack still reads as "not an object".
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        if (!member->value.IsString()) continue;
        // Built with the explicit length, so a text with a NUL character inside is kept whole.
        members.emplace_back(std::string(member->name.GetString(), member->name.GetStringLength()),
                             std::string(member->value.GetString(), member->value.GetStringLength()));
    }
    return true;
}

std::string RequestParams::get(const std::string& key) const {
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        if (member->first == key) return member->second;
    // A missing member and an empty one look the same here; count tells them apart.
    return std::string();
}

int RequestParams::count(const std::string& key) const {
    int found = 0;
    for (const auto& member : members)
        if (member.first == key) ++found;
    return found;
}

std::vector<std::string> RequestParams::keys() const {
    std::vector<std::string> names;
    names.reserve(members.size());
    for (const auto& member : members) names.push_back(member.first);
    return names;
}
