#pragma once

#include "core/fetch/WebRequest.h"

#include <QString>
#include <QStringList>

// Where the lookups put their web requests; the fetch engine's queues take
// them from there.
class IRequestQueue {
public:
    virtual ~IRequestQueue() = default;

    // Adds the request unless an equal one (address, tag and kind, ignoring
    // case) is already waiting; at the front of its host's queue when
    // atFront, else at the back. True when it was added.
    virtual bool Queue(const WebRequest& request, bool atFront) = 0;
    // The host answered with a challenge page: wait twice as long between
    // its requests from now on. A plain list of lines has no pauses.
    virtual void DoubleHostPause(const QString& /*host*/) {}
};

// The fetch engine's QueueRequest (kind, tag, URL, at front) on any queue.
inline bool QueueRequest(IRequestQueue& queue, const QString& kind, const QString& tag, const QString& url,
                         bool atFront, RequestPriority priority = RequestPriority::Lookup) {
    return queue.Queue(WebRequest{url, tag, kind, priority}, atFront);
}

// A queue that is a plain list of request lines, as a file or a test keeps
// them.
class CRequestLineList : public IRequestQueue {
public:
    explicit CRequestLineList(QStringList& lines) : m_lines(lines) {}
    bool Queue(const WebRequest& request, bool atFront) override;
    bool QueueRequestLine(const QString& line, bool atFront);

private:
    QStringList& m_lines;
};

// Any queue object with Queue (request, at front) -> bool, such as the
// fetch engine's CRequestQueue, seen as an IRequestQueue.
template <class Target> class CRequestQueueRef : public IRequestQueue {
public:
    explicit CRequestQueueRef(Target& queue) : m_queue(queue) {}
    bool Queue(const WebRequest& request, bool atFront) override { return m_queue.Queue(request, atFront); }
    void DoubleHostPause(const QString& host) override {
        if constexpr (requires { m_queue.DoubleHostPause(host); })
            m_queue.DoubleHostPause(host);
    }

private:
    Target& m_queue;
};
