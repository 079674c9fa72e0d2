/*
 * Passes texts, together with one process-wide key, to the cipher functions; setKey affects just
 * the calls made after it.
 */
#include "foundation/EncryptUtil.h"

#include "foundation/AppActivityBridge.h"

std::string EncryptUtil::m_Key;

void EncryptUtil::setKey(const std::string& key) {
    m_Key = key;
}

std::string EncryptUtil::encrypt(const std::string& text) {
    return encryptstr(m_Key, text);
}

std::string EncryptUtil::decrypt(const std::string& text) {
    return decryptstr(m_Key, text);
}
