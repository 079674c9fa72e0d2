#pragma once

namespace gk {

// One native method of the Java activity and the library export it is bound to.
struct ActivityNative {
    const char* method;
    const char* signature;
    const char* symbol;
};

// The activity's four native callbacks, as the game library exports them. The VM host binds them;
// the export tests look each one up in the built library.
inline constexpr ActivityNative kActivityNatives[] = {
    {"onAdsCallback", "(Ljava/lang/String;IZZ)V", "Java_com_kavendrel_glimmerknot_AppActivity_onAdsCallback"},
    {"onSignCallback", "(Z)V", "Java_com_kavendrel_glimmerknot_AppActivity_onSignCallback"},
    {"onPurchaseCallback", "(ILjava/lang/String;)V",
     "Java_com_kavendrel_glimmerknot_AppActivity_onPurchaseCallback"},
    {"onFacebookCallback", "(ILjava/lang/String;)V",
     "Java_com_kavendrel_glimmerknot_AppActivity_onFacebookCallback"},
};

// The library's load hook, which the platform's start-up glue (and the desktop host) calls by name.
inline constexpr const char* kLoadHookSymbol = "createApplication";

}  // namespace gk
