/*
 * Runs the "Setup Columns" dialog. It edits a comma-separated column layout text such as
 * "Keyword:w120f,Volume:w60", where each piece has a name, a width after 'w' and an optional 'f'
 * that freezes it. Setup splits the current and available layouts and fills a checkable list,
 * placing the current columns first. The list's current entry is the column whose width and freeze
 * state the side boxes show. Each change of current entry, each move and OK run OnSelectionChange,
 * which first commits the boxes into m_Pieces and rebuilds m_strSpec, then loads the newly current
 * column. m_bBusy suppresses the list's signals while the code itself changes the list, so that
 * only these explicit calls commit.
 */
#include "gui/listui/CListColSetupDlg.h"

#include "core/app/SettingsKeys.h"
#include "core/tables/RowText.h"
#include "core/util/CaseFold.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/DialogLayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {

constexpr QStringView kPlacement = SettingsKeys::kListColumnSetupDlg;
constexpr int kDefaultWidth = 50;
// Widths outside 1 to this value are read as kDefaultWidth.
constexpr int kMaxWidth = 16000;
// An entry of a column the view no longer offers.
constexpr int kLockedRole = Qt::UserRole + 1;

// Empty pieces are dropped, so "A,,B," gives "A" and "B".
QStringList SplitAtCommas(QStringView text) {
    QStringList pieces;
    for (QStringView piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        pieces.append(piece.toString());
    return pieces;
}

// Captions match case-insensitively in ASCII, so "keyword" matches "Keyword".
bool ContainsCaption(const QStringList& captions, QStringView caption) {
    for (const QString& c : captions)
        if (AsciiCase::Equal(c, caption))
            return true;
    return false;
}

} // namespace

// For "Keyword:w120f" the name is "Keyword", the width 120 and the piece frozen. "Keyword" alone
// gets width 50 and is not frozen. "Keyword:w0" gets width 50, because 0 is out of range. Only
// text after the colon is searched for 'w'.
CListColSetupDlg::Piece CListColSetupDlg::ReadPiece(QStringView piece) {
    Piece p;
    const qsizetype colon = piece.indexOf(QLatin1Char(':'));
    p.name = (colon >= 0 ? piece.left(colon) : piece).toString();
    if (colon >= 0) {
        const QStringView rest = piece.mid(colon + 1);
        const qsizetype w = rest.indexOf(QLatin1Char('w'));
        if (w >= 0) {
            const QStringView after = rest.mid(w + 1);
            const qsizetype f = after.indexOf(QLatin1Char('f'));
            p.width = (f >= 0 ? after.left(f) : after).trimmed().toInt();
            p.frozen = f >= 0;
        }
    }
    if (p.width < 1 || p.width > kMaxWidth)
        p.width = kDefaultWidth;
    return p;
}

CListColSetupDlg::CListColSetupDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CListColSetupDlg"));
    setWindowTitle(QStringLiteral("Setup Columns"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);

    m_pPrompt = new QLabel(QStringLiteral("Please select the columns you want to display."), this);
    m_pPrompt->setObjectName(QStringLiteral("1467"));
    m_pPrompt->setWordWrap(true);
    layout->addWidget(m_pPrompt);

    auto* body = new QHBoxLayout;
    body->setSpacing(DluX(this, 7));
    layout->addLayout(body, 1);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("1446"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setMinimumSize(DluSize(this, 80, 60));
    // Row changes made by Setup and Move are ignored here; those methods call OnSelectionChange
    // themselves once the list is settled.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] {
        if (!m_bBusy)
            OnSelectionChange();
    });
    // A click on a check mark ticks the entry without making it current; it
    // becomes current then, so its new state is committed like a picked one.
    connect(m_pList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // This signal also fires when Setup sets check states, which m_bBusy screens out.
        if (!m_bBusy && item && item != m_pList->currentItem())
            m_pList->setCurrentItem(item);
    });
    body->addWidget(m_pList, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(DluY(this, 4));
    body->addLayout(side);
    m_pUp = MakeButton(this, QStringLiteral("Move &Up"), "1447");
    m_pUp->setAutoDefault(false);
    connect(m_pUp, &QPushButton::clicked, this, &CListColSetupDlg::MoveUp);
    side->addWidget(m_pUp);
    m_pDown = MakeButton(this, QStringLiteral("Move &Dn"), "1448");
    m_pDown->setAutoDefault(false);
    connect(m_pDown, &QPushButton::clicked, this, &CListColSetupDlg::MoveDown);
    side->addWidget(m_pDown);
    side->addSpacing(DluY(this, 6));
    m_pWidthLabel = new QLabel(QStringLiteral("Width in Pixels"), this);
    m_pWidthLabel->setObjectName(QStringLiteral("1449"));
    side->addWidget(m_pWidthLabel);
    m_pWidth = new QLineEdit(this);
    m_pWidth->setObjectName(QStringLiteral("1450"));
    // The box accepts digits from 0 to 99999. A value that is out of range is written as typed and
    // only clamped when ReadPiece reads it back.
    m_pWidth->setValidator(new QIntValidator(0, 99999, m_pWidth));
    m_pWidth->setMaximumWidth(DluX(this, 50));
    side->addWidget(m_pWidth);
    m_pFreeze = new QCheckBox(QStringLiteral("Freeze Width"), this);
    m_pFreeze->setObjectName(QStringLiteral("1451"));
    side->addWidget(m_pFreeze);
    side->addStretch(1);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The minimum is the larger of the layout's hint and 150×110 dialog units.
    setMinimumSize(minimumSizeHint().expandedTo(DluSize(this, 150, 110)));
    resize(DluSize(this, 199, 156).expandedTo(minimumSize()));
    // The placement is restored after the default size is set, so a stored size wins.
    RestorePlacement(this, kPlacement);
}

