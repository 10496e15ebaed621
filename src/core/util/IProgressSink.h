#pragma once

#include <QString>

// Receiver of a long walk's progress. The workbench shows it in the progress
// window, the command line as a terminal bar, tests count with a stub.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void SetStatusText(const QString& text) = 0;
    // Position 0..100.
    virtual void SetPosition(int percent) = 0;
    // Asked after each item; true stops the walk, leaving the rest as it was.
    // Reading it clears the request, so the next walk starts fresh.
    virtual bool IsCancelled() = 0;
};

// A sink that shows nothing and never cancels.
class CNullProgress final : public IProgressSink {
public:
    void SetStatusText(const QString&) override {}
    void SetPosition(int) override {}
    bool IsCancelled() override { return false; }
    static CNullProgress& Instance() {
        static CNullProgress s;
        return s;
    }
};

// Tracks "done of total" for a walk and reports a position only when the
// percentage changes, so a million-entry walk does not flood the sink.
class CProgressTicker {
public:
    CProgressTicker(IProgressSink* sink, qsizetype total, const QString& status = QString())
        : m_pSink(sink ? sink : &CNullProgress::Instance()), m_nTotal(total) {
        if (!status.isNull())
            m_pSink->SetStatusText(status);
        m_pSink->SetPosition(0);
    }
    // Reports `done` items processed; returns false when the walk must stop.
    bool Step(qsizetype done) {
        int pct = m_nTotal > 0 ? int(qint64(done) * 100 / m_nTotal) : 100;
        if (pct != m_nLast) {
            m_nLast = pct;
            m_pSink->SetPosition(pct);
        }
        return !m_pSink->IsCancelled();
    }
    IProgressSink* Sink() const { return m_pSink; }

private:
    IProgressSink* m_pSink;
    qsizetype m_nTotal;
    int m_nLast = 0;
};
