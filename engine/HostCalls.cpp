/*
 * Routes calls from the engine to static methods of the host app, either to an installed service
 * or to a table of handlers kept in memory. A single process-wide front object receives each call,
 * compares its arguments with the signature text, lets an observer see it, and then forwards it.
 * The front's service, observer and set of reported misfits share one mutex, which is released
 * before outside code is called. The registry takes no lock of its own and finds handlers by the
 * same text key that starts a log line.
 */
#include "engine/HostCalls.h"

#include <iostream>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// The signature is part of the key, so overloads of one method stay apart: "a/B", "run" and "(I)V"
// give "a/B run (I)V".
std::string registryKey(const std::string& classPath, const std::string& method, const std::string& signature) {
    return classPath + " " + method + " " + signature;
}

void appendQuoted(std::string& out, const std::string& text) {
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        // A line break would split the one-line log entry.
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
    out.push_back('"');
}

// The cases follow the order of types in HostArg, as do the expected numbers in
// hostCallMismatch(); reordering the variant means changing both.
const char* kindName(const HostArg& arg) {
    switch (arg.index()) {
    case 0: return "int";
    case 1: return "bool";
    default: return "string";
    }
}

// Front service behind hostCalls(): shows each call to the observer, refuses a
// call whose arguments do not fit its signature, and hands the rest to the
// installed service.
class HostCallFront final : public HostCallService {
public:
    void install(std::shared_ptr<HostCallService> service) {
        std::lock_guard lock(mutex_);
        // Null is replaced by a fresh registry, so service_ is never null and admit() returns null
        // only for a refused call.
        service_ = service ? std::move(service) : std::make_shared<HostRegistry>();
        reported_.clear();  // a new service gets its own reports
    }

    std::shared_ptr<HostCallService> installed() {
        std::lock_guard lock(mutex_);
        return service_;
    }

    void setObserver(HostCallObserver observer) {
        std::lock_guard lock(mutex_);
        observer_ = std::move(observer);
    }

    void callStaticVoid(const HostCall& call) override {
        if (auto service = admit(call, false)) service->callStaticVoid(call);
    }

    std::optional<std::string> callStaticString(const HostCall& call) override {
        if (auto service = admit(call, true)) return service->callStaticString(call);
        return std::nullopt;
    }

private:
    // Returns the service to call, or null for a refused call. The service and
    // observer are copied so a handler may replace them while it runs.
    std::shared_ptr<HostCallService> admit(const HostCall& call, bool returnsString) {
        // Runs before the lock is taken, since it reads only the call itself.
        if (const auto problem = hostCallMismatch(call, returnsString)) {
            reportOnce(registryKey(call.classPath, call.method, call.signature), *problem);
            return nullptr;
        }
        std::shared_ptr<HostCallService> service;
        HostCallObserver observer;
        {
            // The lock ends with this block because the mutex is not recursive: an observer that
            // called setHostCallObserver() while it was held would deadlock. The copied shared_ptr
            // also keeps the service alive through the call if another is installed meanwhile.
            std::lock_guard lock(mutex_);
            service = service_;
            observer = observer_;
        }
        if (observer) observer(call);
        return service;
    }

    void reportOnce(const std::string& key, const std::string& problem) {
        {
            std::lock_guard lock(mutex_);
            // The key leaves out the problem text, so a second, different misfit of the same
            // method and signature is not printed.
            if (!reported_.insert(key).second) return;
        }
        std::cerr << "host call refused: " << key << ": " << problem << '\n';
    }

    std::mutex mutex_;
    std::shared_ptr<HostCallService> service_ = std::make_shared<HostRegistry>();
    HostCallObserver observer_;
    std::set<std::string> reported_;
};

HostCallFront& front() {
    // Built on first use, so static initialisers elsewhere can call in at any time; C++ makes this
    // construction thread-safe.
    static HostCallFront instance;
    return instance;
}

}  // namespace

