// The bounded hand-over of instances between receiving threads and their taker.
#include "InstanceQueue.h"

bool CInstanceQueue::Push(CRetrievedInstance instance) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Closing is checked after the wait, so a closed queue refuses even when it has room.
    m_changed.wait(lock, [this] { return m_closed || m_instances.size() < m_capacity; });
    if (m_closed) {
        return false;
    }
    m_instances.push_back(std::move(instance));
    // One condition variable serves both sides, so each change wakes all waiters: the taker for
    // items, receivers for room.
    m_changed.notify_all();
    return true;
}

bool CInstanceQueue::Pop(CRetrievedInstance& instance) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Items left after the last receiver finished are still handed out; false comes only when
    // empty with no receivers.
    m_changed.wait(lock, [this] { return !m_instances.empty() || m_receivers == 0; });
    if (m_instances.empty()) {
        return false;
    }
    instance = std::move(m_instances.front());
    m_instances.pop_front();
    m_changed.notify_all();
    return true;
}

void CInstanceQueue::AddReceivers(int count) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_receivers += count;
}

void CInstanceQueue::ReceiverDone() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    --m_receivers;
    m_changed.notify_all();
}

void CInstanceQueue::Close() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    // Dropping queued instances leaves Pop waiting only for the receivers to finish.
    m_instances.clear();
    m_changed.notify_all();
}
