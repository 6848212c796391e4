/*
 * Pins down how calls to static host methods are written as text, checked against a JNI signature
 * and passed on. A HostCall carries class, method, signature and arguments; formatHostCall makes
 * one line of it, and hostCallMismatch explains why it does not fit, if so. The dispatch tests go
 * through engine::hostCalls(): a misfit call stops there, while a fitting one is shown to the
 * observer and then reaches the HostRegistry handler registered for the same class, method and
 * signature. Service and observer outlive a single test, so the HostCallsTest fixture resets both
 * before and after.
 */
#include "engine/HostCalls.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <vector>

namespace {

using engine::HostArg;
using engine::HostCall;
using engine::HostRegistry;

constexpr const char* kBridge = "com/velmora/sudokuGame/sudokuNetwork";

struct FormatCase {
    const char* name;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
    // Filled by a nested brace list in the order class, method, signature, arguments.
    HostCall call;
    std::string expected;
};

class FormatHostCallTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatHostCallTest, OneLinePerCall) { EXPECT_EQ(engine::formatHostCall(GetParam().call), GetParam().expected); }

// Fields are joined by single spaces, and a call without arguments ends right after its signature,
// with no trailing space. Text is put in quotes, so an empty string still shows and the text "1"
// would differ from the number 1. Inside the quotes, a quote or backslash gets a backslash in
// front, and line breaks are written as \n and \r, which keeps a call on one line. UTF-8 text
// passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, FormatHostCallTest,
    ::testing::Values(
        FormatCase{"ints",
                   {kBridge, "doJniMessage", "(III)V", {49, 0, 0}},
                   "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 49 0 0"},
        FormatCase{"negative",
                   {kBridge, "doJniMessage", "(III)V", {102, -1, 0}},
                   "com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 102 -1 0"},
        FormatCase{"text",
                   {kBridge, "doJniMessage", "(ILjava/lang/String;)V", {42, std::string("abc-123")}},
                   "com/velmora/sudokuGame/sudokuNetwork doJniMessage (ILjava/lang/String;)V 42 \"abc-123\""},
        FormatCase{"escapes",
                   {kBridge, "doToastNotice", "(ILjava/lang/String;)V", {1, std::string("say \"hi\" \\o/")}},
                   "com/velmora/sudokuGame/sudokuNetwork doToastNotice (ILjava/lang/String;)V 1 "
                   "\"say \\\"hi\\\" \\\\o/\""},
        FormatCase{"lineBreaks",
                   {kBridge, "doAnalyticFile", "(Ljava/lang/String;)V", {std::string("a\nb\r")}},
                   "com/velmora/sudokuGame/sudokuNetwork doAnalyticFile (Ljava/lang/String;)V \"a\\nb\\r\""},
        FormatCase{"emptyText",
                   {kBridge, "doMoreGamesUrl", "(IILjava/lang/String;)V", {104, 30, std::string()}},
                   "com/velmora/sudokuGame/sudokuNetwork doMoreGamesUrl (IILjava/lang/String;)V 104 30 \"\""},
        FormatCase{"bools",
                   {kBridge, "plusBtn_visible", "(ZZ)V", {false, true}},
                   "com/velmora/sudokuGame/sudokuNetwork plusBtn_visible (ZZ)V false true"},
        FormatCase{"noArgs",
                   {"com/velmora/util/GdprManager", "gdpr_getCountry", "()Ljava/lang/String;", {}},
                   "com/velmora/util/GdprManager gdpr_getCountry ()Ljava/lang/String;"},
        FormatCase{"utf8",
                   {kBridge, "doJniMessage", "(ILjava/lang/String;)V", {99, std::string("앱 🎉")}},
                   "com/velmora/sudokuGame/sudokuNetwork doJniMessage (ILjava/lang/String;)V 99 \"앱 🎉\""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SignatureCase {
    const char* name;
    friend void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }
    std::string signature;
    std::vector<HostArg> args;
    // Says which kind of call is attempted, one expecting a string or one expecting nothing. It
    // may disagree with the signature on purpose, as in the voidCallOnStringMethod case.
    bool returnsString;
    bool fits;
};

class SignatureCheckTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureCheckTest, ArgumentsMustFitTheSignature) {
    const SignatureCase& c = GetParam();
    // The mismatch is an optional description of the problem, so an empty result means the call
    // fits. On a failed check the description is printed, or "fits" if there was none.
    const auto problem = engine::hostCallMismatch({kBridge, "m", c.signature, c.args}, c.returnsString);
    EXPECT_EQ(!problem.has_value(), c.fits) << problem.value_or("fits");
}

