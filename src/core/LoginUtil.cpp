#include "core/LoginUtil.h"

#include <rapidjson/document.h>

#include "core/BuildSettings.h"
#include "core/LoginType.h"
#include "core/ShareLinks.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/JsonUtil.h"
#include "foundation/LanguageManager.h"

LoginUtil* LoginUtil::s_Instance = nullptr;

LoginUtil* LoginUtil::getInstance() {
    if (!s_Instance) s_Instance = new LoginUtil();
    return s_Instance;
}

void LoginUtil::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

void LoginUtil::init() {
    // The activity keeps the callback for the whole process; it must not reach a service that
    // has gone.
    initLogin([](bool ok, const std::string& json) {
        if (s_Instance) s_Instance->onLoginCallback(ok, json);
    });
}

bool LoginUtil::isOffered(int type) {
    if (type == LOGIN_SOCIAL) return true;
    return type == LOGIN_APPLE && isAppleLogin();
}

void LoginUtil::login(int type) {
    // The activity's sign-in call starts the social network's sign-in whatever kind it is given,
    // so a kind it cannot do must not reach it: the player would be signed in to another account.
    if (!isOffered(type)) return;
    loginCall(type);
}

void LoginUtil::logout() {
    UserInfo* user = UserInfo::getInstance();
    user->isGuest = true;
    user->accessToken.clear();
    logoutCall();
}

int LoginUtil::getLoginType() {
    return getLoginTypeCall() == LOGIN_SOCIAL ? LOGIN_SOCIAL : LOGIN_NONE;
}

std::string LoginUtil::getFBAccessToken() {
    return getfbAccessToken();
}

void LoginUtil::onLoginCallback(bool ok, const std::string& json) {
    rapidjson::Document reply;
    reply.Parse(json.c_str(), json.size());
    // A sign-in that failed signed nobody in: whatever it reports is not this player's.
    if (ok && !reply.HasParseError() && reply.IsObject()) {
        UserInfo* user = UserInfo::getInstance();
        user->email = JsonUtil::getStr(reply, "email", "");
        user->loginUserId = JsonUtil::getStr(reply, "userid", "");
        user->accessToken = JsonUtil::getStr(reply, "accesstoken", "");
    }
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("facebook_loginupdate");
}

void LoginUtil::shareStageClear(int stage) {
    if (getLoginType() == LOGIN_SOCIAL) {
        const std::string& locale = LanguageManager::getInstace()->languageCode;
        facebookShareDialog(ShareLinks::stageClearLink(BuildSettings::getInstance()->webHost, stage, locale));
        return;
    }
    shareWithPicture(stage, "posting_msg_stageclear");
}

void LoginUtil::sharePuzzleClear(int stage, int step) {
    if (getLoginType() == LOGIN_SOCIAL) {
        const std::string& locale = LanguageManager::getInstace()->languageCode;
        facebookShareDialog(
            ShareLinks::puzzleClearLink(BuildSettings::getInstance()->webHost, stage, step, locale));
        return;
    }
    shareWithPicture(stage, "posting_msg_puzzleclear");
}

void LoginUtil::shareWithPicture(int stage, const std::string& textKey) {
    const std::string text = LanguageManager::getInstace()->getText(textKey);
    sharedImageAndURL(text, ShareLinks::stagePicture(BuildSettings::getInstance()->contentHost, stage));
}
