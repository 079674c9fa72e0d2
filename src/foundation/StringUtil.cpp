/*
 * A set of stateless text helpers: number conversion, formatting, splitting, time and price texts,
 * URL encoding and UTF-8 checking. The time functions share one clock formatter built on
 * getIntToZeroString, and getUnlimitedTimeString also takes its day text from the language
 * manager. Most helpers work on bytes, so a character outside ASCII counts as several units. Bad
 * input generally yields an empty string, zero or false rather than an error.
 */
#include "foundation/StringUtil.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "foundation/LanguageManager.h"

namespace {

const std::size_t kFormatBufferSize = 512;
const int kSecondsPerDay = 86400;
const int kSecondsPerHour = 3600;
const int kLongestClockSeconds = 359999;  // 99:59:59

int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string hoursMinutesSeconds(int hours, int minutes, int seconds) {
    return StringUtil::getIntToZeroString(hours, 2) + ":" + StringUtil::getIntToZeroString(minutes, 2) + ":" +
           StringUtil::getIntToZeroString(seconds, 2);
}

std::string groupThousands(std::string digits) {
    // Works from the right so that positions still to come are not shifted: 1234567 becomes
    // 1234,567 and then 1,234,567. Stopping at 1 keeps a comma from landing in front of 123.
    for (long long at = static_cast<long long>(digits.size()) - 3; at >= 1; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// Length of the UTF-8 sequence a lead byte opens; 0 for a byte that cannot lead.
int utf8SequenceLength(unsigned char lead) {
    // The count of leading one bits gives the length; a continuation byte (10xxxxxx) matches none
    // of the masks.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

int StringUtil::getStoI(const std::string& text) {
    if (text.empty()) return 0;
    // strtoll skips leading blanks and stops at the first character that does not fit, so "12ab"
    // gives 12 and "ab" gives 0.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return clampToInt(value);  // strtoll itself saturates at the long long range
}

std::string StringUtil::getItoS(int value) {
    return std::to_string(value);
}

std::string StringUtil::getFtoS(float value) {
    // Large enough for any float: the greatest has 39 digits before the point, plus a sign, two
    // decimals and the terminator.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

void StringUtil::formatStr(std::string& out, const char* format, ...) {
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    // Text beyond 511 bytes is cut off. Formatting into a separate buffer also lets an argument
    // point into out, which is not changed until the end.
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out.assign(written < 0 ? "" : buffer);
}

std::string StringUtil::fillPlaceholder(const std::string& text, const std::string& value) {
    // Only the first %s is filled, and one inside the value is not looked at again.
    std::size_t at = text.find("%s");
    if (at == std::string::npos) return text;
    std::string filled = text;
    filled.replace(at, 2, value);
    return filled;
}

std::string StringUtil::toLowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool StringUtil::checkInternationalChar(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

void StringUtil::split(const std::string& text, std::vector<std::string>& out,
                       const std::string& delimiters) {
    // Any character of delimiters separates, and runs of them count as one, so "a,,b" gives "a"
    // and "b". Pieces are appended; what out already held stays.
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        std::size_t end = text.find_first_of(delimiters, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = text.find_first_not_of(delimiters, end);
    }
}

std::string StringUtil::getSplit(const std::string& text, char delimiter, int index) {
    if (index < 0) return {};
    std::size_t start = 0;
    // Unlike split, empty pieces count here: in "a,,b" index 1 is empty and index 2 is "b". An
    // index past the last piece gives an empty string.
    for (int piece = 0; start < text.size(); ++piece) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        if (piece == index) return text.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

std::string StringUtil::getShortName(const std::string& name) {
    // The part before the first space; a name that starts with a space gives an empty string.
    return getSplit(name, ' ', 0);
}

std::string StringUtil::getIntToZeroString(int value, int width) {
    std::string digits = getItoS(value);
    // With width 2, 5 becomes "05" while 12 and 123 stay as they are.
    if (digits.size() == 1 && static_cast<int>(digits.size()) < width) return "0" + digits;
    return digits;
}

std::string StringUtil::getSecondToTimeString(int seconds, bool shortForm, bool withDays) {
    int days = withDays ? seconds / kSecondsPerDay : 0;
    // With days, 90061 seconds split into 1 day and 1 hour and read "1D 01:01:01"; without them
    // the hours run on and give "25:01:01".
    int hours = withDays ? (seconds % kSecondsPerDay) / kSecondsPerHour : seconds / kSecondsPerHour;
    int minutes = (seconds % kSecondsPerHour) / 60;
    int secs = seconds % 60;
    std::string withDayPart = getItoS(days) + "D " + hoursMinutesSeconds(hours, minutes, secs);
    if (!shortForm) return withDays ? withDayPart : hoursMinutesSeconds(hours, minutes, secs);
    // The short form drops leading parts that are zero: 65 seconds read "01:05", and the day part
    // appears from one full day on.
    if (withDays && days >= 1) return withDayPart;
    if (hours <= 0) return getIntToZeroString(minutes, 2) + ":" + getIntToZeroString(secs, 2);
    return hoursMinutesSeconds(hours, minutes, secs);
}

std::string StringUtil::getUnlimitedTimeString(int seconds) {
    // Beyond 99:59:59 only whole days are shown, rounded down: 360000 seconds give 4.
    if (seconds <= kLongestClockSeconds)
        return hoursMinutesSeconds(seconds / kSecondsPerHour, (seconds % kSecondsPerHour) / 60, seconds % 60);
    const std::string dayText = LanguageManager::getInstace()->getText("common_txt_day");
    return fillPlaceholder(dayText, getItoS(seconds / kSecondsPerDay));
}

std::string StringUtil::getStringToPrice(int amount) {
    // Widened before the sign is turned, because the negative of INT_MIN does not fit in an int.
    long long magnitude = amount < 0 ? -static_cast<long long>(amount) : amount;
    std::string grouped = groupThousands(std::to_string(magnitude));
    return amount < 0 ? "-" + grouped : grouped;
}

std::string StringUtil::url_encode(const std::string& text) {
    static const char* const kHexDigits = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    // Reading bytes as unsigned keeps the shift below within 0 to 15 for bytes above 0x7F, and
    // isalnum needs a non-negative argument.
    for (unsigned char c : text) {
        // isalnum depends on the locale, so the second test keeps non-ASCII bytes out; they are
        // percent-encoded byte by byte. A space becomes %20.
        if (std::isalnum(c) && c < 0x80) {
            encoded += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHexDigits[c >> 4];
            encoded += kHexDigits[c & 15];
        }
    }
    return encoded;
}

bool StringUtil::isNumber(const std::string& text) {
    // Digits alone pass, so a sign, a decimal point or a blank makes the answer false. The length
    // is not limited, and a long number may still exceed an int.
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool StringUtil::utf8_check_is_valid(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = utf8SequenceLength(lead);
        // Rejects a sequence cut off by the end of the text, which also keeps the reads of the
        // following bytes in bounds.
        if (length == 0 || i + length > size) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        // U+D800..U+DFFF are never characters of their own.
        if (lead == 0xED && (static_cast<unsigned char>(text[i + 1]) & 0xA0) == 0xA0) return false;
        i += length;
    }
    return true;
}

std::string StringUtil::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position without moving forward, so the loop would
    // not end.
    if (from.empty()) return text;
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        // The search goes on behind the match in the source text, so inserted text is not replaced
        // again: "a" to "aa" turns "aba" into "aabaa".
        start = at + from.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string StringUtil::toString(const void* pointer) {
    std::ostringstream out;
    out << pointer;
    return out.str();
}
