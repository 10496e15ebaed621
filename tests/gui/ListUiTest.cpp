/*
 * Runs the extended list view and its helpers under Qt through a test subclass whose cells are
 * computed from row and column, counting every cell request, sort and selection notification. A
 * fixture gives each test a temporary settings home, answers modal dialogs through the modal seam,
 * and replaces menu display with a hook that records each command item shown and returns the one
 * whose id is m_nChoose. The tests cover column specs read from and written to the profile,
 * colours and font, lazy cell fetching and span selection over a million rows, mouse and key
 * selection, remembered selection, context and header menus, printing to PDF, the base keyword
 * pane and the clipboard.
 */
#include "core/app/CSettingsStore.h"
#include "core/project/COrmondDoc.h"
#include "gui/command/CModalSeam.h"
#include "gui/command/CommandIds.h"
#include "gui/listui/CBaseKeywordList.h"
#include "gui/listui/CListColors.h"
#include "gui/listui/CListFont.h"
#include "gui/listui/CListPrinter.h"
#include "gui/listui/CRowSelectionModel.h"
#include "gui/listui/CXTHeaderCtrlEx.h"
#include "gui/listui/CXTListModel.h"
#include "gui/listui/CXTListViewEx.h"
#include "gui/listui/CopyTextToClipboard.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace SettingsKeys;

// As in the rows tests, this makes gtest print QString values as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Every CTestView takes this as its list name, so it is both the settings section read and written
// here and the profile name in dialog requests.
const QString kProfile = QStringLiteral("Test List");

// A view over rows whose text is made from the row number, counting what
// the list asks for.
class CTestView : public CXTListViewEx {
public:
    // With nothing stored only three of these four columns appear: the third caption is dropped
    // when the defaults load.
    QString m_strDefault = QStringLiteral("#:w50f,Keyword:w110,Altavista Links:w80,Volume:w120f");
    QString m_strAvailable;
    // 0 means no context menu id of its own; the context-menu test then sees only the appended
    // colours item.
    int m_nMenuId = 0;
    int m_nCalls = 0;
    // INT_MAX and -1 make the first cell request set both bounds; ResetCounts restores them.
    int m_nMinRow = INT_MAX;
    int m_nMaxRow = -1;
    int m_nNotifications = 0;
    // One entry per SortList call, as (column, ascending). Returning true reports the sort as done
    // without reordering any rows.
    QList<QPair<int, bool>> m_Sorts;

    void SetupColumns() override {
        SetListName(kProfile);
        SetDefaultColumns(m_strDefault);
        SetAvailableColumns(m_strAvailable);
        SetContextMenuId(m_nMenuId);
        CXTListViewEx::SetupColumns();
    }
    // Counts each request and widens the row bounds. The "#" column takes the base text, the row
    // number from 1; every other column reads "kw row column".
    QString GetCellText(int row, int column) override {
        ++m_nCalls;
        m_nMinRow = qMin(m_nMinRow, row);
        m_nMaxRow = qMax(m_nMaxRow, row);
        if (IsRowNumberColumn(column))
            return CXTListViewEx::GetCellText(row, column);
        return QStringLiteral("kw %1 %2").arg(row).arg(column);
    }
    // Counted so the selection tests can require exactly one notification per command, even over a
    // million rows.
    void NotifySelectionChanged() override {
        ++m_nNotifications;
        CXTListViewEx::NotifySelectionChanged();
    }
    bool SortList(int column, bool ascending) override {
        m_Sorts.append({column, ascending});
        return true;
    }
    void ResetCounts() {
        m_nCalls = 0;
        m_nMinRow = INT_MAX;
        m_nMaxRow = -1;
    }
};

// A menu item as it was shown.
struct Item {
    int id;
    QString text;
    bool enabled;
    bool checked;
};

// Settings in a temporary home, modal dialogs answered, menus captured.
class ListUi : public ::testing::Test {
protected:
    // The hook stands in for showing a menu. It records each command item with its text, enabled
    // and checked state, then returns the action whose id is m_nChoose, or null as if dismissed.
    // The menu factory is cleared so no earlier factory supplies menus.
    void SetUp() override {
        CModalSeam::SetTestMode(true);
        CModalSeam::Reset();
        CXTListBase::SetMenuExec([this](QMenu& menu, const QPoint&) -> QAction* {
            ++m_nMenusShown;
            m_Shown.clear();
            CXTListBase::ForEachCommand(&menu, [&](QAction* a, int id) {
                m_Shown.append({id, a->text(), a->isEnabled(), a->isChecked()});
            });
            QAction* chosen = nullptr;
            CXTListBase::ForEachCommand(&menu, [&](QAction* a, int id) {
                if (id == m_nChoose)
                    chosen = a;
            });
            return chosen;
        });
        CXTListBase::SetMenuFactory({});
    }
    void TearDown() override {
        CXTListBase::SetMenuExec({});
        CXTListBase::SetMenuFactory({});
        CModalSeam::Reset();
    }
    // Sends a mouse context-menu event straight to the viewport at the given point, with the
    // matching global position.
    static void RightClick(QAbstractScrollArea& list, QPoint pos = QPoint(5, 5)) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list.viewport(), &event);
    }

    TestSupport::ScopedSettingsHome m_Home;
    int m_nMenusShown = 0;
    int m_nChoose = 0;
    QList<Item> m_Shown;
};

// Reduces captured items to their ids, in menu order.
QList<int> Ids(const QList<Item>& items) {
    QList<int> ids;
    for (const auto& i : items)
        ids << i.id;
    return ids;
}

