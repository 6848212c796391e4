// Removed once the first subsystem source lands.
namespace sudoku_placeholder {}
