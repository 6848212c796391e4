// The runner's command line: the input is the argument list, one argument
// per zero-terminated piece.
#include <cstdlib>

#include "FuzzInput.h"
#include "Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view text = fuzz::textOf(data, size);
    while (!text.empty()) {
        const auto end = text.find('\0');
        args.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    const auto result = desktop::parseOptions(args);
    if (result.error.empty()) {
        // What the runner goes on to rely on for an accepted line.
        if (result.options.playMode && result.options.playStage < 1) std::abort();
        if (result.options.now && *result.options.now < 0) std::abort();
    }
    return 0;
}
