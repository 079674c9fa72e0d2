#pragma once

#include <jni.h>

#include <functional>
#include <string>

// The game's side of the Java activity: one function per call into `AppActivity`, the four
// callback holders the services register, and the native callbacks the activity calls back.
// Every call crosses into Java; when the activity lacks a method or it throws, the call answers
// false, 0 or an empty text and the failure goes to the debug log once. Main thread only.

using AdsCallback = std::function<void(const std::string& placement, int code, bool rewarded, bool extra)>;
using SignInCallback = std::function<void(bool signedIn)>;
using FacebookCallback = std::function<void(bool ok, const std::string& json)>;
using InappCallback = std::function<void(int code, const std::string& json)>;

// Callback holders, empty until the services' init; a callback that arrives while its holder is
// empty is dropped.
extern AdsCallback m_CurrentCallback;
extern SignInCallback m_SignInCallback;
extern FacebookCallback m_FacebookCallback;
extern InappCallback m_InappCallback;

bool checkInternetConnected();
bool isWifiConnected();
void openReviewPage();
void openURL(const std::string& url);
std::string getLocalPath(const std::string& name);
std::string getAppVersion();
std::string encryptstr(const std::string& key, const std::string& plain);
std::string decryptstr(const std::string& key, const std::string& cipher);
std::string getAppName();
std::string getPackageIdentifier();
std::string getUniqueIdentifier();
std::string getUserAgent();
std::string getCountry();
std::string getStore();
std::string getLocalLanguage();
std::string getSignature();

void initAds(const AdsCallback& callback);
bool isAvailableAds(const std::string& placement);
void playVideoAds(const std::string& placement);
void cacheVideoAds(const std::string& placement);
bool showBannerAds();
void hideBannerAds();
bool isLoadedBanner();

void initGameCenter(const SignInCallback& callback);
void gpsSignin();
bool gpsIsSignedIn();
std::string getUserPlayerID();
std::string getPlayerAccountField(const std::string& field);

void initLogin(const FacebookCallback& callback);
void loginCall(int type);
void logoutCall();
int getLoginTypeCall();
std::string getfbAccessToken();
void facebookShareDialog(const std::string& link);
void sharedInvite(const std::string& text);

void initInapp(const InappCallback& callback);
void buyInapp(const std::string& productId);
void restoreInapp();
void sharedImageAndURL(const std::string& text, const std::string& imageUrl);

// Fixed answers on this platform: no notch, no Apple sign-in, no in-app review prompt.
bool isIPhoneX();
bool isAppleLogin();
bool isDisplayRequestReview();
bool signInPlayer();
void requestReview();

extern "C" {
JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onAdsCallback(JNIEnv* env, jclass activity,
                                                                                jstring placement, jint code,
                                                                                jboolean rewarded,
                                                                                jboolean extra);
JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onSignCallback(JNIEnv* env, jclass activity,
                                                                                 jboolean value);
JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onPurchaseCallback(JNIEnv* env,
                                                                                     jclass activity,
                                                                                     jint code, jstring json);
JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onFacebookCallback(JNIEnv* env,
                                                                                     jclass activity,
                                                                                     jint status,
                                                                                     jstring json);
}
