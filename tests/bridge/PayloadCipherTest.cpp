#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <vector>

#include "foundation/EncryptUtil.h"
#include "tests/bridge/BridgeTestFixture.h"

namespace {

const std::string kKey = "KWORMZEB";
const size_t kNonceBytes = 12;
const size_t kTagBytes = 16;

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

size_t base64Length(size_t bytes) {
    return 4 * ((bytes + 2) / 3);
}

std::vector<unsigned char> sha256(const std::string& text) {
    std::vector<unsigned char> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

std::vector<unsigned char> fromBase64(const std::string& text) {
    std::vector<unsigned char> bytes(text.size());
    int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    if (length < 0) return {};
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

std::string toBase64(const std::vector<unsigned char>& bytes) {
    std::string text(base64Length(bytes.size()) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                 static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// An independent reading of the wire form, as the game server would do it.
bool openSslDecrypt(const std::string& key, const std::string& message, std::string& plain) {
    std::vector<unsigned char> bytes = fromBase64(message);
    if (bytes.size() < kNonceBytes + kTagBytes) return false;
    std::vector<unsigned char> secret = sha256(key);
    size_t sealed = bytes.size() - kNonceBytes - kTagBytes;
    std::vector<unsigned char> out(sealed + 1);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0, total = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, secret.data(), bytes.data()) == 1 &&
              EVP_DecryptUpdate(ctx, out.data(), &length, bytes.data() + kNonceBytes,
                                static_cast<int>(sealed)) == 1;
    total = length;
    ok =
        ok &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes.data() + kNonceBytes + sealed) == 1 &&
        EVP_DecryptFinal_ex(ctx, out.data() + total, &length) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return false;
    plain.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(total + length));
    return true;
}

std::string openSslEncrypt(const std::string& key, const std::string& plain) {
    std::vector<unsigned char> secret = sha256(key);
    std::vector<unsigned char> message(kNonceBytes + plain.size() + kTagBytes);
    RAND_bytes(message.data(), kNonceBytes);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, secret.data(), message.data());
    EVP_EncryptUpdate(ctx, message.data() + kNonceBytes, &length,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, message.data() + kNonceBytes + length, &length);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, message.data() + kNonceBytes + plain.size());
    EVP_CIPHER_CTX_free(ctx);
    return toBase64(message);
}

class PayloadCipherTest : public BridgeTest {};

TEST_F(PayloadCipherTest, DecodeReversesEncode) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        std::string cipher = encryptstr(kKey, c.plain);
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
        ASSERT_TRUE(openSslDecrypt(kKey, encryptstr(kKey, c.plain), plain));
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(decryptstr(kKey, openSslEncrypt(kKey, c.plain)), c.plain);
    }
}

std::string flipCharacter(std::string text, size_t position) {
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
    EncryptUtil::setKey("");
}

}  // namespace
