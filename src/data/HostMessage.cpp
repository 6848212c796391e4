/*
 * Passes a message code and two integers to one static void method of the host class.
 */
#include "data/HostMessage.h"

#include "engine/HostCalls.h"

namespace hostmsg {

void send(Code code, int value, int extra) {
    engine::hostCalls().callStaticVoid(engine::HostCall{
        kJniMessage.classPath, kJniMessage.name, kJniMessage.signature, {static_cast<int>(code), value, extra}});
}

}  // namespace hostmsg
