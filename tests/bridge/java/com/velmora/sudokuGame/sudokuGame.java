package com.velmora.sudokuGame;

// The host's game class as the library expects it: every native method the
// bridge exports, declared exactly as the host app declares them.
public final class sudokuGame {
    private sudokuGame() {}

    public static native void doneCountryCode(String code);
    public static native void doneLanguageCode(int index);
    public static native void doneLoginCode(boolean signedIn);
    public static native void doneAppVersion(String code, String name);
    public static native void doneGooPlayMessage(byte[] message);
    public static native void doneGooPlayOtherName(byte[] name);
    public static native void doneGooPlayEnemyNation(byte[] nation);
    public static native void doneGooPlayEnemyWinLose(int win, int lose);
    public static native void doneGooPlaySendMsg(int code);
    public static native void doneGooPlayAcceptInvite();
    public static native void doneInappPurchase(int index);
    public static native void doneInappPrice(String text);
    public static native void doneInappReward(String text);
}
