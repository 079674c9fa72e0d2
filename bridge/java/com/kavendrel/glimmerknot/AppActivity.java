package com.kavendrel.glimmerknot;

/**
 * The desktop stand-in for the app's activity. The game library calls these static methods through
 * JNI exactly as it calls the phone's activity; here they answer from the device facts, a real
 * payload cipher and simulated store, ad and sign-in services. Asynchronous outcomes wait until the
 * host's frame loop calls {@link #pump}, so the native callbacks always run on the frame thread.
 */
public final class AppActivity {
    private AppActivity() {}

    // The library's callbacks, bound by the host to the functions the library exports.
    static native void onAdsCallback(String placement, int code, boolean rewarded, boolean extra);

    static native void onSignCallback(boolean signedIn);

    static native void onPurchaseCallback(int code, String json);

    static native void onFacebookCallback(int status, String json);

    /** Delivers the outcomes that are due; the host calls it once per frame. Returns how many. */
    public static int pump() {
        return StandIn.QUEUE.drain();
    }

    // Network and links.

    public static boolean checkInternetConnected() {
        StandIn.enter("checkInternetConnected");
        return StandIn.isNetworkConnected();
    }

    public static void openReviewPage() {
        StandIn.enter("openReviewPage");
        StandIn.RECORDER.record("openReviewPage");
    }

    public static void openURL(String url) {
        StandIn.enter("openURL", url);
        StandIn.RECORDER.record("openURL", url);
    }

    // Device and app facts.

    public static String getLocalPath() {
        StandIn.enter("getLocalPath");
        String dir = DeviceFacts.dataDirectory();
        return dir.isEmpty() ? System.getProperty("java.io.tmpdir", "/tmp") : dir;
    }

    public static String getAppVersion() {
        return fact("getAppVersion", DeviceFacts.APP_VERSION);
    }

    public static String getAppName() {
        return fact("getAppName", DeviceFacts.APP_NAME);
    }

    public static String getPackageIdentifier() {
        return fact("getPackageIdentifier", DeviceFacts.APP_PACKAGE);
    }

    public static String getUniqueIdentifier() {
        StandIn.enter("getUniqueIdentifier");
        return StandIn.FACTS.deviceId();
    }

    public static String getUserAgent() {
        return fact("getUserAgent", DeviceFacts.USER_AGENT);
    }

    public static String getCountry() {
        return fact("getCountry", DeviceFacts.COUNTRY);
    }

    public static String getStore() {
        return fact("getStore", DeviceFacts.STORE);
    }

    public static String getLanguage() {
        return fact("getLanguage", DeviceFacts.LANGUAGE);
    }

    public static String getSignature() {
        return fact("getSignature", DeviceFacts.SIGNATURE);
    }

    // Payload cipher.

    public static String encode(String key, String plain) {
        StandIn.enter("encode");
        return PayloadCipher.encode(key, plain);
    }

    public static String decode(String key, String cipher) {
        StandIn.enter("decode");
        return PayloadCipher.decode(key, cipher);
    }

    // Ads.

    public static void initAds() {
        StandIn.enter("initAds");
        StandIn.RECORDER.record("initAds");
    }

    public static boolean isReadyAds(String placement) {
        StandIn.enter("isReadyAds", placement);
        return StandIn.ADS.isReady(placement);
    }

    public static void playAds(String placement) {
        StandIn.enter("playAds", placement);
        StandIn.RECORDER.record("playAds", placement);
        StandIn.ADS.play(placement);
    }

    public static void cacheAds(String placement) {
        StandIn.enter("cacheAds", placement);
        StandIn.RECORDER.record("cacheAds", placement);
    }

    public static boolean showBanner() {
        StandIn.enter("showBanner");
        StandIn.RECORDER.record("showBanner");
        return StandIn.ADS.showBanner();
    }

    public static void hideBanner() {
        StandIn.enter("hideBanner");
        StandIn.RECORDER.record("hideBanner");
        StandIn.ADS.hideBanner();
    }

    public static boolean isLoadedBanner() {
        StandIn.enter("isLoadedBanner");
        return StandIn.ADS.isBannerLoaded();
    }

    // Game services.

    public static void initGameCenter() {
        StandIn.enter("initGameCenter");
        StandIn.RECORDER.record("initGameCenter");
    }

    public static void signin() {
        StandIn.enter("signin");
        StandIn.RECORDER.record("signin");
        StandIn.SIGN_IN.gameServicesSignIn();
    }

    public static boolean isSignedIn() {
        StandIn.enter("isSignedIn");
        return StandIn.SIGN_IN.isGameServicesSignedIn();
    }

    public static String getPlayerID() {
        StandIn.enter("getPlayerID");
        return StandIn.SIGN_IN.playerId();
    }

    public static String getPlayerAccountField(String field) {
        StandIn.enter("getPlayerAccountField", field);
        return StandIn.SIGN_IN.accountField(field);
    }

    // Social network.

    public static void initFacebook() {
        StandIn.enter("initFacebook");
        StandIn.RECORDER.record("initFacebook");
    }

    public static void facebookLogin() {
        StandIn.enter("facebookLogin");
        StandIn.RECORDER.record("facebookLogin");
        StandIn.SIGN_IN.socialLogin();
    }

    public static void facebookLogout() {
        StandIn.enter("facebookLogout");
        StandIn.RECORDER.record("facebookLogout");
        StandIn.SIGN_IN.socialLogout();
    }

    public static boolean facebookCheckLogin() {
        StandIn.enter("facebookCheckLogin");
        return StandIn.SIGN_IN.isSocialSignedIn();
    }

    public static String facebookGetAccessToken() {
        StandIn.enter("facebookGetAccessToken");
        return StandIn.SIGN_IN.accessToken();
    }

    public static void facebookShareDialog(String link) {
        StandIn.enter("facebookShareDialog", link);
        StandIn.RECORDER.record("facebookShareDialog", link);
    }

    public static void sharedInvite(String text) {
        StandIn.enter("sharedInvite", text);
        StandIn.RECORDER.record("sharedInvite", text);
    }

    public static void sharedImageAndURL(String text, String imageUrl) {
        StandIn.enter("sharedImageAndURL", text, imageUrl);
        StandIn.RECORDER.record("sharedImageAndURL", text, imageUrl);
    }

    // Store billing.

    public static void initInapp() {
        StandIn.enter("initInapp");
        StandIn.RECORDER.record("initInapp");
        StandIn.BILLING.start();
    }

    public static void buyInapp(String productId) {
        StandIn.enter("buyInapp", productId);
        StandIn.RECORDER.record("buyInapp", productId);
        StandIn.BILLING.buy(productId);
    }

    public static void restoreInapp() {
        StandIn.enter("restoreInapp");
        StandIn.RECORDER.record("restoreInapp");
        StandIn.BILLING.restore();
    }

    private static String fact(String method, String key) {
        StandIn.enter(method);
        return StandIn.FACTS.get(key);
    }
}
