#pragma once

#include <cstdint>

namespace gkserver {

// The seasonal offers the server runs by the calendar (UTC): Black Friday (type 1) from 20 to 30
// November, Christmas (type 2) from 18 to 31 December, Easter (type 4) from three days before to
// three days after Easter Sunday. Outside them no offer runs.
class OfferCalendar {
public:
    struct Offer {
        int type = 0;
        int64_t leftSeconds = 0;
    };

    static Offer at(int64_t now);
    // Days since 1970-01-01 of a date, and back.
    static int64_t dayNumber(int year, int month, int day);
    static void dateOf(int64_t dayNumber, int& year, int& month, int& day);
    // Easter Sunday of a Gregorian year, as month and day.
    static void easter(int year, int& month, int& day);
};

}  // namespace gkserver
