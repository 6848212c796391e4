package com.velmora.enginetest.hidden;

// Lives outside the VM's class path: only a class loader the test installs finds it.
public final class Hidden {
    private static int pings = 0;

    private Hidden() {}

    public static synchronized void ping(int times) {
        pings += times;
    }

    public static synchronized String pings() {
        return "pings " + pings;
    }
}
