// What the page's lobby client reads from the broker's stream, written by
// whoever runs the broker (or sits between): the protocol's lines and
// messages cut at every place the first byte chooses, a header block on its
// own, and JetStream's answers.
#include <cstdlib>

#include "FuzzInput.h"
#include "lobby/NatsWire.h"
#include "lobby/TextBroker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 32;
    const auto bytes = fuzz::bytesOf(data + 1, size - 1);
    lobby::natswire::Reader reader;
    std::size_t events = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
        while (auto event = reader.next()) {
            ++events;
            if (event->message.payload.size() > lobby::natswire::kMaxPayload) std::abort();
        }
    }
    // Nothing is kept beyond one line and one message waiting for its end.
    if (reader.buffered() > lobby::natswire::kMaxLine + lobby::natswire::kMaxPayload + 2) std::abort();
    if (events > bytes.size()) std::abort();
    const std::string_view text = fuzz::textOf(data + 1, size - 1);
    if (const auto block = lobby::natswire::parseHeaderBlock(text)) {
        // What parses is one well-formed block: written again, it parses the same.
        const auto again = lobby::natswire::encodeHeaderBlock(block->headers);
        const auto reread = lobby::natswire::parseHeaderBlock(fuzz::textOf(again.data(), again.size()));
        if (!reread || reread->headers.size() != block->headers.size()) std::abort();
    }
    lobby::ackSequence(text);
    lobby::apiError(text);
    return 0;
}