std::string formatHostCall(const HostCall& call) {
    std::string line = registryKey(call.classPath, call.method, call.signature);
    for (const auto& arg : call.args) {
        line.push_back(' ');
        if (const int* number = std::get_if<int>(&arg)) {
            line += std::to_string(*number);
        } else if (const bool* flag = std::get_if<bool>(&arg)) {
            line += *flag ? "true" : "false";
        } else {
            appendQuoted(line, std::get<std::string>(arg));
        }
    }
    return line;
}

std::optional<std::string> hostCallMismatch(const HostCall& call, bool returnsString) {
    const std::string_view signature = call.signature;
    if (signature.empty() || signature.front() != '(') return "signature does not start with '('";
    const std::size_t close = signature.find(')');
    if (close == std::string_view::npos) return "signature has no ')'";

    std::size_t argIndex = 0;
    std::size_t pos = 1;
    while (pos < close) {
        int expected = -1;  // index into HostArg
        if (signature[pos] == 'I') {
            expected = 0;
            ++pos;
        } else if (signature[pos] == 'Z') {
            expected = 1;
            ++pos;
        } else if (signature.substr(pos, kStringType.size()) == kStringType) {
            // The type name contains no ')', so a match cannot run past close.
            expected = 2;
            pos += kStringType.size();
        } else {
            return "unsupported parameter type at '" + std::string(signature.substr(pos, close - pos)) + "'";
        }
        // Must come before the argument is read, as argIndex may already equal the number of
        // arguments.
        if (argIndex >= call.args.size()) {
            return "signature wants more than the " + std::to_string(call.args.size()) + " arguments given";
        }
        const HostArg& arg = call.args[argIndex];
        if (static_cast<int>(arg.index()) != expected) {
            return "argument " + std::to_string(argIndex + 1) + " is " + kindName(arg) + ", signature wants " +
                   (expected == 0   ? "int"
                    : expected == 1 ? "bool"
                                    : "string");
        }
        ++argIndex;
    }
    if (pos != close) return "malformed parameter list";
    // Too few arguments were caught inside the loop, so a difference here means there are too
    // many.
    if (argIndex != call.args.size()) {
        return std::to_string(call.args.size()) + " arguments given, signature takes " + std::to_string(argIndex);
    }
    // When ')' is the last character this is an empty view, which both branches below reject.
    const std::string_view result = signature.substr(close + 1);
    if (returnsString) {
        if (result != kStringType) return "a string call needs a java.lang.String result";
    } else if (result != "V") {
        return "a void call needs a V result";
    }
    return std::nullopt;
}

HostCallService& hostCalls() { return front(); }

void setHostCallService(std::shared_ptr<HostCallService> service) { front().install(std::move(service)); }

std::shared_ptr<HostCallService> currentHostCallService() { return front().installed(); }

void setHostCallObserver(HostCallObserver observer) { front().setObserver(std::move(observer)); }

void HostRegistry::onVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                          VoidHandler handler) {
    // Registering the same key again replaces the earlier handler; an empty handler makes the call
    // behave as if none were registered.
    voidHandlers_[registryKey(classPath, method, signature)] = std::move(handler);
}

void HostRegistry::onString(const std::string& classPath, const std::string& method, const std::string& signature,
                            StringHandler handler) {
    stringHandlers_[registryKey(classPath, method, signature)] = std::move(handler);
}

void HostRegistry::callStaticVoid(const HostCall& call) {
    const auto it = voidHandlers_.find(registryKey(call.classPath, call.method, call.signature));
    // An empty std::function would throw when called, so it is treated like a missing handler.
    if (it == voidHandlers_.end() || !it->second) return;
    const VoidHandler handler = it->second;  // a copy: the handler may re-register itself
    handler(call.args);
}

std::optional<std::string> HostRegistry::callStaticString(const HostCall& call) {
    const auto it = stringHandlers_.find(registryKey(call.classPath, call.method, call.signature));
    // The caller gets the same nullopt here as from a handler that returns none, and cannot tell
    // the two apart.
    if (it == stringHandlers_.end() || !it->second) return std::nullopt;
    // Copied for the same reason as in callStaticVoid(): replacing the map entry during the call
    // would destroy the running function.
    const StringHandler handler = it->second;
    return handler(call.args);
}

}  // namespace engine
