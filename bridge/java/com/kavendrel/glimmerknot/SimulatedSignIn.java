package com.kavendrel.glimmerknot;

import java.security.SecureRandom;
import java.util.ArrayDeque;

/**
 * The social-network sign-in and the platform's game-services sign-in. A sign-in takes effect when
 * its outcome is delivered, as it would when the provider answers. Unscripted sign-ins succeed with
 * the facts' user ids and a fresh token; a scripted failure that names an account hands it over
 * with the failure, as some providers do.
 */
final class SimulatedSignIn {
    private static final class SocialOutcome {
        final int status;
        final String userId;
        final String token;
        final String email;

        SocialOutcome(int status, String userId, String token, String email) {
            this.status = status;
            this.userId = userId == null ? "" : userId;
            this.token = token == null ? "" : token;
            this.email = email == null ? "" : email;
        }

        boolean reportsAccount() {
            return !userId.isEmpty() || !token.isEmpty() || !email.isEmpty();
        }
    }

    private static final SecureRandom RANDOM = new SecureRandom();
    private final CallbackQueue queue;
    private final DeviceFacts facts;
    private final ArrayDeque<SocialOutcome> nextSocial = new ArrayDeque<>();
    private final ArrayDeque<Boolean> nextGameServices = new ArrayDeque<>();
    private boolean socialSignedIn;
    private String accessToken = "";
    private boolean gameServicesSignedIn;

    SimulatedSignIn(CallbackQueue queue, DeviceFacts facts) {
        this.queue = queue;
        this.facts = facts;
    }

    synchronized void reset() {
        nextSocial.clear();
        nextGameServices.clear();
        socialSignedIn = false;
        accessToken = "";
        gameServicesSignedIn = false;
    }

    synchronized void scriptSocial(int status, String userId, String token, String email) {
        nextSocial.add(new SocialOutcome(status, userId, token, email));
    }

    synchronized void scriptGameServices(boolean signedIn) {
        nextGameServices.add(signedIn);
    }

    synchronized void socialLogin() {
        SocialOutcome scripted = nextSocial.poll();
        SocialOutcome outcome = scripted != null ? scripted
                : new SocialOutcome(1, facts.get(DeviceFacts.SOCIAL_USER_ID), newToken(),
                        facts.get(DeviceFacts.SOCIAL_EMAIL));
        queue.post(() -> deliverSocial(outcome));
    }

    synchronized void socialLogout() {
        socialSignedIn = false;
        accessToken = "";
    }

    synchronized boolean isSocialSignedIn() {
        return socialSignedIn;
    }

    synchronized String accessToken() {
        return socialSignedIn ? accessToken : "";
    }

    synchronized void gameServicesSignIn() {
        Boolean scripted = nextGameServices.poll();
        boolean signedIn = scripted == null || scripted;
        queue.post(() -> deliverGameServices(signedIn));
    }

    synchronized boolean isGameServicesSignedIn() {
        return gameServicesSignedIn;
    }

    synchronized String playerId() {
        return gameServicesSignedIn ? facts.get(DeviceFacts.PLAYER_ID) : "";
    }

    synchronized String accountField(String field) {
        if (!gameServicesSignedIn || field == null) return "";
        switch (field) {
            case "playername": return facts.get(DeviceFacts.PLAYER_NAME);
            case "playerid": return facts.get(DeviceFacts.PLAYER_ID);
            default: return "";
        }
    }

    private void deliverSocial(SocialOutcome outcome) {
        String json = "";
        synchronized (this) {
            socialSignedIn = outcome.status == 1;
            accessToken = socialSignedIn ? outcome.token : "";
            // A provider may still report the account it tried when the sign-in fails.
            if (socialSignedIn || outcome.reportsAccount()) {
                json = new JsonText()
                        .put("userid", outcome.userId)
                        .put("accesstoken", outcome.token)
                        .put("email", outcome.email)
                        .toString();
            }
        }
        AppActivity.onFacebookCallback(outcome.status, json);
    }

    private void deliverGameServices(boolean signedIn) {
        synchronized (this) {
            gameServicesSignedIn = signedIn;
        }
        AppActivity.onSignCallback(signedIn);
    }

    private static String newToken() {
        byte[] bytes = new byte[20];
        RANDOM.nextBytes(bytes);
        StringBuilder hex = new StringBuilder();
        for (byte b : bytes) hex.append(String.format("%02x", b & 0xff));
        return hex.toString();
    }
}
