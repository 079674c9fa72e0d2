#pragma once

#include <string>
#include <vector>

// Text helpers shared by every screen and service: number conversions, splitting, clock and price
// texts, URL encoding, and filling a language text that carries one "%s".
// Texts are byte strings, UTF-8 where they hold words.
class StringUtil {
public:
    // Leading decimal integer after optional blanks and sign; 0 without digits. Texts beyond the
    // int range clamp to INT_MIN / INT_MAX.
    static int getStoI(const std::string& text);
    static std::string getItoS(int value);
    // Two decimals, as prices in US dollars are shown.
    static std::string getFtoS(float value);

    // printf into a 512-byte buffer: a longer result is cut to 511 bytes. Replaces `out` whole.
    // Never pass a language text as the format; fill it with `fillPlaceholder` instead.
    static void formatStr(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // A copy of `text` with its first "%s" replaced by `value`, byte for byte. No other conversion
    // is read, so a language text with a stray "%d" or "%n" is shown as it stands.
    static std::string fillPlaceholder(const std::string& text, const std::string& value);

    static std::string toLowerCase(const std::string& text);
    // True when any byte is 0x80 or above (the text holds a non-ASCII character).
    static bool checkInternationalChar(const std::string& text);

    // Appends every non-empty run of bytes not in `delimiters` to `out` (not cleared first).
    static void split(const std::string& text, std::vector<std::string>& out, const std::string& delimiters);
    // Piece `index` of the text cut at every `delimiter`, empty pieces kept; "" past the last one.
    static std::string getSplit(const std::string& text, char delimiter, int index);
    // First word of a display name.
    static std::string getShortName(const std::string& name);
    // One "0" in front of a one-character number shorter than `width` (7 gives "07").
    static std::string getIntToZeroString(int value, int width);

    // HH:MM:SS, MM:SS or "<days>D HH:MM:SS" depending on the flags.
    static std::string getSecondToTimeString(int seconds, bool shortForm, bool withDays);
    // HH:MM:SS up to 99 hours, then the "common_txt_day" text filled with the day count.
    static std::string getUnlimitedTimeString(int seconds);
    // "," between groups of three digits: 1234567 gives "1,234,567", -1234 gives "-1,234".
    static std::string getStringToPrice(int amount);
    // Percent encoding of every byte but A-Z a-z 0-9 - . _ ~, with lower-case hex digits.
    static std::string url_encode(const std::string& text);

    static bool isNumber(const std::string& text);
    static bool utf8_check_is_valid(const std::string& text);
    // Every occurrence of `from` (not empty) replaced by `to`, searched left to right.
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
    // What a standard output stream writes for the pointer.
    static std::string toString(const void* pointer);
};
