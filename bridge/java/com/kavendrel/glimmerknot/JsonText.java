package com.kavendrel.glimmerknot;

/** Writes the small JSON objects the activity hands to the native callbacks. */
final class JsonText {
    private final StringBuilder out = new StringBuilder("{");

    JsonText put(String name, String value) {
        if (out.length() > 1) out.append(',');
        quote(name);
        out.append(':');
        quote(value == null ? "" : value);
        return this;
    }

    @Override
    public String toString() {
        return out + "}";
    }

    static String array(Iterable<JsonText> items) {
        StringBuilder text = new StringBuilder("[");
        for (JsonText item : items) {
            if (text.length() > 1) text.append(',');
            text.append(item);
        }
        return text.append(']').toString();
    }

    private void quote(String text) {
        out.append('"');
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        out.append('"');
    }
}
