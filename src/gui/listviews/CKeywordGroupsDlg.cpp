/*
 * A dialog that groups keyword entries by shared words or by shared search results and shows the
 * groups as a tree, with summed search volumes when a lookup is available. A process-wide volume
 * lookup and an is-open test, both set through SetVolumeLookup, decide whether volumes are used;
 * the constructor and each Regroup ask afresh. Regroup reads the controls and runs GroupKeywords
 * or GroupByResults, behind a progress window above 20000 entries. It keeps the result in
 * m_Grouping and m_Shared and rebuilds the tree and the summary. Tree selection drives the
 * shared-address pane and the Send button, and both export and send read the last grouping.
 */
#include "gui/listviews/CKeywordGroupsDlg.h"

#include "core/text/TextHelpers.h"
#include "core/lists/ListEditing.h"
#include "core/project/COrmondDoc.h"
#include "core/research/CSearchResultTableData.h"
#include "core/research/ResultAddresses.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CProgressDlg.h"
#include "gui/listviews/KeywordExport.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// These are function-local statics, created on first use and shared by every dialog.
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
    // Yields the lookup only when an is-open test is set and answers true. Otherwise it yields an
    // empty function, which tests false, so volumes are skipped.
    return IsOpen() && IsOpen()() ? Lookup() : CKeywordGroupsDlg::VolumeLookup();
}
} // namespace

// A dialog that already exists keeps its header, because the volume column is chosen only in the
// constructor. Its next Regroup, however, uses the new lookup.
void CKeywordGroupsDlg::SetVolumeLookup(std::function<bool()> isOpen, VolumeLookup lookup) {
    IsOpen() = std::move(isOpen);
    Lookup() = std::move(lookup);
}

