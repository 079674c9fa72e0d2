package com.kavendrel.glimmerknot;

import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.security.MessageDigest;
import java.security.SecureRandom;
import java.util.Base64;
import javax.crypto.Cipher;
import javax.crypto.spec.GCMParameterSpec;
import javax.crypto.spec.SecretKeySpec;

/**
 * The payload cipher behind encode and decode: AES-256-GCM keyed by the SHA-256 of the key text,
 * a fresh 96-bit nonce per message, and the Base64 text of nonce, ciphertext and tag. The game
 * server speaks the same form, so a reply that was altered on the way fails its tag and decodes to
 * an empty text.
 */
final class PayloadCipher {
    private static final int NONCE_BYTES = 12;
    private static final int TAG_BITS = 128;
    private static final int TAG_BYTES = TAG_BITS / 8;
    private static final SecureRandom RANDOM = new SecureRandom();

    private PayloadCipher() {}

    /** The enciphered text, or an empty text when the platform lacks the cipher. */
    static String encode(String key, String plain) {
        try {
            byte[] nonce = new byte[NONCE_BYTES];
            RANDOM.nextBytes(nonce);
            Cipher cipher = Cipher.getInstance("AES/GCM/NoPadding");
            cipher.init(Cipher.ENCRYPT_MODE, keyFor(key), new GCMParameterSpec(TAG_BITS, nonce));
            byte[] sealed = cipher.doFinal(orEmpty(plain).getBytes(StandardCharsets.UTF_8));
            ByteBuffer message = ByteBuffer.allocate(NONCE_BYTES + sealed.length);
            message.put(nonce).put(sealed);
            return Base64.getEncoder().encodeToString(message.array());
        } catch (GeneralSecurityException e) {
            return "";
        }
    }

    /** The plain text, or an empty text for anything malformed, tampered or sealed under another key. */
    static String decode(String key, String text) {
        byte[] message;
        try {
            message = Base64.getDecoder().decode(orEmpty(text).trim());
        } catch (IllegalArgumentException e) {
            return "";
        }
        if (message.length < NONCE_BYTES + TAG_BYTES) return "";
        try {
            Cipher cipher = Cipher.getInstance("AES/GCM/NoPadding");
            cipher.init(Cipher.DECRYPT_MODE, keyFor(key), new GCMParameterSpec(TAG_BITS, message, 0, NONCE_BYTES));
            byte[] plain = cipher.doFinal(message, NONCE_BYTES, message.length - NONCE_BYTES);
            return new String(plain, StandardCharsets.UTF_8);
        } catch (GeneralSecurityException e) {
            return "";
        }
    }

    private static SecretKeySpec keyFor(String key) throws GeneralSecurityException {
        byte[] digest = MessageDigest.getInstance("SHA-256").digest(orEmpty(key).getBytes(StandardCharsets.UTF_8));
        return new SecretKeySpec(digest, "AES");
    }

    private static String orEmpty(String text) {
        return text == null ? "" : text;
    }
}
