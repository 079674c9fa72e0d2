/*
 * Builds the option list for an in-process Java VM, creates the VM through the JNI invocation API
 * and ties the activity's native methods to functions found with dlsym. A successful creation
 * hands the VM to JniHelper, from which registration later takes its environment, so start comes
 * before registerActivityNatives unless the process already runs a VM.
 */
#include "bridge/JavaVmHost.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <sstream>

#include "bridge/ActivityNatives.h"
#include "bridge/JniHelper.h"

namespace gk {

namespace {

const char* const kActivityClass = "com/kavendrel/glimmerknot/AppActivity";

std::vector<std::string> optionsFromEnvironment() {
    std::vector<std::string> options;
    const char* text = std::getenv("GK_JVM_OPTIONS");
    if (!text) return options;
    // Splitting on whitespace drops repeated blanks and knows no quotes: "-Xint  -Da=1" gives two
    // options, and a single option cannot contain a blank.
    std::istringstream words(text);
    for (std::string word; words >> word;) options.push_back(word);
    return options;
}

std::vector<std::string> vmOptions(const JavaVmSettings& settings) {
    std::string classPath = settings.classPath.empty() ? JavaVmHost::defaultClassPath() : settings.classPath;
    std::vector<std::string> options = {
        "-Djava.class.path=" + classPath,
        // The host keeps its own signal handling (Ctrl-C ends the frame loop, not the VM).
        "-Xrs",
        // No performance-data files in /tmp for every run.
        "-XX:-UsePerfData",
        "-XX:+UseSerialGC",
        "-Xmx256m",
    };
    if (!settings.writableDir.empty()) options.push_back("-Dglimmerknot.dataDir=" + settings.writableDir);
    // Order matters: HotSpot lets the last of several -Xmx or same-named -D options win, so the
    // caller's options override the defaults and the environment overrides both.
    options.insert(options.end(), settings.options.begin(), settings.options.end());
    std::vector<std::string> fromEnvironment = optionsFromEnvironment();
    options.insert(options.end(), fromEnvironment.begin(), fromEnvironment.end());
    return options;
}

}  // namespace

bool JavaVmHost::isRunning() {
    JavaVM* running = nullptr;
    jsize count = 0;
    return JNI_GetCreatedJavaVMs(&running, 1, &count) == JNI_OK && count > 0;
}

bool JavaVmHost::start(const JavaVmSettings& settings, std::string* error) {
    if (isRunning()) return JniHelper::getJavaVM() != nullptr;
    std::vector<std::string> options = vmOptions(settings);
    std::vector<JavaVMOption> vmOptionList(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        // JavaVMOption holds only a pointer, so the strings in options must stay alive and
        // unchanged until JNI_CreateJavaVM returns.
        vmOptionList[i].optionString = const_cast<char*>(options[i].c_str());
        vmOptionList[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptionList.size());
    args.options = vmOptionList.data();
    // One unknown option makes the creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        if (error) *error = "the Java VM did not start (code " + std::to_string(status) + ")";
        return false;
    }
    JniHelper::setJavaVM(vm);
    // A wrong class path does not stop the VM from being created; this lookup brings it to light
    // before anything calls the activity.
    jclass activity = JniHelper::findClass(env, kActivityClass);
    if (!activity) {
        if (error) *error = "the activity class is not on the class path";
        return false;
    }
    JniHelper::deleteLocalRef(env, activity);
    return true;
}

int JavaVmHost::registerActivityNatives(void* library) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return 0;
    jclass activity = JniHelper::findClass(env, kActivityClass);
    if (!activity) return 0;
    int bound = 0;
    // Binding one method at a time lets the rest go through when one symbol or Java method is
    // missing; a result of 4 means the whole table was bound.
    for (const ActivityNative& callback : kActivityNatives) {
        void* function = dlsym(library, callback.symbol);
        if (!function) continue;
        JNINativeMethod method{const_cast<char*>(callback.method), const_cast<char*>(callback.signature),
                               function};
        if (env->RegisterNatives(activity, &method, 1) == JNI_OK) ++bound;
        // A failed RegisterNatives can leave a NoSuchMethodError pending, which must be gone
        // before the next JNI call.
        JniHelper::clearException(env);
    }
    JniHelper::deleteLocalRef(env, activity);
    return bound;
}

std::string JavaVmHost::defaultClassPath() {
    // A variable set to an empty string counts as unset.
    if (const char* jar = std::getenv("GK_BRIDGE_JAR"); jar && *jar) return jar;
#ifdef GK_BRIDGE_JAR
    return GK_BRIDGE_JAR;
#else
    return std::string();
#endif
}

}  // namespace gk
