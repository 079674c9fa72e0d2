package com.kavendrel.glimmerknot;

import java.util.ArrayDeque;
import java.util.HashMap;
import java.util.Map;

/**
 * The ad network: which placements have an ad loaded, how the next ads end, and the banner. Every
 * placement is loaded and every ad is watched to the end unless a test says otherwise.
 */
final class SimulatedAds {
    static final int AD_STOPPED = 1;
    static final int AD_SHOWN = 2;
    static final int AD_CLOSED = 3;
    static final int AD_FINISHED = 4;

    /** How a played ad ends. */
    enum Ending {
        REWARDED("rewarded"), UNREWARDED("unrewarded"), CLOSED("closed"), FAILED("failed");

        final String text;

        Ending(String text) {
            this.text = text;
        }

        static Ending parse(String text) {
            for (Ending ending : values()) {
                if (ending.text.equals(text)) return ending;
            }
            return null;
        }
    }

    private final CallbackQueue queue;
    private final Map<String, Boolean> ready = new HashMap<>();
    private final ArrayDeque<Ending> nextEndings = new ArrayDeque<>();
    private boolean bannerLoaded = true;
    private boolean bannerShown;

    SimulatedAds(CallbackQueue queue) {
        this.queue = queue;
    }

    synchronized void reset() {
        ready.clear();
        nextEndings.clear();
        bannerLoaded = true;
        bannerShown = false;
    }

    synchronized void setReady(String placement, boolean isReady) {
        ready.put(placement, isReady);
    }

    synchronized boolean isReady(String placement) {
        return ready.getOrDefault(placement, true);
    }

    synchronized void scriptEnding(Ending ending) {
        nextEndings.add(ending);
    }

    synchronized void play(String placement) {
        if (!isReady(placement)) {
            post(placement, AD_STOPPED, false);
            return;
        }
        Ending ending = nextEndings.isEmpty() ? Ending.REWARDED : nextEndings.poll();
        if (ending == Ending.FAILED) {
            post(placement, AD_STOPPED, false);
            return;
        }
        post(placement, AD_SHOWN, false);
        if (ending == Ending.CLOSED) post(placement, AD_CLOSED, false);
        else post(placement, AD_FINISHED, ending == Ending.REWARDED);
    }

    synchronized boolean showBanner() {
        bannerShown = bannerLoaded;
        return bannerLoaded;
    }

    synchronized void hideBanner() {
        bannerShown = false;
    }

    synchronized boolean isBannerLoaded() {
        return bannerLoaded;
    }

    synchronized void setBannerLoaded(boolean loaded) {
        bannerLoaded = loaded;
        if (!loaded) bannerShown = false;
    }

    synchronized boolean isBannerShown() {
        return bannerShown;
    }

    private void post(String placement, int code, boolean rewarded) {
        queue.post(() -> AppActivity.onAdsCallback(placement, code, rewarded, false));
    }
}
