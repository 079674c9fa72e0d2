package com.kavendrel.glimmerknot;

import java.util.HashSet;
import java.util.Set;

/** The one state of the stand-in activity, shared by the activity and its control class. */
final class StandIn {
    static final CallbackQueue QUEUE = new CallbackQueue();
    static final CallRecorder RECORDER = new CallRecorder();
    static final DeviceFacts FACTS = new DeviceFacts();
    static final SimulatedBilling BILLING = new SimulatedBilling(QUEUE);
    static final SimulatedAds ADS = new SimulatedAds(QUEUE);
    static final SimulatedSignIn SIGN_IN = new SimulatedSignIn(QUEUE, FACTS);

    private static final Set<String> failingMethods = new HashSet<>();
    private static volatile boolean networkConnected = true;

    private StandIn() {}

    static boolean isNetworkConnected() {
        return networkConnected;
    }

    static void setNetworkConnected(boolean connected) {
        networkConnected = connected;
    }

    /** Makes an activity method throw, as a broken provider would; the texts it was given go in the message. */
    static synchronized void setFailing(String method, boolean failing) {
        if (failing) failingMethods.add(method);
        else failingMethods.remove(method);
    }

    static void enter(String method, String... texts) {
        boolean failing;
        synchronized (StandIn.class) {
            failing = failingMethods.contains(method);
        }
        if (failing) throw new IllegalStateException(method + " failed with " + String.join(" ", texts));
    }

    static void reset() {
        synchronized (StandIn.class) {
            failingMethods.clear();
        }
        networkConnected = true;
        QUEUE.clear();
        RECORDER.clear();
        FACTS.clearOverrides();
        BILLING.reset();
        ADS.reset();
        SIGN_IN.reset();
    }
}
