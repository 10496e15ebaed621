#pragma once

#include "core/fetch/CRequestQueue.h"
#include "support/QtEventLoop.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A request queue with recording handlers, a fake clock and a fake random
// source, in a settings home of its own.
class CQueueHarness {
public:
    struct Result {
        QString tag, kind, text, headers;
        bool success = false;
    };

    CQueueHarness() {
        TestSupport::CoreApplication();
        m_pQueue = std::make_unique<CRequestQueue>();
        m_pQueue->SetClock([this] { return m_Now; });
        m_pQueue->SetRandomSource([this] {
            ++m_nRandomCalls;
            return m_nRandom;
        });
        m_pQueue->SetStatusHandler(
            [this](const QString& text, const QString&, const QString&) { m_Statuses.append(text); });
        m_pQueue->SetResultHandler([this](const QString& tag, const QString& kind, const QString& text,
                                          const QString& headers, bool success) {
            m_Results.append({tag, kind, text, headers, success});
        });
    }

    CRequestQueue& Queue() { return *m_pQueue; }
    // Destroys the queue (joining its workers) before the test ends.
    void DestroyQueue() { m_pQueue.reset(); }

    // Runs the event loop until n results in all have come.
    bool WaitForResults(qsizetype n) {
        return TestSupport::RunEventsUntil([&] { return m_Results.size() >= n; });
    }

    // Queues one request, starts it and waits for its result.
    Result Fetch(const QString& url, const QString& kind = QString(), const QString& tag = QString()) {
        const qsizetype before = m_Results.size();
        m_pQueue->QueueRequest(kind, tag, url, false);
        if (m_pQueue->TryStartNextRequest() != CRequestQueue::Started || !WaitForResults(before + 1))
            return {QString(), QString(), QStringLiteral("<not handled>"), QString(), false};
        return m_Results.last();
    }

    TestSupport::ScopedSettingsHome m_Home; // first made, last gone
    QDateTime m_Now = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0), Qt::UTC);
    quint32 m_nRandom = 0;
    int m_nRandomCalls = 0;
    QList<Result> m_Results;
    QStringList m_Statuses;

private:
    std::unique_ptr<CRequestQueue> m_pQueue;
};
