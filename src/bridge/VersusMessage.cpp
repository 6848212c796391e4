/*
 * Decodes one versus message, whose first byte is the opcode and whose next bytes are its values.
 * The length table is consulted before any value is read, so the decoder cannot index past the
 * end. The result is a plain description of what to change, and applying it is left to the caller.
 * Unknown or short messages give a default update, and surplus bytes are ignored.
 */
#include "bridge/VersusMessage.h"

namespace bridge {
namespace {

// Bytes travel as signed 8-bit values.
int signedByte(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

// Leaves enemyInRoom unset; a case that knows whether the opponent is present sets it afterwards.
VersusUpdate append(int type, int value1 = 0, int value2 = 0) {
    VersusUpdate update;
    update.kind = VersusUpdate::Kind::Append;
    update.type = type;
    update.value1 = value1;
    update.value2 = value2;
    return update;
}

// For messages that end the exchange, where records still waiting no longer matter.
VersusUpdate clearAndAppend(int type) {
    VersusUpdate update;
    update.kind = VersusUpdate::Kind::ClearAndAppend;
    update.type = type;
    return update;
}

}  // namespace

// The length counts the opcode itself, so 'h' with its two values needs 3. Zero marks an opcode
// that is not handled.
std::size_t versusMessageLength(std::uint8_t opcode) {
    switch (opcode) {
    case 'b':
    case 'c':
    case 'e':
    case 'j':
    case 'k':
    case 'l':
    case 'm':
    case 'p': return 1;
    case 'a':
    case 'f':
    case 'g': return 2;
    case 'h':
    case 'i': return 3;
    default: return 0;  // 'd', 'n', 'o' and every other byte
    }
}

VersusUpdate decodeVersusMessage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    const std::uint8_t opcode = bytes[0];
    const std::size_t needed = versusMessageLength(opcode);
    // The bytes {'h', 4} are refused because 2 is less than 3, while a longer message passes and
    // its tail is never read.
    if (needed == 0 || bytes.size() < needed) return {};

    switch (opcode) {
    case 'a': {
        VersusUpdate update;
        update.kind = VersusUpdate::Kind::SetLogin;
        update.login = bytes[1] != 0;
        return update;
    }
    case 'b': return append(kRecordReady);
    case 'c': return append(kRecordAcknowledge);
    case 'e': return append(kRecordUnused);
    case 'f': {
        // The value is read as signed, so a byte of 200 arrives as -56.
        VersusUpdate update = append(kRecordStage, signedByte(bytes[1]));
        update.enemyInRoom = true;
        return update;
    }
    case 'g': return append(kRecordEnemyCount, signedByte(bytes[1]));
    case 'h': return append(kRecordEnemyShow, signedByte(bytes[1]), signedByte(bytes[2]));
    case 'i': return append(kRecordEnemyRemove, signedByte(bytes[1]), signedByte(bytes[2]));
    case 'j': {
        VersusUpdate update = clearAndAppend(kRecordEnemyLeft);
        update.enemyInRoom = false;
        return update;
    }
    case 'k': {
        VersusUpdate update = clearAndAppend(kRecordEnemyGone);
        update.enemyInRoom = false;
        return update;
    }
    // Unlike 'j' and 'k', this leaves enemyInRoom unset, so the bridge's flag does not change.
    case 'l': return clearAndAppend(kRecordRoomClosed);
    case 'm': return append(kRecordRoomError);
    case 'p': {
        VersusUpdate update;
        update.kind = VersusUpdate::Kind::PauseRequest;
        return update;
    }
    // Opcodes without a case have length 0 and have already returned above. A new opcode needs an
    // entry in the length table as well as a case here.
    default: return {};
    }
}

}  // namespace bridge
