// A versus byte message as the host relays it from the other device.
#include <cstdlib>

#include "FuzzInput.h"
#include "bridge/VersusMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::bytesOf(data, size);
    const auto update = bridge::decodeVersusMessage(bytes);
    if (size == 0) {
        if (update.kind != bridge::VersusUpdate::Kind::Ignored) std::abort();
        return 0;
    }
    const std::size_t needed = bridge::versusMessageLength(data[0]);
    if ((needed == 0 || size < needed) && update.kind != bridge::VersusUpdate::Kind::Ignored) std::abort();
    // Bytes past the opcode's length change nothing.
    if (needed != 0 && size > needed && !(bridge::decodeVersusMessage(bytes.first(needed)) == update)) std::abort();
    return 0;
}