// Describes each column as caption|width|mode joined by " ; ". Stretch shows as "stretch", Fixed
// as "fixed" and any other resize mode as "free".
QString Layout(CXTListBase& list) {
    QStringList parts;
    CXTHeaderCtrlEx* header = list.GetHeaderCtrl();
    for (int i = 0; i < list.GetColumnCount(); ++i) {
        const char* mode = header->sectionResizeMode(i) == QHeaderView::Stretch ? "stretch"
                           : header->sectionResizeMode(i) == QHeaderView::Fixed ? "fixed"
                                                                                : "free";
        parts
            << QStringLiteral("%1|%2|%3").arg(list.GetColumnCaption(i)).arg(header->sectionSize(i)).arg(mode);
    }
    return parts.join(QStringLiteral(" ; "));
}

} // namespace

TEST_F(ListUi, ColumnSpecificationsAreReadAppliedAndStored) {
    struct Case {
        QString stored;  // "Columns" in the profile (null: none)
        QString applied; // given to ApplyColumnSpec (empty: none)
        QString layout;  // captions, widths, resize modes
        QString written; // BuildColumnSpec with widths
    };
    const QList<Case> cases = {
        // Nothing stored: the default columns, without the retired column.
        // All but one frozen: that one fills the list (400 pixels wide).
        {QString(), QString(), "#|50|fixed ; Keyword|230|stretch ; Volume|120|fixed",
         "#:w50f,Keyword:w230,Volume:w120f"},
        // A stored layout wins over the defaults; an empty one does not.
        {"Keyword:w200,Volume:w70,#:w40f", QString(), "Keyword|200|free ; Volume|70|free ; #|40|fixed",
         "Keyword:w200,Volume:w70,#:w40f"},
        {"", QString(), "#|50|fixed ; Keyword|230|stretch ; Volume|120|fixed",
         "#:w50f,Keyword:w230,Volume:w120f"},
        // A width of 0 is shown so and written without a width.
        {QString(), "Keyword:w0,Volume", "Keyword|0|free ; Volume|100|free", "Keyword,Volume:w100"},
        {QString(), "A:w50f;B:w60f\tC", "A|50|fixed ; B|60|fixed ; C|290|stretch", "A:w50f,B:w60f,C:w290"},
        // Widths beyond what a header can hold are kept within bounds.
        {QString(), "X:w99999999999f,Y:w-7,Z:w5", "X|32767|fixed ; Y|0|free ; Z|5|free", "X:w32767f,Y,Z:w5"},
    };
    // Each case starts from an empty profile section, may store a spec, builds a view 400 pixels
    // wide inside its frame and may apply a spec. Destroying the view at the end of the inner
    // block writes its layout back.
    for (const Case& c : cases) {
        CSettingsStore::DeleteProfileSection(kProfile);
        if (!c.stored.isNull())
            CSettingsStore::Set(ListColumns.In(kProfile), c.stored);
        {
            CTestView view;
            // Adding the frame on both sides leaves 400 pixels for the columns, the width the
            // stretch sums below assume.
            view.resize(400 + view.frameWidth() * 2, 300);
            view.Create();
            if (!c.applied.isEmpty()) {
                ASSERT_TRUE(view.ApplyColumnSpec(c.applied));
            }
            view.show();
            QCoreApplication::processEvents();
            // When every column but one is frozen, that one stretches over the rest: 400 − 50 −
            // 120 = 230 for Keyword, 400 − 50 − 60 = 290 for C. With two free columns nothing
            // stretches, and the width-less Volume gets 100.
            EXPECT_EQ(Layout(view), c.layout) << c.applied.toStdString();
            EXPECT_EQ(view.BuildColumnSpec(true), c.written);
            // The width-less form must equal the written spec reparsed and rebuilt without widths.
            EXPECT_EQ(view.BuildColumnSpec(false), CColumnSpec::Build(CColumnSpec::Parse(c.written), false));
        }
        // Closing the view stores its layout.
        EXPECT_EQ(CSettingsStore::Get(ListColumns.In(kProfile)), c.written);
    }

    // No specification anywhere: nothing to apply.
    CSettingsStore::DeleteProfileSection(kProfile);
    CTestView bare;
    bare.m_strDefault.clear();
    bare.Create();
    // With no defaults, nothing stored and no argument, there is nothing to apply: the call fails
    // and no column is made.
    EXPECT_FALSE(bare.ApplyColumnSpec());
    EXPECT_EQ(bare.GetColumnCount(), 0);
}

