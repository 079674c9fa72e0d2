/*
 * Tests the JNI helper layer against a running Java VM: text conversion in both directions, method
 * lookup, exception clearing and attaching threads. Two rules run through the tests. Malformed
 * text turns into replacement characters and is not rejected, and a failed lookup leaves no
 * exception pending, since most JNI calls must not be made while one is.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "bridge/JniHelper.h"

using gk::JniHelper;

namespace {

// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* name;
    std::string text;
    std::string back;  // what comes back from Java
    int javaLength;    // UTF-16 units Java sees
};

// Characters outside the basic plane take two UTF-16 units, so the four-byte case with its "!" has
// length 3. In the malformed rows each bad byte becomes one replacement character: \xED\xA0\x80
// gives three. The zero-byte row passes its length, because the literal alone would end at the
// zero.
const Utf8Case kUtf8Cases[] = {
    {"empty", "", "", 0},
    {"ascii", "hello, world", "hello, world", 12},
    {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9", 4},
    {"three-byte", "\xEA\xB8\x80\xEB\xA6\xBC\xEB\xA8\xB8", "\xEA\xB8\x80\xEB\xA6\xBC\xEB\xA8\xB8", 3},
    {"four-byte needs a surrogate pair", "\xF0\x9F\x8E\xA8!", "\xF0\x9F\x8E\xA8!", 3},
    {"embedded zero byte", std::string("a\0b", 3), std::string("a\0b", 3), 3},
    {"lone continuation byte", "a\x80z", "a" + kReplacement + "z", 3},
    {"sequence cut off by the end", "\xE2\x82", kReplacement + kReplacement, 2},
    {"overlong slash", "\xC0\xAF", kReplacement + kReplacement, 2},
    {"encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement, 3},
    {"above the last code point", "\xF4\x90\x80\x80",
     kReplacement + kReplacement + kReplacement + kReplacement, 4},
};

TEST(JniHelperTest, TextsCrossIntoJavaAndBackAsUtf8) {
    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    for (const Utf8Case& c : kUtf8Cases) {
        SCOPED_TRACE(c.name);
        jstring java = JniHelper::newStringUTF(env, c.text);
        ASSERT_NE(java, nullptr);
        EXPECT_EQ(env->GetStringLength(java), c.javaLength);
        EXPECT_EQ(JniHelper::jstringToString(env, java), c.back);
        JniHelper::deleteLocalRef(env, java);
    }
}

TEST(JniHelperTest, UnpairedSurrogatesFromJavaBecomeReplacementCharacters) {
    const std::u16string cases[] = {u"\xD800", u"\xDC00x", u"x\xD83D"};
    const std::string expected[] = {kReplacement, kReplacement + "x", "x" + kReplacement};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(JniHelper::utf16ToUtf8(cases[i].data(), cases[i].size()), expected[i]) << i;
    }
}

TEST(JniHelperTest, NullJavaStringIsEmptyText) {
    EXPECT_EQ(JniHelper::jstringToString(JniHelper::getEnv(), nullptr), "");
}

TEST(JniHelperTest, MissingClassOrMethodLeavesNoPendingException) {
    struct Lookup {
        const char* className;
        const char* method;
        const char* signature;
    };
    // The three fail in different ways: no such class, no such method, and a method that exists
    // but with another return type, which is part of a JNI signature.
    const Lookup lookups[] = {
        {"com/kavendrel/glimmerknot/NoSuchActivity", "pump", "()I"},
        {"com/kavendrel/glimmerknot/AppActivity", "noSuchMethod", "()V"},
        {"com/kavendrel/glimmerknot/AppActivity", "pump", "()Ljava/lang/String;"},
    };
    JNIEnv* env = JniHelper::getEnv();
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(std::string(lookup.className) + "." + lookup.method + lookup.signature);
        gk::JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, lookup.className, lookup.method, lookup.signature));
        // classId must be null even when the class was found and only the method was missing, so
        // the caller has no reference to release.
        EXPECT_EQ(info.classId, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
    }
}

TEST(JniHelperTest, FoundMethodCanBeCalled) {
    gk::JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "com/kavendrel/glimmerknot/AppActivity",
                                               "checkInternetConnected", "()Z"));
    EXPECT_TRUE(info.env->CallStaticBooleanMethod(info.classId, info.methodId));
    EXPECT_FALSE(JniHelper::clearException(info.env));
    // After a successful lookup the class reference belongs to the caller, who has to delete it.
    JniHelper::deleteLocalRef(info.env, info.classId);
}

TEST(JniHelperTest, ClearedExceptionReportsItsClass) {
    JNIEnv* env = JniHelper::getEnv();
    // A failed FindClass() returns null and also leaves an exception pending. The first
    // clearException() call removes it and names its class; the second finds nothing and returns
    // false.
    jclass missing = env->FindClass("com/kavendrel/glimmerknot/NoSuchActivity");
    EXPECT_EQ(missing, nullptr);
    std::string exceptionClass;
    EXPECT_TRUE(JniHelper::clearException(env, &exceptionClass));
    EXPECT_EQ(exceptionClass, "java.lang.NoClassDefFoundError");
    EXPECT_FALSE(JniHelper::clearException(env, &exceptionClass));
}

TEST(JniHelperTest, OtherThreadsAreAttachedOnFirstUse) {
    bool called = false;
    // The worker never attaches itself to the VM, so the lookup has to do that. On any failure it
    // returns early and called stays false.
    std::thread worker([&] {
        gk::JniMethodInfo info;
        if (!JniHelper::getStaticMethodInfo(info, "com/kavendrel/glimmerknot/AppActivity", "getAppName",
                                            "()Ljava/lang/String;")) {
            return;
        }
        auto name = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classId, info.methodId));
        // The exception check has to come before the returned reference is used, because its value
        // means nothing if the method threw.
        if (JniHelper::clearException(info.env)) return;
        called = !JniHelper::jstringToString(info.env, name).empty();
        JniHelper::deleteLocalRef(info.env, name);
        JniHelper::deleteLocalRef(info.env, info.classId);
    });
    worker.join();
    EXPECT_TRUE(called);
}

}  // namespace
