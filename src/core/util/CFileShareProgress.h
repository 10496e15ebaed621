#pragma once

#include "core/util/IProgressSink.h"

// Shows the progress of one file of several as a share of the whole walk.
class CFileShareProgress : public IProgressSink {
public:
    CFileShareProgress(IProgressSink& whole, qsizetype index, qsizetype count)
        : m_Whole(whole), m_nIndex(index), m_nCount(qMax<qsizetype>(count, 1)) {}
    void SetStatusText(const QString& text) override { m_Whole.SetStatusText(text); }
    void SetPosition(int percent) override {
        m_Whole.SetPosition(int((m_nIndex * 100 + percent) / m_nCount));
    }
    bool IsCancelled() override { return m_Whole.IsCancelled(); }

private:
    IProgressSink& m_Whole;
    qsizetype m_nIndex, m_nCount;
};
