#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Connect to Server...": the address of a keyword database on a
// PostgreSQL server (host, port, user, database, TLS mode), or one of the
// recent addresses, with a test of the connection. It never asks for or
// keeps a password: libpq finds one in ~/.pgpass or PGPASSWORD, and the
// workbench asks when the server wants one it does not have.
class CConnectServerDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConnectServerDlg(QWidget* parent = nullptr);

    // The address the fields give (a libpq keyword text).
    QString Address() const;
    void SetAddressParts(const QString& host, const QString& port, const QString& user, const QString& dbname,
                         const QString& sslmode);

    QLineEdit* HostEdit() const { return m_pHost; }
    QLineEdit* PortEdit() const { return m_pPort; }
    QLineEdit* UserEdit() const { return m_pUser; }
    QLineEdit* DatabaseEdit() const { return m_pDatabase; }
    QComboBox* TlsCombo() const { return m_pTls; }
    QComboBox* RecentCombo() const { return m_pRecent; }
    QLabel* TestResult() const { return m_pResult; }

public Q_SLOTS:
    // Connects once and tells whether the address holds a keyword database.
    void TestConnection();

private:
    void FillFromRecent(int index);

    QComboBox* m_pRecent;
    QLineEdit* m_pHost;
    QLineEdit* m_pPort;
    QLineEdit* m_pUser;
    QLineEdit* m_pDatabase;
    QComboBox* m_pTls;
    QPushButton* m_pTest;
    QLabel* m_pResult;
};
