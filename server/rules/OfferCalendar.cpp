/*
 * Works out from a Unix time which seasonal offer runs and for how long. at() turns the time into
 * a day number, takes the year from it and compares the day with that year's windows, Easter's
 * being computed.
 */
#include "server/rules/OfferCalendar.h"

namespace gkserver {

namespace {

constexpr int64_t kDay = 86400;

// Rounds down where C++ division rounds towards zero, so times before 1970 fall on the right day:
// -1 / 86400 gives -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// Civil-calendar conversions after Howard Hinnant's days-from-civil algorithm.
int64_t OfferCalendar::dayNumber(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    const int64_t y = year - (month <= 2);
    const int64_t era = floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1 January 1970 the era is 4 and the day of the era 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void OfferCalendar::dateOf(int64_t dayNumber, int& year, int& month, int& day) {
    const int64_t z = dayNumber + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    // The leap days are taken out first, so that dividing by 365 cannot run into the next year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// The anonymous Gregorian computus.
void OfferCalendar::easter(int year, int& month, int& day) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024 the sum is 123: 123 / 31 = 3 and 123 % 31 + 1 = 31, so 31 March.
    month = (h + l - 7 * m + 114) / 31;
    day = (h + l - 7 * m + 114) % 31 + 1;
}

OfferCalendar::Offer OfferCalendar::at(int64_t now) {
    const int64_t today = floorDiv(now, kDay);
    int year = 0;
    int month = 0;
    int day = 0;
    dateOf(today, year, month, day);
    int easterMonth = 0;
    int easterDay = 0;
    easter(year, easterMonth, easterDay);
    const int64_t easterSunday = dayNumber(year, easterMonth, easterDay);
    struct Window {
        int type;
        int64_t first;
        int64_t last;
    };
    const Window windows[] = {
        {1, dayNumber(year, 11, 20), dayNumber(year, 11, 30)},
        {2, dayNumber(year, 12, 18), dayNumber(year, 12, 31)},
        {4, easterSunday - 3, easterSunday + 3},
    };
    for (const Window& window : windows) {
        // Both ends count, and the time left runs to the midnight after the last day: noon on 30
        // November leaves 43200 seconds.
        if (today >= window.first && today <= window.last) return {window.type, (window.last + 1) * kDay - now};
    }
    return {};
}

}  // namespace gkserver
