#pragma once

#include <jni.h>

#include <initializer_list>
#include <string>

namespace gk {

// A static Java method found by name and signature, with the environment of the calling thread.
// `classId` is a local reference the finder hands over: release it with `JniHelper::deleteLocalRef`.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classId = nullptr;
    jmethodID methodId = nullptr;
};

// The small JNI toolbox the game's calls into the Java activity are built on: the process's Java
// VM, the thread's environment, class and static method lookup, UTF-8 strings in both directions,
// and pending Java exceptions cleared and reported instead of left to crash the caller.
class JniHelper {
public:
    // The VM the host created. When nobody set one, the VM the process already runs (if any).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment; a thread the VM does not know yet is attached (and detached
    // again when it ends). Null when there is no VM.
    static JNIEnv* getEnv();

    // A local reference to the class ("com/example/Name"), or null (the Java error is cleared).
    static jclass findClass(JNIEnv* env, const char* className);
    // False when the VM, the class or the method is missing; nothing is left pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Texts are standard UTF-8 here and UTF-16 in Java; bytes that are not UTF-8 become U+FFFD.
    static jstring newStringUTF(JNIEnv* env, const std::string& text);
    static std::string jstringToString(JNIEnv* env, jstring text);
    static void deleteLocalRef(JNIEnv* env, jobject ref);

    // Clears a pending Java exception. Returns true when there was one and, when asked, the name of
    // its class (never its message, which may hold the caller's data).
    static bool clearException(JNIEnv* env, std::string* exceptionClass = nullptr);
    // Writes `message` to the debug log the first time `key` is reported in this process.
    static void reportOnce(const std::string& key, const std::string& message);

    static std::u16string utf8ToUtf16(const std::string& text);
    static std::string utf16ToUtf8(const char16_t* text, size_t length);
};

// Keeps the local references of one call from piling up on a thread that never returns to Java
// (the frame loop's): everything made inside is released at the end of the scope.
class JniLocalFrame {
public:
    explicit JniLocalFrame(JNIEnv* env, jint capacity = 16);
    ~JniLocalFrame();
    JniLocalFrame(const JniLocalFrame&) = delete;
    JniLocalFrame& operator=(const JniLocalFrame&) = delete;

private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace gk
