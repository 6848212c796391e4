// The runner `sudoku`: plays the host app's part on the desktop.
#include <cstdio>

#include "app/NativeStart.h"

int main()
{
    app_native_start();
    std::fputs("sudoku: the platform loop is not ready yet\n", stderr);
    return 1;
}
