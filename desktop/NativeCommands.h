#pragma once
// Runs a script's `native` command: calls the handler behind the named entry
// point with the already converted arguments.
#include <string>
#include <vector>

#include "Script.h"

namespace desktop {

// False with a message when the entry point cannot be called here.
bool callNativeEntry(const std::string& entry, const std::vector<NativeValue>& args, std::string& error);

}  // namespace desktop
