/*
 * Registers the list row commands and the base keyword list's commands with their handlers and,
 * for the row commands, their enable checks. Both lists are fetched through the providers each
 * time a command runs or is checked, so a command acts on the view active at that moment. A
 * handler does nothing, and a row command's check disables it, when a provider is empty or returns
 * no list.
 */
#include "gui/listui/CListRowCommandTarget.h"

#include "gui/listui/CXTListCtrlEx.h"
#include "gui/listui/CXTListViewEx.h"
#include "gui/listui/ListRowCommands.h"

namespace {
const QString kKeywordColumn = QStringLiteral("Keyword");
}

CListRowCommandTarget::CListRowCommandTarget(ActiveListProvider activeList, BaseListProvider baseList)
    : m_activeList(std::move(activeList)), m_baseList(std::move(baseList)) {
    // An empty provider counts as no list.
    auto list = [this]() -> CXTListViewEx* { return m_activeList ? m_activeList() : nullptr; };
    auto hasRows = [list](CCmdUI& ui) {
        CXTListViewEx* v = list();
        ui.Enable(v && v->GetItemCount() > 0);
    };
    auto hasSelection = [list](CCmdUI& ui) {
        CXTListViewEx* v = list();
        ui.Enable(v && v->HasSelectedRows());
    };
    // Wraps a handler so it runs only when there is a list.
    auto onList = [list](auto fn) {
        return [list, fn] {
            if (CXTListViewEx* v = list())
                fn(*v);
        };
    };

    // Copy and export take their columns from BuildColumnSpec(false); the "all" commands need at
    // least one row, the "selected" ones a selected row.
    OnCommand(kCopyAll, onList([](CXTListViewEx& v) { CopyAllRows(v, v.BuildColumnSpec(false)); }), hasRows);
    OnCommand(kCopySelected, onList([](CXTListViewEx& v) { CopySelectedRows(v, v.BuildColumnSpec(false)); }),
              hasSelection);
    OnCommand(kExportAllCsv,
              onList([](CXTListViewEx& v) { ExportRowsToCsv(v, v.BuildColumnSpec(false), true); }), hasRows);
    OnCommand(kExportSelectedCsv,
              onList([](CXTListViewEx& v) { ExportRowsToCsv(v, v.BuildColumnSpec(false), false); }),
              hasSelection);

    const struct {
        int id;
        SearchEngine engine;
    } searches[] = {{kSearchGoogle, SearchEngine::Google},
                    {kSearchYahoo, SearchEngine::Yahoo},
                    {kSearchBing, SearchEngine::Bing}};
    for (const auto& s : searches) {
        // The engine is copied out of the local array, so each handler keeps its own value after
        // the constructor returns.
        const SearchEngine engine = s.engine;
        OnCommand(s.id, onList([engine](CXTListViewEx& v) { SearchSelectedKeyword(v, engine); }),
                  [list](CCmdUI& ui) {
                      CXTListViewEx* v = list();
                      ui.Enable(v && !GetSelectedKeyword(*v).isEmpty());
                  });
    }

    // The rows are copied only when the column chooser answers true, with the columns it filled
    // in.
    OnCommand(kColumnsAllRows, onList([](CXTListViewEx& v) {
                  QString columns;
                  if (ChooseColumnsToCopy(v, columns))
                      CopyAllRows(v, columns);
              }),
              hasRows);
    OnCommand(kColumnsSelectedRows, onList([](CXTListViewEx& v) {
                  QString columns;
                  if (ChooseColumnsToCopy(v, columns))
                      CopySelectedRows(v, columns);
              }),
              hasSelection);

    // The same guard for the base keyword list; its three commands get no enable check here.
    auto onBase = [this](auto fn) {
        return [this, fn] {
            if (CXTListCtrlEx* base = m_baseList ? m_baseList() : nullptr)
                fn(*base);
        };
    };
    OnCommand(kBaseCopySelected, onBase([](CXTListCtrlEx& b) { CopyColumnSelected(b, kKeywordColumn); }));
    OnCommand(kBaseCopyAll, onBase([](CXTListCtrlEx& b) { CopyColumnAll(b, kKeywordColumn); }));
    OnCommand(kBaseColors, onBase([](CXTListCtrlEx& b) { b.ShowColorsDialog(false); }));
}
