#include "data/HostMessage.h"

#include "engine/HostCalls.h"

namespace hostmsg {

void send(int code, int value, int extra) {
    engine::hostCalls().callStaticVoid(engine::HostCall{kHostClass, "doJniMessage", "(III)V", {code, value, extra}});
}

}  // namespace hostmsg
