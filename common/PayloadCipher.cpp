/*
 * Seals and opens text with AES-256-GCM, carried as base64. The bytes inside are the 12-byte
 * nonce, the ciphertext and the 16-byte tag, in that order, and encrypt and decrypt must agree on
 * this layout. Both derive the AES key by hashing the caller's key, and decrypt gives out text
 * only once the tag has matched.
 */
#include "common/PayloadCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <vector>

namespace {

constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

// Turns a key text of any length into the 32 bytes AES-256 needs.
std::vector<unsigned char> sha256(const std::string& text) {
    std::vector<unsigned char> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

bool fromBase64(const std::string& text, std::vector<unsigned char>& bytes) {
    if (text.empty() || text.size() % 4 != 0) return false;
    bytes.assign(text.size(), 0);
    int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    if (length < 0) return false;
    size_t padding = 0;
    // EVP_DecodeBlock counts padding as zero bytes, so they are taken off here: "QQ==" decodes to
    // 3 bytes, less 2 for the padding, leaving 1.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && padding < 2; --i) ++padding;
    if (static_cast<size_t>(length) < padding) return false;
    bytes.resize(static_cast<size_t>(length) - padding);
    return true;
}

std::string toBase64(const std::vector<unsigned char>& bytes) {
    // The extra byte is for the terminating zero EVP_EncodeBlock writes: 28 bytes need 4 * 10 + 1
    // = 41, and the resize below cuts that to 40.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                 static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

bool PayloadCipher::decrypt(const std::string& key, const std::string& message, std::string& plain) {
    std::vector<unsigned char> bytes;
    if (!fromBase64(message, bytes) || bytes.size() < kNonceBytes + kTagBytes) return false;
    const std::vector<unsigned char> secret = sha256(key);
    // What remains between nonce and tag: a 33-byte message holds 5 bytes of ciphertext, and one
    // of exactly 28 holds an empty text.
    const size_t sealed = bytes.size() - kNonceBytes - kTagBytes;
    // The spare byte keeps the buffer from being empty when sealed is 0.
    std::vector<unsigned char> out(sealed + 1);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    int length = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, secret.data(), bytes.data()) == 1 &&
              EVP_DecryptUpdate(ctx, out.data(), &length, bytes.data() + kNonceBytes,
                                static_cast<int>(sealed)) == 1;
    // Kept apart because EVP_DecryptFinal_ex overwrites length with its own count.
    const int total = length;
    // The tag has to be set before the final step, which compares it. A wrong key or a changed
    // byte fails there, and plain is left untouched.
    ok = ok &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes.data() + kNonceBytes + sealed) == 1 &&
         EVP_DecryptFinal_ex(ctx, out.data() + total, &length) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return false;
    plain.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(total + length));
    return true;
}

std::string PayloadCipher::encrypt(const std::string& key, const std::string& plain) {
    const std::vector<unsigned char> secret = sha256(key);
    std::vector<unsigned char> message(kNonceBytes + plain.size() + kTagBytes);
    RAND_bytes(message.data(), kNonceBytes);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return std::string();
    int length = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    // The nonce length is set before the nonce itself is handed over in the next call.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, secret.data(), message.data());
    EVP_EncryptUpdate(ctx, message.data() + kNonceBytes, &length,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, message.data() + kNonceBytes + length, &length);
    // The tag exists only after the final step. GCM ciphertext is as long as the plain text, so
    // the tag goes right behind it, where decrypt looks for it.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, message.data() + kNonceBytes + plain.size());
    EVP_CIPHER_CTX_free(ctx);
    return toBase64(message);
}
