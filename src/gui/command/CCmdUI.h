#pragma once

#include <QString>

// What an update rule says about one command before its control or menu
// item shows: enabled, checked, and optionally another text.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}

    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(bool on = true) { m_bChecked = on; }
    void SetText(const QString& text) { m_strText = text; }

    int m_nID;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    // True once some target on the route has a handler for the command.
    bool m_bHandled = false;
    QString m_strText; // empty: keep the control's own text
};
