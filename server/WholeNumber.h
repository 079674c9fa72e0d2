#pragma once

#include <charconv>
#include <string>

namespace gkserver {

// A number written as the whole of a text in decimal, nothing before or after it; false for an
// empty text, anything else, or a number beyond the type.
template <class Number>
bool readWholeNumber(const char* first, const char* last, Number& value) {
    const auto result = std::from_chars(first, last, value);
    return first != last && result.ec == std::errc() && result.ptr == last;
}

template <class Number>
bool readWholeNumber(const std::string& text, Number& value) {
    return readWholeNumber(text.data(), text.data() + text.size(), value);
}

}  // namespace gkserver
