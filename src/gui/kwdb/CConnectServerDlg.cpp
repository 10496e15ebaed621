/*
 * Edits the parts of a PostgreSQL connection address and tests it. Address joins the host, port,
 * user, database and TLS fields into a libpq keyword text through KeywordAddress. Choosing a
 * recent entry parses the stored address with PQconninfoParse, and SetAddressParts copies its
 * values into the fields. TestConnection first checks the address and then connects once, on the
 * GUI thread, to report whether a keyword table exists.
 */
#include "gui/kwdb/CConnectServerDlg.h"

#include "core/kwdb/CPgKeywordBackend.h"
#include "core/kwdb/KeywordAddress.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <libpq-fe.h>

namespace {

// Walks libpq's option array up to the entry with a null keyword. A key that is absent, or present
// with no value, gives an empty string.
QString OptionValue(const PQconninfoOption* options, const char* key) {
    for (const PQconninfoOption* o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, key) == 0 && o->val)
            return QString::fromUtf8(o->val);
    return QString();
}

} // namespace

CConnectServerDlg::CConnectServerDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Connect to Server"));
    auto* form = new QFormLayout;
    m_pRecent = new QComboBox(this);
    // The blank first item has no data, so choosing it leaves the fields alone. Each other item
    // shows a display name and keeps the full address as its data.
    m_pRecent->addItem(QString());
    for (const QString& a : KeywordAddress::RecentServers())
        m_pRecent->addItem(KeywordAddress::DisplayName(a), a);
    m_pHost = new QLineEdit(this);
    m_pPort = new QLineEdit(this);
    // This is only a hint: an empty port field reaches BuildServerAddress as empty text.
    m_pPort->setPlaceholderText(QStringLiteral("5432"));
    m_pUser = new QLineEdit(this);
    m_pDatabase = new QLineEdit(this);
    m_pTls = new QComboBox(this);
    // "prefer" is listed first, so it is the TLS mode shown until SetAddressParts or the user
    // picks another.
    m_pTls->addItems({QStringLiteral("prefer"), QStringLiteral("require"), QStringLiteral("verify-ca"),
                      QStringLiteral("verify-full"), QStringLiteral("disable")});
    form->addRow(tr("Recent:"), m_pRecent);
    form->addRow(tr("Address:"), m_pHost);
    form->addRow(tr("Port:"), m_pPort);
    form->addRow(tr("User:"), m_pUser);
    form->addRow(tr("Database:"), m_pDatabase);
    form->addRow(tr("TLS mode:"), m_pTls);
    m_pTest = new QPushButton(tr("Test Connection"), this);
    m_pResult = new QLabel(this);
    m_pResult->setWordWrap(true);
    auto* note = new QLabel(tr("The password comes from ~/.pgpass or PGPASSWORD, or is asked for when "
                               "connecting; it is never stored."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(m_pTest);
    layout->addWidget(m_pResult);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTest, &QPushButton::clicked, this, &CConnectServerDlg::TestConnection);
    // Choosing a recent entry overwrites every field that the parsed address gives a value for.
    connect(m_pRecent, &QComboBox::currentIndexChanged, this, &CConnectServerDlg::FillFromRecent);
}

QString CConnectServerDlg::Address() const {
    return KeywordAddress::BuildServerAddress(m_pHost->text(), m_pPort->text(), m_pUser->text(),
                                              m_pDatabase->text(), m_pTls->currentText());
}

void CConnectServerDlg::SetAddressParts(const QString& host, const QString& port, const QString& user,
                                        const QString& dbname, const QString& sslmode) {
    m_pHost->setText(host);
    m_pPort->setText(port);
    m_pUser->setText(user);
    m_pDatabase->setText(dbname);
    // An sslmode that is not in the list, including an empty one from an address without it,
    // leaves the current TLS choice as it is.
    const int tls = m_pTls->findText(sslmode);
    if (tls >= 0)
        m_pTls->setCurrentIndex(tls);
}

void CConnectServerDlg::FillFromRecent(int index) {
    const QString address = m_pRecent->itemData(index).toString();
    if (address.isEmpty())
        return;
    char* error = nullptr;
    // The temporary UTF-8 bytes live until the end of this statement, which is long enough for
    // PQconninfoParse to read them.
    PQconninfoOption* options = PQconninfoParse(address.toUtf8().constData(), &error);
    // The error text is freed without being shown. An address that will not parse returns null
    // options, and the fields stay as they were.
    if (error)
        PQfreemem(error);
    if (!options)
        return;
    SetAddressParts(OptionValue(options, "host"), OptionValue(options, "port"), OptionValue(options, "user"),
                    OptionValue(options, "dbname"), OptionValue(options, "sslmode"));
    // The option array belongs to the caller and is released with PQconninfoFree once its values
    // have been copied into QStrings.
    PQconninfoFree(options);
}

void CConnectServerDlg::TestConnection() {
    QString why;
    const QString address = Address();
    // A badly formed address is reported from `why` without any attempt to connect.
    if (!KeywordAddress::CheckServerAddress(address, why)) {
        m_pResult->setText(why);
        return;
    }
    // The connection attempt blocks the GUI thread, so the wait cursor is the only sign of
    // activity until it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A negative result means the connection failed, zero means no keyword table, and a positive
    // value means a table was found; in each case `why` may carry the server's text.
    const int there = CPgKeywordBackend::HasKeywordTable(address, QString(), why);
    QApplication::restoreOverrideCursor();
    // simplified() folds a multi-line server message into a single line for the label.
    if (there < 0)
        m_pResult->setText(tr("Connection failed: %1").arg(why.simplified()));
    else if (there == 0)
        m_pResult->setText(tr("Connected. The database holds no keyword table yet; \"New DB\" makes one."));
    else
        m_pResult->setText(tr("Connected. The database holds a keyword table."));
}
