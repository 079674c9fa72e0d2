/*
 * Gives native code its way into the process's Java VM: it finds and caches the VM, gets an
 * environment for whichever thread asks, looks up classes and static methods, converts strings and
 * clears exceptions. getStaticMethodInfo builds on getEnv, which builds on getJavaVM. The cached
 * VM and the set of reported keys are shared by all threads, while the attachment record belongs
 * to one thread. Text is converted one code point at a time, so malformed input turns into U+FFFD
 * instead of failing the conversion.
 */
#include "bridge/JniHelper.h"

#include <atomic>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

// The VM's library is not linked into every process that carries the helper: the game library on
// the phone and in a cross build has none, and then there is simply no VM to find.
extern "C" JNIIMPORT jint JNICALL JNI_GetCreatedJavaVMs(JavaVM**, jsize, jsize*) __attribute__((weak));

namespace gk {

namespace {

const char* const kLogTag = "JniHelper";
const char32_t kReplacement = 0xFFFD;

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread the helper attached, when that thread ends.
struct ThreadAttachment {
    // Stays null on a thread that was already attached, such as one started by Java, so the
    // destructor leaves that attachment alone.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

void appendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // Above U+FFFF the character needs a surrogate pair: U+1F600 leaves 0xF600, whose upper ten
    // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Reads one UTF-8 character at `pos`, moving past it; a malformed, overlong, surrogate or cut-off
// sequence gives U+FFFD and consumes only its first byte.
char32_t decodeUtf8(const std::string& text, size_t& pos) {
    // Plain char may be signed, and a negative byte would then pass the lead < 0x80 test below.
    const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    // The smallest code that needs this length; anything lower is an overlong form. C0 AF would
    // decode to 0x2F, below 0x80, and is refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // E2 82 at the end of the text lacks its third byte: it gives one U+FFFD here and another when
    // the next call meets 82.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        unsigned char next = byteAt(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return code;
}

// Asks the throwable's class object for its name through Class.getName. The caller must have
// cleared the exception first, since these lookups may not run with one pending.
std::string classNameOf(JNIEnv* env, jthrowable error) {
    JniLocalFrame frame(env, 8);
    jclass errorClass = env->GetObjectClass(error);
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName =
        classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
    if (!getName) {
        env->ExceptionClear();
        return "unknown";
    }
    auto name = static_cast<jstring>(env->CallObjectMethod(errorClass, getName));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "unknown";
    }
    return JniHelper::jstringToString(env, name);
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() {
    if (JavaVM* vm = g_vm.load()) return vm;
    // The host and the library each carry a copy of this helper; the VM itself is process-wide.
    if (!JNI_GetCreatedJavaVMs) return nullptr;
    JavaVM* running = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&running, 1, &count) != JNI_OK || count < 1) return nullptr;
    // Threads that race to this point find the same VM, so it does not matter which of them stores
    // it.
    g_vm.store(running);
    return running;
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = getJavaVM();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    // Set only after the helper's own attach. Touching the thread_local also makes its destructor
    // run when this thread ends.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

jclass JniHelper::findClass(JNIEnv* env, const char* className) {
    if (!env) return nullptr;
    jclass found = env->FindClass(className);
    if (clearException(env)) return nullptr;
    return found;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Reset first, so a failed lookup leaves null fields and not those of an earlier one.
    info = JniMethodInfo();
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass classId = findClass(env, className);
    if (!classId) return false;
    jmethodID methodId = env->GetStaticMethodID(classId, methodName, signature);
    if (clearException(env) || !methodId) {
        deleteLocalRef(env, classId);
        return false;
    }
    info.env = env;
    info.classId = classId;
    info.methodId = methodId;
    return true;
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    // JNI's NewStringUTF expects modified UTF-8, which writes NUL and characters above U+FFFF
    // differently, so the text goes over as UTF-16 with an explicit length.
    std::u16string wide = utf8ToUtf16(text);
    jstring made =
        env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (clearException(env)) return nullptr;
    return made;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return std::string();
    }
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return out;
}

void JniHelper::deleteLocalRef(JNIEnv* env, jobject ref) {
    if (env && ref) env->DeleteLocalRef(ref);
}

bool JniHelper::clearException(JNIEnv* env, std::string* exceptionClass) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Cleared before the class name is read, because classNameOf makes JNI calls that are not
    // allowed while an exception is pending.
    env->ExceptionClear();
    if (exceptionClass) *exceptionClass = error ? classNameOf(env, error) : "unknown";
    deleteLocalRef(env, error);
    return true;
}

void JniHelper::reportOnce(const std::string& key, const std::string& message) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        // The test and the insertion are one step under the lock, so of two threads reporting the
        // same key only one logs. The lock is released before the log write.
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(key).second) return;
    }
    loom::logWrite(loom::LogLevel::Debug, kLogTag, message);
}

std::u16string JniHelper::utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: one to three bytes make one unit, four make two, and a bad byte makes
    // one.
    out.reserve(text.size());
    // decodeUtf8 moves pos by at least one byte even on bad input, so the loop ends.
    for (size_t pos = 0; pos < text.size();) appendUtf16(out, decodeUtf8(text, pos));
    return out;
}

std::string JniHelper::utf16ToUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i skips
            // the low half; a half without its partner falls to the next branch.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

JniLocalFrame::JniLocalFrame(JNIEnv* env, jint capacity)
    : env_(env), pushed_(env && env->PushLocalFrame(capacity) == JNI_OK) {
    // A failed push leaves an OutOfMemoryError pending and no frame of our own, so pushed_ keeps
    // the destructor from popping a frame that belongs to the caller.
    if (env_ && !pushed_) env_->ExceptionClear();
}

JniLocalFrame::~JniLocalFrame() {
    if (pushed_) env_->PopLocalFrame(nullptr);
}

}  // namespace gk
