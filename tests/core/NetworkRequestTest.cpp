/*
 * Checks how a request collects its parameters and writes them as one JSON object, with the
 * command as the first member. Each test creates a request, fills it through addParams or setParam
 * and compares paramsText with the exact text, so order and escaping both count. No request is
 * sent.
 */
#include <gtest/gtest.h>

#include "core/NetworkRequest.h"
#include "engine/Engine.h"

namespace {

class NetworkRequestTest : public ::testing::Test {
protected:
    // Releases what still waits in the autorelease pool, so that nothing is carried over into the
    // next test.
    void TearDown() override { loom::AutoreleasePool::current().drain(); }
};

TEST_F(NetworkRequestTest, ParametersStartWithTheCommandAndKeepTheirOrder) {
    loom::RefPtr<NetworkRequest> request(NetworkRequest::create("stage/postStageStart", nullptr, true));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->cmd, "stage/postStageStart");
    EXPECT_TRUE(request->offlineCapable);
    EXPECT_EQ(request->status, REQUEST_QUEUED);
    request->addParams("episode", "2");
    request->addParams("stage", "31");
    // addParams does not look for an earlier entry: both copies stay in the text, and getParam
    // reads the later one.
    request->addParams("stage", "32");
    EXPECT_EQ(request->paramsText(),
              "{\"cmd\":\"stage/postStageStart\",\"episode\":\"2\",\"stage\":\"31\",\"stage\":\"32\"}");
    EXPECT_EQ(request->getParam("stage"), "32") << "the last copy counts";
    EXPECT_EQ(request->getParam("missing"), "");
}

TEST_F(NetworkRequestTest, ASetParameterIsReplacedWhereItStandsOrAppended) {
    loom::RefPtr<NetworkRequest> request(NetworkRequest::create("login", nullptr, false));
    request->addParams("userid", "u-1");
    request->addParams("devicetype", "3");
    request->setParam("devicetype", "4");
    // The first call finds no such key and appends it, the second replaces that entry, so "s-2"
    // appears once and at the end.
    request->setParam("sessionkey", "s-1");
    request->setParam("sessionkey", "s-2");
    EXPECT_EQ(request->paramsText(),
              "{\"cmd\":\"login\",\"userid\":\"u-1\",\"devicetype\":\"4\",\"sessionkey\":\"s-2\"}");
}

TEST_F(NetworkRequestTest, TextsAreWrittenAsJsonWhateverTheyHold) {
    const struct {
        const char* name;
        std::string value;
        std::string written;
    } cases[] = {
        {"quotes and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"control characters", "line\nnext\t", "\"line\\nnext\\t\""},
        {"korean", "\xEB\xAF\xB8\xEB\x82\x98", "\"\xEB\xAF\xB8\xEB\x82\x98\""},
        {"zero byte", std::string("a\0b", 3), "\"a\\u0000b\""},
        {"empty", "", "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loom::RefPtr<NetworkRequest> request(NetworkRequest::create("getRanking", nullptr, false));
        request->addParams("name", c.value);
        EXPECT_EQ(request->paramsText(), "{\"cmd\":\"getRanking\",\"name\":" + c.written + "}");
        // Escaping belongs to the written text only; getParam gives back the raw value, the zero
        // byte included.
        EXPECT_EQ(request->getParam("name"), c.value);
    }
}

}  // namespace
