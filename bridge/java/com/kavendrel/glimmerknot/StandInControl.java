package com.kavendrel.glimmerknot;

/**
 * How tests and the desktop host steer the stand-in activity: the network switch, device facts,
 * scripted outcomes of the store, ads and sign-in, and the record of what the game asked for.
 * Called over JNI from C++; nothing in the game library uses it.
 */
public final class StandInControl {
    private StandInControl() {}

    /** Back to a fresh launch: online, no scripts, no records, nothing queued, signed out. */
    public static void reset() {
        StandIn.reset();
    }

    public static void setNetworkConnected(boolean connected) {
        StandIn.setNetworkConnected(connected);
    }

    public static void setFact(String key, String value) {
        StandIn.FACTS.set(key, value);
    }

    public static void useFactsFile(String path) {
        StandIn.FACTS.useFile(path);
    }

    /** Outcomes are delivered on the given pump after the call (1, the next one, by default). */
    public static void setDeliveryDelay(int pumps) {
        StandIn.QUEUE.setDelayPumps(pumps);
    }

    public static int pendingCount() {
        return StandIn.QUEUE.size();
    }

    public static int droppedCount() {
        return StandIn.QUEUE.droppedCount();
    }

    /** The next purchase ends with this store event and text, verbatim. */
    public static void scriptPurchase(int code, String json) {
        StandIn.BILLING.scriptPurchase(code, json);
    }

    /** A restore reports this event and text (one call per earlier purchase). */
    public static void scriptRestore(int code, String json) {
        StandIn.BILLING.scriptRestore(code, json);
    }

    /** A price the store lists when billing starts. */
    public static void setPrice(String productId, String price) {
        StandIn.BILLING.setPrice(productId, price);
    }

    public static void setAdReady(String placement, boolean ready) {
        StandIn.ADS.setReady(placement, ready);
    }

    /** How the next played ad ends: "rewarded", "unrewarded", "closed" or "failed"; false for anything else. */
    public static boolean scriptAd(String ending) {
        SimulatedAds.Ending parsed = SimulatedAds.Ending.parse(ending);
        if (parsed == null) return false;
        StandIn.ADS.scriptEnding(parsed);
        return true;
    }

    public static void setBannerLoaded(boolean loaded) {
        StandIn.ADS.setBannerLoaded(loaded);
    }

    public static boolean isBannerShown() {
        return StandIn.ADS.isBannerShown();
    }

    /**
     * The next social sign-in answers with this status (1 signed in) and these ids; a failure
     * reports them only when one is given, and signs nobody in.
     */
    public static void scriptSocialSignIn(int status, String userId, String token, String email) {
        StandIn.SIGN_IN.scriptSocial(status, userId, token, email);
    }

    public static void scriptGameSignIn(boolean signedIn) {
        StandIn.SIGN_IN.scriptGameServices(signedIn);
    }

    public static void setMethodFailing(String method, boolean failing) {
        StandIn.setFailing(method, failing);
    }

    public static int recordCount() {
        return StandIn.RECORDER.size();
    }

    public static String recordMethod(int index) {
        CallRecorder.Call call = StandIn.RECORDER.get(index);
        return call == null ? "" : call.method;
    }

    public static int recordTextCount(int index) {
        CallRecorder.Call call = StandIn.RECORDER.get(index);
        return call == null ? 0 : call.texts.length;
    }

    public static String recordText(int index, int part) {
        CallRecorder.Call call = StandIn.RECORDER.get(index);
        return call == null || part < 0 || part >= call.texts.length ? "" : call.texts[part];
    }

    public static void clearRecords() {
        StandIn.RECORDER.clear();
    }
}
