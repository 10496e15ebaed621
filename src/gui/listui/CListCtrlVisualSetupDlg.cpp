/*
 * Runs the "Colors & Fonts" dialog for a list profile. It copies the profile's six row colours and
 * its font into m_Colors and m_Font, then shows them in a preview table and on swatch buttons.
 * Every colour or font pick updates m_Colors or m_Font, repaints the affected button and recolours
 * the preview. Only accept writes the colours and font back to the profile, so Cancel leaves the
 * store untouched. The special pair is edited and previewed only when specialRows is set.
 */
#include "gui/listui/CListCtrlVisualSetupDlg.h"

#include "gui/command/CModalSeam.h"
#include "gui/dialogs/DialogLayout.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DialogLayout;

namespace {

// The profile used when the caller passes an empty name, both for reading and on OK.
const QString kDefaultProfile = QStringLiteral("List Ctrls");

// The special pair paints rows 7 to 10 when the list draws special rows.
bool IsSpecialRow(int row) {
    return row >= 7 && row <= 10;
}

} // namespace

CListCtrlVisualSetupDlg::CListCtrlVisualSetupDlg(const QString& profileName, bool specialRows,
                                                 QWidget* parent)
    : QDialog(parent), m_strProfile(profileName.isEmpty() ? kDefaultProfile : profileName),
      m_bSpecialRows(specialRows) {
    setObjectName(QStringLiteral("CListCtrlVisualSetupDlg"));
    // The colours are copied slot by slot, so the buttons and preview work on a private copy until
    // OK.
    const CListColors colors = CListColors::Read(m_strProfile);
    m_Colors[RowTextOdd] = colors.m_crRowTextOdd;
    m_Colors[RowTextEven] = colors.m_crRowTextEven;
    m_Colors[RowBackOdd] = colors.m_crRowBackOdd;
    m_Colors[RowBackEven] = colors.m_crRowBackEven;
    m_Colors[RowBackSpecial] = colors.m_crRowBackSpecial;
    m_Colors[RowTextSpecial] = colors.m_crRowTextSpecial;
    m_Font = CListFont::Read(m_strProfile);

    setWindowTitle(QStringLiteral("Colors & Fonts (%1)").arg(m_strProfile));
    auto* layout = new QVBoxLayout(this);
    SetDialogSpacing(this, layout);
    auto* body = new QHBoxLayout;
    body->setSpacing(DluX(this, 7));
    layout->addLayout(body, 1);

    auto* previewGroup = new QGroupBox(QStringLiteral("Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    m_pPreview = new QTableWidget(kPreviewRows, 2, previewGroup);
    m_pPreview->setObjectName(QStringLiteral("preview"));
    m_pPreview->setHorizontalHeaderLabels({QString(), QStringLiteral("Column")});
    m_pPreview->verticalHeader()->hide();
    m_pPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pPreview->setShowGrid(false);
    m_pPreview->setWordWrap(false);
    m_pPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPreview->horizontalHeader()->setHighlightSections(false);
    for (int row = 0; row < kPreviewRows; ++row) {
        // Row index 0 is labelled "Odd Row", matching CListColors, where even indexes take the
        // "Odd" pair.
        QString text = (row % 2 == 0) ? QStringLiteral("Odd Row") : QStringLiteral("Even Row");
        if (m_bSpecialRows && IsSpecialRow(row))
            text = QStringLiteral("Special Row");
        m_pPreview->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        m_pPreview->setItem(row, 1, new QTableWidgetItem(text));
    }
    // The filter resizes the columns whenever the preview's viewport changes size.
    m_pPreview->viewport()->installEventFilter(this);
    previewLayout->addWidget(m_pPreview);
    body->addWidget(previewGroup, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(DluY(this, 4));
    body->addLayout(side);
    // Builds one titled group holding a Back and a Text button, each wired to PickColor for its
    // slot. The group is returned so the special one can be hidden.
    auto pair = [this, side](const QString& title, ColorSlot back, const char* backName, ColorSlot text,
                             const char* textName) {
        auto* group = new QGroupBox(title, this);
        auto* row = new QHBoxLayout(group);
        for (auto [slot, name, caption] : {std::tuple{back, backName, QStringLiteral("Back")},
                                           std::tuple{text, textName, QStringLiteral("Text")}}) {
            QPushButton* b = MakeButton(this, caption, name);
            b->setAutoDefault(false);
            // The slot is copied into the lambda so each button keeps its own.
            connect(b, &QPushButton::clicked, this, [this, slot = slot] { PickColor(slot); });
            m_pButtons[slot] = b;
            row->addWidget(b);
        }
        side->addWidget(group);
        return group;
    };
    pair(QStringLiteral("Even Row Colors"), RowBackEven, "1423", RowTextEven, "1425");
    pair(QStringLiteral("Odd Row Colors"), RowBackOdd, "1424", RowTextOdd, "1426");
    m_pSpecialGroup =
        pair(QStringLiteral("Special Row Colors"), RowBackSpecial, "1438", RowTextSpecial, "1439");
    m_pSpecialGroup->setObjectName(QStringLiteral("1440"));

    auto* fontGroup = new QGroupBox(QStringLiteral("Font Face && Size"), this);
    auto* fontRow = new QHBoxLayout(fontGroup);
    m_pFontButton = MakeButton(this, QStringLiteral("Font..."), "1427");
    m_pFontButton->setAutoDefault(false);
    connect(m_pFontButton, &QPushButton::clicked, this, &CListCtrlVisualSetupDlg::ChooseFont);
    fontRow->addWidget(m_pFontButton);
    side->addWidget(fontGroup);
    side->addStretch(1);

    AddOkCancelRow(this, layout, &m_pOk, &m_pCancel);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Swatches are painted only after every button exists, because PaintButton skips a slot that
    // has no button.
    for (int slot = 0; slot < kSlots; ++slot)
        PaintButton(ColorSlot(slot));
    // Without special rows the group is hidden, but its colours are still read and written back on
    // OK.
    if (!m_bSpecialRows) {
        m_pSpecialGroup->setEnabled(false);
        m_pSpecialGroup->hide();
    }
    resize(DluSize(this, 309, 201).expandedTo(minimumSizeHint()));
    // The column widths are set before the first paint, and the viewport filter keeps them up to
    // date afterwards.
    SizePreviewColumns();
    PaintPreview(true);
}

// An out-of-range slot is ignored. The preview is recoloured but keeps its font.
void CListCtrlVisualSetupDlg::SetColor(ColorSlot slot, qint32 colorRef) {
    if (slot < 0 || slot >= kSlots)
        return;
    m_Colors[slot] = colorRef;
    PaintButton(slot);
    PaintPreview(false);
}

void CListCtrlVisualSetupDlg::SetLogicalFont(const CListFont& font) {
    m_Font = font;
    PaintPreview(true);
}

// On cancel the slot keeps its colour.
void CListCtrlVisualSetupDlg::PickColor(ColorSlot slot) {
    QColorDialog dlg(CListColors::ToQColor(m_Colors[slot]), this);
    if (CModalSeam::Exec(&dlg))
        SetColor(slot, CListColors::FromQColor(dlg.selectedColor()));
}

void CListCtrlVisualSetupDlg::ChooseFont() {
    // The font dialog's own colour, if it offered one, would not be taken:
    // the text colours come from the colour buttons.
    QFontDialog dlg(m_Font.ToQFont(QApplication::font(m_pPreview)), this);
    if (CModalSeam::Exec(&dlg))
        SetLogicalFont(CListFont::FromQFont(dlg.selectedFont()));
}

// Draws the slot's colour as a swatch twice as wide as high, with a one-pixel dark frame. With a
// font height of 16, the swatch is 28×14; the height is never below 10.
void CListCtrlVisualSetupDlg::PaintButton(ColorSlot slot) {
    QPushButton* b = m_pButtons[slot];
    if (!b)
        return;
    const int h = qMax(10, b->fontMetrics().height() - 2);
    QPixmap swatch(h * 2, h);
    swatch.fill(CListColors::ToQColor(m_Colors[slot]));
    QPainter p(&swatch);
    p.setPen(palette().color(QPalette::Dark));
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the frame inside
    // the pixmap.
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    b->setIcon(QIcon(swatch));
    b->setIconSize(swatch.size());
}

// Row 8 takes the special pair when special rows are on, and otherwise the "Odd" pair because its
// index is even. withFont also applies m_Font and sets the row height to the font's line height
// plus 4.
void CListCtrlVisualSetupDlg::PaintPreview(bool withFont) {
    for (int row = 0; row < kPreviewRows; ++row) {
        qint32 back;
        qint32 text;
        if (m_bSpecialRows && IsSpecialRow(row)) {
            back = m_Colors[RowBackSpecial];
            text = m_Colors[RowTextSpecial];
        } else if (row & 1) {
            back = m_Colors[RowBackEven];
            text = m_Colors[RowTextEven];
        } else {
            back = m_Colors[RowBackOdd];
            text = m_Colors[RowTextOdd];
        }
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem* item = m_pPreview->item(row, column);
            item->setBackground(CListColors::ToQColor(back));
            item->setForeground(CListColors::ToQColor(text));
        }
    }
    if (withFont) {
        const QFont font = m_Font.ToQFont(QApplication::font(m_pPreview));
        m_pPreview->setFont(font);
        m_pPreview->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    }
    m_pPreview->viewport()->update();
}

void CListCtrlVisualSetupDlg::SizePreviewColumns() {
    m_pPreview->setColumnWidth(0, 50);
    // The second column gets the viewport width less 70, but at least 50; a 300-pixel viewport
    // gives 230.
    m_pPreview->setColumnWidth(1, qMax(50, m_pPreview->viewport()->width() - 70));
}

bool CListCtrlVisualSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    // The second column follows the preview's client width.
    if (watched == m_pPreview->viewport() && event->type() == QEvent::Resize)
        SizePreviewColumns();
    return QDialog::eventFilter(watched, event);
}

// The colours are written in one rewrite. The font is written next, together with the odd-row text
// colour.
void CListCtrlVisualSetupDlg::accept() {
    CListColors colors;
    colors.m_crRowTextOdd = m_Colors[RowTextOdd];
    colors.m_crRowTextEven = m_Colors[RowTextEven];
    colors.m_crRowBackOdd = m_Colors[RowBackOdd];
    colors.m_crRowBackEven = m_Colors[RowBackEven];
    colors.m_crRowBackSpecial = m_Colors[RowBackSpecial];
    colors.m_crRowTextSpecial = m_Colors[RowTextSpecial];
    colors.Write(m_strProfile);
    m_Font.Write(m_strProfile, m_Colors[RowTextOdd]);
    QDialog::accept();
}

// True on OK, by which time the profile has already been written.
bool RunListColorsDialog(QWidget* parent, const QString& profileName, bool specialRows) {
    CListCtrlVisualSetupDlg dlg(profileName, specialRows, parent);
    return CModalSeam::Exec(&dlg);
}
