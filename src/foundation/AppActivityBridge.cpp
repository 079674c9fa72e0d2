/*
 * Carries calls between the game and the static methods of the Java activity, in both directions.
 * Going out, a function builds a temporary ActivityCall from a method name and a JNI signature; it
 * looks the method up, calls it and cleans up before the statement ends. Coming in, the exported
 * Java_ functions convert their arguments and hand them to one of four global holders. The init
 * functions fill those holders, so each has to run before its callbacks can reach a handler.
 */
#include "foundation/AppActivityBridge.h"

#include <utility>
#include <vector>

#include "bridge/JniHelper.h"

// The holders are set by the init functions and read by the exported callbacks without a lock, so
// both sides have to stay on one thread.
AdsCallback m_CurrentCallback;
SignInCallback m_SignInCallback;
FacebookCallback m_FacebookCallback;
InappCallback m_InappCallback;

namespace {

// JNI wants slashes here instead of dots. The same package and class are spelled with underscores
// in the exported function names below, so the two must change together.
const char* const kActivityClass = "com/kavendrel/glimmerknot/AppActivity";

// One call of a static activity method: finds it, turns the texts into Java strings, calls, and
// releases every local reference again. A missing method or a Java exception makes the call
// answer its neutral value; each kind of failure is logged once, by method name only, so no
// device id, token or receipt ever reaches the log.
class ActivityCall {
public:
    // The texts must come in the order of the Java parameters: JNI does not check the argument
    // array against the signature.
    ActivityCall(const char* method, const char* signature, const std::vector<std::string>& texts = {})
        : method_(method), signature_(signature), env_(gk::JniHelper::getEnv()), frame_(env_) {
        // On a failed lookup found_ stays false and no text is converted; the call methods then
        // return at once.
        if (!gk::JniHelper::getStaticMethodInfo(info_, kActivityClass, method, signature)) {
            gk::JniHelper::reportOnce(key("missing"), std::string("AppActivity.") + method + signature +
                                                          " is not available; answering the neutral value");
            return;
        }
        for (const std::string& text : texts) {
            jvalue argument;
            argument.l = gk::JniHelper::newStringUTF(env_, text);
            arguments_.push_back(argument);
        }
        found_ = true;
    }
    ~ActivityCall() {
        // The destructor body runs before the members are destroyed, so the class reference is
        // deleted while frame_ still exists.
        if (found_) gk::JniHelper::deleteLocalRef(env_, info_.classId);
    }
    // A copy would delete the same class reference a second time.
    ActivityCall(const ActivityCall&) = delete;
    ActivityCall& operator=(const ActivityCall&) = delete;

    void callVoid() {
        if (!found_) return;
        env_->CallStaticVoidMethodA(info_.classId, info_.methodId, arguments_.data());
        // The outcome does not matter to the caller, but a pending Java exception must still be
        // cleared, because most JNI functions may not be called while one is pending.
        succeeded();
    }
    bool callBoolean() {
        if (!found_) return false;
        jboolean result = env_->CallStaticBooleanMethodA(info_.classId, info_.methodId, arguments_.data());
        // The exception check comes first, since the returned value means nothing after a throw.
        return succeeded() && result == JNI_TRUE;
    }
    std::string callString() {
        if (!found_) return std::string();
        // The cast from jobject holds only while the signatures used with this method return
        // java.lang.String.
        auto result = static_cast<jstring>(
            env_->CallStaticObjectMethodA(info_.classId, info_.methodId, arguments_.data()));
        if (!succeeded()) return std::string();
        return gk::JniHelper::jstringToString(env_, result);
    }

private:
    // False from clearException is the normal case: nothing was thrown and the result can be used.
    bool succeeded() {
        std::string exceptionClass;
        if (!gk::JniHelper::clearException(env_, &exceptionClass)) return true;
        gk::JniHelper::reportOnce(key("threw " + exceptionClass), std::string("AppActivity.") + method_ +
                                                                      " threw " + exceptionClass +
                                                                      "; answering the neutral value");
        return false;
    }
    // Signature and failure are part of the key, so overloads and different exceptions are logged
    // separately. A missing getStore gives "getStore()Ljava/lang/String; missing".
    std::string key(const std::string& failure) const {
        return std::string(method_) + signature_ + " " + failure;
    }

