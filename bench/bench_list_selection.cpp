// A keyword list of a million entries in the workshop's list view (offscreen):
// opening it, scrolling it, and the selection commands select all, invert and
// "Containing Terms Anywhere" with 100 terms, each beside Qt's own selection
// model doing the same on a table of as many rows.
//
//   bench_list_selection [--rows N] [--runs R] [--peer-invert-rows M]
//
// Prints the median of R runs (5 by default) in milliseconds. Qt's model
// inverts a selection of many ranges in time that grows with their square,
// so its invert runs on M rows (30,000 by default).
#include "core/project/COrmondDoc.h"
#include "gui/command/CModalSeam.h"
#include "gui/dialogs/CMultiRowEntryDlg.h"
#include "gui/listviews/CKwListView.h"

#include "BenchPhrases.h"
#include "BenchTiming.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchTiming::Median;
using BenchTiming::Ms;
using BenchPhrases::Phrase;

// The peer: a table of N empty rows and Qt's own selection model.
class CRowsModel : public QAbstractTableModel {
public:
    explicit CRowsModel(int rows) : m_nRows(rows) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_nRows; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_nRows;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The list views store their columns and colours: not in the user's settings.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    int rows = 1000000, runs = 5, peerInvertRows = 30000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--peer-invert-rows"))
            peerInvertRows = qMax(3, args[i + 1].toInt());
    }
    CModalSeam::SetTestMode(true);

    QRandomGenerator rng(42);
    COrmondDoc doc;
    CUndoStringArray& list = *doc.GetKeywordList(0);
    list.reserve(rows);
    for (int i = 0; i < rows; ++i)
        list.append(Phrase(rng));
    // 100 terms: two-word pieces, some found often, some rarely.
    QStringList terms;
    while (terms.size() < 100) {
        const QString t = BenchPhrases::Word(rng) + QLatin1Char(' ') + BenchPhrases::Word(rng);
        if (!terms.contains(t))
            terms << t;
    }
    const QString termText = terms.join(QLatin1Char('\n'));

    CKwListView view;
    view.SetDocument(&doc);
    view.SetListName(COrmondDoc::ListNames()[0]);
    view.resize(900, 700);
    const double open = Ms([&] {
        view.show();
        view.OnInitialUpdate();
        view.viewport()->repaint();
    });

    // Scrolling: the rows on screen drawn at 51 places from top to bottom
    // (rendered into a picture, so the drawing really happens); the slowest counts.
    double slowestScroll = 0;
    QPixmap scrolled;
    QScrollBar* bar = view.verticalScrollBar();
    for (int k = 0; k <= 50; ++k) {
        slowestScroll = std::max(slowestScroll, Ms([&] {
                                     bar->setValue(int(qint64(bar->maximum()) * k / 50));
                                     scrolled = view.viewport()->grab();
                                 }));
    }

    std::vector<double> selectAll, invert, containing, peerAll, peerInvert;
    int containingRows = 0;
    QList<QPair<int, int>> everyThird;
    for (int r = 0; r < rows; r += 3)
        everyThird.append({r, r});
    for (int run = 0; run < runs; ++run) {
        view.UnselectAllRows();
        selectAll.push_back(Ms([&] { view.OnCmdMsg(2155); }));
        view.SelectRanges(everyThird);
        invert.push_back(Ms([&] { view.OnCmdMsg(2156); }));
        view.UnselectAllRows();
        CModalSeam::PushDialog([&](QDialog* d) {
            static_cast<CMultiRowEntryDlg*>(d)->TextBox()->setPlainText(termText);
            return true;
        });
        // The dialog's own making and filling is left out.
        containing.push_back(Ms([&] { view.OnCmdMsg(2154); }));
        containingRows = view.GetSelectedCount();
    }

    std::printf("rows: %d, %d runs, medians in ms\n", rows, runs);
    std::printf("open (item count, first paint): %10.3f\n", open);
    std::printf("slowest scroll step (51 places): %9.3f\n", slowestScroll);
    std::printf("select all (2155): %10.3f\n", Median(selectAll));
    std::printf("invert, every third row selected (2156): %10.3f\n", Median(invert));
    std::printf("containing 100 terms anywhere (2154): %10.3f  (%d rows found)\n", Median(containing),
                containingRows);
    std::fflush(stdout);

    // Qt's own selection model.
    auto peerRun = [&](int n, bool invertToo) {
        CRowsModel model(n);
        QTableView peer;
        peer.setModel(&model);
        peer.setSelectionBehavior(QAbstractItemView::SelectRows);
        QItemSelectionModel* sel = peer.selectionModel();
        QItemSelection third;
        for (int r = 0; r < n; r += 3)
            third.select(model.index(r, 0), model.index(r, 1));
        for (int run = 0; run < runs; ++run) {
            sel->clearSelection();
            if (!invertToo) {
                peerAll.push_back(Ms([&] { peer.selectAll(); }));
                continue;
            }
            sel->select(third, QItemSelectionModel::ClearAndSelect);
            peerInvert.push_back(Ms([&] {
                sel->select(QItemSelection(model.index(0, 0), model.index(n - 1, 1)),
                            QItemSelectionModel::Toggle);
            }));
        }
    };
    peerRun(rows, false);
    std::printf("peer, QItemSelectionModel select all, %d rows: %10.3f\n", rows, Median(peerAll));
    std::fflush(stdout);
    peerRun(peerInvertRows, true);
    std::printf("peer, QItemSelectionModel invert, every third of %d rows: %10.3f\n", peerInvertRows,
                Median(peerInvert));
    // The list view on the same smaller list, for the ratio.
    view.SetItemCount(peerInvertRows);
    std::vector<double> smallInvert;
    QList<QPair<int, int>> smallThird;
    for (int r = 0; r < peerInvertRows; r += 3)
        smallThird.append({r, r});
    for (int run = 0; run < runs; ++run) {
        view.SelectRanges(smallThird);
        smallInvert.push_back(Ms([&] { view.OnCmdMsg(2156); }));
    }
    std::printf("list view invert, every third of %d rows: %10.3f\n", peerInvertRows, Median(smallInvert));
    return 0;
}
