/*
 * Checks each access to the deque, so that an empty queue or a bad index gives nullptr and a null
 * record or a full queue changes nothing.
 */
#include "bridge/MessageQueue.h"

// The caller gets no reference of its own, so the record may be freed once popFront or clear runs.
MessageStack* MessageQueue::front() const { return records_.empty() ? nullptr : records_.front().get(); }

MessageStack* MessageQueue::at(std::size_t index) const {
    return index < records_.size() ? records_[index].get() : nullptr;
}

void MessageQueue::pushBack(MessageStack* record) {
    if (record != nullptr && records_.size() < kMaxRecords) records_.emplace_back(record);
}

void MessageQueue::popFront() {
    if (!records_.empty()) records_.pop_front();
}

void MessageQueue::clear() { records_.clear(); }
