#pragma once
// One versus record in the bridge's queues: a code and two values.
#include "engine/Ref.h"

class MessageStack : public engine::Ref {
public:
    MessageStack() = default;
    ~MessageStack() override = default;

    // Each factory returns an autoreleased record.
    static MessageStack* createWithStack(int type);
    static MessageStack* createWithStack(int type, int value1);
    static MessageStack* createWithStack(int type, int value1, int value2);

    bool initWithMessageStack(int type, int value1, int value2);

    int m_iType = 0;
    int m_iValue1 = 0;
    int m_iValue2 = 0;
};
