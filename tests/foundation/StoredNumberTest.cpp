/*
 * Stores one number at a time in the settings and reads it back through the 32-bit and the 64-bit
 * reader, each given a fallback and a range. The steps after the table reuse the same key: a text
 * replaces the number, a double replaces the text, then the key is deleted. Each read therefore
 * depends on the write just before it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/services/Settings.h"
#include "foundation/StoredNumber.h"
#include "support/TestEnvironment.h"

namespace {

// A stored number comes back within its kind's range, whatever the settings file held; a key that
// is not there gives the fallback as it is.
TEST(StoredNumberTest, AStoredNumberComesBackWithinItsRange) {
    TestEnvironment env;
    loom::Settings* settings = loom::Settings::getInstance();
    const NumberRange count{0, 999999999};
    const NumberRange moment{0, 253402300799};
    const struct {
        const char* name;
        int64_t stored;
        int asCount;
        int64_t asMoment;
    } cases[] = {
        {"a moment, beyond any count", 1700000000, 999999999, 1700000000},
        {"below none", -3000000000LL, 0, 0},
        {"the lowest of 64 bits", INT64_MIN, 0, 0},
        {"the highest of 64 bits", INT64_MAX, 999999999, 253402300799},
        {"a small count", 12, 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setInt64("number", c.stored);
        // The fallback -1 lies outside both ranges, so it can't be mistaken for a clamped value.
        EXPECT_EQ(StoredNumber::read("number", -1, count), c.asCount);
        EXPECT_EQ(StoredNumber::read64("number", -1, moment), c.asMoment);
    }
    settings->setString("number", "12");
    EXPECT_EQ(StoredNumber::read("number", 4, count), 4) << "a text is no number";
    settings->setDouble("number", 1e300);
    EXPECT_EQ(StoredNumber::read("number", 4, count), 4) << "neither is a number beyond 64 bits";
    settings->deleteKey("number");
    // A clamped fallback would come back as 0 here.
    EXPECT_EQ(StoredNumber::read("number", -7, count), -7);
    EXPECT_EQ(StoredNumber::read64("number", INT64_MIN, moment), INT64_MIN);
}

}  // namespace
