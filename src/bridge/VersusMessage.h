#pragma once
// Decoding of the versus byte messages the host relays from the opponent and
// the game service: byte 0 is an opcode letter, bytes 1 and 2 (where the
// opcode uses them) are signed 8-bit values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace bridge {

// Record codes appended to the receive queue.
enum VersusRecord : int {
    kRecordReady = 200,        // b
    kRecordAcknowledge = 201,  // c
    kRecordUnused = 203,       // e
    kRecordStage = 204,        // f: value1 = stage number
    kRecordEnemyCount = 205,   // g: value1 = opponent's correct cells
    kRecordEnemyShow = 206,    // h: value1 = column, value2 = row
    kRecordEnemyRemove = 207,  // i: value1 = column, value2 = row
    kRecordEnemyLeft = 208,    // j
    kRecordEnemyGone = 209,    // k
    kRecordRoomClosed = 210,   // l
    kRecordRoomError = 211,    // m
};

// What one message asks of the bridge.
struct VersusUpdate {
    enum class Kind {
        Ignored,         // unknown opcode, or shorter than its opcode needs
        SetLogin,        // a: signed in or out, nothing queued
        Append,          // append the record
        ClearAndAppend,  // empty the receive queue, then append the record
        PauseRequest,    // p: pause unless a popup is open
    };
    Kind kind = Kind::Ignored;
    bool login = false;
    int type = 0;
    int value1 = 0;
    int value2 = 0;
    // Set after the record is queued, when the opcode changes it.
    std::optional<bool> enemyInRoom;

    bool operator==(const VersusUpdate&) const = default;
};

// Number of bytes the opcode reads (opcode included); 0 for an opcode that is
// ignored whatever follows.
std::size_t versusMessageLength(std::uint8_t opcode);

// Pure decoding: never reads past the end of bytes. An empty message, an
// unknown opcode or a message shorter than its opcode's length yields
// Kind::Ignored; bytes beyond the opcode's length are ignored.
VersusUpdate decodeVersusMessage(std::span<const std::uint8_t> bytes);

}  // namespace bridge
