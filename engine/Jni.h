#pragma once
// The real JNI side of the host calls: the process's JavaVM (handed over in
// JNI_OnLoad), per-thread environments, string and byte-array conversion, and
// the HostCallService that calls static Java methods. The engine does not link
// the VM; the host process provides it.
#include <jni.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/HostCalls.h"

namespace engine::jni {

// Stores the VM. When the calling thread is attached, its context class loader
// is kept too, so classes of the app can be found from threads the VM did not
// start (where FindClass only sees the system classes).
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();
// The current thread's environment; attaches the thread if needed (and detaches
// it again when the thread ends). Null when no VM is set or attaching failed.
JNIEnv* env();

// The class loader tried when FindClass does not know a class; replaces the one
// captured by setJavaVM. Null forgets it.
void setClassLoader(JNIEnv* env, jobject classLoader);

// Java strings are UTF-16; these convert to and from real UTF-8 (also for
// characters outside the BMP, which the VM's "modified UTF-8" gets wrong).
// Unpaired surrogates and invalid UTF-8 become U+FFFD.
std::string toStdString(JNIEnv* env, jstring text);                // null -> ""
jstring toJString(JNIEnv* env, const std::string& text);           // a new local reference
std::vector<std::uint8_t> toBytes(JNIEnv* env, jbyteArray bytes);  // null -> empty

// The pure conversions behind toStdString/toJString.
std::string utf16ToUtf8(const std::u16string& text);
std::u16string utf8ToUtf16(const std::string& text);

// Calls static methods through JNI on the calling thread. A missing class or
// method, a call that does not fit its signature, or a Java exception is
// reported on stderr and cleared; the call then does nothing (string calls
// answer nullopt). A missing class or method is reported once per service.
// Every local reference made is deleted again.
class JniHostCallService : public HostCallService {
public:
    void callStaticVoid(const HostCall& call) override;
    std::optional<std::string> callStaticString(const HostCall& call) override;

private:
    JNIEnv* envFor(const HostCall& call);
    void reportOnce(const std::string& message);
    std::mutex mutex_;
    std::set<std::string> reported_;
};

}  // namespace engine::jni
