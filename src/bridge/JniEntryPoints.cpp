// The native methods the host's game class declares (the library's load hook
// is the app's start-up). Each entry point copies the host's strings and arrays before it
// returns and hands plain values to the handlers.
#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/NativeHandlers.h"
#include "engine/Jni.h"

namespace {

// A missing (null) host string reads as an empty text, a missing array as no bytes.
std::string textOf(JNIEnv* env, jstring text) { return engine::jni::toStdString(env, text); }

std::vector<std::uint8_t> bytesOf(JNIEnv* env, jbyteArray bytes) { return engine::jni::toBytes(env, bytes); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneCountryCode(JNIEnv* env, jclass, jstring code) {
    bridge::doneCountryCode(textOf(env, code));
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneLanguageCode(JNIEnv*, jclass, jint index) {
    bridge::doneLanguageCode(index);
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneLoginCode(JNIEnv*, jclass, jboolean signedIn) {
    bridge::doneLoginCode(signedIn != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneAppVersion(JNIEnv* env, jclass, jstring code,
                                                                             jstring name) {
    bridge::doneAppVersion(textOf(env, code), textOf(env, name));
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneGooPlayMessage(JNIEnv* env, jclass,
                                                                                 jbyteArray message) {
    bridge::doneGooPlayMessage(bytesOf(env, message));
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneGooPlayOtherName(JNIEnv* env, jclass,
                                                                                   jbyteArray name) {
    bridge::doneGooPlayOtherName(bytesOf(env, name));
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneGooPlayEnemyNation(JNIEnv* env, jclass,
                                                                                     jbyteArray nation) {
    bridge::doneGooPlayEnemyNation(bytesOf(env, nation));
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneGooPlayEnemyWinLose(JNIEnv*, jclass, jint win,
                                                                                      jint lose) {
    bridge::doneGooPlayEnemyWinLose(win, lose);
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneGooPlaySendMsg(JNIEnv*, jclass, jint code) {
    bridge::doneGooPlaySendMsg(code);
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneGooPlayAcceptInvite(JNIEnv*, jclass) {
    bridge::doneGooPlayAcceptInvite();
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneInappPurchase(JNIEnv*, jclass, jint index) {
    bridge::doneInappPurchase(index);
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneInappPrice(JNIEnv* env, jclass, jstring text) {
    // No text at all leaves both prices as they are.
    if (text == nullptr) return;
    bridge::doneInappPrice(engine::jni::toStdString(env, text));
}

JNIEXPORT void JNICALL Java_com_velmora_sudokuGame_sudokuGame_doneInappReward(JNIEnv* env, jclass, jstring text) {
    // No text at all must not overwrite a reward that is still waiting.
    if (text == nullptr) return;
    bridge::doneInappReward(engine::jni::toStdString(env, text));
}

}  // extern "C"
