/*
 * Checks that restoreDefaults puts the payload key and the addresses of the shared BuildSettings
 * instance back to their built-in values, even after a test has overwritten them. Both tests work
 * on that one instance, so each calls restoreDefaults before it checks anything.
 */
#include <gtest/gtest.h>

#include "core/BuildSettings.h"

namespace {

bool startsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size check has to come first: for a text shorter than the ending, the unsigned
    // subtraction would wrap round and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(BuildSettingsTest, DefaultsAreTheShippedKeyAndSecureAddresses) {
    BuildSettings* settings = BuildSettings::getInstance();
    settings->restoreDefaults();
    EXPECT_EQ(settings->payloadKey, "KWORMZEB");
    EXPECT_TRUE(endsWith(settings->serverEndpoint, "/api/interface.php")) << settings->serverEndpoint;
    const std::string* addresses[] = {&settings->serverEndpoint, &settings->webHost, &settings->contentHost,
                                      &settings->socialGraphHost, &settings->fanPage};
    for (const std::string* address : addresses) EXPECT_TRUE(startsWith(*address, "https://")) << *address;
    EXPECT_TRUE(endsWith(settings->webHost, "/"));
    EXPECT_TRUE(endsWith(settings->contentHost, "/"));
    EXPECT_FALSE(endsWith(settings->socialGraphHost, "/"));
}

TEST(BuildSettingsTest, RestoringDefaultsUndoesWhatAHostSet) {
    BuildSettings* settings = BuildSettings::getInstance();
    settings->payloadKey = "QWERTYUI";
    settings->serverEndpoint = "http://127.0.0.1:1/api/interface.php";
    settings->restoreDefaults();
    EXPECT_EQ(settings->payloadKey, "KWORMZEB");
    EXPECT_TRUE(startsWith(settings->serverEndpoint, "https://"));
}

}  // namespace
