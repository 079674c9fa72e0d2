package com.kavendrel.glimmerknot;

/**
 * An activity that offers none of the methods the game calls: a few names exist with other
 * signatures, the rest are missing. Tests use it to show that the game carries on with neutral
 * answers.
 */
public final class AppActivity {
    private AppActivity() {}

    public static int checkInternetConnected() {
        return 1;
    }

    public static String getAppVersion(int build) {
        return "9.9." + build;
    }

    public static boolean encode(String key) {
        return true;
    }

    public static void getUniqueIdentifier() {}
}
