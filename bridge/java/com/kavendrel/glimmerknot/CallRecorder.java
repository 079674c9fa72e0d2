package com.kavendrel.glimmerknot;

import java.util.ArrayList;
import java.util.List;

/**
 * What the game asked the activity to do (links opened, texts shared, products bought, ads played),
 * kept in order so tests and the desktop host can read it back.
 */
final class CallRecorder {
    /** One call: the activity method's name and the texts it was given. */
    static final class Call {
        final String method;
        final String[] texts;

        Call(String method, String[] texts) {
            this.method = method;
            this.texts = texts;
        }
    }

    private final List<Call> calls = new ArrayList<>();

    synchronized void record(String method, String... texts) {
        String[] copy = new String[texts.length];
        for (int i = 0; i < texts.length; i++) copy[i] = texts[i] == null ? "" : texts[i];
        calls.add(new Call(method, copy));
    }

    synchronized int size() {
        return calls.size();
    }

    synchronized Call get(int index) {
        return index >= 0 && index < calls.size() ? calls.get(index) : null;
    }

    synchronized void clear() {
        calls.clear();
    }
}
