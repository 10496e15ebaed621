#pragma once

#include <QComboBox>
#include <QStringView>

// An editable combo box that remembers what was typed into it from one run
// to the next. Its history lives in a settings section of its own: "Count",
// "1" (newest) to "n", and "Selection", the text the box held when it was
// last closed. The list keeps newest-first order and is never sorted; it
// holds at most limit + 1 entries.
class CPersistentComboBox : public QComboBox {
    Q_OBJECT
public:
    // Typed into a box, clears its history.
    static constexpr QStringView kClearCommand = u"<clear>";

    explicit CPersistentComboBox(QWidget* parent = nullptr);
    // Saves the history when it has not been saved since it last changed.
    ~CPersistentComboBox() override;

    // An empty name remembers nothing. Loads the history when a name is given.
    void InitHistory(const QString& strHistoryName, int nLimit, bool bTrim);
    // Replaces the list and the text with the stored history.
    void LoadHistory();
    // Puts the text (trimmed when the box trims) at the top of the list and
    // into the box. An entry equal to it ignoring case (A-Z only) gives way to
    // the new spelling; otherwise a full list drops its last entry first.
    void AddToHistory(const QString& strText);
    // Deletes the stored entries and empties the box.
    void ClearHistory();
    // Trims the text in place when the box trims. False for an empty text and
    // for kClearCommand (which clears the history); otherwise remembers it
    // and gives true.
    bool CommitText(QString& strText);
    // Remembers the current text and writes the list and the text. The
    // dialogs call it when they close; the destructor calls it otherwise.
    void SaveHistory();

    const QString& HistoryName() const { return m_strHistoryName; }
    int Limit() const { return m_nLimit; }
    bool Trims() const { return m_bTrim; }

private:
    QString Trim(const QString& s) const;
    void MarkChanged();

    QString m_strHistoryName;
    int m_nLimit = 100;
    bool m_bTrim = false;
    bool m_bSavePending = false;
};
