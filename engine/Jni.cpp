/*
 * Lets C++ call static Java methods with int, bool and string arguments. JniHostCallService gets
 * the thread's JNIEnv through env(), which attaches the thread if needed, then builds a
 * PreparedCall that finds the class and method and converts the arguments, and runs it only if
 * each step succeeded. Classes that FindClass cannot see are looked up through a class loader kept
 * by setJavaVM() or setClassLoader(). Strings cross as UTF-16 and are UTF-8 on the C++ side.
 * setJavaVM() has to come first, as without a VM a call is only reported.
 */
#include "engine/Jni.h"

#include <atomic>
#include <functional>
#include <iostream>
#include <mutex>

#include "engine/Utf8.h"

namespace engine::jni {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_loaderMutex;
jobject g_classLoader = nullptr;  // global reference

// Detaches, at thread exit, a thread that env() attached.
struct ThreadAttachment {
    // Stays null on threads that were attached by other means, so those are not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Deletes a local reference when it goes out of scope.
class LocalRef {
public:
    // The env must belong to the current thread. Freeing early matters on natively attached
    // threads, which do not return to Java and would otherwise keep their local references until
    // they detach.
    LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (object_ != nullptr) env_->DeleteLocalRef(object_);
    }
    jobject get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    JNIEnv* env_;
    jobject object_;
};

std::string describe(const HostCall& call) { return call.classPath + "." + call.method + call.signature; }

// Prints and clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env, const std::string& context) {
    if (!env->ExceptionCheck()) return false;
    std::cerr << "jni: java exception in " << context << '\n';
    env->ExceptionDescribe();  // prints the stack trace and clears the exception
    env->ExceptionClear();
    return true;
}

void replaceClassLoader(JNIEnv* env, jobject loader) {
    // A null loader just drops the stored one. The new global reference is made before the swap
    // and the old one deleted after it, so the lock covers only the pointer exchange.
    const jobject global = loader != nullptr ? env->NewGlobalRef(loader) : nullptr;
    jobject previous = nullptr;
    {
        std::lock_guard lock(g_loaderMutex);
        previous = g_classLoader;
        g_classLoader = global;
    }
    if (previous != nullptr) env->DeleteGlobalRef(previous);
}

void captureContextClassLoader(JNIEnv* env) {
    const LocalRef threadClass(env, env->FindClass("java/lang/Thread"));
    if (!threadClass) {
        env->ExceptionClear();
        return;
    }
    const auto cls = static_cast<jclass>(threadClass.get());
    const jmethodID current = env->GetStaticMethodID(cls, "currentThread", "()Ljava/lang/Thread;");
    const jmethodID getLoader = env->GetMethodID(cls, "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (current == nullptr || getLoader == nullptr) {
        env->ExceptionClear();
        return;
    }
    const LocalRef thread(env, env->CallStaticObjectMethod(cls, current));
    if (clearException(env, "Thread.currentThread") || !thread) return;
    const LocalRef loader(env, env->CallObjectMethod(thread.get(), getLoader));
    if (clearException(env, "Thread.getContextClassLoader") || !loader) return;
    replaceClassLoader(env, loader.get());
}

