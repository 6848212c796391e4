/*
 * Creates records through one shared path, with the shorter factories filling the values they were
 * not given with 0.
 */
#include "bridge/MessageStack.h"

MessageStack* MessageStack::createWithStack(int type) { return createWithStack(type, 0, 0); }

MessageStack* MessageStack::createWithStack(int type, int value1) { return createWithStack(type, value1, 0); }

MessageStack* MessageStack::createWithStack(int type, int value1, int value2) {
    // The new record is autoreleased, so whoever keeps it must take a reference, as MessageQueue
    // does when it is pushed.
    return engine::createAutoreleasedWith<MessageStack>(&MessageStack::initWithMessageStack, type, value1, value2);
}

bool MessageStack::initWithMessageStack(int type, int value1, int value2) {
    m_iType = type;
    m_iValue1 = value1;
    m_iValue2 = value2;
    return true;
}
