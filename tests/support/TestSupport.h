#pragma once

#include "core/util/IProgressSink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace TestSupport {

// Path of a file under tests/fixtures.
QString Fixture(const QString& name);
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

// Points the settings store and the data folder at a fresh temporary folder
// for the life of the object, so tests never touch the user's own settings.
class ScopedSettingsHome {
public:
    ScopedSettingsHome();
    ~ScopedSettingsHome();
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig, m_oldData;
};

} // namespace TestSupport

// Records what a walk reports and cancels after a chosen number of
// cancellation checks (-1: never).
class CStubProgress : public IProgressSink {
public:
    explicit CStubProgress(int cancelAfter = -1) : m_nCancelAfter(cancelAfter) {}
    void SetStatusText(const QString& text) override { m_Status << text; }
    void SetPosition(int percent) override { m_Positions << percent; }
    bool IsCancelled() override {
        ++m_nChecks;
        return m_nCancelAfter >= 0 && m_nChecks > m_nCancelAfter;
    }
    QStringList m_Status;
    QList<int> m_Positions;
    int m_nChecks = 0;
    int m_nCancelAfter;
};
