#include "app/NativeStart.h"

#include <jni.h>

#include <cstdio>
#include <memory>

#include "app/AppOwner.h"
#include "app/GameApplication.h"
#include "engine/FileUtils.h"
#include "engine/HostCalls.h"
#include "engine/Jni.h"

void app_native_start() {
    // The platform's debug log: on the desktop a logcat-style line on stderr.
    std::fputs("D/main: app_native_start: creating the application\n", stderr);
    std::fflush(stderr);
    engine::FileUtils::getInstance().setDataFolderName(kDataFolderName);
    createApplication();
}

extern "C" {

// The phone loads the library: the host calls go through the real JavaVM.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::jni::setJavaVM(vm);
    engine::setHostCallService(std::make_shared<engine::jni::JniHostCallService>());
    // On the phone nobody else opens the audio device: the launch does.
    GameApplication::setOpensAudioDevice(true);
    app_native_start();
    return JNI_VERSION_1_6;
}

}  // extern "C"
