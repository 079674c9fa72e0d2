/*
 * Forwards each request to a static Java method and turns the answer back into a C++ value. The
 * StandInActivity methods go through ControlCall, which gets the thread's environment, opens a
 * local reference frame, looks up the method and then makes the call. No state is kept on this
 * side between calls. A missing VM, class or method and a Java exception end alike in a neutral
 * result: 0, false, an empty string or nothing done.
 */
#include "bridge/StandInActivity.h"

#include <jni.h>

#include <utility>

#include "bridge/JniHelper.h"

namespace gk {

namespace {

const char* const kActivityClass = "com/kavendrel/glimmerknot/AppActivity";
const char* const kControlClass = "com/kavendrel/glimmerknot/StandInControl";

// One call into the control class: its method found, arguments turned into Java values, local
// references released at the end.
class ControlCall {
public:
    // The frame is opened before the lookup, so the class reference in info_ falls inside it and
    // needs no deleteLocalRef. That relies on env_ being declared ahead of frame_, since members
    // are initialised in declaration order.
    ControlCall(const char* className, const char* method, const char* signature)
        : env_(JniHelper::getEnv()), frame_(env_) {
        found_ = JniHelper::getStaticMethodInfo(info_, className, method, signature);
    }
    ControlCall(const char* method, const char* signature) : ControlCall(kControlClass, method, signature) {}

    // The jvalue holds a bare local reference that ends with this object's frame. Callers with
    // text arguments therefore name their ControlCall and keep it until the call is done, while
    // number and flag need no object.
    jvalue text(const std::string& value) {
        jvalue argument;
        argument.l = JniHelper::newStringUTF(env_, value);
        return argument;
    }
    static jvalue number(int value) {
        jvalue argument;
        argument.i = value;
        return argument;
    }
    static jvalue flag(bool value) {
        jvalue argument;
        argument.z = value ? JNI_TRUE : JNI_FALSE;
        return argument;
    }

