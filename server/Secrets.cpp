/*
 * Makes random texts and SHA-256 digests, both as lower-case hex with two characters a byte:
 * randomHex(16) gives 32 characters, a digest 64. The same text gives the same digest, so a kept
 * digest can be matched against a key presented later.
 */
#include "server/Secrets.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <random>
#include <vector>

namespace gkserver {

namespace {

std::string hex(const unsigned char* bytes, size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High half first: 0x3f becomes "3f".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

std::string Secrets::randomHex(int bytes) {
    std::vector<unsigned char> random(static_cast<size_t>(bytes));
    if (RAND_bytes(random.data(), bytes) != 1) {
        std::random_device device;
        for (unsigned char& byte : random) byte = static_cast<unsigned char>(device());
    }
    return hex(random.data(), random.size());
}

std::string Secrets::digest(const std::string& text) {
    unsigned char sum[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), sum);
    return hex(sum, sizeof sum);
}

}  // namespace gkserver
