package com.velmora.bridgetest;

import com.velmora.sudokuGame.sudokuGame;
import com.velmora.sudokuGame.sudokuNetwork;
import com.velmora.util.GdprManager;
import com.velmora.util.MoreManager;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;

// Loads the game's shared library into a real JVM, calls every native entry
// point through real Java values and checks what the bridge stored, then makes
// the bridge send each outgoing message and checks what reached the host class.
// Exits 1 on any mismatch.
//
// Arguments: the game library, the probe library. XDG_DATA_HOME names a folder
// of this test only; its save files are wiped first.
public final class BridgeHost {
    private static int failures = 0;

    private BridgeHost() {}

    private static void expect(String what, Object actual, Object expected) {
        if (!expected.equals(actual)) {
            failures++;
            System.out.println("FAIL " + what + ": got <" + actual + "> expected <" + expected + ">");
        }
    }

    private static Map<String, String> state() {
        Map<String, String> fields = new HashMap<>();
        for (String line : Probe.state().split("\n")) {
            int equals = line.indexOf('=');
            if (equals > 0) fields.put(line.substring(0, equals), line.substring(equals + 1));
        }
        return fields;
    }

    private static void expectField(String what, String field, String expected) {
        expect(what + " [" + field + "]", state().get(field), expected);
    }

    private static byte[] utf8(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    private static byte[] repeated(char letter, int count) {
        byte[] bytes = new byte[count];
        Arrays.fill(bytes, (byte) letter);
        return bytes;
    }

    private static void wipeSaveFiles() throws IOException {
        String dataHome = System.getenv("XDG_DATA_HOME");
        if (dataHome == null || dataHome.isEmpty()) {
            throw new IllegalStateException("XDG_DATA_HOME must name this test's folder");
        }
        Path saves = Paths.get(dataHome, "sudoku");
        if (!Files.exists(saves)) return;
        try (Stream<Path> paths = Files.walk(saves)) {
            for (Path path : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) {
                Files.delete(path);
            }
        }
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.out.println("usage: BridgeHost GAME_LIBRARY PROBE_LIBRARY");
            System.exit(2);
        }
        wipeSaveFiles();
        System.load(args[0]);   // runs the library's JNI_OnLoad
        System.load(args[1]);

        checkInitialState();
        checkCountryAndLanguage();
        checkVersion();
        checkVersusMessages();
        checkOpponent();
        checkPurchasesPricesAndRewards();
        checkOutgoingMessages();
        checkConsentCalls();
        checkCrossPromotion();
        checkLaunch();

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("bridge JVM checks passed");
    }

    private static void checkInitialState() {
        Map<String, String> fields = state();
        expect("initial nation", fields.get("nation"), "none");
        expect("initial enemy nation", fields.get("enemyNation"), "none");
        expect("initial price 0", fields.get("price0"), "BUY");
        expect("initial price 1", fields.get("price1"), "BUY");
        expect("initial receive queue", fields.get("receive"), "");
        expect("initial login", fields.get("login"), "0");
    }

    private static void checkCountryAndLanguage() {
        sudokuGame.doneCountryCode("KR");
        expectField("upper-case country is lowered", "nation", "kr");
        sudokuGame.doneCountryCode("DEU");
        expectField("long country is cut to two letters", "nation", "de");
        sudokuGame.doneCountryCode("");
        expectField("empty country", "nation", "none");
        sudokuGame.doneCountryCode("us");
        sudokuGame.doneCountryCode(null);
        expectField("null country", "nation", "none");

        sudokuGame.doneLanguageCode(2);
        expectField("language", "language", "2");
        sudokuGame.doneLanguageCode(15);
        expectField("language", "language", "15");

        sudokuGame.doneLoginCode(true);
        expectField("signed in", "login", "1");
        sudokuGame.doneLoginCode(false);
        expectField("signed out", "login", "0");
    }

    private static void checkVersion() {
        sudokuGame.doneAppVersion("10203", "2.1 한국어 ✓ 😀");
        expectField("version code", "versionCode", "10203");
        expectField("non-ASCII version name", "versionName", "2.1 한국어 ✓ 😀");
        sudokuGame.doneAppVersion(null, null);
        expectField("null version code", "versionCode", "");
        expectField("null version name", "versionName", "");
    }

