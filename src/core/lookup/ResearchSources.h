#pragma once

#include "core/project/ResearchView.h"

#include <QString>
#include <QStringView>

#include <array>

class CLookupDriver;
class COrmondDoc;
class IRequestQueue;

// The research sources of a base keyword, one row each: the stamp name (its
// research-table column is the name followed by "-Last Check At", and the
// name is the source's label in `lexo research`), how it sends its requests,
// the readers of its request kinds, and the research-table columns it fills,
// each with its research view, its `lexo ideas --source` name and what one
// idea is called. The lookup driver visits the sources in this order and
// hands each answer to the reader of its kind; the research view,
// `lexo research` and `lexo ideas` read their columns from here. A new
// source is one row and its reader.

struct ResearchIdeaColumn {
    QStringView column;    // research-table column, one idea per line
    ResearchView view{};   // the research view that shows it
    QStringView caption;   // that item's caption
    QStringView ideasName; // `lexo ideas --source` name
    QStringView noun;      // "products": how `lexo research` counts them
};

// A due source's lookup of one base keyword.
struct ResearchLookup {
    CLookupDriver& driver;
    COrmondDoc& doc;
    IRequestQueue& queue;
    const QString& keyword; // the tag of every request
    const QString& region;
    const QString& searchText;
    const QString& selection; // "all", "competition" or other: restricts only the search engines
    bool force;
};

struct ResearchReader;

// A finished request of one of the source's kinds.
struct ResearchAnswer {
    CLookupDriver& driver;
    COrmondDoc& doc;
    IRequestQueue& queue;
    const ResearchReader& reader;
    const QString& tag;
    const QString& kind;
    const QString& text;
    bool success;
    int status;           // the HTTP status, 0 when none is known
    const QString& page;  // what judges the answer: the text, or a refusal's page
};

struct ResearchReader {
    QStringView kind;  // request kind, compared ignoring case; one ending in a space is a prefix
    QStringView label; // name of the answer's source when it is blocked; empty: the row's name
    void (*read)(const ResearchAnswer&) = nullptr;
    // Whether a page reads as an answer: a challenge page that does not is
    // blocked. Null: the reader judges its answers itself.
    bool (*answers)(const QString& kind, const QString& text) = nullptr;
    // An address on the host asked, so a blocked one is asked less often.
    QString (*address)(const QString& region) = nullptr;
    // What a blocked answer leaves besides the pause; may be null.
    void (*blocked)(const ResearchAnswer&) = nullptr;
};

struct ResearchSourceRow {
    QStringView name; // stamp name and label
    void (*start)(const ResearchLookup&);
    std::array<ResearchReader, 4> readers;     // the unused ones have no kind
    std::array<ResearchIdeaColumn, 2> columns; // the second may be empty
    // Why `lexo research` cannot look the source up itself; empty: it can.
    QStringView leftTo = {};
    // What `lexo research` adds to the source's counts; may be null.
    QString (*detail)(const COrmondDoc& doc) = nullptr;
};

extern const std::array<ResearchSourceRow, 6> ResearchSourceTable;

// The row of a stamp name (as written), or null.
const ResearchSourceRow* FindResearchSource(QStringView name);
// The reader of a request kind and its row, or null.
const ResearchReader* FindResearchReader(QStringView kind, const ResearchSourceRow** source = nullptr);
// The column whose `lexo ideas` name is `name` (ignoring case), or null.
const ResearchIdeaColumn* FindIdeaColumn(QStringView ideasName);
// Every `lexo ideas` name, joined by ", ".
QString IdeaColumnNames();
// The column a research view shows, or null: the source columns and the
// "Product Search" column that projects may hold although no source fills
// it today.
const ResearchIdeaColumn* FindViewColumn(ResearchView view);

// Whether an answer of a kind whose reader can tell an answer (`answers`) is
// the host blocking: status 429 (too many requests) whatever the page; 403
// or 503 with a challenge page; any other status (200 or 0 for none known)
// with a challenge, consent or captcha page that does not read as an answer.
bool IsBlockedAnswer(const QString& kind, const QString& text, int status = 0);
