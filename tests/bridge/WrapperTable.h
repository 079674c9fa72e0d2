/*
 * Builds one list of wrapper calls that several test suites run under different failures of the
 * activity. Each entry wraps its call in a function returning text, so bool, int, string and void
 * wrappers can be compared in the same loop. The line counter lets those suites check how often a
 * call was logged.
 */
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/AppActivityBridge.h"

// Every wrapper that crosses into the activity, with the Java method it calls and its answer as a
// text, so one table drives the tests of what each answers when the activity fails.
struct WrapperCase {
    // The Java name, which can differ from the C++ wrapper's: gpsSignin calls signin and
    // getLocalLanguage calls getLanguage. Tests search the log for it, so it must match the logged
    // name exactly.
    const char* javaMethod;
    std::function<std::string()> call;
    // What call must return when the activity cannot answer: "false" for a bool, "0" for the login
    // type, and an empty string for texts and for wrappers that return nothing.
    std::string neutral;
};

inline std::string yesNo(bool value) {
    return value ? "true" : "false";
}

// Builds a new list on each call. To cover another wrapper, add an entry here and the suites that
// loop over the list pick it up.
inline std::vector<WrapperCase> allWrappers() {
    // Lambdas that need this text capture it by copy with [=], because they are called after this
    // function has returned. It is passed as an argument so that a suite can search the log for it
    // and notice arguments being written there.
    const std::string secret = "secret-4711";
    return {
        {"checkInternetConnected", [] { return yesNo(checkInternetConnected()); }, "false"},
        {"openReviewPage",
         [] {
             // A wrapper without a result returns an empty string here, so comparing it with
             // neutral only shows that the call came back.
             openReviewPage();
             return std::string();
         },
         ""},
        {"openURL",
         [=] {
             openURL("https://x/" + secret);
             return std::string();
         },
         ""},
        {"getLocalPath", [] { return getLocalPath("file.txt"); }, ""},
        {"getAppVersion", [] { return getAppVersion(); }, ""},
        {"encode", [=] { return encryptstr("KWORMZEB", secret); }, ""},
        {"decode", [=] { return decryptstr("KWORMZEB", secret); }, ""},
        {"getAppName", [] { return getAppName(); }, ""},
        {"getPackageIdentifier", [] { return getPackageIdentifier(); }, ""},
        {"getUniqueIdentifier", [] { return getUniqueIdentifier(); }, ""},
        {"getUserAgent", [] { return getUserAgent(); }, ""},
        {"getCountry", [] { return getCountry(); }, ""},
        {"getStore", [] { return getStore(); }, ""},
        {"getLanguage", [] { return getLocalLanguage(); }, ""},
        {"getSignature", [] { return getSignature(); }, ""},
        {"initAds",
         [] {
             // A null callback is passed, so the entry also covers an initialiser that has nobody
             // to report to.
             initAds(nullptr);
             return std::string();
         },
         ""},
        {"isReadyAds", [] { return yesNo(isAvailableAds("rewarded_video")); }, "false"},
        {"playAds",
         [] {
             playVideoAds("rewarded_video");
             return std::string();
         },
         ""},
        {"cacheAds",
         [] {
             cacheVideoAds("rewarded_video");
             return std::string();
         },
         ""},
        {"showBanner", [] { return yesNo(showBannerAds()); }, "false"},
        {"hideBanner",
         [] {
             hideBannerAds();
             return std::string();
         },
         ""},
        {"isLoadedBanner", [] { return yesNo(isLoadedBanner()); }, "false"},
        {"initGameCenter",
         [] {
             initGameCenter(nullptr);
             return std::string();
         },
         ""},
        {"signin",
         [] {
             gpsSignin();
             return std::string();
         },
         ""},
        {"isSignedIn", [] { return yesNo(gpsIsSignedIn()); }, "false"},
        {"getPlayerID", [] { return getUserPlayerID(); }, ""},
        {"getPlayerAccountField", [] { return getPlayerAccountField("playername"); }, ""},
        {"initFacebook",
         [] {
             initLogin(nullptr);
             return std::string();
         },
         ""},
        {"facebookLogin",
         [] {
             loginCall(1);
             return std::string();
         },
         ""},
        {"facebookLogout",
         [] {
             logoutCall();
             return std::string();
         },
         ""},
        {"facebookCheckLogin", [] { return std::to_string(getLoginTypeCall()); }, "0"},
        {"facebookGetAccessToken", [] { return getfbAccessToken(); }, ""},
        {"facebookShareDialog",
         [=] {
             facebookShareDialog("https://x/" + secret);
             return std::string();
         },
         ""},
        {"sharedInvite",
         [=] {
             sharedInvite(secret);
             return std::string();
         },
         ""},
        {"initInapp",
         [] {
             initInapp(nullptr);
             return std::string();
         },
         ""},
        {"buyInapp",
         [=] {
             buyInapp(secret);
             return std::string();
         },
         ""},
        {"restoreInapp",
         [] {
             restoreInapp();
             return std::string();
         },
         ""},
        {"sharedImageAndURL",
         [=] {
             // The marker goes into both arguments, so a log line quoting either one would contain
             // it.
             sharedImageAndURL(secret, "https://x/" + secret);
             return std::string();
         },
         ""},
    };
}

// How many lines of the captured log mention the text.
inline int countLines(const std::string& log, const std::string& text) {
    // Counts lines, not occurrences: a line holding the text twice adds one. A last line without a
    // newline still counts, and an empty log gives 0.
    int lines = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) ++lines;
    }
    return lines;
}
