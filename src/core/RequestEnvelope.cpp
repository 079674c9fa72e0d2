/*
 * Stamps the shared parameters onto a request and builds its body; stamp first, because `body`
 * serialises the parameters as they stand.
 */
#include "core/RequestEnvelope.h"

#include "core/GameConfig.h"
#include "core/NetworkRequest.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/EncryptUtil.h"
#include "foundation/StringUtil.h"

void RequestEnvelope::stamp(NetworkRequest& request, const std::string& sessionKey) {
    request.setParam("sessionkey", sessionKey);
    request.setParam("version", GameConfig::m_Version);
    request.setParam("devicetype", deviceType());
}

std::string RequestEnvelope::body(const NetworkRequest& request) {
    // Encoding comes after encryption so that no ciphertext character can be taken for form
    // syntax.
    return "params=" + StringUtil::url_encode(EncryptUtil::encrypt(request.paramsText()));
}

std::string RequestEnvelope::deviceType() {
    return getStore() == "amazon" ? "4" : "3";
}
