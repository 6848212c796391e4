package com.velmora.util;

// The host's cross-promotion class: the two native methods the host calls to
// configure the catalogue and to report an installed app.
public final class MoreManager {
    private MoreManager() {}

    public static native int NativeMoreSet(String kind, String imageType, String country, String appId,
                                           String address, int screenKind, int noAuto);

    public static native int NativeInstallPackage(String appId);
}
