#pragma once
// A first-in first-out queue of versus records. The queue holds one reference
// to each record; removing a record releases it.
#include <cstddef>
#include <deque>

#include "bridge/MessageStack.h"
#include "engine/Ref.h"

class MessageQueue {
public:
    // Far more than a match ever has waiting; a queue that full takes no more,
    // so records nobody consumes (or a flooding room) cannot grow it for ever.
    static constexpr std::size_t kMaxRecords = 64;

    MessageQueue() = default;
    ~MessageQueue() = default;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    bool empty() const { return records_.empty(); }
    std::size_t size() const { return records_.size(); }

    // The oldest record, or nullptr when the queue is empty.
    MessageStack* front() const;
    // The record at position index (0 = oldest), or nullptr when out of range.
    MessageStack* at(std::size_t index) const;

    // Appends the record and takes a reference to it; nullptr, and any record
    // while the queue holds kMaxRecords, is ignored.
    void pushBack(MessageStack* record);
    // Removes the oldest record; does nothing when the queue is empty.
    void popFront();
    // Removes every record.
    void clear();

private:
    std::deque<engine::RefPtr<MessageStack>> records_;
};
