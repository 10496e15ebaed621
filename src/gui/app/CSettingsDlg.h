#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QAbstractButton;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// "Settings...": the settings a user changes most, on four pages: the
// service addresses, the pauses per host (each host's default shown, a
// change written as the millisecond keys) with the connection limit, the
// network limits and where the trends come from. Each value shows whether
// it is set or the default (and which default), Reset goes back to the
// default, and addresses are checked as they are typed. OK writes what
// changed through the settings store, the same one `lexo settings` writes:
// a value set is stored, a value reset is removed from the store.
class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    enum Page { ServicesPage, PacingPage, NetworkPage, TrendsPage };

    explicit CSettingsDlg(QWidget* parent = nullptr);
    ~CSettingsDlg() override;

    QTabWidget* Pages() const { return m_pPages; }
    QPushButton* OkButton() const { return m_pOk; }
    // The editor of a value ("Service Addresses" keys by their key alone);
    // null when the dialog has none.
    QLineEdit* AddressEdit(QStringView key) const;
    QSpinBox* NumberBox(QStringView section, QStringView key) const;
    // A host's pause in seconds: the fixed part, or the random part's maximum.
    QDoubleSpinBox* PauseBox(QStringView host, bool max) const;
    // The Reset button and the "set"/"default" line of a value.
    QAbstractButton* ResetButton(QStringView section, QStringView key) const;
    QLabel* StateLabel(QStringView section, QStringView key) const;
    // The line under an address that says what is wrong with it.
    QLabel* ProblemLabel(QStringView key) const;
    QRadioButton* TrendsFeedChoice() const { return m_pFeedChoice; }
    QRadioButton* TrendsServiceChoice() const { return m_pServiceChoice; }

    // Writes every changed value; false when the store refused a write.
    bool Commit();
    void accept() override;

private:
    struct Field;
    struct Row;
    Field* FindField(QStringView section, QStringView key) const;
    Field* AddAddressField(QStringView key);
    Field* AddNumberField(QStringView section, QStringView key, qint32 def, int min, int max);
    Field* AddPauseField(const QString& host, bool max, qint64 currentMs, qint64 defMs);
    // The "set"/"default" line and the Reset button of fields shown together.
    Row* AddRow(const QList<Field*>& fields, const QString& defaultText);
    void Edited(Field* f);
    void ShowState(Row* row);
    void UpdateOk();
    QWidget* MakeServicesPage();
    QWidget* MakePacingPage();
    QWidget* MakeNetworkPage();
    QWidget* MakeTrendsPage();

    QList<std::shared_ptr<Field>> m_fields;
    QList<std::shared_ptr<Row>> m_rows;
    QTabWidget* m_pPages = nullptr;
    QPushButton* m_pOk = nullptr;
    QRadioButton* m_pFeedChoice = nullptr;
    QRadioButton* m_pServiceChoice = nullptr;
    QLabel* m_trendsProblem = nullptr;
    Field* m_pTrendsService = nullptr;
};
