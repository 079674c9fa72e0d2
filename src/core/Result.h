#pragma once

#include <string>

// What a popup hands to its creator's close callback, by value. Each popup fills the fields it
// uses before it closes; the rest stay cleared.
struct Result {
    int stage = 0;
    int step = 0;
    int wandCount = 0;
    bool confirmed = false;
    std::string text;
};
