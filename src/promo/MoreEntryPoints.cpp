// The cross-promotion class's native entry points (com/velmora/util/MoreManager).
// Each copies the host's strings before it returns (a missing string reads as
// an empty text) and hands plain values to the manager.
#include <jni.h>

#include <string>

#include "engine/Jni.h"
#include "promo/MoreNative.h"

namespace {

std::string textOf(JNIEnv* env, jstring text) { return engine::jni::toStdString(env, text); }

}  // namespace

extern "C" {

// The cross-promotion class's entry points. The identifiers stay plain values
// from here on: they are stored and sent back to the host as strings, never
// built into a command.
JNIEXPORT jint JNICALL Java_com_velmora_util_MoreManager_NativeMoreSet(JNIEnv* env, jclass, jstring kind,
                                                                       jstring imageType, jstring country,
                                                                       jstring appId, jstring address, jint screenKind,
                                                                       jint noAuto) {
    promo::nativeMoreSet(textOf(env, kind), textOf(env, imageType), textOf(env, country), textOf(env, appId),
                         textOf(env, address), screenKind, noAuto);
    return 0;
}

JNIEXPORT jint JNICALL Java_com_velmora_util_MoreManager_NativeInstallPackage(JNIEnv* env, jclass, jstring appId) {
    promo::nativeInstallPackage(textOf(env, appId));
    return 0;
}

}  // extern "C"
