#pragma once
// The library's start hook: the platform calls it once when the library is
// loaded, before the engine starts (JNI_OnLoad on the phone, main() on the
// desktop). It writes one debug line, names the game's data folder and
// creates the application object.

// The game's folder in the user's data home.
inline constexpr const char* kDataFolderName = "sudoku";

void app_native_start();
