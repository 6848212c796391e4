// A runner script: commands, or the first bad line.
#include <cstdlib>

#include "FuzzInput.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = desktop::parseScript(fuzz::textOf(data, size));
    if (result.error) {
        if (result.error->line < 1 || result.error->message.empty()) std::abort();
        // The text is dropped; the call only has to survive any error the parser reports.
        desktop::formatScriptError(*result.error);
    }
    // Checked even after an error, so commands returned beside one must hold too. Zero frames
    // pass.
    for (const auto& command : result.commands) {
        if (command.line < 1) std::abort();
        if (command.kind == desktop::ScriptCommand::Kind::Frames && command.frames < 0) std::abort();
    }
    return 0;
}
