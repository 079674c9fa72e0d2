package com.kavendrel.glimmerknot;

import java.io.IOException;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.SecureRandom;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;
import java.util.Properties;

/**
 * The device and app facts the activity reports. Each fact is looked up in turn in what a test set
 * at run time, the system property "glimmerknot.KEY", the facts file, and a default. The facts file
 * is the system property "glimmerknot.deviceFacts", else "device.properties" in the data directory.
 * The device id is made once and kept in the data directory, so it survives restarts.
 */
final class DeviceFacts {
    static final String APP_VERSION = "app.version";
    static final String APP_PACKAGE = "app.package";
    static final String APP_NAME = "app.name";
    static final String USER_AGENT = "user.agent";
    static final String COUNTRY = "country";
    static final String STORE = "store";
    static final String LANGUAGE = "language";
    static final String SIGNATURE = "signature";
    static final String PLAYER_ID = "player.id";
    static final String PLAYER_NAME = "player.name";
    static final String SOCIAL_USER_ID = "social.user.id";
    static final String SOCIAL_EMAIL = "social.email";
    /** Set only by tests that play two phones in one process; the stored id otherwise. */
    static final String DEVICE_ID = "device.id";

    private static final String DEVICE_ID_FILE = "device_id";
    private static final int DEVICE_ID_BYTES = 16;
    private static final SecureRandom RANDOM = new SecureRandom();

    private final Map<String, String> overrides = new HashMap<>();
    private Properties file = new Properties();
    private String factsPath;
    private String deviceId;

    DeviceFacts() {
        factsPath = System.getProperty("glimmerknot.deviceFacts", "");
        if (factsPath.isEmpty() && !dataDirectory().isEmpty()) {
            Path inData = Paths.get(dataDirectory(), "device.properties");
            if (Files.isRegularFile(inData)) factsPath = inData.toString();
        }
        file = readProperties(factsPath);
    }

    synchronized String get(String key) {
        String value = overrides.get(key);
        if (value != null) return value;
        value = System.getProperty("glimmerknot." + key);
        if (value != null) return value;
        value = file.getProperty(key);
        if (value != null) return value;
        return defaultFor(key);
    }

    synchronized void set(String key, String value) {
        overrides.put(key, value == null ? "" : value);
    }

    /** Reads another facts file in place of the current one (an empty path drops the file). */
    synchronized void useFile(String path) {
        factsPath = path == null ? "" : path;
        file = readProperties(factsPath);
    }

    synchronized void clearOverrides() {
        overrides.clear();
    }

    /** The directory the host handed over for the app's files, without a trailing slash. */
    static String dataDirectory() {
        String dir = System.getProperty("glimmerknot.dataDir", "");
        while (dir.length() > 1 && dir.endsWith("/")) dir = dir.substring(0, dir.length() - 1);
        return dir;
    }

    synchronized String deviceId() {
        String chosen = overrides.get(DEVICE_ID);
        if (chosen != null && !chosen.isEmpty()) return chosen;
        if (deviceId == null) deviceId = loadOrCreateDeviceId();
        return deviceId;
    }

    private static String defaultFor(String key) {
        switch (key) {
            case APP_VERSION: return "1.0.0";
            case APP_PACKAGE: return "com.kavendrel.glimmerknot";
            case APP_NAME: return "Glimmerknot";
            case USER_AGENT: return "Glimmerknot/1.0.0 (Linux; desktop)";
            case COUNTRY: return orFallback(Locale.getDefault().getCountry(), "US");
            case STORE: return "desktop";
            case LANGUAGE: return orFallback(Locale.getDefault().getLanguage(), "en");
            case SIGNATURE: return "ZGVza3RvcC11bnNpZ25lZA==";
            case PLAYER_ID: return "desktop-player-1";
            case PLAYER_NAME: return "Desktop Player";
            case SOCIAL_USER_ID: return "desktop-friend-1";
            case SOCIAL_EMAIL: return "";
            default: return "";
        }
    }

    private static String orFallback(String value, String fallback) {
        return value == null || value.isEmpty() ? fallback : value;
    }

    private static Properties readProperties(String path) {
        Properties properties = new Properties();
        if (path == null || path.isEmpty()) return properties;
        try (Reader reader = Files.newBufferedReader(Paths.get(path), StandardCharsets.UTF_8)) {
            properties.load(reader);
        } catch (IOException | IllegalArgumentException e) {
            // An unreadable facts file leaves the defaults in place.
            return new Properties();
        }
        return properties;
    }

    private static String loadOrCreateDeviceId() {
        String dir = dataDirectory();
        if (dir.isEmpty()) return newDeviceId();
        Path target = Paths.get(dir, DEVICE_ID_FILE);
        String stored = readDeviceId(target);
        if (stored != null) return stored;
        String fresh = newDeviceId();
        try {
            Files.createDirectories(target.getParent());
            Path temp = Files.createTempFile(target.getParent(), DEVICE_ID_FILE, ".new");
            Files.write(temp, fresh.getBytes(StandardCharsets.US_ASCII));
            try {
                // A damaged file is set aside first; then the link succeeds only for the first
                // process, and every other one reads the winner's id.
                if (Files.exists(target) && readDeviceId(target) == null) Files.delete(target);
                Files.createLink(target, temp);
            } catch (FileAlreadyExistsException raced) {
                // Another process got there first.
            } finally {
                Files.deleteIfExists(temp);
            }
        } catch (IOException | UnsupportedOperationException e) {
            return fresh;
        }
        String winner = readDeviceId(target);
        return winner != null ? winner : fresh;
    }

    private static String readDeviceId(Path path) {
        try {
            String text = new String(Files.readAllBytes(path), StandardCharsets.US_ASCII).trim();
            return isDeviceId(text) ? text : null;
        } catch (IOException e) {
            return null;
        }
    }

    private static boolean isDeviceId(String text) {
        if (text.length() != DEVICE_ID_BYTES * 2) return false;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        }
        return true;
    }

    private static String newDeviceId() {
        byte[] bytes = new byte[DEVICE_ID_BYTES];
        RANDOM.nextBytes(bytes);
        StringBuilder hex = new StringBuilder();
        for (byte b : bytes) hex.append(String.format("%02x", b & 0xff));
        return hex.toString();
    }
}
