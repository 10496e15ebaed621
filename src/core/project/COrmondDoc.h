#pragma once

#include "core/lists/CUndoStringArray.h"
#include "core/lists/IListDocument.h"
#include "core/project/ResearchView.h"
#include "core/research/CSearchResultTableData.h"
#include "core/tables/CPivotedTableData.h"

#include <QObject>
#include <QString>
#include <array>

class QIODevice;

// One research project: five keyword lists, the market region, the research
// table, the two trends caches and the last search-engine results. This is
// the model; the window and `lexo` listen to its signals. A change made
// through the public tables and lists is announced by whoever made it
// (MarkListChanged, MarkResearchRowChanged, UpdateAllViews).
class COrmondDoc : public QObject, public IListDocument {
    Q_OBJECT
public:
    static constexpr int kListCount = 5;
    static const std::array<QString, kListCount>& ListNames();

    // Outcome of a load or save: empty message on success, otherwise the
    // text to show. A load that read on past damaged cell values succeeds
    // with a message saying so.
    struct Result {
        bool ok = true;
        QString message;
    };

    COrmondDoc();

    // Lists.
    CUndoStringArray* GetKeywordList(int index);
    // By name ignoring case; failing that, the last character "A".."E"
    // selects lists 0..4.
    CUndoStringArray* GetKeywordList(const QString& name);
    const CUndoStringArray* GetKeywordList(int index) const;
    // The index of one of the lists above, -1 for any other.
    int IndexOfList(const CUndoStringArray* list) const;

    // Market region: "us", "de" or "it".
    QString GetMarketRegion() const { return m_strMarketRegion; }
    void SetMarketRegion(const QString& code);

    // Marks the project modified and announces a change of one keyword list
    // (KeywordListChanged).
    void MarkListChanged(int list);
    // Marks the project modified and announces that a source (its stamp
    // name; empty for none in particular) changed a keyword's research row.
    void MarkResearchRowChanged(const QString& keyword, const QString& source);

    // What the research view shows.
    ResearchView CurrentView() const { return m_eCurrentView; }
    void SetCurrentView(ResearchView view) { m_eCurrentView = view; }

    // Research table rows and the trends caches.
    bool FindOrAddKeywordRow(const QString& keyword, int& index);
    bool FindOrAddTrendsRow(CPivotedTableData& cache, const QString& key, int& index);
    bool SelectKeywordRow(int index);

    void ClearProject();
    // New project: clears lists and research (region, caches and search
    // results stay), resets the path and the modified flag.
    void OnNewDocument();

    // Reads a project file. On a damaged file the project is reset as by
    // New; when the file cannot be opened it is left untouched. A cell value
    // that cannot be decoded is read as empty and reported in the result.
    Result OpenDocument(const QString& path);
    // Writes the project beside the target and renames it into place only
    // when complete.
    Result SaveDocument(const QString& path);

    // The archive body itself, for callers with their own device.
    bool Serialize(QIODevice* device, bool storing);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);
    // A list operation changed one of the lists.
    void ListChanged(CUndoStringArray& list) override { MarkListChanged(IndexOfList(&list)); }
    const QString& GetPathName() const { return m_strPathName; }
    // The file name, or "Untitled".
    QString GetTitle() const;

    // Announces a change that no narrower signal names.
    void UpdateAllViews() { Q_EMIT Changed(); }

    static constexpr const char* kVersionTag = "HYPF.V.FF.02";
    static constexpr const char* kVersionTagOld = "HYPF.V.FF.01";
    static constexpr int kMaxTrendsRows = 100;

    CPivotedTableData m_ResearchTable;
    std::array<CUndoStringArray, kListCount> m_KeywordLists;
    QString m_strMarketRegion;
    CPivotedTableData m_GhsTrendsCache;
    CPivotedTableData m_TrendsCache;
    CSearchResultTableData m_SearchResults; // not saved
    int m_nCurrentRow = -1;

Q_SIGNALS:
    // A keyword list (0..4) changed.
    void KeywordListChanged(int list);
    // A source (its stamp name; empty: none in particular) changed the
    // research row of a keyword.
    void ResearchRowChanged(const QString& keyword, const QString& source);
    // The market region changed.
    void RegionChanged(const QString& region);
    // The modified flag changed (the title shows it).
    void ModifiedChanged(bool modified);
    // Another keyword's row became the current one.
    void CurrentRowChanged(int row);
    // A new or opened project took the place of the last: everything
    // changed, and the window shows its start view again.
    void Replaced();
    // Something changed that no narrower signal names (a failed load, the
    // trends caches, many rows at once).
    void Changed();

private:
    static QString ValidRegion(const QString& code);

    // What the last load could not read.
    struct LoadDamage {
        qint64 values = 0;   // cells read as empty
        qint64 rows = 0;     // rows holding them
        qint64 lostRows = 0; // rows declared and not found
        bool cachesLost = false;
        bool Lost() const { return lostRows > 0 || cachesLost; }
    };
    QString DamageMessage(const QString& path) const;
    // Where a file that lost rows is kept before it is first saved over.
    static QString DamagedCopyOf(const QString& path);

    QString m_strPathName;
    bool m_bModified = false;
    ResearchView m_eCurrentView = ResearchView::NewsIdeas;
    LoadDamage m_Damage;
};