    // The arguments must match the signature in number, order and type, since JNI reads the array
    // by the signature alone. The found_ test also keeps a null env_ from being used.
    void callVoid(const std::vector<jvalue>& arguments = {}) {
        if (!found_) return;
        env_->CallStaticVoidMethodA(info_.classId, info_.methodId, arguments.data());
        JniHelper::clearException(env_);
    }
    int callInt(const std::vector<jvalue>& arguments = {}) {
        if (!found_) return 0;
        jint result = env_->CallStaticIntMethodA(info_.classId, info_.methodId, arguments.data());
        // After an exception the returned value means nothing, so 0 takes its place.
        return JniHelper::clearException(env_) ? 0 : result;
    }
    bool callBoolean(const std::vector<jvalue>& arguments = {}) {
        if (!found_) return false;
        jboolean result = env_->CallStaticBooleanMethodA(info_.classId, info_.methodId, arguments.data());
        // clearException has to stand on the left: behind a false result the && would skip it and
        // leave the exception pending.
        return !JniHelper::clearException(env_) && result == JNI_TRUE;
    }
    std::string callString(const std::vector<jvalue>& arguments = {}) {
        if (!found_) return std::string();
        auto result = static_cast<jstring>(
            env_->CallStaticObjectMethodA(info_.classId, info_.methodId, arguments.data()));
        if (JniHelper::clearException(env_)) return std::string();
        // The text is copied into a std::string while the frame still holds the Java string.
        return JniHelper::jstringToString(env_, result);
    }

private:
    JNIEnv* env_;
    JniLocalFrame frame_;
    JniMethodInfo info_;
    bool found_ = false;
};

}  // namespace

int StandInActivity::pump() {
    // Unlike the other calls this one goes to the activity class itself. The temporary lives to
    // the end of the statement, so its frame stays open for the whole Java call.
    return ControlCall(kActivityClass, "pump", "()I").callInt();
}

void StandInActivity::reset() {
    ControlCall("reset", "()V").callVoid();
}

void StandInActivity::setNetworkConnected(bool connected) {
    ControlCall("setNetworkConnected", "(Z)V").callVoid({ControlCall::flag(connected)});
}

void StandInActivity::setFact(const std::string& key, const std::string& value) {
    ControlCall call("setFact", "(Ljava/lang/String;Ljava/lang/String;)V");
    call.callVoid({call.text(key), call.text(value)});
}

void StandInActivity::useFactsFile(const std::string& path) {
    ControlCall call("useFactsFile", "(Ljava/lang/String;)V");
    call.callVoid({call.text(path)});
}

void StandInActivity::setDeliveryDelay(int pumps) {
    ControlCall("setDeliveryDelay", "(I)V").callVoid({ControlCall::number(pumps)});
}

int StandInActivity::pendingCount() {
    return ControlCall("pendingCount", "()I").callInt();
}

int StandInActivity::droppedCount() {
    return ControlCall("droppedCount", "()I").callInt();
}

void StandInActivity::scriptPurchase(int code, const std::string& json) {
    ControlCall call("scriptPurchase", "(ILjava/lang/String;)V");
    call.callVoid({ControlCall::number(code), call.text(json)});
}

void StandInActivity::scriptRestore(int code, const std::string& json) {
    ControlCall call("scriptRestore", "(ILjava/lang/String;)V");
    call.callVoid({ControlCall::number(code), call.text(json)});
}

void StandInActivity::setPrice(const std::string& productId, const std::string& price) {
    ControlCall call("setPrice", "(Ljava/lang/String;Ljava/lang/String;)V");
    call.callVoid({call.text(productId), call.text(price)});
}

void StandInActivity::setAdReady(const std::string& placement, bool ready) {
    ControlCall call("setAdReady", "(Ljava/lang/String;Z)V");
    call.callVoid({call.text(placement), ControlCall::flag(ready)});
}

bool StandInActivity::scriptAd(const std::string& ending) {
    ControlCall call("scriptAd", "(Ljava/lang/String;)Z");
    return call.callBoolean({call.text(ending)});
}

void StandInActivity::setBannerLoaded(bool loaded) {
    ControlCall("setBannerLoaded", "(Z)V").callVoid({ControlCall::flag(loaded)});
}

bool StandInActivity::isBannerShown() {
    return ControlCall("isBannerShown", "()Z").callBoolean();
}

void StandInActivity::scriptSocialSignIn(int status, const std::string& userId, const std::string& token,
                                         const std::string& email) {
    ControlCall call("scriptSocialSignIn", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    // The order follows the signature, one int and then three strings. With the class that makes
    // four local references, well within the frame's default capacity of 16.
    call.callVoid({ControlCall::number(status), call.text(userId), call.text(token), call.text(email)});
}

void StandInActivity::scriptGameSignIn(bool signedIn) {
    ControlCall("scriptGameSignIn", "(Z)V").callVoid({ControlCall::flag(signedIn)});
}

void StandInActivity::setMethodFailing(const std::string& method, bool failing) {
    ControlCall call("setMethodFailing", "(Ljava/lang/String;Z)V");
    call.callVoid({call.text(method), ControlCall::flag(failing)});
}

// Reads the record piece by piece: two entries with three texts each take 1 + 2 * (1 + 1 + 3) = 11
// calls into Java.
std::vector<ActivityCallRecord> StandInActivity::records() {
    std::vector<ActivityCallRecord> records;
    int count = ControlCall("recordCount", "()I").callInt();
    for (int index = 0; index < count; ++index) {
        ActivityCallRecord record;
        // Each ControlCall in these loops ends with its pass at the latest, so local references do
        // not add up with the number of entries.
        ControlCall method("recordMethod", "(I)Ljava/lang/String;");
        record.method = method.callString({ControlCall::number(index)});
        // A failed count reads as 0, which keeps the entry but leaves its texts empty.
        int texts = ControlCall("recordTextCount", "(I)I").callInt({ControlCall::number(index)});
        for (int part = 0; part < texts; ++part) {
            ControlCall text("recordText", "(II)Ljava/lang/String;");
            record.texts.push_back(text.callString({ControlCall::number(index), ControlCall::number(part)}));
        }
        records.push_back(std::move(record));
    }
    return records;
}

void StandInActivity::clearRecords() {
    ControlCall("clearRecords", "()V").callVoid();
}

}  // namespace gk