CKeywordGroupsDlg::CKeywordGroupsDlg(const QStringList& entries, COrmondDoc* doc, QWidget* parent)
    : QDialog(parent), m_Entries(entries), m_pDoc(doc), m_pBy(new QComboBox(this)),
      m_pParameters(new QStackedWidget(this)), m_pShare(new QSpinBox(this)), m_pBase(new QLineEdit(this)),
      m_pMinShared(new QSpinBox(this)), m_pDepth(new QSpinBox(this)), m_pMode(new QComboBox(this)),
      m_pTree(new QTreeWidget(this)), m_pAddresses(new QTreeWidget(this)), m_pSummary(new QLabel(this)),
      m_pSend(new QPushButton(QStringLiteral("Send Group to List..."), this)) {
    setWindowTitle(QStringLiteral("Keyword Groups"));
    setObjectName(QStringLiteral("KeywordGroupsDlg"));
    resize(620, 560);
    // Index 0 and index 1 match the two pages added to m_pParameters in the same order, which the
    // connection below relies on. Regroup treats index 1 as grouping by results.
    m_pBy->addItems({QStringLiteral("shared words"), QStringLiteral("shared results")});

    // By shared words.
    m_pShare->setRange(1, 1000000);
    m_pShare->setValue(3);
    m_pBase->setPlaceholderText(QStringLiteral("its words form no group"));
    auto* wordsPage = new QWidget(m_pParameters);
    auto* words = new QFormLayout(wordsPage);
    words->setContentsMargins(0, 0, 0, 0);
    words->addRow(QStringLiteral("Entries sharing a word:"), m_pShare);
    words->addRow(QStringLiteral("Base keyword:"), m_pBase);
    m_pParameters->addWidget(wordsPage);

    // By shared results.
    m_pMinShared->setRange(1, kKeptResultAddresses);
    m_pMinShared->setValue(3);
    m_pDepth->setRange(1, kKeptResultAddresses);
    m_pDepth->setValue(10);
    m_pMode->addItems({QStringLiteral("soft: each joins the strongest group leader it shares with"),
                       QStringLiteral("hard: every pair of a group shares")});
    auto* engines = new QHBoxLayout;
    // One checkbox is created per engine name, all checked at first. Regroup passes the checked
    // boxes' texts on as engine names.
    for (const QString& name : CSearchResultTableData::SearchEngineNames()) {
        auto* box = new QCheckBox(name, this);
        box->setChecked(true);
        engines->addWidget(box);
        m_Engines << box;
    }
    engines->addStretch(1);
    auto* resultsPage = new QWidget(m_pParameters);
    auto* results = new QFormLayout(resultsPage);
    results->setContentsMargins(0, 0, 0, 0);
    results->addRow(QStringLiteral("Addresses shared:"), m_pMinShared);
    results->addRow(QStringLiteral("Depth (top results):"), m_pDepth);
    results->addRow(QStringLiteral("Engines:"), engines);
    results->addRow(QStringLiteral("Mode:"), m_pMode);
    m_pParameters->addWidget(resultsPage);

    auto* regroup = new QPushButton(QStringLiteral("&Group"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Group by:"), m_pBy);
    form->addRow(m_pParameters);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(regroup, 0, Qt::AlignBottom);

    // The "Total Volume" column exists only if a lookup is available when the dialog is built.
    const bool volumes = bool(OpenLookup());
    m_pTree->setHeaderLabels(volumes ? QStringList{QStringLiteral("Group"), QStringLiteral("Keywords"),
                                                   QStringLiteral("Total Volume")}
                                     : QStringList{QStringLiteral("Group"), QStringLiteral("Keywords")});
    m_pTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pTree->setUniformRowHeights(true);
    m_pAddresses->setHeaderLabels(
        {QStringLiteral("Shared Address"), QStringLiteral("Keywords"), QStringLiteral("Best Rank")});
    m_pAddresses->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pAddresses->setRootIsDecorated(false);
    m_pAddresses->setUniformRowHeights(true);
    // The address pane stays hidden until a grouping by results. Regroup sets its visibility each
    // time.
    m_pAddresses->hide();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_pTree);
    split->addWidget(m_pAddresses);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    auto* exportCsv = new QPushButton(QStringLiteral("Export CSV..."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(exportCsv, QDialogButtonBox::ActionRole);
    buttons->addButton(m_pSend, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addWidget(m_pSummary);
    layout->addWidget(buttons);

    connect(m_pBy, &QComboBox::currentIndexChanged, m_pParameters, &QStackedWidget::setCurrentIndex);
    connect(regroup, &QPushButton::clicked, this, &CKeywordGroupsDlg::Regroup);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pSend, &QPushButton::clicked, this, [this] { SendCurrentGroup(); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] {
        m_pSend->setEnabled(CurrentGroup() >= 0);
        ShowSharedAddresses();
    });
    connect(exportCsv, &QPushButton::clicked, this, [this] {
        const QString path = CModalSeam::SaveFileName(this, QStringLiteral("Export Groups"), QString(),
                                                      QStringLiteral("CSV Files (*.csv)"));
        if (!path.isEmpty())
            ExportCsv(path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? path : path + ".csv");
    });
    // Grouping once here means the dialog opens already showing groups.
    Regroup();
}

void CKeywordGroupsDlg::Regroup() {
    const VolumeLookup lookup = OpenLookup();
    // Without a document, grouping falls back to shared words even when "shared results" is
    // chosen.
    const bool byResults = m_pBy->currentIndex() == 1 && m_pDoc;
    // Volumes once per entry: they decide the strongest keyword too.
    QHash<QString, qint64> volumes;
    // A memo, so that each keyword's volume is looked up at most once per Regroup. It is called
    // only where `lookup` is set.
    const auto volumeOf = [&](const QString& keyword) {
        auto it = volumes.constFind(keyword);
        if (it == volumes.constEnd())
            it = volumes.insert(keyword, lookup(keyword));
        return *it;
    };
    // The choices, the volumes and the research rows are read here (answers
    // that arrive meanwhile change the rows); the grouping itself runs behind
    // the progress window when the list is long.
    CResultGroupOptions options;
    QList<qint64> strength;
    QStringList cells;
    if (byResults) {
        cells = ResultCellsOf(m_Entries, m_pDoc->m_ResearchTable);
        options.m_nMinShared = m_pMinShared->value();
        options.m_nDepth = m_pDepth->value();
        options.m_Mode = m_pMode->currentIndex() == 1 ? ResultGroupMode::Hard : ResultGroupMode::Soft;
        QStringList engines;
        for (const QCheckBox* box : std::as_const(m_Engines))
            if (box->isChecked())
                engines << box->text();
        // All of them: every engine that answered, whatever its name;
        // none: no engine (a name is never empty).
        if (engines.size() < m_Engines.size())
            options.m_Engines = engines.isEmpty() ? QStringList{QString()} : engines;
        // Without a lookup, `strength` stays empty.
        if (lookup) {
            strength.reserve(m_Entries.size());
            for (const QString& e : std::as_const(m_Entries))
                strength << volumeOf(e);
        }
    }
    const QString base = m_pBase->text();
    const int share = m_pShare->value();
    const auto group = [&](IProgressSink* sink) {
        if (byResults) {
            CResultGrouping grouping = GroupByResults(m_Entries, cells, strength, options, sink);
            m_Grouping = std::move(grouping.m_Grouping);
            m_Shared = std::move(grouping.m_Shared);
            // Whenever GroupByResults reports unresearched entries, the size of the last group is
            // taken as the not-researched count.
            m_nNotResearched = grouping.m_NotResearched.isEmpty() || m_Grouping.m_Groups.isEmpty()
                                   ? 0
                                   : m_Grouping.m_Groups.last().m_Entries.size();
        } else {
            m_Grouping = GroupKeywords(m_Entries, base, share, SplitTerms(StopWordList), sink);
            m_Shared.clear();
            m_nNotResearched = 0;
        }
    };
    CProgressDlg progress(this);
    // Up to 20000 entries are grouped in place. Above that, the grouping runs inside the progress
    // window, and when Run returns false it runs once more here without a sink.
    if (m_Entries.size() <= 20000 || !progress.Run([&](IProgressSink& sink) { group(&sink); }))
        group(nullptr);
    m_pTree->clear();
    m_pAddresses->setVisible(byResults);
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
                const qint64 v = volumeOf(e);
                // A negative volume is treated as unknown: it is neither shown nor summed. Volumes
                // 100, -1 and 50 give a total of 150, and a group with no known volume shows an
                // empty total.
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
    qsizetype groups = 0;
    for (const CKeywordGroup& g : std::as_const(m_Grouping.m_Groups))
        groups += g.m_strName != UngroupedName && !(byResults && g.m_strName == NotResearchedName);
    QString summary = QStringLiteral("%1 groups; %2 of %3 entries grouped")
                          .arg(locale.toString(qint64(groups)),
                               locale.toString(qint64(m_Grouping.GroupedCount() - m_nNotResearched)),
                               locale.toString(qint64(m_Entries.size())));
    if (m_nNotResearched > 0)
        summary += QStringLiteral("; %1 not researched").arg(locale.toString(qint64(m_nNotResearched)));
    m_pSummary->setText(summary + u'.');
    // The first group's shared addresses show at once.
    if (byResults && m_pTree->topLevelItemCount() > 0)
        m_pTree->setCurrentItem(m_pTree->topLevelItem(0));
    m_pSend->setEnabled(CurrentGroup() >= 0);
    ShowSharedAddresses();
}

void CKeywordGroupsDlg::ShowSharedAddresses() {
    m_pAddresses->clear();
    const int g = CurrentGroup();
    // m_Shared is empty after grouping by words, so the pane stays empty then.
    if (g < 0 || g >= m_Shared.size())
        return;
    const QLocale locale;
    QList<QTreeWidgetItem*> items;
    for (const CSharedAddress& a : m_Shared[g]) {
        auto* item = new QTreeWidgetItem(
            {a.m_strAddress, locale.toString(a.m_nKeywords), locale.toString(a.m_nBestRank)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(0, a.m_strAddress);
        items << item;
    }
    m_pAddresses->addTopLevelItems(items);
}

int CKeywordGroupsDlg::CurrentGroup() const {
    const QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item)
        return -1;
    // A keyword row maps to its parent, so selecting a keyword still names its group.
    if (item->parent())
        item = item->parent();
    // indexOfTopLevelItem takes a non-const pointer, so const is cast away here.
    return m_pTree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

bool CKeywordGroupsDlg::ExportCsv(const QString& path) {
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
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
    // Returns -1 when no group is current. Otherwise it returns what ExportKeywordsToList returns.
    if (g < 0 || g >= m_Grouping.m_Groups.size())
        return -1;
    // The whole group is sent, even when a single keyword row is selected.
    return ExportKeywordsToList(this, m_pDoc, m_Grouping.m_Groups[g].m_Entries);
}
