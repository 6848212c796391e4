#pragma once
// The look of one digit key of the keypad.
// (Named without a leading underscore, which C++ reserves at global scope.)
enum NumKeyType {
    NUMKEY_NORMAL = 0,  // normal entry
    NUMKEY_FULL = 1,    // the digit is on the board nine times
    NUMKEY_MEMO = 2,    // memo mode; the digit is not pencilled in the selected cell
    NUMKEY_PRESS = 3,   // memo mode; the digit is pencilled in the selected cell
};
