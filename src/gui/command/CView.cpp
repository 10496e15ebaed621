/*
 * Keeps a process-wide table that maps each view kind to a factory, and builds views from it.
 * Create tries the registered factory first. When no factory is registered, or the factory returns
 * null, it falls back to a placeholder widget that shows the kind's display name. The table is a
 * function-local static, so it is built on first use by either RegisterFactory or Create,
 * whichever comes first.
 */
#include "gui/command/CView.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QHash<int, CView::Factory>& Factories() {
    static QHash<int, CView::Factory> f;
    return f;
}

const char* KindName(ViewKind kind) {
    switch (kind) {
    case ViewKind::Results:
        return "Keyword Ideas";
    case ViewKind::Tweets:
        return "Social Messages";
    case ViewKind::KwListTab:
        return "Keyword Workshop";
    case ViewKind::KwList:
        return "Keyword List";
    case ViewKind::Trends:
        return "Trends";
    case ViewKind::KwDatabase:
        return "Keyword Database";
    case ViewKind::Strategy:
        return "Keyword Research";
    }
    // Reached only for a value outside the enumerators, since every ViewKind has a case above.
    return "";
}

// Stands in for a kind of view whose part is not in this build.
class CPlaceholderView : public CView {
public:
    CPlaceholderView(ViewKind kind, COrmondDoc* doc, QWidget* parent) : CView(kind, doc, parent) {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QString::fromLatin1(KindName(kind)), this);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: #7a8ba6; font-size: 18px;"));
        layout->addWidget(label);
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("background: white;"));
    }
};

} // namespace

CView::CView(ViewKind kind, COrmondDoc* doc, QWidget* parent) : QWidget(parent), m_kind(kind), m_pDoc(doc) {}

void CView::RegisterFactory(ViewKind kind, Factory factory) {
    // QHash::insert overwrites, so a second registration for the same kind replaces the first.
    Factories().insert(int(kind), std::move(factory));
}

CView* CView::Create(ViewKind kind, COrmondDoc* doc, QWidget* parent) {
    // value() returns an empty std::function for a kind that was never registered, and that tests
    // false below.
    const Factory f = Factories().value(int(kind));
    CView* v = f ? f(doc, parent) : nullptr;
    // The caller always gets a view and never null; a factory that returns nullptr also ends in
    // the placeholder.
    return v ? v : new CPlaceholderView(kind, doc, parent);
}
