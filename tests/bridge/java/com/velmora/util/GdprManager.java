package com.velmora.util;

import java.util.ArrayList;
import java.util.List;

// The host's consent class: a fixed device country and a recorded page request.
public final class GdprManager {
    private GdprManager() {}

    public static final List<String> calls = new ArrayList<>();

    public static String gdpr_getCountry() {
        calls.add("gdpr_getCountry()Ljava/lang/String;");
        return "DE";
    }

    public static void gdpr_openUrl(String url) {
        calls.add("gdpr_openUrl(Ljava/lang/String;)V \"" + url + "\"");
    }
}
