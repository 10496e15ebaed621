#pragma once

#include <QDateTime>
#include <QString>

// When a web host last finished a request, so its next one can wait.
class CHttpThrottle {
public:
    QString m_strHost;         // as HostFromUrl gives it
    QDateTime m_LastCompleted; // invalid until a request ends
    int m_nPauseFactor = 1;    // the pause is this many times the settings' one
    quint32 m_nRandomDraw = 0; // drawn at the completion: the pause's random part

    // A usable time: valid, with its year from 1971 to 2299.
    bool HasValidTime() const {
        if (!m_LastCompleted.isValid())
            return false;
        const int year = m_LastCompleted.date().year();
        return year >= 1971 && year <= 2299;
    }
};
