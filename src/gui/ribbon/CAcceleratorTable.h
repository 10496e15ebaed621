#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <span>

class QShortcut;
class QWidget;

// Accelerator table 128: keys that send commands through the command route
// anywhere in a window. The user may change the keys (customize dialog);
// Apply installs a changed set.
class CAcceleratorTable : public QObject {
    Q_OBJECT
public:
    struct Accel {
        QKeyCombination key;
        int nID;
    };
    // Command id -> its keys, in table order.
    using KeyMap = QHash<int, QList<QKeySequence>>;

    // The table as shipped.
    static std::span<const Accel> DefaultRows();
    static KeyMap Defaults();

    // Installs the default keys on `window`.
    explicit CAcceleratorTable(QWidget* window);

    // Replaces the installed keys.
    void Apply(const KeyMap& keys);
    const KeyMap& Keys() const { return m_keys; }
    // The command a key sends, or 0.
    int CommandFor(const QKeySequence& key) const;

private:
    QPointer<QWidget> m_pWindow;
    KeyMap m_keys;
    QList<QShortcut*> m_shortcuts;
};
