#pragma once
// Calls static methods of the host app's classes by class path, method name and
// JNI signature. Arguments are ints, bools and strings; the result is nothing or
// a string. Two implementations: real JNI (the JavaVM taken in JNI_OnLoad) and
// an in-process registry that the desktop host and the tests fill.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostArg = std::variant<int, bool, std::string>;

struct HostCall {
    std::string classPath;  // "com/velmora/sudokuGame/sudokuNetwork"
    std::string method;     // "doJniMessage"
    std::string signature;  // "(III)V"
    std::vector<HostArg> args;
};

// One log line: CLASS METHOD SIGNATURE ARG... Strings are in double quotes with
// a quote written \" and a backslash \\ (a line break as \n or \r); booleans
// are true/false.
std::string formatHostCall(const HostCall& call);

// Checks the arguments against the JNI signature: parameters I (int), Z (bool)
// and Ljava/lang/String; (string) in count and kind, result V for a void call or
// Ljava/lang/String; for a string call. Returns what is wrong, nullopt when the
// call fits. A call that does not fit is never handed to JNI.
std::optional<std::string> hostCallMismatch(const HostCall& call, bool returnsString);

class HostCallService {
public:
    virtual ~HostCallService() = default;
    // Calls a static void method.
    virtual void callStaticVoid(const HostCall& call) = 0;
    // Calls a static method returning java.lang.String; nullopt when the method
    // is missing or returned null.
    virtual std::optional<std::string> callStaticString(const HostCall& call) = 0;
};

// The service in use. Defaults to an empty HostRegistry until one is installed.
// Calls through hostCalls() are checked with hostCallMismatch(): a misfit is
// refused (not observed, not made; reported on stderr once per method while
// the same service is installed).
HostCallService& hostCalls();
// nullptr goes back to an empty HostRegistry.
void setHostCallService(std::shared_ptr<HostCallService> service);
// The service installed now, so that another can be placed in front of it.
std::shared_ptr<HostCallService> currentHostCallService();

// Observer that sees every outgoing call before it is made (runner's --host-log).
using HostCallObserver = std::function<void(const HostCall&)>;
void setHostCallObserver(HostCallObserver observer);

// In-process implementation: handlers registered by "class method signature".
// A call with no handler is logged to the observer only and answers nullopt.
class HostRegistry : public HostCallService {
public:
    using VoidHandler = std::function<void(const std::vector<HostArg>&)>;
    using StringHandler = std::function<std::optional<std::string>(const std::vector<HostArg>&)>;

    void onVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                VoidHandler handler);
    void onString(const std::string& classPath, const std::string& method, const std::string& signature,
                  StringHandler handler);

    void callStaticVoid(const HostCall& call) override;
    std::optional<std::string> callStaticString(const HostCall& call) override;

private:
    std::map<std::string, VoidHandler> voidHandlers_;
    std::map<std::string, StringHandler> stringHandlers_;
};

}  // namespace engine