TEST_F(ListUi, ColorsAndFontComeFromTheProfileAndGoBackToIt) {
    // 0x00BBGGRR: 0x000000FF is red.
    CSettingsStore::Set(RowBackOdd.In(kProfile), 0x0000FF);
    // In this order 0xFF0000 is blue and 0x00FF00 green. Only the odd-row text colour is set, so
    // even rows keep black text.
    CSettingsStore::Set(RowBackEven.In(kProfile), 0xFF0000);
    CSettingsStore::Set(RowTextOdd.In(kProfile), 0x00FF00);
    // A negative height is a pixel size, so -20 gives 20 pixels; weight 400 reads back as
    // QFont::Normal.
    CSettingsStore::Set(FontHeight.In(kProfile), -20);
    CSettingsStore::Set(FontWeight.In(kProfile), 400);
    CSettingsStore::Set(FontItalic.In(kProfile), 1);
    CSettingsStore::Set(FontFaceName.In(kProfile), QStringLiteral("DejaVu Sans"));

    CTestView view;
    view.Create();
    view.SetItemCount(4);
    CXTListModel* model = view.GetListModel();
    auto back = [&](int row) {
        return model->data(model->index(row, 1), Qt::BackgroundRole).value<QBrush>().color();
    };
    auto text = [&](int row) {
        return model->data(model->index(row, 1), Qt::ForegroundRole).value<QBrush>().color();
    };
    // Row 0 takes the odd colours and row 1 the even ones, alternating from there.
    EXPECT_EQ(back(0), QColor(255, 0, 0));
    EXPECT_EQ(back(1), QColor(0, 0, 255));
    EXPECT_EQ(back(2), QColor(255, 0, 0));
    EXPECT_EQ(text(0), QColor(0, 255, 0));
    EXPECT_EQ(text(1), QColor(0, 0, 0));
    EXPECT_EQ(view.font().pixelSize(), 20);
    EXPECT_EQ(view.font().weight(), QFont::Normal);
    EXPECT_TRUE(view.font().italic());
    EXPECT_EQ(view.font().family(), QStringLiteral("DejaVu Sans"));

    // A disabled list draws every row alike in the window's colours.
    view.setEnabled(false);
    EXPECT_EQ(back(0), back(1));
    view.setEnabled(true);

    // Written back: the six colours as plain decimal values in one section.
    CListColors colors = view.GetColors();
    colors.m_crRowBackSpecial = CListColors::FromQColor(QColor(208, 255, 208));
    view.SetColors(colors);
    EXPECT_TRUE(view.StoreColors());
    // (208, 255, 208) is stored as 0xD0FFD0 = 13696976, and the odd back colour 0x0000FF as 255.
    EXPECT_EQ(CSettingsStore::Get(RowBackSpecial.In(kProfile)), 13696976);
    EXPECT_EQ(CSettingsStore::Get(RowBackOdd.In(kProfile)), 255);
    EXPECT_EQ(CListColors::Read(kProfile), colors);
    // 16772075 is 0xFFEBEB: red 0xEB = 235, green 0xEB = 235, blue 0xFF = 255.
    EXPECT_EQ(CListColors::ToQColor(16772075), QColor(235, 235, 255));

    // The font record goes to the store and comes back field for field.
    CListFont font = CListFont::Read(kProfile);
    font.m_lfUnderline = 1;
    font.m_lfPitchAndFamily = 0x22;
    // Write also takes a font colour, stored under its own key beside the row colours.
    ASSERT_TRUE(font.Write(kProfile, 0x123456));
    EXPECT_EQ(CListFont::Read(kProfile), font);
    EXPECT_EQ(CSettingsStore::Get(FontColor.In(kProfile)), 0x123456);
    EXPECT_EQ(CSettingsStore::Get(RowBackOdd.In(kProfile)), 255); // untouched by the font

    // A face name longer than a font record holds: the whole stored font is
    // ignored.
    CSettingsStore::Set(FontFaceName.In(kProfile), QString(40, QLatin1Char('x')));
    EXPECT_EQ(CListFont::Read(kProfile), CListFont());
    // With the stored font rejected, reloading falls back to the default record, which shows as 12
    // pixels at weight 800.
    view.ReloadColorsAndFont(true);
    EXPECT_EQ(view.font().pixelSize(), 12);
    EXPECT_EQ(view.font().weight(), 800);

    // Fixed colours are neither read nor stored.
    CTestView fixed;
    // Set before Create. The view then keeps default colours and StoreColors declines to write.
    fixed.SetColorsFixed(true);
    fixed.Create();
    EXPECT_EQ(fixed.GetColors(), CListColors());
    EXPECT_FALSE(fixed.StoreColors());
}

