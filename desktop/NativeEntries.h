#pragma once
// The native entry points a script can call (`native ENTRY ARG...`), named by
// the last part of their exported name, with the kinds of their arguments.
// Pure description: the runner binds each name to the bridge's handler.
#include <optional>
#include <string_view>
#include <vector>

namespace desktop {

enum class NativeArgKind { Int, Bool, String, Bytes };

struct NativeEntry {
    std::string_view name;              // "doneLanguageCode"
    std::vector<NativeArgKind> params;  // a Bytes parameter takes every further word
};

const std::vector<NativeEntry>& nativeEntries();
const NativeEntry* findNativeEntry(std::string_view name);

}  // namespace desktop