    private static void checkVersusMessages() {
        sudokuGame.doneGooPlayMessage(new byte[] {'f', 7});
        expectField("stage message", "receive", "204:7:0");
        expectField("stage message", "enemyInRoom", "1");
        sudokuGame.doneGooPlayMessage(new byte[] {'h', -3, 8});
        sudokuGame.doneGooPlayMessage(new byte[] {'g', (byte) 200});
        expectField("signed values", "receive", "204:7:0,206:-3:8,205:-56:0");
        sudokuGame.doneGooPlayMessage(new byte[] {'j'});
        expectField("opponent left", "receive", "208:0:0");
        expectField("opponent left", "enemyInRoom", "0");

        sudokuGame.doneGooPlayMessage(new byte[] {'h', 1});
        sudokuGame.doneGooPlayMessage(new byte[] {'f'});
        sudokuGame.doneGooPlayMessage(new byte[0]);
        sudokuGame.doneGooPlayMessage(null);
        sudokuGame.doneGooPlayMessage(new byte[] {'d', 1, 2});
        sudokuGame.doneGooPlayMessage(new byte[] {'z'});
        expectField("short, empty, null and unknown messages", "receive", "208:0:0");
        byte[] oversized = repeated('b', 100000);
        sudokuGame.doneGooPlayMessage(oversized);
        expectField("oversized message reads its opcode only", "receive", "208:0:0,200:0:0");

        sudokuGame.doneGooPlayMessage(new byte[] {'a', 1});
        expectField("sign-in message", "login", "1");
        sudokuGame.doneGooPlayMessage(new byte[] {'a', 0});
        expectField("sign-out message", "login", "0");

        Probe.setPopupOpen(true);
        sudokuGame.doneGooPlayMessage(new byte[] {'p'});
        expectField("pause while a popup is open", "pause", "0");
        Probe.setPopupOpen(false);
        sudokuGame.doneGooPlayMessage(new byte[] {'p'});
        expectField("pause", "pause", "1");

        sudokuGame.doneGooPlaySendMsg(200);
        sudokuGame.doneGooPlaySendMsg(201);
        expectField("sent reports", "sent", "200:0:0,201:0:0");
        sudokuGame.doneGooPlayAcceptInvite();
        expectField("invitation", "invite", "1");

        sudokuGame.doneGooPlayMessage(new byte[] {'f', 3});
        Probe.multiDataInit();
        Map<String, String> fields = state();
        expect("reset empties the receive queue", fields.get("receive"), "");
        expect("reset empties the sent queue", fields.get("sent"), "");
        expect("reset clears the invitation", fields.get("invite"), "0");
        expect("reset keeps the opponent in the room", fields.get("enemyInRoom"), "1");
        expect("reset keeps the pause request", fields.get("pause"), "1");
    }

    private static void checkOpponent() {
        sudokuGame.doneGooPlayOtherName(utf8("Jürgen 김철수"));
        expectField("opponent name", "enemyName", "Jürgen 김철수");
        byte[] exact = repeated('n', 255);
        sudokuGame.doneGooPlayOtherName(exact);
        expectField("255-byte name", "enemyName", new String(exact, StandardCharsets.US_ASCII));
        sudokuGame.doneGooPlayOtherName(repeated('n', 300));
        expectField("300-byte name", "enemyName", "player2");
        sudokuGame.doneGooPlayOtherName(null);
        expectField("null name", "enemyName", "");

        sudokuGame.doneGooPlayEnemyNation(utf8("KR"));
        expectField("opponent nation kept as received", "enemyNation", "KR");
        sudokuGame.doneGooPlayEnemyNation(utf8("KORE"));
        expectField("long opponent nation cut to its buffer", "enemyNation", "KOR");
        sudokuGame.doneGooPlayEnemyNation(new byte[0]);
        expectField("empty opponent nation", "enemyNation", "none");
        sudokuGame.doneGooPlayEnemyNation(utf8("jp"));
        sudokuGame.doneGooPlayEnemyNation(null);
        expectField("null opponent nation", "enemyNation", "none");

        sudokuGame.doneGooPlayEnemyWinLose(7, 2);
        expectField("opponent wins", "enemyWin", "7");
        expectField("opponent losses", "enemyLose", "2");
    }

    private static void checkPurchasesPricesAndRewards() {
        int hints = Integer.parseInt(state().get("hint"));
        sudokuGame.doneInappPurchase(0);
        expectField("pack 0", "hint", Integer.toString(hints + 5));
        sudokuGame.doneInappPurchase(1);
        expectField("pack 1", "hint", Integer.toString(hints + 75));
        sudokuGame.doneInappPurchase(2);
        sudokuGame.doneInappPurchase(-1);
        expectField("unknown packs", "hint", Integer.toString(hints + 75));

        sudokuGame.doneInappPrice("$0.99");
        expectField("one price", "price0", "$0.99");
        expectField("one price", "price1", "BUY");
        sudokuGame.doneInappPrice("₩1,100|₩12,000|₩99,000");
        expectField("first of three pieces", "price0", "₩1,100");
        expectField("second of three pieces", "price1", "₩12,000");
        sudokuGame.doneInappPrice(null);
        expectField("null price", "price0", "₩1,100");
        expectField("null price", "price1", "₩12,000");

        sudokuGame.doneInappReward("3");
        expectField("reward", "reward", "3");
        sudokuGame.doneInappReward(null);
        expectField("null reward keeps the waiting one", "reward", "3");
        sudokuGame.doneInappReward("-1");
        expectField("reward taken", "reward", "-1");
    }

