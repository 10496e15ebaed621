#pragma once

#include "gui/command/CView.h"
#include "gui/command/CommandIds.h"
#include "gui/listui/CXTListViewEx.h"

#include <QString>
#include <QStringList>

class COrmondDoc;
class QLabel;

// The keyword ideas of the project's current base keyword from the current
// research source, one idea per row, read from the research table whenever
// they are needed. The list holds no data of its own.
class CKeywordIdeaList : public CXTListViewEx {
    Q_OBJECT
public:
    static constexpr int kContextMenuId = 146;
    static constexpr QStringView kProfileName = u"Keyword Idea List";
    static constexpr QStringView kIdeasColumn = u"Keyword Ideas";

    // Commands of the results view. The row copies (1454, 1455) are the
    // ones every list view has.
    enum Command {
        kSearchGoogle = CommandIds::RowsSearchGoogle,
        kSearchYahoo = CommandIds::RowsSearchYahoo,
        kSearchBing = CommandIds::RowsSearchBing,
        kExportSelected = CommandIds::IdeasExportSelectedToLibrary,
        kCopySelectedIdeas = CommandIds::IdeasSelectedKeywords,
        kCopyAllIdeas = CommandIds::IdeasCopyAllKeywords,
        kEditAndExport = CommandIds::EditAndExport,
    };

    explicit CKeywordIdeaList(QWidget* parent = nullptr);

    // The ideas of the current research text: its lines, empty ones dropped.
    // False (and no ideas) without a document or with an empty text.
    bool GetKeywordIdeas(QStringList& ideas) const;

    // "#" and "Keyword Ideas" whatever layout is stored; menu 146.
    void SetupColumns() override;
    QString GetCellText(int row, int column) override;
    void OnInitialUpdate() override;
    void OnUpdate() override;

    // The ideas of the selected rows, in row order.
    QStringList SelectedIdeas();

private:
    // The ideas, split again only when the research text changed.
    const QStringList& Ideas() const;
    void RefreshItemCount();
    void WebSearch(int command);

    mutable QString m_strIdeasSource;
    mutable QStringList m_Ideas;
    mutable bool m_bHaveIdeas = false;
};

// The research results view of the "Research" tab: the keyword idea list as
// the frame's top view.
class COrmondView : public CView {
    Q_OBJECT
public:
    COrmondView(COrmondDoc* doc, QWidget* parent = nullptr);

    CKeywordIdeaList* List() const { return m_pList; }
    // The progress line above the ideas: "Search suggestions for K: 12 of
    // 38" while the suggestions view shows a keyword whose suggestions are
    // being asked; why the social messages view is empty
    // (SocialMessagesNotice); hidden otherwise.
    QLabel* ProgressLine() const { return m_pProgress; }
    void RefreshSuggestionProgress();

    void OnInitialUpdate() override;
    void OnUpdate() override;
    CCommandTarget* CommandTarget() override;

private:
    CKeywordIdeaList* m_pList;
    QLabel* m_pProgress;
};
