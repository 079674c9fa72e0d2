package com.kavendrel.glimmerknot;

import java.security.SecureRandom;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Base64;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The store: purchases, restores and the price list, with outcomes a test can script. Without a
 * script a purchase succeeds with a made-up receipt, and a restore with nothing to restore reports
 * a cancellation so the caller stops waiting.
 */
final class SimulatedBilling {
    static final int PURCHASE_DONE = 1;
    static final int PURCHASE_PRICES = 2;
    static final int PURCHASE_RESTORED = 4;
    static final int PURCHASE_CANCELLED = 5;

    private static final class Outcome {
        final int code;
        final String json;

        Outcome(int code, String json) {
            this.code = code;
            this.json = json == null ? "" : json;
        }
    }

    private static final SecureRandom RANDOM = new SecureRandom();
    // Order ids stay unique across runs of the app, as a store's do: the game server grants each once.
    private static final String RUN_ID = Long.toHexString(RANDOM.nextLong() & Long.MAX_VALUE);
    private final CallbackQueue queue;
    private final ArrayDeque<Outcome> nextPurchases = new ArrayDeque<>();
    private final List<Outcome> restorable = new ArrayList<>();
    private final Map<String, String> prices = new LinkedHashMap<>();
    private int orderCount;

    SimulatedBilling(CallbackQueue queue) {
        this.queue = queue;
    }

    synchronized void reset() {
        nextPurchases.clear();
        restorable.clear();
        prices.clear();
        orderCount = 0;
    }

    synchronized void scriptPurchase(int code, String json) {
        nextPurchases.add(new Outcome(code, json));
    }

    synchronized void scriptRestore(int code, String json) {
        restorable.add(new Outcome(code, json));
    }

    synchronized void setPrice(String productId, String price) {
        prices.put(productId == null ? "" : productId, price == null ? "" : price);
    }

    /** Billing starts: the price list goes out when there is one. */
    synchronized void start() {
        if (prices.isEmpty()) return;
        List<JsonText> items = new ArrayList<>();
        for (Map.Entry<String, String> price : prices.entrySet()) {
            items.add(new JsonText().put("productid", price.getKey()).put("price", price.getValue()));
        }
        post(new Outcome(PURCHASE_PRICES, JsonText.array(items)));
    }

    synchronized void buy(String productId) {
        Outcome scripted = nextPurchases.poll();
        post(scripted != null ? scripted : new Outcome(PURCHASE_DONE, receiptFor(productId)));
    }

    synchronized void restore() {
        if (restorable.isEmpty()) {
            post(new Outcome(PURCHASE_CANCELLED, ""));
            return;
        }
        for (Outcome outcome : restorable) post(outcome);
    }

    private void post(Outcome outcome) {
        queue.post(() -> AppActivity.onPurchaseCallback(outcome.code, outcome.json));
    }

    private String receiptFor(String productId) {
        orderCount++;
        return new JsonText()
                .put("orderid", "DESKTOP." + RUN_ID + "." + orderCount)
                .put("payload", randomText(24))
                .put("signature", randomText(32))
                .put("token", randomText(24))
                .put("productid", productId)
                .toString();
    }

    private static String randomText(int bytes) {
        byte[] random = new byte[bytes];
        RANDOM.nextBytes(random);
        return Base64.getEncoder().encodeToString(random);
    }
}