    // The consent manager reaches its own host class through the same service.
    private static void checkConsentCalls() {
        GdprManager.calls.clear();
        String answer = Probe.consentRoundTrip();
        String url = answer.substring(answer.indexOf(" url=") + 5);
        expect("consent: the host's country DE is listed", answer.startsWith("eu=1 "), true);
        expect("consent: details address", url.endsWith("/GdprServer/aosdesc.html"), true);
        expect("consent calls", GdprManager.calls, List.of(
            "gdpr_getCountry()Ljava/lang/String;",
            "gdpr_openUrl(Ljava/lang/String;)V \"" + url + "\""));
    }

    // The cross-promotion entry points reach the manager; a call with an unknown
    // kind or picture type, or without identifier or address, changes nothing.
    // The address names a port nothing listens on: the fetch fails quietly.
    private static void checkCrossPromotion() {
        String address = "http://127.0.0.1:9/catalogue.json";
        expect("configured", MoreManager.NativeMoreSet("iOS_APPID", "png", "kr", "com.velmora.sudoku", address, 0, 1), 0);
        expect("configuration", Probe.moreState(), "os=1 ext=.png screen=0 noAuto=1 app=com.velmora.sudoku country=kr installed=");
        String before = Probe.moreState();
        MoreManager.NativeMoreSet("ANDROID", "png", "de", "com.a", address, 1, 0);
        MoreManager.NativeMoreSet("AOS_PACKAGE", "gif", "de", "com.a", address, 1, 0);
        MoreManager.NativeMoreSet("AOS_PACKAGE", "webp", "de", null, address, 1, 0);
        MoreManager.NativeMoreSet("AOS_PACKAGE", "webp", "de", "com.a", null, 1, 0);
        MoreManager.NativeMoreSet(null, null, null, null, null, 0, 0);
        expect("ignored configurations", Probe.moreState(), before);
        MoreManager.NativeMoreSet("AOS_PACKAGE", "webp", null, "com.velmora.게임", address, 7, 2);
        expect("second configuration", Probe.moreState(), "os=0 ext=.webp screen=1 noAuto=0 app=com.velmora.게임 country= installed=");

        expect("installed", MoreManager.NativeInstallPackage("com.velmora.chess"), 0);
        MoreManager.NativeInstallPackage(null);
        MoreManager.NativeInstallPackage("com.velmora.chess");
        expect("installed apps", Probe.moreState().endsWith("installed=com.velmora.chess,com.velmora.chess"), true);
    }

    // The phone path: the load hook leaves the audio device to the launch,
    // which opens it before the first scene (SDL's dummy driver stands in for
    // the sound card). The host's country DE makes the consent scene first.
    private static void checkLaunch() {
        expect("launch", Probe.launch(), "audio=1 scene=GDPRScene");
    }

    private static void checkOutgoingMessages() {
        sudokuNetwork.calls.clear();
        Probe.sendEveryMessage();
        List<String> expected = List.of(
            "doJniMessage(III)V 112 25 0",
            "doJniMessage(III)V 117 3 4",
            "doJniMessage(ILjava/lang/String;)V 42 \"3f2a9c1b7d40\"",
            "doJniMessage(ILjava/lang/String;)V 99 \"com.velmora.한글 😀\"",
            "doMoreGamesUrl(IILjava/lang/String;)V 103 -1 \"\"",
            "doMoreGamesUrl(IILjava/lang/String;)V 104 30 \"\"",
            "doAnalyticFile(Ljava/lang/String;)V \"stage 7\"",
            "doToastNotice(ILjava/lang/String;)V 2 \"저장됨\"",
            "plusBtn_visible(ZZ)V false false");
        expect("number of outgoing calls", sudokuNetwork.calls.size(), expected.size());
        for (int i = 0; i < Math.min(expected.size(), sudokuNetwork.calls.size()); i++) {
            expect("outgoing call " + i, sudokuNetwork.calls.get(i), expected.get(i));
        }
    }
}
