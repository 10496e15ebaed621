#pragma once

#include "gui/ribbon/CCommandBarsState.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QTabWidget;

// The customize dialog of the command bars, five pages: the toolbars that
// show, the commands by category, which commands the quick access toolbar
// shows, the keyboard shortcuts and the options (screen tips). Commands are listed by where
// they show: the system menu ("File"), each ribbon tab, the tab row and the
// context menus. Works on a copy of the state; State() gives the result.
class CCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { ToolbarsPage = 0, CommandsPage, QuickAccessPage, KeyboardPage, OptionsPage };

    CCustomizeDialog(const CCommandBarsState& state, Page page, QWidget* parent = nullptr);

    const CCommandBarsState& State() const { return m_state; }
    Page CurrentPage() const;

    // The categories and the commands of each, in order.
    static QStringList Categories();
    static QList<int> CommandsOf(const QString& category);

    // What the buttons and boxes do.
    void SetQuickAccessShown(bool on);
    void SetScreenTipsShown(bool on);
    void AddToQuickAccess(int id);
    void RemoveFromQuickAccess(int id);
    void MoveInQuickAccess(int id, int delta);
    void ResetQuickAccess();
    // Gives `key` to `id`, taking it from any other command.
    void AssignKey(int id, const QKeySequence& key);
    void RemoveKey(int id, const QKeySequence& key);
    void ResetKeys();

private:
    void FillCommandList(QListWidget* list, const QString& category);
    void RefreshQuickAccess();
    void RefreshCommandDescription();
    void RefreshKeys();
    int CurrentCommand(QListWidget* list) const;

    CCommandBarsState m_state;
    QTabWidget* m_pPages = nullptr;
    QListWidget* m_pToolbars = nullptr;
    QListWidget* m_pCmdCategories = nullptr;
    QListWidget* m_pCmdCommands = nullptr;
    QLabel* m_pCmdDescription = nullptr;
    QCheckBox* m_pScreenTips = nullptr;
    QComboBox* m_pQatCategory = nullptr;
    QListWidget* m_pQatCommands = nullptr;
    QListWidget* m_pQatCurrent = nullptr;
    QComboBox* m_pKeyCategory = nullptr;
    QListWidget* m_pKeyCommands = nullptr;
    QListWidget* m_pKeyCurrent = nullptr;
    QKeySequenceEdit* m_pKeyEdit = nullptr;
    QLabel* m_pKeyOwner = nullptr;
    QLabel* m_pKeyDescription = nullptr;
};