// FindClass, then the captured class loader (threads attached from native code
// only see the system classes through FindClass). Returns a local reference.
jclass findClass(JNIEnv* env, const std::string& classPath) {
    if (jclass found = env->FindClass(classPath.c_str())) return found;
    env->ExceptionClear();

    std::unique_lock lock(g_loaderMutex);
    if (g_classLoader == nullptr) return nullptr;
    // A local reference of our own, taken under the lock, keeps the loader valid if
    // replaceClassLoader() deletes the global one while loadClass runs.
    const LocalRef loader(env, env->NewLocalRef(g_classLoader));
    lock.unlock();
    if (!loader) return nullptr;

    const LocalRef loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (!loaderClass) {
        env->ExceptionClear();
        return nullptr;
    }
    const jmethodID loadClass =
        env->GetMethodID(static_cast<jclass>(loaderClass.get()), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (loadClass == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    // loadClass wants dots where FindClass takes slashes: java/lang/String becomes
    // java.lang.String.
    std::string dotted = classPath;
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    const LocalRef name(env, toJString(env, dotted));
    if (!name) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject loaded = env->CallObjectMethod(loader.get(), loadClass, name.get());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // ClassNotFoundException: reported by the caller
        if (loaded != nullptr) env->DeleteLocalRef(loaded);
        return nullptr;
    }
    // Not wrapped in LocalRef, because the caller takes over the reference; PreparedCall frees it
    // in its destructor.
    return static_cast<jclass>(loaded);
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
    if (vm == nullptr) return;
    void* raw = nullptr;
    // Only asks for an existing environment and attaches nothing, so a call from a thread unknown
    // to the VM stores the VM but captures no loader.
    if (vm->GetEnv(&raw, JNI_VERSION_1_6) == JNI_OK && raw != nullptr) {
        captureContextClassLoader(static_cast<JNIEnv*>(raw));
    }
}

JavaVM* javaVM() { return g_vm.load(); }

JNIEnv* env() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) return nullptr;
    void* raw = nullptr;
    const jint state = vm->GetEnv(&raw, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(raw);
    if (state != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&raw), nullptr) != JNI_OK) return nullptr;
    // Remembered only after our own attach, so the thread is detached when it ends. Later calls on
    // it get JNI_OK above.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(raw);
}