// Only stores the inputs; Setup parses them.
void CListColSetupDlg::SetColumns(const QString& currentSpec, const QString& availableSpec) {
    m_strSpec = currentSpec;
    m_strAvailable = availableSpec;
}

// The locked state is kept in kLockedRole, beside the item's text and check state.
void CListColSetupDlg::AddEntry(const QString& caption, bool checked, bool locked) {
    auto* item = new QListWidgetItem(caption, m_pList);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(kLockedRole, locked);
    if (locked) {
        // Still selectable and movable; only its check mark is fixed.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    } else {
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
}

// For current "Keyword:w120,Old:w40" and available "Keyword:w200,Volume:w60", the list shows
// Keyword (checked), Old (checked and locked, because it is not offered) and Volume (unchecked).
void CListColSetupDlg::Setup() {
    m_Pieces = SplitAtCommas(m_strSpec);
    m_Available = SplitAtCommas(m_strAvailable);
    // Captions are compared without the width parts, while m_Pieces and m_Available keep the full
    // pieces for widths.
    const QStringList current = SplitAtCommas(RowText::StripColumnWidths(m_strSpec));
    const QStringList available = SplitAtCommas(RowText::StripColumnWidths(m_strAvailable));

    // Filling the list fires itemChanged for each check state; the flag keeps those signals from
    // moving the current entry.
    m_bBusy = true;
    m_pList->clear();
    for (const QString& caption : current)
        AddEntry(caption, true, !ContainsCaption(available, caption));
    for (const QString& caption : available)
        if (!ContainsCaption(current, caption))
            AddEntry(caption, false, false);
    m_bBusy = false;

    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    if (!m_strProfile.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" [") + m_strProfile + QLatin1Char(']'));
    if (!m_strPrompt.isEmpty())
        m_pPrompt->setText(m_strPrompt);
    if (m_bCopyForm) {
        m_pWidthLabel->hide();
        m_pWidth->hide();
        m_pFreeze->hide();
    }

    // With no column shown yet, the first OnSelectionChange commits nothing and only loads entry
    // 0.
    m_strCurrent.clear();
    m_bBusy = true;
    m_pList->setCurrentRow(m_pList->count() > 0 ? 0 : -1);
    m_bBusy = false;
    OnSelectionChange();
}

int CListColSetupDlg::FindEntry(const QString& caption) const {
    for (int i = 0; i < m_pList->count(); ++i)
        if (AsciiCase::Equal(m_pList->item(i)->text(), caption))
            return i;
    return -1;
}

// Each call parses every piece again; a name matches case-insensitively.
int CListColSetupDlg::FindPiece(const QString& caption) const {
    for (int i = 0; i < m_Pieces.size(); ++i)
        if (AsciiCase::Equal(ReadPiece(m_Pieces[i]).name, caption))
            return i;
    return -1;
}

int CListColSetupDlg::FindAvailable(const QString& caption) const {
    for (int i = 0; i < m_Available.size(); ++i)
        if (AsciiCase::Equal(ReadPiece(m_Available[i]).name, caption))
            return i;
    return -1;
}

// An entry of -1, or one past the end, counts as unchecked.
bool CListColSetupDlg::IsChecked(int entry) const {
    const QListWidgetItem* item = entry >= 0 ? m_pList->item(entry) : nullptr;
    return item && item->checkState() == Qt::Checked;
}

void CListColSetupDlg::OnSelectionChange() {
    CommitCurrent();
    LoadSelected();
}

