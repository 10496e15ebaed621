#pragma once

#include <QString>
#include <QStringList>

// Where the lookups put their web requests. A request is one line, URL "::"
// tag "::" kind; the fetch engine's pending queue takes it from there.
class IRequestQueue {
public:
    virtual ~IRequestQueue() = default;

    // Adds the line unless an equal line (ignoring case) is already waiting;
    // at the front when atFront, else at the back. True when it was added.
    virtual bool QueueRequestLine(const QString& line, bool atFront) = 0;
    // The host answered with a challenge page: wait twice as long between
    // its requests from now on. A plain list of lines has no pauses.
    virtual void DoubleHostPause(const QString& /*host*/) {}
};

// "%s::%s::%s" of URL, tag and kind.
QString MakeRequestLine(const QString& url, const QString& tag, const QString& kind);

// The fetch engine's QueueRequest (kind, tag, URL, at front) on any queue.
inline bool QueueRequest(IRequestQueue& queue, const QString& kind, const QString& tag, const QString& url,
                         bool atFront) {
    return queue.QueueRequestLine(MakeRequestLine(url, tag, kind), atFront);
}

// A queue that is a plain list of request lines, such as the frame's pending
// request queue.
class CRequestLineList : public IRequestQueue {
public:
    explicit CRequestLineList(QStringList& lines) : m_lines(lines) {}
    bool QueueRequestLine(const QString& line, bool atFront) override;

private:
    QStringList& m_lines;
};

// Any queue object with QueueRequestLine (line, at front) -> bool, such as
// the fetch engine's CRequestQueue, seen as an IRequestQueue.
template <class Queue> class CRequestQueueRef : public IRequestQueue {
public:
    explicit CRequestQueueRef(Queue& queue) : m_queue(queue) {}
    bool QueueRequestLine(const QString& line, bool atFront) override {
        return m_queue.QueueRequestLine(line, atFront);
    }
    void DoubleHostPause(const QString& host) override {
        if constexpr (requires { m_queue.DoubleHostPause(host); })
            m_queue.DoubleHostPause(host);
    }

private:
    Queue& m_queue;
};
