/*
 * Reads a property list into a ParticleConfig. The parser walks the keys of the first dictionary,
 * pairs each with the element after it, and readField stores the value as a colour, a path or,
 * through a table of setters, a number. A value that cannot be read is dropped by itself and the
 * field keeps what it had. Everything is gathered in a local config and copied out at the end, so
 * a false result leaves the caller's object unchanged.
 */
#include "engine/services/ParticleConfig.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/services/FileUtils.h"

namespace loom {

namespace {
using tinyxml2::XMLElement;

// The whole text must be one number, with white space allowed around it: " 2.5 " gives 2.5 and
// "2.5x" is refused. The result is stored only on success.
bool readNumber(const XMLElement* value, double& out) {
    const char* name = value->Name();
    if (std::strcmp(name, "real") != 0 && std::strcmp(name, "integer") != 0) return false;
    const char* text = value->GetText();
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    // from_chars accepts neither leading white space nor a plus sign, so both are skipped by hand.
    // In return it ignores the locale, and the decimal point is always a dot.
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(text, end, parsed);
    // from_chars also reads "inf" and "nan", which must not reach the fields.
    if (ec != std::errc() || ptr == text || !std::isfinite(parsed)) return false;
    for (; ptr < end; ++ptr)
        if (*ptr != ' ' && *ptr != '\t' && *ptr != '\n' && *ptr != '\r') return false;
    out = parsed;
    return true;
}

float clamp01(double v) {
    return float(v < 0 ? 0 : v > 1 ? 1 : v);
}

bool readColor(const XMLElement* value, RgbaF& out) {
    if (std::strcmp(value->Name(), "string") != 0 || !value->GetText()) return false;
    const char* at = value->GetText();
    const char* end = at + std::strlen(at);
    double parts[4] = {0, 0, 0, 1};
    int count = 0;
    // Goes on to a fifth number so that too many parts are noticed: "1 0.8 0.2" ends with a count
    // of 3 and keeps alpha 1, while five numbers end with 5 and are refused below.
    while (at < end && count < 5) {
        while (at < end && (*at == ' ' || *at == '\t' || *at == ',')) ++at;
        if (at == end) break;
        double v = 0;
        auto [ptr, ec] = std::from_chars(at, end, v);
        if (ec != std::errc() || ptr == at || !std::isfinite(v)) return false;
        // A fifth number is counted but has no place in the array.
        if (count < 4) parts[count] = v;
        ++count;
        at = ptr;
    }
    if (count != 3 && count != 4) return false;
    out = RgbaF(clamp01(parts[0]), clamp01(parts[1]), clamp01(parts[2]), clamp01(parts[3]));
    return true;
}

using Setter = std::function<void(ParticleConfig&, double)>;

// Built once, on the first call. The maxParticles setter limits the value before the cast, since
// converting a double outside int's range is undefined: -3 gives 0, 2.9 gives 2 and 5e9 gives
// 1000000000.
const std::unordered_map<std::string, Setter>& numberFields() {
    static const std::unordered_map<std::string, Setter> fields = {
        {"duration", [](ParticleConfig& c, double v) { c.duration = float(v); }},
        {"maxParticles",
         [](ParticleConfig& c, double v) { c.maxParticles = v <= 0     ? 0
                                                            : v >= 1e9 ? 1000000000
                                                                       : int(v); }},
        {"emissionRate", [](ParticleConfig& c, double v) { c.emissionRate = float(v); }},
        {"lifespan", [](ParticleConfig& c, double v) { c.lifespan = float(v); }},
        {"lifespanVariance", [](ParticleConfig& c, double v) { c.lifespanVariance = float(v); }},
        {"angle", [](ParticleConfig& c, double v) { c.angle = float(v); }},
        {"angleVariance", [](ParticleConfig& c, double v) { c.angleVariance = float(v); }},
        {"speed", [](ParticleConfig& c, double v) { c.speed = float(v); }},
        {"speedVariance", [](ParticleConfig& c, double v) { c.speedVariance = float(v); }},
        {"gravityX", [](ParticleConfig& c, double v) { c.gravityX = float(v); }},
        {"gravityY", [](ParticleConfig& c, double v) { c.gravityY = float(v); }},
        {"startSize", [](ParticleConfig& c, double v) { c.startSize = float(v); }},
        {"startSizeVariance", [](ParticleConfig& c, double v) { c.startSizeVariance = float(v); }},
        {"endSize", [](ParticleConfig& c, double v) { c.endSize = float(v); }},
        {"sourceVarianceX", [](ParticleConfig& c, double v) { c.sourceVarianceX = float(v); }},
        {"sourceVarianceY", [](ParticleConfig& c, double v) { c.sourceVarianceY = float(v); }},
    };
    return fields;
}

// The results of readColor are not needed, because it writes to its output only on success. If a
// key appears twice, the last readable value wins.
void readField(const std::string& key, const XMLElement* value, ParticleConfig& out) {
    if (key == "startColor") {
        readColor(value, out.startColor);
    } else if (key == "endColor") {
        readColor(value, out.endColor);
    } else if (key == "textureFile") {
        if (std::strcmp(value->Name(), "string") == 0)
            out.textureFile = value->GetText() ? value->GetText() : "";
    } else {
        // A key that is not in the table is ignored, and so is a known key whose value is no
        // number.
        auto it = numberFields().find(key);
        double number = 0;
        if (it != numberFields().end() && readNumber(value, number)) it->second(out, number);
    }
}
}  // namespace

bool ParticleConfig::parse(const std::string& xml, ParticleConfig& out) {
    tinyxml2::XMLDocument doc;
    if (xml.empty() || doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) return false;
    const XMLElement* dict = root->FirstChildElement("dict");
    if (!dict) return false;
    ParticleConfig config;
    for (const XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const XMLElement* value = key->NextSiblingElement();
        // A key followed directly by another key, or by nothing, has no value. Skipping just this
        // one lets the next key still find its own value.
        if (!value || std::strcmp(value->Name(), "key") == 0) continue;
        readField(key->GetText() ? key->GetText() : "", value, config);
    }
    out = config;
    return true;
}

bool ParticleConfig::load(const std::string& path, ParticleConfig& out) {
    // A file that yields no text is caught by the empty check in parse.
    return parse(FileUtils::getInstance()->getStringFromFile(path), out);
}

}  // namespace loom