TEST_F(ListUi, OnlyRowsOnScreenAreAskedFor) {
    CTestView view;
    view.Create();
    view.resize(300, 200);
    // A million rows are set, yet no cell is asked for until the view paints.
    view.SetItemCount(1'000'000);
    EXPECT_EQ(view.m_nCalls, 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // grab() forces a paint, which asks only for the rows in view.
    view.grab();
    // Rows that fit the viewport plus two for partly shown rows bound the highest row a paint may
    // touch.
    const int visibleRows = view.viewport()->height() / view.rowHeight(0) + 2;
    EXPECT_GT(view.m_nCalls, 0);
    EXPECT_EQ(view.m_nMinRow, 0);
    EXPECT_LE(view.m_nMaxRow, visibleRows);
    // At most four requests per visible cell; reading every row would mean millions.
    EXPECT_LE(view.m_nCalls, 4 * visibleRows * view.GetColumnCount());

    view.ResetCounts();
    // Selecting a far row brings it into view, so the next paint asks only for rows near 700,000.
    view.SelectRow(700'000);
    view.grab();
    EXPECT_GE(view.m_nMinRow, 700'000 - visibleRows);
    EXPECT_LE(view.m_nMaxRow, 700'000 + visibleRows);
    EXPECT_LE(view.m_nCalls, 4 * visibleRows * view.GetColumnCount());
}

TEST_F(ListUi, SelectionCommandsOnAMillionRows) {
    CTestView view;
    view.Create();
    const int n = 1'000'000;
    view.SetItemCount(n);

    view.m_nNotifications = 0;
    // Selecting a million rows sends one selection notification, not one per row.
    ASSERT_TRUE(view.OnCmdMsg(CXTListViewEx::kSelectAll));
    EXPECT_EQ(view.m_nNotifications, 1);
    EXPECT_EQ(view.GetSelectedCount(), n);
    EXPECT_TRUE(view.IsRowSelected(n - 1));

    view.m_nNotifications = 0;
    ASSERT_TRUE(view.OnCmdMsg(CXTListViewEx::kInvertSelection));
    EXPECT_EQ(view.m_nNotifications, 1);
    EXPECT_EQ(view.GetSelectedCount(), 0);

    // Blocks of 1000 rows, every other block: 500 selection ranges.
    QList<int> rows;
    for (int r = 0; r < n; ++r)
        if ((r / 1000) % 2 == 1)
            rows.append(r);
    view.SelectRows(rows);
    EXPECT_EQ(view.GetSelectedCount(), n / 2);
    // Rows 1000–1999, 3000–3999 and so on, up to 999,999: 500 ranges holding half the rows.
    EXPECT_EQ(view.GetSelectedRanges().size(), 500);
    EXPECT_EQ(view.GetSelectedRows(), rows);

    // Every row is flipped, so the gaps 0–999, 2000–2999 … 998000–998999 become the 500 selected
    // ranges.
    ASSERT_TRUE(view.OnCmdMsg(CXTListViewEx::kInvertKeywordSelection));
    const QList<QPair<int, int>> inverse = view.GetSelectedRanges();
    ASSERT_EQ(inverse.size(), 500);
    EXPECT_EQ(inverse.first(), qMakePair(0, 999));
    EXPECT_EQ(inverse[1], qMakePair(2000, 2999));
    EXPECT_EQ(inverse.last(), qMakePair(998000, 998999));
    EXPECT_FALSE(view.IsRowSelected(1000));
    EXPECT_TRUE(view.IsRowSelected(999));

    ASSERT_TRUE(view.OnCmdMsg(CXTListViewEx::kUnselectAll));
    EXPECT_EQ(view.GetSelectedCount(), 0);

    // Every third row: a third of a million separate spans.
    rows.clear();
    for (int r = 0; r < n; r += 3)
        rows.append(r);
    view.SelectRows(rows);
    // Rows 0, 3, …, 999,999 give ⌈1,000,000 / 3⌉ = 333,334. Inverting leaves 666,666 rows in
    // 333,333 pairs, and 999,999 itself drops out.
    EXPECT_EQ(view.GetSelectedCount(), 333'334);
    ASSERT_TRUE(view.OnCmdMsg(CXTListViewEx::kInvertSelection));
    EXPECT_EQ(view.GetSelectedCount(), 666'666);
    EXPECT_EQ(view.GetSelectedRanges().size(), 333'333);
    EXPECT_FALSE(view.IsRowSelected(999'999));
    EXPECT_TRUE(view.IsRowSelected(999'998));
    EXPECT_FALSE(view.IsRowSelected(3));

    // Unsorted input with repeats and rows outside the list.
    view.SelectRows({12, 10, 11, 11, 40, -1, n, n - 1});
    EXPECT_EQ(view.GetSelectedRanges(), (QList<QPair<int, int>>{{10, 12}, {40, 40}, {n - 1, n - 1}}));

    // Update rules: select all and invert need rows, unselect a selection.
    CCmdUI unselect(CXTListViewEx::kUnselectAll);
    ASSERT_TRUE(view.OnUpdateCmdUI(unselect));
    EXPECT_TRUE(unselect.m_bEnabled);
    view.UnselectAllRows();
    CCmdUI unselectNone(CXTListViewEx::kUnselectAll);
    view.OnUpdateCmdUI(unselectNone);
    EXPECT_FALSE(unselectNone.m_bEnabled);
    // With no rows, select-all is disabled.
    view.SetItemCount(0);
    CCmdUI selectAll(CXTListViewEx::kSelectAllKeywords);
    view.OnUpdateCmdUI(selectAll);
    EXPECT_FALSE(selectAll.m_bEnabled);
}

TEST(RowSelection, SpansCombineAndFollowInsertedAndRemovedRows) {
    using Spans = CRowSelectionModel::Spans;
    const Spans a = {{0, 4}, {10, 14}, {20, 20}};
    const Spans b = {{3, 11}, {15, 19}, {30, 31}};
    // Union merges overlapping and touching spans: 0–4, 3–11, 10–14, 15–19 and 20 chain into 0–20.
    EXPECT_EQ(CRowSelectionModel::Union(a, b), (Spans{{0, 20}, {30, 31}}));
    // Removing b's rows from a cuts 3–4 from 0–4 and 10–11 from 10–14.
    EXPECT_EQ(CRowSelectionModel::Difference(a, b), (Spans{{0, 2}, {12, 14}, {20, 20}}));
    // Rows in exactly one input are kept. 5–9 comes from b alone, and 12–14, 15–19 and 20 touch,
    // so they join as 12–20.
    EXPECT_EQ(CRowSelectionModel::SymmetricDifference(a, b), (Spans{{0, 2}, {5, 9}, {12, 20}, {30, 31}}));
    EXPECT_EQ(CRowSelectionModel::Difference(a, a), Spans{});
    // Sorting and merging joins 1–2 with 3 and 7–9 with 8–12; the inverted {5,4} is dropped.
    Spans messy = {{7, 9}, {1, 2}, {3, 3}, {8, 12}, {5, 4}};
    CRowSelectionModel::Normalize(messy);
    EXPECT_EQ(messy, (Spans{{1, 3}, {7, 12}}));

    // Rows inserted inside a span split it; removed rows take their
    // selection with them and later rows move up.
    QStandardItemModel model(30, 1);
    CRowSelectionModel selection(&model);
    // 40–50 lies past the 30 model rows and is dropped.
    selection.SetRanges({{2, 5}, {10, 12}, {40, 50}});
    EXPECT_EQ(selection.Ranges(), (Spans{{2, 5}, {10, 12}})); // kept to the model's rows
    // Two rows inserted at 4 split 2–5 into 2–3 and 6–7 and push 10–12 down to 12–14.
    model.insertRows(4, 2);
    EXPECT_EQ(selection.Ranges(), (Spans{{2, 3}, {6, 7}, {12, 14}}));
    // Removing rows 3–6 drops rows 3 and 6. Old row 7 moves to 3 and joins row 2, and 12–14 moves
    // up to 8–10, so 5 rows stay selected.
    model.removeRows(3, 4);
    EXPECT_EQ(selection.Ranges(), (Spans{{2, 3}, {8, 10}}));
    EXPECT_EQ(selection.SelectedCount(), 5);

    // A drag in progress (Current) replaces itself until a plain command
    // settles it.
    selection.ClearRows();
    selection.select(QItemSelection(model.index(1, 0), model.index(3, 0)), QItemSelectionModel::Select);
    selection.select(model.index(5, 0), QItemSelectionModel::Select);
    selection.select(QItemSelection(model.index(5, 0), model.index(9, 0)),
                     QItemSelectionModel::SelectCurrent);
    EXPECT_EQ(selection.Ranges(), (Spans{{1, 3}, {5, 9}}));
    // A second SelectCurrent replaces the current 5–9 with 5–6 instead of adding to it.
    selection.select(QItemSelection(model.index(5, 0), model.index(6, 0)),
                     QItemSelectionModel::SelectCurrent);
    EXPECT_EQ(selection.Ranges(), (Spans{{1, 3}, {5, 6}}));
    // Toggle settles the drag and flips row 2, splitting 1–3.
    selection.select(model.index(2, 0), QItemSelectionModel::Toggle);
    EXPECT_EQ(selection.Ranges(), (Spans{{1, 1}, {3, 3}, {5, 6}}));
    // ClearAndSelect leaves row 8 alone.
    selection.select(model.index(8, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(selection.Ranges(), (Spans{{8, 8}}));
}

TEST_F(ListUi, ClicksAndKeysSelectRows) {
    CTestView view;
    view.Create();
    view.resize(400, 300);
    view.SetItemCount(100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget* vp = view.viewport();
    // The centre of the row's cell in column 1, where a click lands on that row.
    auto at = [&](int row) { return view.visualRect(view.GetListModel()->index(row, 1)).center(); };

    QTest::mouseClick(vp, Qt::LeftButton, {}, at(2));
    EXPECT_EQ(view.GetSelectedRows(), QList<int>{2});
    // Shift extends from the anchor at row 2 through row 5.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, at(5));
    EXPECT_EQ(view.GetSelectedRows(), (QList<int>{2, 3, 4, 5}));
    // Control toggles one row in and out, leaving the rest.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, at(3));
    EXPECT_EQ(view.GetSelectedRows(), (QList<int>{2, 4, 5}));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, at(8));
    EXPECT_EQ(view.GetSelectedRows(), (QList<int>{2, 4, 5, 8}));
    // A right press on a selected row keeps the selection; on another row
    // it selects that row alone.
    QTest::mousePress(vp, Qt::RightButton, {}, at(4));
    QTest::mouseRelease(vp, Qt::RightButton, {}, at(4));
    EXPECT_EQ(view.GetSelectedCount(), 4);
    QTest::mousePress(vp, Qt::RightButton, {}, at(6));
    QTest::mouseRelease(vp, Qt::RightButton, {}, at(6));
    EXPECT_EQ(view.GetSelectedRows(), QList<int>{6});
    // A plain click on a selected row of several leaves that row alone.
    view.SelectRows({6, 7, 9});
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(7));
    EXPECT_EQ(view.GetSelectedRows(), QList<int>{7});
    // Keys: Down moves the selection, Shift+Down extends it.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.GetSelectedRows(), QList<int>{8});
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view.GetSelectedRows(), (QList<int>{8, 9, 10}));
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(view.GetSelectedRows(), (QList<int>{8, 9}));
    // Typing searches nothing: it always lands on the first row.
    QTest::keyClicks(&view, QStringLiteral("kw 5"));
    EXPECT_EQ(view.GetSelectedRows(), QList<int>{0});
}

TEST_F(ListUi, LastSingleSelectionIsRememberedAndRestored) {
    {
        CTestView view;
        view.Create();
        view.SetItemCount(50);
        // OnInitialUpdate selects the stored row, or row 0 when none is stored.
        view.OnInitialUpdate();
        EXPECT_EQ(view.GetSelectedRows(), QList<int>{0}); // nothing stored: row 0
        // Selecting a single row stores it at once under the profile.
        view.SelectRow(17);
        EXPECT_EQ(CSettingsStore::Get(LastSingleSelection.In(kProfile)), 17);
        // Several rows selected: the stored row stays.
        view.SelectRow(20, false);
        EXPECT_EQ(view.GetSelectedCount(), 2);
        EXPECT_EQ(CSettingsStore::Get(LastSingleSelection.In(kProfile)), 17);
    }
    // The first view is gone; a new one with the same profile restores row 17.
    CTestView next;
    next.Create();
    next.SetItemCount(50);
    next.OnInitialUpdate();
    EXPECT_EQ(next.GetSelectedRows(), QList<int>{17});
    // A stored row beyond the list selects nothing.
    CSettingsStore::Set(LastSingleSelection.In(kProfile), 99);
    CTestView shorter;
    shorter.Create();
    shorter.SetItemCount(50);
    shorter.OnInitialUpdate();
    EXPECT_EQ(shorter.GetSelectedCount(), 0);
}

TEST_F(ListUi, ContextMenuAppendsColorsAndColumnsAndRunsTheChoice) {
    // Only menu 424 gets items from this factory; any other id gets no menu from it.
    CXTListBase::SetMenuFactory([](int id, QWidget* parent) -> QMenu* {
        if (id != 424)
            return nullptr;
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("&Select All"))->setData(CommandIds::RowsSelectAll);
        menu->addAction(QStringLiteral("&Unselect All"))->setData(CommandIds::RowsUnselectAll);
        return menu;
    });
    CTestView view;
    view.m_nMenuId = 424;
    view.m_strAvailable = QStringLiteral("#:w50f,Keyword:w110,Volume:w120f");
    view.Create();
    view.resize(300, 200);

    // An empty list shows no menu.
    RightClick(view);
    EXPECT_EQ(m_nMenusShown, 0);

    view.SetItemCount(10);
    RightClick(view);
    ASSERT_EQ(m_nMenusShown, 1);
    // The list appends colours-and-fonts and column setup after the factory's two items. Column
    // setup is present because available columns are set.
    EXPECT_EQ(Ids(m_Shown), (QList<int>{CommandIds::RowsSelectAll, CommandIds::RowsUnselectAll,
                                        CommandIds::RowsColorsAndFonts, CommandIds::RowsSetupColumns}));
    // "&&" shows as a literal ampersand in menu text.
    EXPECT_EQ(m_Shown[2].text, QStringLiteral("Colors && Fonts..."));
    EXPECT_EQ(m_Shown[3].text, QStringLiteral("Setup Columns..."));
    EXPECT_TRUE(m_Shown[0].enabled);
    // Unselect is disabled because no row is selected yet.
    EXPECT_FALSE(m_Shown[1].enabled); // nothing selected to unselect

    // The chosen item runs on the list.
    m_nChoose = CommandIds::RowsSelectAll;
    RightClick(view);
    EXPECT_EQ(view.GetSelectedCount(), 10);

    // Fixed colours and no available columns: the menu as it is; no menu id:
    // nothing at all.
    CTestView plain;
    plain.m_nMenuId = 424;
    plain.SetColorsFixed(true);
    plain.Create();
    plain.SetItemCount(3);
    RightClick(plain);
    EXPECT_EQ(Ids(m_Shown), (QList<int>{CommandIds::RowsSelectAll, CommandIds::RowsUnselectAll}));
    CTestView none;
    none.Create();
    none.SetItemCount(3);
    RightClick(none);
    // Without a menu id only the colours item appears.
    EXPECT_EQ(Ids(m_Shown), QList<int>{CommandIds::RowsColorsAndFonts});
}

TEST_F(ListUi, HeaderMenuSortsAlignsAndHandsColumnSetupToTheList) {
    CTestView view;
    view.m_strDefault = QStringLiteral("#:w50f,Keyword:w110,Volume:w120");
    view.m_strAvailable = QStringLiteral("#:w50f,Keyword:w110,Volume:w120f");
    view.Create();
    CXTHeaderCtrlEx* header = view.GetHeaderCtrl();

    // A click sorts; a second click on the same column reverses the order.
    Q_EMIT header->sectionClicked(1);
    Q_EMIT header->sectionClicked(1);
    Q_EMIT header->sectionClicked(2);
    // Each entry is (column, ascending). The first click sorts ascending, a second click on the
    // same column descending, and a new column ascending again.
    EXPECT_EQ(view.m_Sorts, (QList<QPair<int, bool>>{{1, true}, {1, false}, {2, true}}));

    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(header->CreateHeaderMenu(2));
    ASSERT_TRUE(menu);
    QList<Item> items;
    CXTListBase::ForEachCommand(menu.get(), [&](QAction* a, int id) {
        items.append({id, a->text(), a->isEnabled(), a->isChecked()});
    });
    EXPECT_EQ(Ids(items), (QList<int>{CommandIds::HeaderSortAscending, CommandIds::HeaderSortDescending,
                                      CommandIds::HeaderAlignLeft, CommandIds::HeaderAlignCenter,
                                      CommandIds::HeaderAlignRight, CommandIds::RowsSetupColumns}));
    // The check marks follow the last sort, on column 2 ascending, and the column's left
    // alignment.
    EXPECT_TRUE(items[0].checked); // column 2 sorted ascending
    EXPECT_FALSE(items[1].checked);
    EXPECT_TRUE(items[2].checked); // left aligned

    // RunHeaderCommand runs a header command on a column without showing the menu.
    header->RunHeaderCommand(CXTHeaderCtrlEx::kAlignRight, 2);
    EXPECT_EQ(view.GetListModel()->Alignment(2), Qt::AlignRight);
    header->RunHeaderCommand(CXTHeaderCtrlEx::kSortDescending, 0);
    EXPECT_EQ(view.m_Sorts.last(), qMakePair(0, false));

    // "Columns..." reaches the list's column setup, after the event loop.
    int setups = 0;
    CXTListViewEx::SetColumnSetupDialog(
        [&](QWidget*, const CXTListViewEx::ColumnSetupRequest& r, QString& out) {
            ++setups;
            EXPECT_EQ(r.profileName, kProfile);
            EXPECT_EQ(r.currentColumns, QStringLiteral("#:w50f,Keyword:w110,Volume:w120"));
            out = QStringLiteral("Volume:w90,Keyword:w80");
            return true;
        });
    header->RunHeaderCommand(CXTHeaderCtrlEx::kSetupColumns, 1);
    // The setup is queued, so the dialog runs only once pending events are processed.
    EXPECT_EQ(setups, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(view.BuildColumnSpec(true), QStringLiteral("Volume:w90,Keyword:w80"));
    EXPECT_EQ(CSettingsStore::Get(ListColumns.In(kProfile)), QStringLiteral("Volume:w90,Keyword:w80"));
    CXTListViewEx::SetColumnSetupDialog({});

    // Menu 402 from the frame's menu table: its items arrive wired to the
    // command route and disabled there; the header takes them over.
    int routed = 0;
    CXTListBase::SetMenuFactory([&](int id, QWidget* parent) -> QMenu* {
        if (id != CXTHeaderCtrlEx::kHeaderMenuId)
            return nullptr;
        auto* m = new QMenu(parent);
        for (int cmd : {CommandIds::HeaderSortAscending, CommandIds::HeaderSortDescending,
                        CommandIds::RowsSetupColumns}) {
            QAction* a = m->addAction(QStringLiteral("item %1").arg(cmd));
            // ForEachCommand takes the id from this property, since these actions carry no data.
            a->setProperty("lexoCommandId", cmd);
            a->setEnabled(false);
            // Counts any trigger that still reaches the frame's own connection.
            QObject::connect(a, &QAction::triggered, [&routed] { ++routed; });
        }
        return m;
    });
    std::unique_ptr<QMenu> table(header->CreateHeaderMenu(1));
    ASSERT_TRUE(table);
    items.clear();
    CXTListBase::ForEachCommand(table.get(), [&](QAction* a, int id) {
        items.append({id, a->text(), a->isEnabled(), a->isChecked()});
        // Each item is triggered; routed staying 0 shows the header re-enabled and took over every
        // item.
        a->trigger();
    });
    EXPECT_EQ(Ids(items), (QList<int>{CommandIds::HeaderSortAscending, CommandIds::HeaderSortDescending,
                                      CommandIds::RowsSetupColumns}));
    for (const Item& i : items)
        EXPECT_TRUE(i.enabled) << i.id;
    EXPECT_EQ(routed, 0);

    // Without column setup the header menu has no "Columns...".
    CTestView noSetup;
    noSetup.Create();
    std::unique_ptr<QMenu> plain(noSetup.GetHeaderCtrl()->CreateHeaderMenu(0));
    ASSERT_TRUE(plain);
    items.clear();
    CXTListBase::ForEachCommand(plain.get(), [&](QAction* a, int id) {
        items.append({id, a->text(), true, false});
    });
    EXPECT_EQ(Ids(items), (QList<int>{CommandIds::HeaderSortAscending, CommandIds::HeaderSortDescending,
                                      CommandIds::HeaderAlignLeft, CommandIds::HeaderAlignCenter,
                                      CommandIds::HeaderAlignRight}));
}

TEST_F(ListUi, PrintsPagesToPdf) {
    QTemporaryDir dir;
    CTestView view;
    view.Create();

    // An empty list prints nothing and opens no dialog.
    EXPECT_FALSE(view.PrintList(true));
    EXPECT_FALSE(view.PrintPreviewList());

    view.SetItemCount(500);
    auto pdfPrinter = [&](const QString& name) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath(name));
        return printer;
    };
    auto pdfPages = [&](const QString& name) {
        const QString pdf = QString::fromLatin1(TestSupport::ReadAll(dir.filePath(name)));
        // Counts page objects: "/Type /Page" not followed by "s", so the "/Pages" tree node is not
        // counted.
        return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    };

    std::unique_ptr<QPrinter> printer = pdfPrinter(QStringLiteral("list.pdf"));
    // A layout prepared on the same printer gives the rows per page that printing uses.
    CListPrinter layout(view, QString(), QString());
    layout.Prepare(*printer);
    const int perPage = layout.GetRowsPerPage();
    ASSERT_GT(perPage, 0);
    // Ceiling division: with, say, 40 rows a page, 500 rows need 13 pages.
    const int expectedPages = (500 + perPage - 1) / perPage;
    EXPECT_EQ(view.PrintToPrinter(*printer), expectedPages);
    EXPECT_EQ(pdfPages(QStringLiteral("list.pdf")), expectedPages);
    // Every row was asked for once per printed cell.
    EXPECT_EQ(view.m_nMaxRow, 499);

    // A page range set on the printer is honoured.
    std::unique_ptr<QPrinter> ranged = pdfPrinter(QStringLiteral("range.pdf"));
    ranged->setFromTo(2, 2);
    // With from and to both 2, exactly one page is printed.
    EXPECT_EQ(view.PrintToPrinter(*ranged), 1);
    EXPECT_EQ(pdfPages(QStringLiteral("range.pdf")), 1);

    // The preview draws through the same printing.
    std::unique_ptr<QPrinter> preview = pdfPrinter(QStringLiteral("preview.pdf"));
    CModalSeam::PushDialog([&](QDialog* dialog) {
        auto* p = qobject_cast<QPrintPreviewDialog*>(dialog);
        EXPECT_TRUE(p);
        if (p)
            Q_EMIT p->paintRequested(preview.get());
        // Returning false closes the preview as if cancelled, yet PrintPreviewList still reports
        // true after painting.
        return false;
    });
    EXPECT_TRUE(view.PrintPreviewList());
    EXPECT_EQ(pdfPages(QStringLiteral("preview.pdf")), expectedPages);

    // The print dialog cancelled: nothing printed.
    EXPECT_FALSE(view.PrintList(true));
}

TEST_F(ListUi, BaseKeywordListShowsAndPicksTheProjectsKeywords) {
    COrmondDoc doc;
    int updates = 0;
    // Counts the document's current-row signal, to check that picking a row emits it once.
    QObject::connect(&doc, &COrmondDoc::CurrentRowChanged, [&](int) { ++updates; });
    int index = -1;
    for (const char* kw : {"red shoes", "Blue Socks", "green hat"})
        doc.FindOrAddKeywordRow(QString::fromLatin1(kw), index);

    // First start: the pane's rows start pale green.
    {
        CBaseKeywordList list;
        list.SetDocument(&doc);
        list.Create();
        // On a first start, creating the pane writes pale green 0xD0FFD0 into its profile.
        EXPECT_EQ(CSettingsStore::Get(RowBackOdd.In(kBaseKeywordList)), 0xD0FFD0);
        EXPECT_EQ(list.GetColors().RowBack(0), QColor(208, 255, 208));
        EXPECT_EQ(list.BuildColumnSpec(false), QStringLiteral("#,Keyword"));
        EXPECT_TRUE(list.GetHeaderCtrl()->isHidden());
        // "Keyword" fills what "#" leaves of the pane.
        EXPECT_TRUE(list.GetHeaderCtrl()->IsAutoSizing());
        list.resize(300 + 2 * list.frameWidth(), 200);
        list.show();
        QCoreApplication::processEvents();
        // "#" keeps 50 and Keyword fills the rest: 300 − 50 = 250.
        EXPECT_EQ(list.GetColumns()[0].width, 50);
        EXPECT_EQ(list.GetColumns()[1].width, 250);

        // The row count comes from the document's research table.
        list.SetItemCount(doc.m_ResearchTable.GetRowCount());
        EXPECT_EQ(list.GetCellText(1, 0), QStringLiteral("2"));
        EXPECT_EQ(list.GetCellText(1, 1), QStringLiteral("Blue Socks"));

        // Picking a row makes it the current base keyword.
        updates = 0;
        list.SelectRow(1);
        EXPECT_EQ(doc.m_nCurrentRow, 1);
        EXPECT_EQ(updates, 1);
        // "KEYWORD" finds the Keyword column; an absent caption gives an empty string.
        EXPECT_EQ(list.GetSelectedCellText(QStringLiteral("KEYWORD")), QStringLiteral("Blue Socks"));
        EXPECT_EQ(list.GetSelectedCellText(QStringLiteral("Volume")), QString());

        // Equal ignoring case first; then containing, from after the selection.
        EXPECT_TRUE(list.FindAndSelectRow(1, QStringLiteral("GREEN HAT")));
        EXPECT_EQ(list.GetSelectedRows(), QList<int>{2});
        // The search starts after row 2, wraps, and finds "red shoes" in row 0. The next search
        // starts after row 0 and finds "Blue Socks".
        EXPECT_TRUE(list.FindAndSelectRow(1, QStringLiteral("e")));
        EXPECT_EQ(list.GetSelectedRows(), QList<int>{0});
        EXPECT_TRUE(list.FindAndSelectRow(1, QStringLiteral("e")));
        EXPECT_EQ(list.GetSelectedRows(), QList<int>{1});
        // The trailing space means no row matches, so the selection and the current row stay.
        EXPECT_FALSE(list.FindAndSelectRow(1, QStringLiteral("SOCKS ")));
        EXPECT_EQ(list.GetSelectedRows(), QList<int>{1});
        EXPECT_EQ(doc.m_nCurrentRow, 1);
    }
    // Not the first start: the stored colour stays (closing stored its own).
    CSettingsStore::Set(RunCount, 3);
    CSettingsStore::Set(RowBackOdd.In(kBaseKeywordList), 0x112233);
    CBaseKeywordList later;
    later.Create();
    EXPECT_EQ(CSettingsStore::Get(RowBackOdd.In(kBaseKeywordList)), 0x112233);

    // The menu goes to the frame and shows only when there are rows.
    CXTListBase::SetMenuFactory([](int id, QWidget* parent) -> QMenu* {
        auto* menu = new QMenu(parent);
        // Only menu 145 gets the copy-all id; any other id would give 1.
        menu->addAction(QStringLiteral("Copy All Keywords"))
            ->setData(id == 145 ? CommandIds::IdeasCopyAll : 1);
        return menu;
    });
    RightClick(later);
    // With no rows, a right click shows no menu.
    EXPECT_EQ(m_nMenusShown, 0);
    later.SetItemCount(2);
    RightClick(later);
    EXPECT_EQ(Ids(m_Shown), QList<int>{CommandIds::IdeasCopyAll});
}

TEST(Clipboard, CopiesUnicodeText) {
    // CRLF, accented and CJK characters must come back from the clipboard unchanged.
    const QString text = QStringLiteral("red shoes\r\nblaue Schuhe \u00e4\u00f6\u00fc \u4e2d\u6587");
    ASSERT_TRUE(CopyTextToClipboard(text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}