    // Only the pointers are kept, so both texts must outlive the object; the callers pass literals
    // and the constants below.
    const char* method_;
    const char* signature_;
    JNIEnv* env_;
    // Initialised from env_, so it has to stay declared after it.
    gk::JniLocalFrame frame_;
    gk::JniMethodInfo info_;
    std::vector<jvalue> arguments_;
    bool found_ = false;
};

// Parameters stand inside the parentheses and the return type after them: Z is boolean, V is void.
// A signature that differs from the Java method still compiles, but the lookup fails and the
// caller gets the neutral value.
const char* const kNoArgumentsBoolean = "()Z";
const char* const kNoArgumentsVoid = "()V";
const char* const kNoArgumentsString = "()Ljava/lang/String;";
const char* const kTextToVoid = "(Ljava/lang/String;)V";
const char* const kTextToBoolean = "(Ljava/lang/String;)Z";
const char* const kTextToString = "(Ljava/lang/String;)Ljava/lang/String;";
const char* const kTwoTextsToVoid = "(Ljava/lang/String;Ljava/lang/String;)V";
const char* const kTwoTextsToString = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

bool callBoolean(const char* method) {
    return ActivityCall(method, kNoArgumentsBoolean).callBoolean();
}
void callVoid(const char* method) {
    ActivityCall(method, kNoArgumentsVoid).callVoid();
}
std::string callString(const char* method) {
    return ActivityCall(method, kNoArgumentsString).callString();
}
void callVoidWith(const char* method, const std::string& text) {
    ActivityCall(method, kTextToVoid, {text}).callVoid();
}

// Holders are copied before the call, so a handler that registers a new callback (or clears its
// holder) does not destroy the callable that is running.
template <typename Callback, typename... Args>
void callHolder(const Callback& holder, Args&&... args) {
    Callback callback = holder;
    // Calling an empty std::function would throw std::bad_function_call.
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

// False means either no connection or a call that failed; the caller cannot tell which.
bool checkInternetConnected() {
    return callBoolean("checkInternetConnected");
}

bool isWifiConnected() {
    return callBoolean("checkInternetConnected");
}

void openReviewPage() {
    callVoid("openReviewPage");
}

void openURL(const std::string& url) {
    callVoidWith("openURL", url);
}

std::string getLocalPath(const std::string& name) {
    std::string directory = callString("getLocalPath");
    // Without this check a failed call would yield "/" + name, a path at the file system root.
    // Callers have to treat the empty text as no path.
    if (directory.empty()) return std::string();
    return directory + "/" + name;
}

std::string getAppVersion() {
    return callString("getAppVersion");
}

// Key first, then text. Both are plain strings, so swapping them compiles unnoticed. An empty
// result may also mean that the call failed.
std::string encryptstr(const std::string& key, const std::string& plain) {
    return ActivityCall("encode", kTwoTextsToString, {key, plain}).callString();
}

std::string decryptstr(const std::string& key, const std::string& cipher) {
    return ActivityCall("decode", kTwoTextsToString, {key, cipher}).callString();
}

std::string getAppName() {
    return callString("getAppName");
}

std::string getPackageIdentifier() {
    return callString("getPackageIdentifier");
}

std::string getUniqueIdentifier() {
    return callString("getUniqueIdentifier");
}

std::string getUserAgent() {
    return callString("getUserAgent");
}

std::string getCountry() {
    return callString("getCountry");
}

std::string getStore() {
    return callString("getStore");
}

std::string getLocalLanguage() {
    return callString("getLanguage");
}

std::string getSignature() {
    return callString("getSignature");
}

void initAds(const AdsCallback& callback) {
    // The holder is set before the Java call, so a callback raised during the initialisation
    // already finds its handler. A second init replaces the earlier handler.
    m_CurrentCallback = callback;
    callVoid("initAds");
}

bool isAvailableAds(const std::string& placement) {
    return ActivityCall("isReadyAds", kTextToBoolean, {placement}).callBoolean();
}

// Nothing is returned here; what the activity reports about an ad arrives later through
// onAdsCallback.
void playVideoAds(const std::string& placement) {
    callVoidWith("playAds", placement);
}

void cacheVideoAds(const std::string& placement) {
    callVoidWith("cacheAds", placement);
}

bool showBannerAds() {
    return callBoolean("showBanner");
}

void hideBannerAds() {
    callVoid("hideBanner");
}

bool isLoadedBanner() {
    return callBoolean("isLoadedBanner");
}

void initGameCenter(const SignInCallback& callback) {
    m_SignInCallback = callback;
    callVoid("initGameCenter");
}

void gpsSignin() {
    callVoid("signin");
}

bool gpsIsSignedIn() {
    return callBoolean("isSignedIn");
}

std::string getUserPlayerID() {
    return callString("getPlayerID");
}

std::string getPlayerAccountField(const std::string& field) {
    return ActivityCall("getPlayerAccountField", kTextToString, {field}).callString();
}

void initLogin(const FacebookCallback& callback) {
    m_FacebookCallback = callback;
    callVoid("initFacebook");
}

// The type is ignored: every value starts the Facebook login, and its result comes through
// onFacebookCallback.
void loginCall(int /*type*/) {
    callVoid("facebookLogin");
}

void logoutCall() {
    callVoid("facebookLogout");
}

// 1 when the activity reports a Facebook login, otherwise 0, also when the call fails.
int getLoginTypeCall() {
    return callBoolean("facebookCheckLogin") ? 1 : 0;
}

std::string getfbAccessToken() {
    return callString("facebookGetAccessToken");
}

void facebookShareDialog(const std::string& link) {
    callVoidWith("facebookShareDialog", link);
}

void sharedInvite(const std::string& text) {
    callVoidWith("sharedInvite", text);
}

void initInapp(const InappCallback& callback) {
    m_InappCallback = callback;
    callVoid("initInapp");
}

// Returns without an outcome; the code and JSON of a purchase reach m_InappCallback through
// onPurchaseCallback.
void buyInapp(const std::string& productId) {
    callVoidWith("buyInapp", productId);
}

void restoreInapp() {
    callVoid("restoreInapp");
}

void sharedImageAndURL(const std::string& text, const std::string& imageUrl) {
    ActivityCall("sharedImageAndURL", kTwoTextsToVoid, {text, imageUrl}).callVoid();
}

bool isIPhoneX() {
    return false;
}

bool isAppleLogin() {
    return false;
}

bool isDisplayRequestReview() {
    return false;
}

// Makes no Java call; gpsSignin is the function that asks the activity to sign in.
bool signInPlayer() {
    return false;
}

void requestReview() {}

extern "C" {

// Java finds this function by its exported name, which spells out package, class and method.
// Renaming any of them on one side only breaks the link at run time, not at build time.
JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onAdsCallback(
    JNIEnv* env, jclass /*activity*/, jstring placement, jint code, jboolean rewarded, jboolean extra) {
    // The text is copied into a std::string first, so the handler may keep it after the Java
    // reference has ended.
    std::string placementText = gk::JniHelper::jstringToString(env, placement);
    callHolder(m_CurrentCallback, placementText, static_cast<int>(code), rewarded == 1, extra == 1);
}

JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onSignCallback(JNIEnv* /*env*/,
                                                                                 jclass /*activity*/,
                                                                                 jboolean value) {
    // The handler runs directly on the thread that Java called from; nothing here passes it to
    // another one.
    callHolder(m_SignInCallback, value == 1);
}

JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onPurchaseCallback(JNIEnv* env,
                                                                                     jclass /*activity*/,
                                                                                     jint code,
                                                                                     jstring json) {
    std::string text = gk::JniHelper::jstringToString(env, json);
    callHolder(m_InappCallback, static_cast<int>(code), text);
}

JNIEXPORT void JNICALL Java_com_kavendrel_glimmerknot_AppActivity_onFacebookCallback(JNIEnv* env,
                                                                                     jclass /*activity*/,
                                                                                     jint status,
                                                                                     jstring json) {
    std::string text = gk::JniHelper::jstringToString(env, json);
    // Only status 1 counts as success; 0, 2 or a negative value reaches the handler as false, with
    // the JSON text still passed along.
    callHolder(m_FacebookCallback, status == 1, text);
}
}