void setClassLoader(JNIEnv* env, jobject classLoader) {
    if (env != nullptr) replaceClassLoader(env, classLoader);
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::u32string codes;
    codes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the second
            // unit is then skipped.
            codes.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                            (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner stands for no character, so it becomes U+FFFD.
            codes.push_back(kReplacement);
        } else {
            codes.push_back(unit);
        }
    }
    return encodeUtf8(codes);
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char32_t code : decodeUtf8(text)) {
        if (code >= 0x10000) {
            // The reverse split: 0x1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten
            // 0xDE00.
            const char32_t offset = code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string toStdString(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    std::u16string utf16(units.begin(), units.end());
    return utf16ToUtf8(utf16);
}

// Returns a local reference the caller must free, or null with an exception pending if the VM
// cannot make the string. NewString takes plain UTF-16, while NewStringUTF expects a modified
// UTF-8 that differs for zero characters and those above 0xFFFF.
jstring toJString(JNIEnv* env, const std::string& text) {
    if (env == nullptr) return nullptr;
    const std::u16string utf16 = utf8ToUtf16(text);
    const std::vector<jchar> units(utf16.begin(), utf16.end());
    static const jchar kNothing = 0;  // a valid pointer for the empty string
    return env->NewString(units.empty() ? &kNothing : units.data(), static_cast<jsize>(units.size()));
}

std::vector<std::uint8_t> toBytes(JNIEnv* env, jbyteArray bytes) {
    if (env == nullptr || bytes == nullptr) return {};
    const jsize length = env->GetArrayLength(bytes);
    std::vector<jbyte> raw(static_cast<std::size_t>(length));
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, raw.data());
    return {raw.begin(), raw.end()};
}

namespace {

// Everything a static call needs, made ready; the destructor frees the local references.
class PreparedCall {
public:
    using Reporter = std::function<void(const std::string&)>;

    PreparedCall(JNIEnv* env, const HostCall& call, bool returnsString, const Reporter& reportOnce)
        : env_(env), call_(call) {
        // An objection ends the preparation before JNI is touched. The later call reads the jvalue
        // array by the signature alone, so a wrong type there would not be noticed.
        if (const auto problem = hostCallMismatch(call, returnsString)) {
            reportOnce("refused " + describe(call) + ": " + *problem);
            return;
        }
        // Looking up classes and methods is not allowed while an exception is pending, so one left
        // by earlier code is printed and dropped first.
        if (env_->ExceptionCheck()) clearException(env_, "a call made before " + describe(call));
        cls_ = findClass(env_, call.classPath);
        if (cls_ == nullptr) {
            reportOnce("class not found: " + call.classPath);
            return;
        }
        method_ = env_->GetStaticMethodID(cls_, call.method.c_str(), call.signature.c_str());
        if (method_ == nullptr) {
            env_->ExceptionClear();
            reportOnce("static method not found: " + describe(call));
            return;
        }
        args_.reserve(call.args.size());
        for (const HostArg& arg : call.args) {
            jvalue value{};
            if (const int* number = std::get_if<int>(&arg)) {
                // jvalue is a union, so the member written must be the one the signature names: i
                // for int, z for boolean, l for an object.
                value.i = static_cast<jint>(*number);
            } else if (const bool* flag = std::get_if<bool>(&arg)) {
                value.z = *flag ? JNI_TRUE : JNI_FALSE;
            } else {
                const jstring text = toJString(env_, std::get<std::string>(arg));
                if (text == nullptr) {
                    clearException(env_, "string argument of " + describe(call));
                    return;
                }
                strings_.push_back(text);
                value.l = text;
            }
            args_.push_back(value);
        }
        // Set last: an early return leaves it false, and the destructor still frees whatever was
        // made by then.
        ready_ = true;
    }
    PreparedCall(const PreparedCall&) = delete;
    PreparedCall& operator=(const PreparedCall&) = delete;
    ~PreparedCall() {
        for (const jstring text : strings_) env_->DeleteLocalRef(text);
        if (cls_ != nullptr) env_->DeleteLocalRef(cls_);
    }

    bool ready() const { return ready_; }

    void callVoid() {
        env_->CallStaticVoidMethodA(cls_, method_, args_.data());
        clearException(env_, describe(call_));
    }

    std::optional<std::string> callString() {
        const LocalRef result(env_, env_->CallStaticObjectMethodA(cls_, method_, args_.data()));
        // The exception is tested first so that it is cleared whatever the result. A Java null
        // also gives nullopt, while an empty Java string gives an empty std::string.
        if (clearException(env_, describe(call_)) || !result) return std::nullopt;
        return toStdString(env_, static_cast<jstring>(result.get()));
    }

private:
    JNIEnv* env_;
    // Only a reference: the HostCall must outlive this object, as it does in the two service
    // methods below.
    const HostCall& call_;
    jclass cls_ = nullptr;
    jmethodID method_ = nullptr;
    std::vector<jvalue> args_;
    std::vector<jstring> strings_;
    bool ready_ = false;
};

}  // namespace

void JniHostCallService::reportOnce(const std::string& message) {
    {
        std::lock_guard lock(mutex_);
        // Repeats are recognised by the whole text, so a missing class is printed once however
        // many of its methods are called. Exceptions thrown by the called methods go through
        // clearException() and are printed each time.
        if (!reported_.insert(message).second) return;
    }
    std::cerr << "jni: " << message << '\n';
}

JNIEnv* JniHostCallService::envFor(const HostCall& call) {
    JNIEnv* current = env();
    if (current == nullptr) reportOnce("no Java VM for " + describe(call));
    return current;
}

void JniHostCallService::callStaticVoid(const HostCall& call) {
    JNIEnv* current = envFor(call);
    if (current == nullptr) return;
    PreparedCall prepared(current, call, false, [this](const std::string& m) { reportOnce(m); });
    if (prepared.ready()) prepared.callVoid();
}

std::optional<std::string> JniHostCallService::callStaticString(const HostCall& call) {
    JNIEnv* current = envFor(call);
    if (current == nullptr) return std::nullopt;
    PreparedCall prepared(current, call, true, [this](const std::string& m) { reportOnce(m); });
    // Nullopt here means a refused call, a missing class or method, or a failed argument; the
    // caller cannot tell it from a Java null.
    if (!prepared.ready()) return std::nullopt;
    return prepared.callString();
}

}  // namespace engine::jni
