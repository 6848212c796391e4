#include "app/NativeStart.h"

#include <cstdio>
#include <memory>

#include "app/AppOwner.h"

void app_native_start()
{
    // The platform's debug log: on the desktop a logcat-style line on stderr.
    std::fputs("D/main: app_native_start: creating the application\n", stderr);
    std::fflush(stderr);
    createApplication();
}
