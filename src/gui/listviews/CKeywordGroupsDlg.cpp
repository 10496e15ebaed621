#include "gui/listviews/CKeywordGroupsDlg.h"

#include "core/fetch/TextHelpers.h"
#include "core/lists/ListEditing.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/listviews/KeywordExport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
CKeywordGroupsDlg::VolumeLookup& Lookup() {
    static CKeywordGroupsDlg::VolumeLookup lookup;
    return lookup;
}
std::function<bool()>& IsOpen() {
    static std::function<bool()> isOpen;
    return isOpen;
}
// The lookup while a database is open, otherwise none.
CKeywordGroupsDlg::VolumeLookup OpenLookup() {
    return IsOpen() && IsOpen()() ? Lookup() : CKeywordGroupsDlg::VolumeLookup();
}
} // namespace

void CKeywordGroupsDlg::SetVolumeLookup(std::function<bool()> isOpen, VolumeLookup lookup) {
    IsOpen() = std::move(isOpen);
    Lookup() = std::move(lookup);
}

CKeywordGroupsDlg::CKeywordGroupsDlg(const QStringList& entries, COrmondDoc* doc, QWidget* parent)
    : QDialog(parent), m_Entries(entries), m_pDoc(doc), m_pShare(new QSpinBox(this)), m_pBase(new QLineEdit(this)),
      m_pTree(new QTreeWidget(this)), m_pSummary(new QLabel(this)),
      m_pSend(new QPushButton(QStringLiteral("Send Group to List..."), this)) {
    setWindowTitle(QStringLiteral("Keyword Groups"));
    setObjectName(QStringLiteral("KeywordGroupsDlg"));
    resize(620, 520);
    m_pShare->setRange(1, 1000000);
    m_pShare->setValue(3);
    m_pBase->setPlaceholderText(QStringLiteral("its words form no group"));
    auto* regroup = new QPushButton(QStringLiteral("&Group"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Entries sharing a word:"), m_pShare);
    form->addRow(QStringLiteral("Base keyword:"), m_pBase);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(regroup, 0, Qt::AlignBottom);

    const bool volumes = bool(OpenLookup());
    m_pTree->setHeaderLabels(volumes ? QStringList{QStringLiteral("Group"), QStringLiteral("Keywords"),
                                                   QStringLiteral("Total Volume")}
                                     : QStringList{QStringLiteral("Group"), QStringLiteral("Keywords")});
    m_pTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pTree->setUniformRowHeights(true);

    auto* exportCsv = new QPushButton(QStringLiteral("Export CSV..."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(exportCsv, QDialogButtonBox::ActionRole);
    buttons->addButton(m_pSend, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pTree, 1);
    layout->addWidget(m_pSummary);
    layout->addWidget(buttons);

    connect(regroup, &QPushButton::clicked, this, &CKeywordGroupsDlg::Regroup);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pSend, &QPushButton::clicked, this, [this] { SendCurrentGroup(); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { m_pSend->setEnabled(CurrentGroup() >= 0); });
    connect(exportCsv, &QPushButton::clicked, this, [this] {
        const QString path = CModalSeam::SaveFileName(this, QStringLiteral("Export Groups"), QString(),
                                                      QStringLiteral("CSV Files (*.csv)"));
        if (!path.isEmpty())
            ExportCsv(path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? path : path + ".csv");
    });
    Regroup();
}

void CKeywordGroupsDlg::Regroup() {
    {
        CProgressDlg progress(this);
        m_Grouping = GroupKeywords(m_Entries, m_pBase->text(), m_pShare->value(), SplitTerms(StopWordList),
                                   m_Entries.size() > 20000 ? &progress : nullptr);
    }
    m_pTree->clear();
    const VolumeLookup lookup = OpenLookup();
    const QLocale locale;
    QList<QTreeWidgetItem*> items;
    items.reserve(m_Grouping.m_Groups.size());
    for (const CKeywordGroup& g : m_Grouping.m_Groups) {
        auto* item = new QTreeWidgetItem({g.m_strName, locale.toString(qint64(g.m_Entries.size()))});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        qint64 total = 0;
        bool known = false;
        QList<QTreeWidgetItem*> children;
        children.reserve(g.m_Entries.size());
        for (const QString& e : g.m_Entries) {
            auto* child = new QTreeWidgetItem({e});
            if (lookup) {
                const qint64 v = lookup(e);
                if (v >= 0) {
                    total += v;
                    known = true;
                    child->setText(2, locale.toString(v));
                    child->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
                }
            }
            children << child;
        }
        item->addChildren(children);
        if (lookup) {
            item->setText(2, known ? locale.toString(total) : QString());
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        items << item;
    }
    m_pTree->addTopLevelItems(items);
    const qsizetype groups = m_Grouping.m_Groups.size() -
                             (!m_Grouping.m_Groups.isEmpty() && m_Grouping.m_Groups.last().m_strName == UngroupedName);
    m_pSummary->setText(QStringLiteral("%1 groups; %2 of %3 entries grouped.")
                            .arg(locale.toString(qint64(groups)), locale.toString(qint64(m_Grouping.GroupedCount())),
                                 locale.toString(qint64(m_Entries.size()))));
    m_pSend->setEnabled(CurrentGroup() >= 0);
}

int CKeywordGroupsDlg::CurrentGroup() const {
    const QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item)
        return -1;
    if (item->parent())
        item = item->parent();
    return m_pTree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

bool CKeywordGroupsDlg::ExportCsv(const QString& path) {
    QSaveFile file(path);
    const QByteArray bytes = GroupingCsv(m_Grouping).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        CModalSeam::Message(this, QStringLiteral("%1: %2").arg(path, file.errorString()), CModalSeam::OkOnly,
                            CModalSeam::Warning);
        return false;
    }
    return true;
}

int CKeywordGroupsDlg::SendCurrentGroup() {
    const int g = CurrentGroup();
    if (g < 0 || g >= m_Grouping.m_Groups.size())
        return -1;
    return ExportKeywordsToList(this, m_pDoc, m_Grouping.m_Groups[g].m_Entries);
}
