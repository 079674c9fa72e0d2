/*
 * Checks the encode and decode path in both directions, with encryptstr and decryptstr going
 * through the activity and PayloadCipher called directly. A table of plain texts is sent round,
 * then one valid message is damaged in several ways to show that decoding yields an empty string.
 * The last test repeats the round trip through EncryptUtil, which takes its key from static state
 * instead of a parameter.
 */
#include <openssl/evp.h>

#include <vector>

#include "common/PayloadCipher.h"
#include "foundation/EncryptUtil.h"
#include "tests/bridge/BridgeTestFixture.h"

namespace {

const std::string kKey = "KWORMZEB";
// The message layout: nonce, ciphertext, tag.
const size_t kNonceBytes = 12;
const size_t kTagBytes = 16;

// Repeats a 36-byte piece until the text reaches 102400 bytes, so it ends at 2845 pieces or 102420
// bytes. Quotes, Korean and an emoji recur throughout.
std::string hundredKilobytes() {
    std::string text;
    const std::string piece = "{\"stage\":\"12\",\"name\":\"\xEB\xAF\xB8\xEB\x82\x98\"} \xF0\x9F\x8E\xA8 ";
    while (text.size() < 100 * 1024) text += piece;
    return text;
}

struct RoundTripCase {
    const char* name;
    std::string plain;
};

// The zero-byte case passes its length, 12, because a plain literal would end at the zero after
// "before".
const RoundTripCase kRoundTrips[] = {
    {"empty", ""},
    {"ascii", "params for mobile/connect"},
    {"json with escapes", "{\"cmd\":\"getUserInfoAll\",\"sessionkey\":\"a\\\"b\",\"version\":\"1.0.0\"}"},
    {"korean", "\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94"},
    {"japanese and emoji",
     "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF \xF0\x9F\x98\x80\xF0\x9F\x8E\x89"},
    {"zero byte inside", std::string("before\0after", 12)},
    {"100 kB", hundredKilobytes()},
};

// Padded Base64 turns each started group of 3 bytes into 4 characters: 28 bytes, the size of an
// empty message, give 4 * (30 / 3) = 40.
size_t base64Length(size_t bytes) {
    return 4 * ((bytes + 2) / 3);
}

std::string toBase64(const std::vector<unsigned char>& bytes) {
    // EVP_EncodeBlock also writes a closing zero byte, hence the extra character; its return value
    // leaves that byte out, and the resize cuts it off.
    std::string text(base64Length(bytes.size()) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                 static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

class PayloadCipherTest : public BridgeTest {};

TEST_F(PayloadCipherTest, DecodeReversesEncode) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        std::string cipher = encryptstr(kKey, c.plain);
        // An empty plain text decodes to the same empty string as a failure, so for that case the
        // size is what shows that a message was really made.
        EXPECT_EQ(cipher.size(), base64Length(kNonceBytes + c.plain.size() + kTagBytes));
        EXPECT_EQ(decryptstr(kKey, cipher), c.plain);
    }
}

TEST_F(PayloadCipherTest, EveryMessageGetsItsOwnNonce) {
    std::string first = encryptstr(kKey, "same text");
    std::string second = encryptstr(kKey, "same text");
    EXPECT_NE(first, second);
    EXPECT_EQ(decryptstr(kKey, first), "same text");
    EXPECT_EQ(decryptstr(kKey, second), "same text");
}

TEST_F(PayloadCipherTest, WireFormIsAesGcmUnderTheKeysSha256) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        std::string plain;
        // The messages cross over: PayloadCipher opens what encryptstr made, then decryptstr opens
        // what PayloadCipher made, so a change of layout on one side alone fails here.
        ASSERT_TRUE(PayloadCipher::decrypt(kKey, encryptstr(kKey, c.plain), plain));
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(decryptstr(kKey, PayloadCipher::encrypt(kKey, c.plain)), c.plain);
    }
}

std::string flipCharacter(std::string text, size_t position) {
    // An 'A' becomes 'B' and anything else becomes 'A', so the character always changes and stays
    // within the Base64 alphabet.
    text[position] = text[position] == 'A' ? 'B' : 'A';
    return text;
}

TEST_F(PayloadCipherTest, TamperedOrMalformedTextDecodesToEmpty) {
    const std::string plain = "{\"packet_status\":0,\"coin\":120}";
    const std::string cipher = encryptstr(kKey, plain);
    ASSERT_EQ(decryptstr(kKey, cipher), plain);
    struct Case {
        const char* name;
        std::string text;
        std::string key;
    };
    // The plain text has 30 bytes, so the message has 58 and its Base64 text 80 characters.
    // Position 2 falls in the nonce, 40 in the ciphertext, and 76 in the last tag byte, just
    // before the padding. The 20-byte case is below the 28 bytes that nonce and tag need.
    const Case cases[] = {
        {"nonce changed", flipCharacter(cipher, 2), kKey},
        {"body changed", flipCharacter(cipher, cipher.size() / 2), kKey},
        {"tag changed", flipCharacter(cipher, cipher.size() - 4), kKey},
        {"cut short", cipher.substr(0, cipher.size() - 4), kKey},
        {"more appended", cipher + "AAAA", kKey},
        {"another key", cipher, "KWORMZEC"},
        {"empty key", cipher, ""},
        {"empty text", "", kKey},
        {"not Base64", "this is %% not base64!", kKey},
        {"shorter than nonce and tag", toBase64(std::vector<unsigned char>(20, 7)), kKey},
        {"plain JSON instead of a cipher", plain, kKey},
    };
    for (const Case& c : cases) EXPECT_EQ(decryptstr(c.key, c.text), "") << c.name;
}

TEST_F(PayloadCipherTest, EncryptUtilUsesTheKeyItHolds) {
    EncryptUtil::setKey(kKey);
    EXPECT_EQ(EncryptUtil::m_Key, kKey);
    std::string cipher = EncryptUtil::encrypt("{\"cmd\":\"mobile/connect\"}");
    EXPECT_EQ(EncryptUtil::decrypt(cipher), "{\"cmd\":\"mobile/connect\"}");
    EXPECT_EQ(decryptstr(kKey, cipher), "{\"cmd\":\"mobile/connect\"}");

    EncryptUtil::setKey("OTHERKEY");
    EXPECT_EQ(EncryptUtil::decrypt(cipher), "");
    // The key is static and outlives the test, so OTHERKEY is replaced before other tests run.
    EncryptUtil::setKey("");
}

}  // namespace
