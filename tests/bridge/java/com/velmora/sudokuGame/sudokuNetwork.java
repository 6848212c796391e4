package com.velmora.sudokuGame;

import java.util.ArrayList;
import java.util.List;

// The host's bridge class: each static method the library calls records what
// arrived as "method(signature) arg...", strings quoted.
public final class sudokuNetwork {
    private sudokuNetwork() {}

    public static final List<String> calls = new ArrayList<>();

    private static String quoted(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    public static void doJniMessage(int code, int value, int extra) {
        calls.add("doJniMessage(III)V " + code + " " + value + " " + extra);
    }

    public static void doJniMessage(int code, String text) {
        calls.add("doJniMessage(ILjava/lang/String;)V " + code + " " + quoted(text));
    }

    public static void doMoreGamesUrl(int code, int value, String text) {
        calls.add("doMoreGamesUrl(IILjava/lang/String;)V " + code + " " + value + " " + quoted(text));
    }

    public static void doAnalyticFile(String text) {
        calls.add("doAnalyticFile(Ljava/lang/String;)V " + quoted(text));
    }

    public static void doToastNotice(int kind, String text) {
        calls.add("doToastNotice(ILjava/lang/String;)V " + kind + " " + quoted(text));
    }

    public static void plusBtn_visible(boolean first, boolean second) {
        calls.add("plusBtn_visible(ZZ)V " + first + " " + second);
    }
}
