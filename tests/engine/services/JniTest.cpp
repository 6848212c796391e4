// The JNI host-call service against a real JVM created in this process. The Java
// side (Recorder) logs every static call it receives.
#include "engine/Jni.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HostCall;
using engine::jni::JniHostCallService;

// Both names use slashes, the form FindClass takes. kHidden lives in a directory left off the VM's
// class path, so it can be found only through a class loader that is installed later.
constexpr const char* kRecorder = "com/velmora/enginetest/Recorder";
constexpr const char* kHidden = "com/velmora/enginetest/hidden/Hidden";

// A process can create only one JVM, so the function-local static runs the lambda once and every
// suite shares the result. A failure is remembered too: later calls return the same nullptr and do
// not try again.
JavaVM* testVM() {
    static JavaVM* vm = [] {
        // JavaVMOption holds a plain char pointer, so the option strings are named locals that
        // stay alive until JNI_CreateJavaVM has returned.
        std::string classPath = std::string("-Djava.class.path=") + JAVA_TEST_CLASSES;
        std::string checks = "-Xcheck:jni";  // the VM itself checks every JNI call we make
        // Reduces the JVM's own use of operating system signals.
        std::string noSignals = "-Xrs";
        JavaVMOption options[3] = {{classPath.data(), nullptr}, {checks.data(), nullptr}, {noSignals.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // An option the VM does not know makes creation fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // The creating thread is attached to the VM as its main thread. Its env is not kept,
        // because the fixture asks engine::jni::env() for it in every test.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// Every test starts with an empty Java-side log and must end without a pending exception. The VM
// and the log outlive the single test, so both rules keep one test from disturbing the next.
class JniTest : public ::testing::Test {
protected:
    // The parameterized fixtures below are suites of their own, so this runs once for each of them
    // and hands over the same VM again. It has to come before SetUp, which calls
    // engine::jni::env().
    static void SetUpTestSuite() {
        ASSERT_NE(testVM(), nullptr);
        engine::jni::setJavaVM(testVM());
    }

    void SetUp() override {
        ASSERT_NE(testVM(), nullptr);
        env = engine::jni::env();
        ASSERT_NE(env, nullptr);
        // Throws away whatever an earlier test left in the log.
        takeLog();
    }

    // Most JNI functions may not be called while an exception is pending, so one left behind would
    // spoil the following tests.
    void TearDown() override { EXPECT_FALSE(env->ExceptionCheck()); }

    // Reads and clears the Java-side log with plain JNI (its text is ASCII only).
    std::string takeLog() const { return callRecorderAscii("takeLog", "()Ljava/lang/String;", nullptr); }

    // Code points of a Java string as Java sees them, e.g. "[d55c 1f389]".
    std::string codePoints(jstring text) const {
        // A CallStatic...MethodA call reads its arguments from a jvalue array. With a single
        // parameter, the address of one jvalue serves as that array.
        jvalue arg{};
        arg.l = text;
        return callRecorderAscii("codePoints", "(Ljava/lang/String;)Ljava/lang/String;", &arg);
    }

    // Calls a static Recorder method that returns a String, without going through the service
    // under test, so that a fault there cannot hide itself. A null result becomes "". A missing
    // class gives a marker text that matches no expected log, and the exception from FindClass
    // stays pending for TearDown to report.
    std::string callRecorderAscii(const char* method, const char* signature, const jvalue* args) const {
        jclass cls = env->FindClass(kRecorder);
        if (cls == nullptr) return "<no recorder>";
        const jmethodID id = env->GetStaticMethodID(cls, method, signature);
        const auto result = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, args));
        std::string out;
        if (result != nullptr) {
            // GetStringUTFChars yields modified UTF-8, which encodes U+0000 and characters beyond
            // U+FFFF differently from real UTF-8. Recorder therefore reports text as hexadecimal
            // code points, which are plain ASCII.
            const char* chars = env->GetStringUTFChars(result, nullptr);
            out = chars;
            env->ReleaseStringUTFChars(result, chars);
            env->DeleteLocalRef(result);
        }
        // The test thread does not return to Java between calls, so local references would pile up
        // if they were not deleted by hand.
        env->DeleteLocalRef(cls);
        return out;
    }

    // Thread.activeCount covers the caller's thread group and its subgroups, so the number is only
    // good for comparing before and after.
    int activeJavaThreads() const {
        jclass cls = env->FindClass("java/lang/Thread");
        const jmethodID id = env->GetStaticMethodID(cls, "activeCount", "()I");
        const jint count = env->CallStaticIntMethod(cls, id);
        env->DeleteLocalRef(cls);
        return count;
    }

    // A JNIEnv belongs to the thread it was obtained on. Worker threads in the tests must not use
    // this one; they go through the service or call engine::jni::env() themselves.
    JNIEnv* env = nullptr;
    JniHostCallService service;
};

TEST_F(JniTest, IntsReachTheStaticMethod) {
    service.callStaticVoid({kRecorder, "doJniMessage", "(III)V", {112, 25, 0}});
    // A negative number and the largest jint must arrive without being cut or changed in sign.
    service.callStaticVoid({kRecorder, "doJniMessage", "(III)V", {117, -3, 2147483647}});
    EXPECT_EQ(takeLog(), "doJniMessage 112 25 0\ndoJniMessage 117 -3 2147483647\n");
}

TEST_F(JniTest, BoolsReachTheStaticMethod) {
    // Two different values, so that swapped arguments would show in the log.
    service.callStaticVoid({kRecorder, "plusBtn_visible", "(ZZ)V", {false, true}});
    EXPECT_EQ(takeLog(), "plusBtn_visible false true\n");
}

TEST_F(JniTest, CallWithoutArguments) {
    service.callStaticVoid({kRecorder, "noArgs", "()V", {}});
    EXPECT_EQ(takeLog(), "noArgs\n");
}

// One text in two independent forms: the UTF-8 bytes given to the engine and the hexadecimal code
// points Java must see. The bytes are a std::string because one case contains a NUL.
struct TextCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
    std::string utf8;
    const char* codePoints;
};

class JniTextTest : public JniTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(JniTextTest, StringArgumentArrivesWithTheRightCharacters) {
    // Same method name as in the integer test but another signature: the signature picks the Java
    // overload.
    service.callStaticVoid({kRecorder, "doJniMessage", "(ILjava/lang/String;)V", {42, GetParam().utf8}});
    EXPECT_EQ(takeLog(), std::string("doJniMessage 42 ") + GetParam().codePoints + "\n");
}

// Text crosses the border twice here, so two errors that cancel each other would go unseen. The
// code point test above catches those.
TEST_P(JniTextTest, StringComesBackUnchanged) {
    EXPECT_EQ(
        service.callStaticString({kRecorder, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {GetParam().utf8}}),
        GetParam().utf8);
}

// Checks each direction on its own: Java judges the string made by toJString, then toStdString has
// to give back the original bytes.
TEST_P(JniTextTest, ConversionHelpersAgreeWithJava) {
    const jstring text = engine::jni::toJString(env, GetParam().utf8);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(codePoints(text), GetParam().codePoints);
    EXPECT_EQ(engine::jni::toStdString(env, text), GetParam().utf8);
    env->DeleteLocalRef(text);
}

// The emoji is one code point, 1f389, but four UTF-8 bytes and a surrogate pair in Java, so a
// conversion working per unit would fail on it. The "nul" text passes its length of 3, since the
// constructor without a length would stop after "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, JniTextTest,
    ::testing::Values(TextCase{"ascii", "device-id-123", "[64 65 76 69 63 65 2d 69 64 2d 31 32 33]"},
                      TextCase{"empty", "", "[]"}, TextCase{"korean", "한국어", "[d55c ad6d c5b4]"},
                      TextCase{"emoji", "🎉", "[1f389]"}, TextCase{"mixed", "앱 🎉 é", "[c571 20 1f389 20 e9]"},
                      TextCase{"nul", std::string("a\0b", 3), "[61 0 62]"}, TextCase{"quotes", "\"\\", "[22 5c]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniTest, StringResultIsRealUtf8) {
    EXPECT_EQ(service.callStaticString({kRecorder, "greeting", "()Ljava/lang/String;", {}}), "안녕 🎉");
}

// Three argument kinds in one call: a slot filled in the wrong order or with the wrong type
// changes the joined answer. The é comes back as its code point, e9.
TEST_F(JniTest, MixedArgumentsWithStringResult) {
    EXPECT_EQ(service.callStaticString(
                  {kRecorder, "describe", "(IZLjava/lang/String;)Ljava/lang/String;", {7, true, std::string("é")}}),
              "7/true/[e9]");
}

// A Java null is nullopt, which keeps it apart from an empty string: the "empty" text above comes
// back from echo as "".
TEST_F(JniTest, NullResultIsNothing) {
    EXPECT_EQ(service.callStaticString({kRecorder, "nothing", "()Ljava/lang/String;", {}}), std::nullopt);
}

// A call that must not reach Java, with a piece of the message expected on stderr.
struct MissingCase {
    const char* name;
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
    HostCall call;
    const char* report;
};

class JniMissingTest : public JniTest, public ::testing::WithParamInterface<MissingCase> {};

// Sends each bad call down both paths, void and String. Both must give up without an exception
// left pending and without a line in the log.
TEST_P(JniMissingTest, IsReportedAndDoesNothing) {
    const MissingCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    service.callStaticVoid(c.call);
    HostCall asString = c.call;
    // Swaps only the return type: everything up to and including ')' is kept, so "(III)V" becomes
    // "(III)Ljava/lang/String;".
    asString.signature = asString.signature.substr(0, asString.signature.find(')') + 1) + "Ljava/lang/String;";
    EXPECT_EQ(service.callStaticString(asString), std::nullopt);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(c.report), std::string::npos) << errors;
    EXPECT_EQ(takeLog(), "");

    // The VM is still fine for the next call.
    service.callStaticVoid({kRecorder, "noArgs", "()V", {}});
    EXPECT_EQ(takeLog(), "noArgs\n");
}

// The cases fail at successive stages: the class, then the method name, then the signature, and
// last the arguments. In "misfitArguments" the method exists, but a text stands where (III)V wants
// an int, so the call is refused before Java runs.
INSTANTIATE_TEST_SUITE_P(
    Lookups, JniMissingTest,
    ::testing::Values(
        MissingCase{
            "missingClass", {"com/velmora/nowhere/Gone", "doJniMessage", "(III)V", {1, 2, 3}}, "class not found"},
        MissingCase{"missingMethod", {kRecorder, "doNotExist", "(III)V", {1, 2, 3}}, "static method not found"},
        MissingCase{"wrongSignature", {kRecorder, "doJniMessage", "(II)V", {1, 2}}, "static method not found"},
        MissingCase{"misfitArguments", {kRecorder, "doJniMessage", "(III)V", {1, std::string("x"), 3}}, "refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second call would run with an exception pending if the first had not cleared its own. Both
// Java messages must appear on stderr, and a String call that throws gives nullopt.
TEST_F(JniTest, JavaExceptionIsReportedAndCleared) {
    ::testing::internal::CaptureStderr();
    service.callStaticVoid({kRecorder, "fail", "(I)V", {5}});
    const auto text = service.callStaticString({kRecorder, "failWithString", "()Ljava/lang/String;", {}});
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, std::nullopt);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_NE(errors.find("refusing code 5"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no text today"), std::string::npos) << errors;

    service.callStaticVoid({kRecorder, "noArgs", "()V", {}});
    EXPECT_EQ(takeLog(), "noArgs\n");
}

TEST_F(JniTest, ManyCallsLeaveNoLocalReferencesBehind) {
    // -Xcheck:jni warns once a native frame holds more local references than it
    // asked for; a leak per call would pass that mark many times over.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // 300 rounds make 600 calls on a thread with no Java caller, so no return to Java frees local
    // references along the way. Both output streams are captured, so it does not matter which one
    // the VM writes its warnings to.
    std::thread worker([this] {
        for (int i = 0; i < 300; ++i) {
            service.callStaticVoid({kRecorder, "doJniMessage", "(ILjava/lang/String;)V", {i, std::string("텍스트")}});
            service.callStaticString({kRecorder, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {std::string("x")}});
        }
    });
    worker.join();
    const std::string output = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.find("local ref"), std::string::npos) << output;
    const std::string log = takeLog();
    // Only doJniMessage writes to the log. The echo calls add nothing, hence 300 lines and not
    // 600.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 300);
}

// Nothing here attaches or detaches the worker explicitly: using the engine from it must be
// enough, and the attachment must be gone once the thread has ended.
TEST_F(JniTest, NativeThreadIsAttachedAndDetachedAgain) {
    const int before = activeJavaThreads();
    std::optional<std::string> seen;
    std::thread worker([&] {
        EXPECT_NE(engine::jni::env(), nullptr);
        seen = service.callStaticString({kRecorder, "threadName", "()Ljava/lang/String;", {}});
        service.callStaticVoid({kRecorder, "doJniMessage", "(III)V", {1, 2, 3}});
    });
    // The join also makes it legal to read `seen` without a lock, and only after it can the thread
    // count be compared.
    worker.join();
    EXPECT_EQ(seen, "attached");
    EXPECT_EQ(takeLog(), "doJniMessage 1 2 3\n");
    EXPECT_EQ(activeJavaThreads(), before);
}

// jbyte is signed while the result is unsigned: the bit patterns must stay, so -128 becomes 128
// and -1 becomes 255.
TEST_F(JniTest, ByteArraysAreCopied) {
    const jbyte raw[] = {0, 1, 127, -128, -1};
    const jbyteArray array = env->NewByteArray(5);
    env->SetByteArrayRegion(array, 0, 5, raw);
    EXPECT_EQ(engine::jni::toBytes(env, array), (std::vector<std::uint8_t>{0, 1, 127, 128, 255}));
    env->DeleteLocalRef(array);

    const jbyteArray empty = env->NewByteArray(0);
    EXPECT_TRUE(engine::jni::toBytes(env, empty).empty());
    env->DeleteLocalRef(empty);
}

// The helpers return plain values, so unlike a service result a null reference cannot be told from
// an empty one here.
TEST_F(JniTest, NullReferencesGiveEmptyValues) {
    EXPECT_EQ(engine::jni::toStdString(env, nullptr), "");
    EXPECT_TRUE(engine::jni::toBytes(env, nullptr).empty());
}

TEST_F(JniTest, ClassOutsideTheClassPathIsFoundThroughTheInstalledLoader) {
    ::testing::internal::CaptureStderr();
    // Shows that the class really is out of reach first; otherwise the later success would prove
    // nothing about the loader.
    service.callStaticVoid({kHidden, "ping", "(I)V", {1}});
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("class not found"), std::string::npos) << errors;

    // new URLClassLoader(new URL[] { new File(dir).toURI().toURL() })
    jclass fileClass = env->FindClass("java/io/File");
    jstring dir = env->NewStringUTF(JAVA_HIDDEN_CLASSES);
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), dir);
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    jclass urlClass = env->FindClass("java/net/URL");
    jobjectArray urls = env->NewObjectArray(1, urlClass, url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jobject loader = env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(loader, nullptr);
    engine::jni::setClassLoader(env, loader);
    // With the local references gone, the calls below, one of them from another thread, work only
    // if setClassLoader kept a reference of its own.
    for (jobject ref :
         {static_cast<jobject>(fileClass), static_cast<jobject>(dir), file, uri, static_cast<jobject>(uriClass), url,
          static_cast<jobject>(urlClass), static_cast<jobject>(urls), static_cast<jobject>(loaderClass), loader}) {
        env->DeleteLocalRef(ref);
    }

    service.callStaticVoid({kHidden, "ping", "(I)V", {3}});
    // A native thread without a Java caller looks classes up through the system class loader,
    // which cannot see Hidden. The service must use the installed loader there as well.
    std::thread worker([this] { service.callStaticVoid({kHidden, "ping", "(I)V", {4}}); });
    worker.join();
    // 3 + 4 = 7: both later pings arrived, and the first one, with 1, did not.
    EXPECT_EQ(service.callStaticString({kHidden, "pings", "()Ljava/lang/String;", {}}), "pings 7");
    // The loader is state outside the fixture, so it is reset for the tests that follow.
    engine::jni::setClassLoader(env, nullptr);
}

// Goes through the engine's global entry point instead of the fixture's own service: the observer
// must see the call and Java must still receive it.
TEST_F(JniTest, ServesAsTheEngineHostCallService) {
    std::vector<std::string> seen;
    engine::setHostCallService(std::make_shared<JniHostCallService>());
    engine::setHostCallObserver([&](const HostCall& call) { seen.push_back(engine::formatHostCall(call)); });
    engine::hostCalls().callStaticVoid({kRecorder, "doJniMessage", "(III)V", {49, 0, 0}});
    // The observer refers to the local `seen`, so it has to be removed before this test returns.
    engine::setHostCallObserver(nullptr);
    engine::setHostCallService(nullptr);

    EXPECT_EQ(takeLog(), "doJniMessage 49 0 0\n");
    EXPECT_EQ(seen, std::vector<std::string>{"com/velmora/enginetest/Recorder doJniMessage (III)V 49 0 0"});
}

}  // namespace
