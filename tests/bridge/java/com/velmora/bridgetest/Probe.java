package com.velmora.bridgetest;

// Test-only native methods (libbridge_jvm_probe.so) that look into the bridge
// and make it send each of its outgoing messages.
final class Probe {
    private Probe() {}

    // "key=value" lines: every bridge field, both queues, the hint count and
    // the pending reward of the save store.
    static native String state();
    // Sends every outgoing operation once, in a fixed order.
    static native void sendEveryMessage();
    // Sets the save store's popup-open flag.
    static native void setPopupOpen(boolean open);
    // Empties the versus state (MultiDataInit).
    static native void multiDataInit();
    // Creates the consent manager and opens its details page; "eu=0|1 url=...".
    static native String consentRoundTrip();
    // The cross-promotion manager's configuration:
    // "os=N ext=.X screen=N noAuto=0|1 app=ID country=CC installed=A,B".
    static native String moreState();
    // Runs the launch of the application the load hook made; "audio=0|1 scene=NAME".
    static native String launch();
}