// A std::string and not a bare literal, because C++ converts a const char pointer to bool without
// a cast, and these cases depend on the exact argument type.
const std::string kText = "t";

INSTANTIATE_TEST_SUITE_P(
    Kinds, SignatureCheckTest,
    ::testing::Values(SignatureCase{"threeInts", "(III)V", {1, 2, 3}, false, true},
                      SignatureCase{"intAndText", "(ILjava/lang/String;)V", {1, kText}, false, true},
                      SignatureCase{"twoBools", "(ZZ)V", {false, false}, false, true},
                      SignatureCase{"stringResult", "()Ljava/lang/String;", {}, true, true},
                      SignatureCase{"mixed", "(ZLjava/lang/String;I)Ljava/lang/String;", {true, kText, 5}, true, true},
                      SignatureCase{"tooFewArgs", "(III)V", {1, 2}, false, false},
                      SignatureCase{"tooManyArgs", "(II)V", {1, 2, 3}, false, false},
                      SignatureCase{"boolForInt", "(III)V", {1, true, 3}, false, false},
                      SignatureCase{"intForBool", "(ZZ)V", {0, 1}, false, false},
                      SignatureCase{"intForText", "(ILjava/lang/String;)V", {1, 2}, false, false},
                      SignatureCase{"textForInt", "(I)V", {kText}, false, false},
                      SignatureCase{"unsupportedLong", "(J)V", {1}, false, false},
                      SignatureCase{"unsupportedObject", "(Ljava/lang/Object;)V", {kText}, false, false},
                      SignatureCase{"truncatedClassName", "(Ljava/lang/String)V", {kText}, false, false},
                      SignatureCase{"voidCallOnStringMethod", "()Ljava/lang/String;", {}, false, false},
                      SignatureCase{"stringCallOnVoidMethod", "()V", {}, true, false},
                      SignatureCase{"intResult", "()I", {}, false, false},
                      SignatureCase{"noParentheses", "III", {1, 2, 3}, false, false},
                      SignatureCase{"unclosed", "(III", {1, 2, 3}, false, false},
                      SignatureCase{"empty", "", {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every test starts from the default service and no observer.
class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // A null service brings the default one back, and a null observer removes the current one.
    // Handlers and observers in these tests capture locals by reference, so leaving them installed
    // would let a later call touch variables that no longer exist.
    static void reset() {
        engine::setHostCallService(nullptr);
        engine::setHostCallObserver(nullptr);
    }
};

TEST_F(HostCallsTest, RegistryDispatchesByClassMethodAndSignature) {
    auto registry = std::make_shared<HostRegistry>();
    std::vector<std::vector<HostArg>> threeInts;
    std::vector<std::vector<HostArg>> intText;
    // Two handlers share class and method name and differ just in signature, like Java overloads.
    // Each must receive its own call and not the other's, which is why both lists are checked for
    // exactly one entry.
    registry->onVoid(kBridge, "doJniMessage", "(III)V", [&](const auto& args) { threeInts.push_back(args); });
    registry->onVoid(kBridge, "doJniMessage", "(ILjava/lang/String;)V",
                     [&](const auto& args) { intText.push_back(args); });
    engine::setHostCallService(registry);

    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(III)V", {112, 25, 0}});
    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(ILjava/lang/String;)V", {42, std::string("id")}});

    ASSERT_EQ(threeInts.size(), 1u);
    EXPECT_EQ(threeInts[0], (std::vector<HostArg>{112, 25, 0}));
    ASSERT_EQ(intText.size(), 1u);
    EXPECT_EQ(intText[0], (std::vector<HostArg>{42, std::string("id")}));
}

TEST_F(HostCallsTest, RegistryAnswersStringCalls) {
    auto registry = std::make_shared<HostRegistry>();
    registry->onString("com/velmora/util/GdprManager", "gdpr_getCountry", "()Ljava/lang/String;",
                       [](const auto&) { return std::optional<std::string>("DE"); });
    engine::setHostCallService(registry);

    EXPECT_EQ(engine::hostCalls().callStaticString(
                  {"com/velmora/util/GdprManager", "gdpr_getCountry", "()Ljava/lang/String;", {}}),
              "DE");
    // Same method name with another class: no handler.
    EXPECT_EQ(engine::hostCalls().callStaticString({"com/other/Gdpr", "gdpr_getCountry", "()Ljava/lang/String;", {}}),
              std::nullopt);
}

TEST_F(HostCallsTest, CallsWithoutHandlerAreObservedAndAnswerNothing) {
    std::vector<std::string> seen;
    engine::setHostCallObserver([&](const HostCall& call) { seen.push_back(engine::formatHostCall(call)); });

    // No service was set, so the default one takes both calls. The observer still sees them, in
    // call order, and the string call yields nullopt.
    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(III)V", {49, 0, 0}});
    const auto answer = engine::hostCalls().callStaticString(
        {"com/velmora/util/GdprManager", "gdpr_getCountry", "()Ljava/lang/String;", {}});

    EXPECT_EQ(answer, std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"com/velmora/sudokuGame/sudokuNetwork doJniMessage (III)V 49 0 0",
                                              "com/velmora/util/GdprManager gdpr_getCountry ()Ljava/lang/String;"}));
}

TEST_F(HostCallsTest, ObserverSeesTheCallBeforeItIsMade) {
    std::vector<std::string> order;
    auto registry = std::make_shared<HostRegistry>();
    registry->onVoid(kBridge, "plusBtn_visible", "(ZZ)V", [&](const auto&) { order.push_back("made"); });
    engine::setHostCallService(registry);
    engine::setHostCallObserver([&](const HostCall&) { order.push_back("observed"); });

    engine::hostCalls().callStaticVoid({kBridge, "plusBtn_visible", "(ZZ)V", {false, false}});
    EXPECT_EQ(order, (std::vector<std::string>{"observed", "made"}));
}

TEST_F(HostCallsTest, MisfitCallIsRefusedAndReportedOnce) {
    int made = 0;
    int observed = 0;
    auto registry = std::make_shared<HostRegistry>();
    registry->onVoid(kBridge, "doJniMessage", "(III)V", [&](const auto&) { ++made; });
    engine::setHostCallService(registry);
    engine::setHostCallObserver([&](const HostCall&) { ++observed; });

    ::testing::internal::CaptureStderr();
    // The first call is one argument short for (III)V; the second has the right count but a bool
    // where an int belongs. Both are dropped before the observer and the handler, so both counters
    // stay at 0.
    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(III)V", {49, 0}});
    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(III)V", {49, true, 0}});
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(made, 0);
    EXPECT_EQ(observed, 0);
    EXPECT_NE(errors.find("doJniMessage"), std::string::npos);
    // The first and last occurrence being at the same position means the method name was printed
    // once across both refused calls, so a misfit repeated many times does not flood the log.
    EXPECT_EQ(errors.find("doJniMessage"), errors.rfind("doJniMessage")) << errors;

    // A fitting call of the same method still goes through.
    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(III)V", {49, 0, 0}});
    EXPECT_EQ(made, 1);
}

TEST_F(HostCallsTest, StringCallOnVoidSignatureIsRefused) {
    bool called = false;
    auto registry = std::make_shared<HostRegistry>();
    // The registry accepts a string handler even for a signature ending in V. The refusal comes
    // when the call is made, before the handler runs, so its "x" is never returned.
    registry->onString(kBridge, "doJniQuery", "(III)V", [&](const auto&) {
        called = true;
        return std::optional<std::string>("x");
    });
    engine::setHostCallService(registry);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine::hostCalls().callStaticString({kBridge, "doJniQuery", "(III)V", {1, 2, 3}}), std::nullopt);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(called);
}

TEST_F(HostCallsTest, HandlerMayReplaceTheServiceWhileItRuns) {
    auto registry = std::make_shared<HostRegistry>();
    int calls = 0;
    registry->onVoid(kBridge, "doJniMessage", "(III)V", [&](const auto&) {
        ++calls;
        engine::setHostCallService(nullptr);  // drops the last outside reference to `registry`
    });
    engine::setHostCallService(registry);
    // From here the installed service holds the registry, and with it the handler's closure. When
    // the handler replaces the service, the call in progress must still hold a reference of its
    // own; otherwise the lambda would be destroyed while running.
    registry.reset();

    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(III)V", {1, 0, 0}});
    // By now the default service is installed, so this call reaches no handler and the count stays
    // at 1.
    engine::hostCalls().callStaticVoid({kBridge, "doJniMessage", "(III)V", {1, 0, 0}});
    EXPECT_EQ(calls, 1);
}

}  // namespace
