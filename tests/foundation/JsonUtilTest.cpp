/*
 * Checks how JsonUtil reads members of a JSON object as text, integers and floating-point numbers
 * when their kind does not match or they are absent. One reply with a member of every kind is
 * parsed afresh for each test, and tables list what each getter makes of it. Further tests cover
 * clamping, values that are not objects, and doubles too large for a float.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/JsonUtil.h"

namespace {

const char* const kReply = R"({
  "integer": 5, "text": "5", "fraction": 5.9, "negativeFraction": -5.9, "yes": true, "no": false,
  "text12x": "12x", "text3": "3", "empty": "", "nothing": null, "object": {"a": 1}, "array": [1],
  "bigInteger": 9999999999, "smallInteger": -9999999999, "bigFraction": 1e20, "bigText": "99999999999",
  "exponent": 2e2, "same": 1, "same": 2
})";

class JsonUtilTest : public ::testing::Test {
protected:
    void SetUp() override { reply.Parse(kReply); }
    rapidjson::Document reply;
};

// The getters differ in what they accept. getInt takes numbers and leading digits of text, so
// "12x" gives 12 and empty text gives 0, not the default. getStringToInt takes text and fractions
// but gives 0 for a plain integer; 2e2 is parsed as a double and so gives 200. getDouble ignores
// text, and booleans count as numbers nowhere.
TEST_F(JsonUtilTest, CoercesEachKindOfMember) {
    struct Case {
        const char* name;
        const char* str;  // getStr with default "d"
        int integer;      // getInt with default -1
        int stringToInt;
        double number;
    } cases[] = {
        {"integer", "d", 5, 0, 5.0},     {"text", "5", 5, 5, 0.0},
        {"fraction", "d", 5, 5, 5.9},    {"negativeFraction", "d", -5, -5, -5.9},
        {"yes", "d", -1, 0, 0.0},        {"no", "d", -1, 0, 0.0},
        {"text12x", "12x", 12, 12, 0.0}, {"text3", "3", 3, 3, 0.0},
        {"empty", "", 0, 0, 0.0},        {"nothing", "d", -1, 0, 0.0},
        {"object", "d", -1, 0, 0.0},     {"array", "d", -1, 0, 0.0},
        {"missing", "d", -1, 0, 0.0},    {"exponent", "d", 200, 200, 200.0},
        {"same", "d", 1, 0, 1.0},  // the first member of a name wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonUtil::getStr(reply, c.name, "d"), c.str);
        EXPECT_EQ(JsonUtil::getInt(reply, c.name, -1), c.integer);
        EXPECT_EQ(JsonUtil::getStringToInt(reply, c.name), c.stringToInt);
        EXPECT_DOUBLE_EQ(JsonUtil::getDouble(reply, c.name), c.number);
        EXPECT_FLOAT_EQ(JsonUtil::getFloat(reply, c.name), static_cast<float>(c.number));
    }
}

// Clamping applies to kinds a getter accepts. getStringToInt therefore gives 0 for the big
// integer, but INT_MAX for 1e20 and for the long text.
TEST_F(JsonUtilTest, NumbersBeyondTheIntRangeClamp) {
    struct Case {
        const char* name;
        int integer;
        int stringToInt;
    } cases[] = {
        {"bigInteger", INT_MAX, 0},
        {"smallInteger", INT_MIN, 0},
        {"bigFraction", INT_MAX, INT_MAX},
        {"bigText", INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonUtil::getInt(reply, c.name, -1), c.integer) << c.name;
        EXPECT_EQ(JsonUtil::getStringToInt(reply, c.name), c.stringToInt) << c.name;
    }
    // Doubles are not clamped to the int range, and this value is small enough to be held exactly.
    EXPECT_DOUBLE_EQ(JsonUtil::getDouble(reply, "bigInteger"), 9999999999.0);
}

// A member read for a kind of number lands in that kind's range; a member that is missing or is no
// number gives the fallback untouched, so a field keeps what it held.
TEST_F(JsonUtilTest, ReadingsForAKindOfNumberLandInItsRange) {
    // The fallback of -1 lies outside this range on purpose: it must come back as it is, while
    // -5.9 is raised to 0 and 9999999999 lowered to 700.
    const NumberRange range{0, 700};
    struct Case {
        const char* name;
        int integer;      // getInt with fallback -1
        int stringToInt;  // getStringToInt
    } cases[] = {
        {"integer", 5, 0},      {"text", 5, 5},         {"negativeFraction", 0, 0},
        {"bigInteger", 700, 0}, {"smallInteger", 0, 0}, {"bigFraction", 700, 700},
        {"bigText", 700, 700},  {"yes", -1, 0},         {"object", -1, 0},
        {"nothing", -1, 0},     {"missing", -1, 0},     {"empty", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonUtil::getInt(reply, c.name, -1, range), c.integer);
        EXPECT_EQ(JsonUtil::getStringToInt(reply, c.name, range), c.stringToInt);
    }
}

// rapidjson asserts when a member is looked up in something that is not an object, so the getters
// have to check the kind first. An array is not searched by index either, and a document that was
// never parsed holds null.
TEST_F(JsonUtilTest, ValuesThatAreNotObjectsGiveDefaults) {
    rapidjson::Document notObject;
    notObject.Parse("[1, 2]");
    EXPECT_EQ(JsonUtil::getStr(notObject, "0", "d"), "d");
    EXPECT_EQ(JsonUtil::getInt(notObject, "0", 7), 7);
    EXPECT_EQ(JsonUtil::getStringToInt(notObject, "0"), 0);
    EXPECT_EQ(JsonUtil::getDouble(reply["integer"], "x"), 0.0);
    rapidjson::Document unparsed;
    EXPECT_EQ(JsonUtil::getFloat(unparsed, "x"), 0.0f);
}

// 1e300 is far above the largest float, about 3.4e38, and C++ leaves a plain conversion of such a
// value undefined.
TEST_F(JsonUtilTest, FloatOfAHugeDoubleIsInfiniteNotUndefined) {
    rapidjson::Document huge;
    huge.Parse(R"({"v": 1e300, "w": -1e300})");
    EXPECT_TRUE(std::isinf(JsonUtil::getFloat(huge, "v")));
    EXPECT_LT(JsonUtil::getFloat(huge, "w"), 0.0f);
}

}  // namespace
