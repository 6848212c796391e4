package com.velmora.enginetest;

// Static methods the JNI tests call. Each call is written to a log that the test
// reads through plain JNI; strings are logged as their code points in hex, so
// what arrived can be checked without trusting any string conversion.
public final class Recorder {
    private static final StringBuilder log = new StringBuilder();

    private Recorder() {}

    private static synchronized void add(String entry) {
        log.append(entry).append('\n');
    }

    public static synchronized String takeLog() {
        String text = log.toString();
        log.setLength(0);
        return text;
    }

    public static String codePoints(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder("[");
        text.codePoints().forEach(cp -> {
            if (out.length() > 1) out.append(' ');
            out.append(Integer.toHexString(cp));
        });
        return out.append(']').toString();
    }

    public static void doJniMessage(int code, int value, int extra) {
        add("doJniMessage " + code + " " + value + " " + extra);
    }

    public static void doJniMessage(int code, String text) {
        add("doJniMessage " + code + " " + codePoints(text));
    }

    public static void plusBtn_visible(boolean first, boolean second) {
        add("plusBtn_visible " + first + " " + second);
    }

    public static void noArgs() {
        add("noArgs");
    }

    public static String greeting() {
        return "\uC548\uB155 \uD83C\uDF89";  // Korean "hello", a space, an emoji outside the BMP
    }

    public static String echo(String text) {
        return text;
    }

    public static String describe(int code, boolean flag, String text) {
        return code + "/" + flag + "/" + codePoints(text);
    }

    public static String nothing() {
        return null;
    }

    public static void fail(int code) {
        throw new IllegalStateException("refusing code " + code);
    }

    public static String failWithString() {
        throw new IllegalStateException("no text today");
    }

    public static String threadName() {
        return Thread.currentThread().isDaemon() ? "daemon" : "attached";
    }
}