// The shown column is written back into m_Pieces at the position implied by the list. That
// position is the number of checked entries above it. A checked column that is not yet chosen is
// inserted there. A chosen column swaps places with the piece at that index, and an unchecked one
// is removed. Example: with A, B and C chosen, moving C up gives the list order A, C, B. C then
// has one checked entry above it, so n is 1 while C sits at index 2. The swap gives [A, C, B].
void CListColSetupDlg::CommitCurrent() {
    if (m_strCurrent.isEmpty())
        return;
    const QString text = m_pWidth->text().trimmed();
    int width = text.toInt();
    // An empty width box takes the offered column's default width. If the column is not offered,
    // the width stays 0 from toInt.
    if (text.isEmpty()) {
        const int available = FindAvailable(m_strCurrent);
        if (available >= 0)
            width = ReadPiece(m_Available[available]).width;
    }
    QString piece = m_strCurrent + QStringLiteral(":w") + QString::number(width);
    if (m_pFreeze->isChecked())
        piece += QLatin1Char('f');

    const int entry = FindEntry(m_strCurrent);
    const bool checked = IsChecked(entry);
    const int position = FindPiece(m_strCurrent);
    int n = 0;
    for (int i = 0; i < entry; ++i)
        if (IsChecked(i))
            ++n;
    // Inserting at most at the end keeps n a valid insert index.
    n = qMin(n, int(m_Pieces.size()));
    if (position < 0) {
        if (checked)
            m_Pieces.insert(n, piece);
    } else if (checked) {
        // For a swap, n must name an existing piece.
        n = qMin(n, int(m_Pieces.size()) - 1);
        if (n == position) {
            m_Pieces[position] = piece;
        } else {
            m_Pieces[position] = m_Pieces[n];
            m_Pieces[n] = piece;
        }
    } else {
        m_Pieces.removeAt(position);
    }

    QString spec;
    for (const QString& p : std::as_const(m_Pieces)) {
        spec += p;
        spec += QLatin1Char(',');
    }
    // Joining adds a trailing comma after the last piece, which is dropped here. No pieces give an
    // empty spec.
    while (spec.endsWith(QLatin1Char(',')))
        spec.chop(1);
    m_strSpec = spec;
}

// A column already chosen shows its own width and freeze state. An unchosen column that is checked
// shows the offered defaults. An unchecked one shows an empty box and no freeze. With no current
// entry, nothing is committed on the next change.
void CListColSetupDlg::LoadSelected() {
    const int entry = m_pList->currentRow();
    QListWidgetItem* item = entry >= 0 ? m_pList->item(entry) : nullptr;
    if (!item) {
        m_strCurrent.clear();
        return;
    }
    m_strCurrent = item->text();
    QString width;
    bool frozen = false;
    const int position = FindPiece(m_strCurrent);
    if (position >= 0) {
        const Piece p = ReadPiece(m_Pieces[position]);
        width = QString::number(p.width);
        frozen = p.frozen;
    } else {
        const int available = FindAvailable(m_strCurrent);
        if (IsChecked(entry) && available >= 0) {
            const Piece p = ReadPiece(m_Available[available]);
            width = QString::number(p.width);
            frozen = p.frozen;
        }
    }
    m_pWidth->setText(width);
    m_pFreeze->setChecked(frozen);
}

// Moves past either end are ignored. Taking the item out shifts the current row mid-move; m_bBusy
// keeps that from committing the edits to whichever entry becomes current for a moment.
void CListColSetupDlg::Move(int step) {
    const int row = m_pList->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_pList->count())
        return;
    m_bBusy = true;
    QListWidgetItem* item = m_pList->takeItem(row);
    m_pList->insertItem(target, item);
    m_pList->setCurrentItem(item);
    m_bBusy = false;
    // Commits the moved column at its new place and shows it again.
    OnSelectionChange();
}

// Edits still in the boxes are committed before the dialog closes, so GetColumnSpec includes them.
void CListColSetupDlg::accept() {
    OnSelectionChange();
    QDialog::accept();
}

// The placement is saved on OK and on Cancel alike.
void CListColSetupDlg::done(int r) {
    SavePlacement(this, kPlacement);
    QDialog::done(r);
}

// The inputs must all be set before Setup, which reads them. `result` is left untouched on Cancel.
bool RunListColumnSetupDialog(QWidget* parent, const CXTListViewEx::ColumnSetupRequest& request,
                              QString& result) {
    CListColSetupDlg dlg(parent);
    dlg.SetColumns(request.currentColumns, request.availableColumns);
    dlg.SetProfileName(request.profileName);
    dlg.SetTitle(request.title);
    dlg.SetPrompt(request.prompt);
    dlg.SetCopyForm(request.copyForm);
    dlg.Setup();
    if (!CModalSeam::Exec(&dlg))
        return false;
    result = dlg.GetColumnSpec();
    return true;
}
