#pragma once
// The library's start hook: the platform calls it once when the library is
// loaded, before the engine starts (JNI_OnLoad on the phone, main() on the
// desktop). It writes one debug line and creates the application object.
void app_native_start();
