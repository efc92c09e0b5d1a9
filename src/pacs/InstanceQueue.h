#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "pacs/PacsClient.h"

// Hands instances from the threads that receive them to the one thread that takes them, so that
// a sink still sees one instance at a time on its own thread. Bounded: a receiver waits while
// the queue is full, which keeps memory independent of the series' length.
class CInstanceQueue {
public:
    explicit CInstanceQueue(std::size_t capacity) : m_capacity(capacity) {}

    // From a receiving thread: false once the queue is closed (the taker stopped).
    bool Push(CRetrievedInstance instance);
    // From the taking thread: the next instance, or false once every receiver is done and the
    // queue is empty.
    bool Pop(CRetrievedInstance& instance);
    // The number of receivers that have not finished yet.
    void AddReceivers(int count);
    void ReceiverDone();
    // Stops the receivers' pushes (the taker will take no more).
    void Close();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CRetrievedInstance> m_instances;
    std::size_t m_capacity;
    int m_receivers = 0;
    bool m_closed = false;
};
