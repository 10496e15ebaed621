/*
 * Builds the Customize dialog's five pages over its own copy of a CCommandBarsState, taken at
 * construction, and edits that copy live as the user works the controls. The command lists on the
 * Commands, Quick Access Toolbar and Keyboard pages are all filled by FillCommandList from one set
 * of categories, built once from the menu table, the ribbon layout, the tab-row commands and the
 * default accelerators. Each list item carries its command id under kIdRole, and CurrentCommand
 * reads it back. Every change to the quick access list or the keys goes through a method that
 * edits m_state and then rebuilds the matching list from it.
 */
#include "gui/ribbon/CCustomizeDialog.h"

#include "gui/command/CommandIds.h"
#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CMenuTable.h"
#include "gui/ribbon/CRibbonLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Command list items keep their command id under this role. Key list items keep the key's portable
// text under the same role instead.
constexpr int kIdRole = Qt::UserRole;

// A page heading with its command ids, in the order they were first met.
struct Category {
    QString name;
    QList<int> ids;
};

// Each command once, under the first place it shows: the system menu, a
// ribbon tab (with its popups), the tab row, then the context menus.
const QList<Category>& AllCategories() {
    // Built on the first call and shared by every later call and every dialog.
    static const QList<Category> all = [] {
        QList<Category> out;
        QSet<int> seen;
        // Keeps only Command rows that have a caption, and places each id once. A command on both
        // the File menu and a ribbon tab lands under "File" only, because File is added first.
        auto add = [&](Category& c, int id) {
            const CCommandInfo* info = CCommandTable::Find(id);
            if (!info || info->kind != CCommandInfo::Command || info->caption.isEmpty() || seen.contains(id))
                return;
            seen.insert(id);
            c.ids.append(id);
        };
        // Collects the Item rows of the given menus in table order, leaving out FileRecentFirst.
        auto menuCategory = [&](const QString& name, std::initializer_list<int> menus) {
            Category c{name, {}};
            for (int menu : menus)
                for (const CMenuRow& row : CMenuTable::Rows())
                    if (row.nMenu == menu && row.kind == CMenuRow::Item &&
                        row.nID != CommandIds::FileRecentFirst)
                        add(c, row.nID);
            return c;
        };
        out.append(menuCategory(QStringLiteral("File"), {128}));
        // Ribbon rows are walked in order. Each Tab row opens a new category, and the command rows
        // after it join the last one opened. File is already in out, so command rows before the
        // first tab join File.
        for (const CRibbonRow& row : CRibbonLayout::Rows()) {
            if (row.kind == CRibbonRow::Tab) {
                // The tab's own caption when it has one, otherwise the table caption of its id,
                // with the access-key marks removed.
                out.append({CCommandTable::DisplayText(row.caption.isEmpty() ? CCommandTable::Caption(row.nID)
                                                                             : row.caption.toString()),
                            {}});
                continue;
            }
            // Only these row kinds carry commands; every other kind is skipped.
            const bool command = row.kind == CRibbonRow::Large || row.kind == CRibbonRow::Small ||
                                 row.kind == CRibbonRow::Split || row.kind == CRibbonRow::SmallSplit ||
                                 row.kind == CRibbonRow::PopupItem;
            if (command && !out.isEmpty())
                add(out.last(), row.nID);
        }
        // Appended even when empty, as Context Menus is; Keyboard is appended only when it has a
        // command.
        Category tabRow{QStringLiteral("Tab Row"), {}};
        for (int id : CRibbonLayout::TabRowCommands())
            add(tabRow, id);
        out.append(tabRow);
        out.append(menuCategory(QStringLiteral("Context Menus"), {145, 146, 178, 424, 402}));
        // Commands that have a default key but show nowhere above.
        Category keys{QStringLiteral("Keyboard"), {}};
        for (const auto& a : CAcceleratorTable::DefaultRows())
            add(keys, a.nID);
        if (!keys.ids.isEmpty())
            out.append(keys);
        return out;
    }();
    return all;
}

// The item has the command's icon (a null icon when it has none), its caption in plain text, its
// id under kIdRole, and its description as the tip. The list it is added to takes ownership.
QListWidgetItem* MakeItem(int id) {
    auto* item =
        new QListWidgetItem(CCommandImages::Icon(id), CCommandTable::DisplayText(CCommandTable::Caption(id)));
    item->setData(kIdRole, id);
    item->setToolTip(CCommandTable::DisplayText(CCommandTable::Description(id)));
    return item;
}

} // namespace

// Names in AllCategories order. The Commands list and both combo boxes are filled from this, so
// they all list the categories the same way.
QStringList CCustomizeDialog::Categories() {
    QStringList names;
    for (const Category& c : AllCategories())
        names.append(c.name);
    return names;
}

// Returns the first category with that name; an unknown name gives an empty list.
QList<int> CCustomizeDialog::CommandsOf(const QString& category) {
    for (const Category& c : AllCategories())
        if (c.name == category)
            return c.ids;
    return {};
}

// The pages are added in the order Toolbars, Commands, Quick Access Toolbar, Keyboard, Options.
// That order must match the Page values, because CurrentPage and the final setCurrentIndex convert
// between the two directly.
CCustomizeDialog::CCustomizeDialog(const CCommandBarsState& state, Page page, QWidget* parent)
    : QDialog(parent), m_state(state) {
    setWindowTitle(QStringLiteral("Customize"));
    auto* outer = new QVBoxLayout(this);
    m_pPages = new QTabWidget(this);
    outer->addWidget(m_pPages);

    // Toolbars: the ribbon always shows; the quick access toolbar may hide.
    auto* bars = new QWidget;
    auto* bh = new QVBoxLayout(bars);
    bh->addWidget(new QLabel(QStringLiteral("Toolbars:")));
    m_pToolbars = new QListWidget;
    // Flagged only as enabled, so the user cannot uncheck it.
    auto* ribbonItem = new QListWidgetItem(QStringLiteral("Ribbon"), m_pToolbars);
    ribbonItem->setFlags(Qt::ItemIsEnabled);
    ribbonItem->setCheckState(Qt::Checked);
    // This must stay row 1, because SetQuickAccessShown reaches it through item(1).
    auto* qatItem = new QListWidgetItem(QStringLiteral("Quick Access Toolbar"), m_pToolbars);
    qatItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    qatItem->setCheckState(m_state.showQuickAccess ? Qt::Checked : Qt::Unchecked);
    bh->addWidget(m_pToolbars, 1);
    m_pPages->addTab(bars, QStringLiteral("Toolbars"));
    // itemChanged also fires for program changes to the check state, so m_state follows both the
    // user and SetQuickAccessShown.
    connect(m_pToolbars, &QListWidget::itemChanged, this, [this, qatItem](QListWidgetItem* item) {
        if (item == qatItem)
            m_state.showQuickAccess = item->checkState() == Qt::Checked;
    });

    // Commands: each category's commands with what they do; one can go
    // onto the quick access toolbar from here.
    auto* cmds = new QWidget;
    auto* ch = new QGridLayout(cmds);
    ch->addWidget(new QLabel(QStringLiteral("Categories:")), 0, 0);
    ch->addWidget(new QLabel(QStringLiteral("Commands:")), 0, 1);
    m_pCmdCategories = new QListWidget;
    m_pCmdCategories->addItems(Categories());
    ch->addWidget(m_pCmdCategories, 1, 0);
    m_pCmdCommands = new QListWidget;
    ch->addWidget(m_pCmdCommands, 1, 1);
    auto* describe = new QHBoxLayout;
    describe->addWidget(new QLabel(QStringLiteral("Description:")));
    m_pCmdDescription = new QLabel;
    m_pCmdDescription->setWordWrap(true);
    describe->addWidget(m_pCmdDescription, 1);
    auto* addFromCommands = new QPushButton(QStringLiteral("Add to &Quick Access Toolbar"));
    describe->addWidget(addFromCommands);
    ch->addLayout(describe, 2, 0, 1, 2);
    m_pPages->addTab(cmds, QStringLiteral("Commands"));
    // The explicit refresh covers a category with no commands, where no row gets selected and so
    // currentRowChanged would not update the description.
    connect(m_pCmdCategories, &QListWidget::currentTextChanged, this, [this](const QString& c) {
        FillCommandList(m_pCmdCommands, c);
        RefreshCommandDescription();
    });
    connect(m_pCmdCommands, &QListWidget::currentRowChanged, this,
            &CCustomizeDialog::RefreshCommandDescription);
    connect(addFromCommands, &QPushButton::clicked, this,
            [this] { AddToQuickAccess(CurrentCommand(m_pCmdCommands)); });

    // Quick access toolbar: the commands to choose from, the buttons, the
    // toolbar's commands, their order.
    auto* qat = new QWidget;
    auto* qh = new QHBoxLayout(qat);
    auto* from = new QVBoxLayout;
    from->addWidget(new QLabel(QStringLiteral("Choose commands from:")));
    m_pQatCategory = new QComboBox;
    m_pQatCategory->addItems(Categories());
    from->addWidget(m_pQatCategory);
    m_pQatCommands = new QListWidget;
    from->addWidget(m_pQatCommands, 1);
    qh->addLayout(from, 1);
    auto* middle = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add >>"));
    auto* remove = new QPushButton(QStringLiteral("<< &Remove"));
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch(1);
    qh->addLayout(middle);
    auto* to = new QVBoxLayout;
    to->addWidget(new QLabel(QStringLiteral("Quick Access Toolbar:")));
    m_pQatCurrent = new QListWidget;
    to->addWidget(m_pQatCurrent, 1);
    qh->addLayout(to, 1);
    auto* order = new QVBoxLayout;
    auto* up = new QPushButton(QStringLiteral("Move &Up"));
    auto* down = new QPushButton(QStringLiteral("Move &Down"));
    auto* resetQat = new QPushButton(QStringLiteral("Re&set"));
    // A gap as tall as the combo box lines the buttons up with the list beside it.
    order->addSpacing(m_pQatCategory->sizeHint().height());
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch(1);
    order->addWidget(resetQat);
    qh->addLayout(order);
    m_pPages->addTab(qat, QStringLiteral("Quick Access Toolbar"));

    connect(m_pQatCategory, &QComboBox::currentTextChanged, this,
            [this](const QString& c) { FillCommandList(m_pQatCommands, c); });
    connect(add, &QPushButton::clicked, this, [this] { AddToQuickAccess(CurrentCommand(m_pQatCommands)); });
    connect(m_pQatCommands, &QListWidget::itemDoubleClicked, this,
            [this] { AddToQuickAccess(CurrentCommand(m_pQatCommands)); });
    connect(remove, &QPushButton::clicked, this,
            [this] { RemoveFromQuickAccess(CurrentCommand(m_pQatCurrent)); });
    connect(up, &QPushButton::clicked, this,
            [this] { MoveInQuickAccess(CurrentCommand(m_pQatCurrent), -1); });
    connect(down, &QPushButton::clicked, this,
            [this] { MoveInQuickAccess(CurrentCommand(m_pQatCurrent), 1); });
    connect(resetQat, &QPushButton::clicked, this, &CCustomizeDialog::ResetQuickAccess);

    // Keyboard: a command, its keys, a new key.
    auto* keys = new QWidget;
    auto* kh = new QHBoxLayout(keys);
    auto* commands = new QVBoxLayout;
    commands->addWidget(new QLabel(QStringLiteral("Categories:")));
    m_pKeyCategory = new QComboBox;
    m_pKeyCategory->addItems(Categories());
    commands->addWidget(m_pKeyCategory);
    commands->addWidget(new QLabel(QStringLiteral("Commands:")));
    m_pKeyCommands = new QListWidget;
    commands->addWidget(m_pKeyCommands, 1);
    kh->addLayout(commands, 1);
    auto* current = new QVBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("Current Keys:")));
    m_pKeyCurrent = new QListWidget;
    current->addWidget(m_pKeyCurrent, 1);
    current->addWidget(new QLabel(QStringLiteral("Press New Shortcut Key:")));
    m_pKeyEdit = new QKeySequenceEdit;
    current->addWidget(m_pKeyEdit);
    m_pKeyOwner = new QLabel;
    m_pKeyOwner->setWordWrap(true);
    current->addWidget(m_pKeyOwner);
    current->addWidget(new QLabel(QStringLiteral("Description:")));
    m_pKeyDescription = new QLabel;
    m_pKeyDescription->setWordWrap(true);
    m_pKeyDescription->setMinimumHeight(2 * m_pKeyDescription->fontMetrics().height());
    m_pKeyDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    current->addWidget(m_pKeyDescription);
    kh->addLayout(current, 1);
    auto* keyButtons = new QVBoxLayout;
    auto* assign = new QPushButton(QStringLiteral("&Assign"));
    auto* removeKey = new QPushButton(QStringLiteral("&Remove"));
    auto* resetKeys = new QPushButton(QStringLiteral("Reset A&ll"));
    keyButtons->addSpacing(m_pKeyCategory->sizeHint().height());
    keyButtons->addWidget(assign);
    keyButtons->addWidget(removeKey);
    keyButtons->addStretch(1);
    keyButtons->addWidget(resetKeys);
    kh->addLayout(keyButtons);
    m_pPages->addTab(keys, QStringLiteral("Keyboard"));

    connect(m_pKeyCategory, &QComboBox::currentTextChanged, this,
            [this](const QString& c) { FillCommandList(m_pKeyCommands, c); });
    connect(m_pKeyCommands, &QListWidget::currentRowChanged, this, &CCustomizeDialog::RefreshKeys);
    // Looks for the first command in m_state.keys whose list holds the key. That command would
    // lose the key on Assign, because AssignKey takes a key from every command. An empty key shows
    // no owner.
    connect(m_pKeyEdit, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& key) {
        const int owner = key.isEmpty() ? 0 : [&] {
            for (auto it = m_state.keys.cbegin(); it != m_state.keys.cend(); ++it)
                if (it.value().contains(key))
                    return it.key();
            return 0;
        }();
        m_pKeyOwner->setText(owner ? QStringLiteral("Currently assigned to: %1")
                                         .arg(CCommandTable::DisplayText(CCommandTable::Caption(owner)))
                                   : QString());
    });
    connect(assign, &QPushButton::clicked, this, [this] {
        AssignKey(CurrentCommand(m_pKeyCommands), m_pKeyEdit->keySequence());
        m_pKeyEdit->clear();
    });
    connect(removeKey, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = m_pKeyCurrent->currentItem();
        // The key is rebuilt from the portable text stored on the item, not from the native text
        // shown.
        if (item)
            RemoveKey(CurrentCommand(m_pKeyCommands),
                      QKeySequence::fromString(item->data(kIdRole).toString(), QKeySequence::PortableText));
    });
    connect(resetKeys, &QPushButton::clicked, this, &CCustomizeDialog::ResetKeys);

    // Options.
    auto* options = new QWidget;
    auto* oh = new QVBoxLayout(options);
    m_pScreenTips = new QCheckBox(QStringLiteral("Show &ScreenTips on toolbars"));
    m_pScreenTips->setChecked(m_state.showScreenTips);
    oh->addWidget(m_pScreenTips);
    oh->addStretch(1);
    m_pPages->addTab(options, QStringLiteral("Options"));
    connect(m_pScreenTips, &QCheckBox::toggled, this, [this](bool on) { m_state.showScreenTips = on; });

    // OK and Cancel only close the dialog; every edit has already been made in m_state.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    // These combo boxes got their items before their signals were connected, so the first fill is
    // done here. Selecting row 0 in the key list then calls RefreshKeys through currentRowChanged.
    FillCommandList(m_pQatCommands, m_pQatCategory->currentText());
    FillCommandList(m_pKeyCommands, m_pKeyCategory->currentText());
    // This fires currentTextChanged, which fills the Commands list and its description.
    m_pCmdCategories->setCurrentRow(0);
    RefreshQuickAccess();
    // A page value out of range opens the Toolbars page.
    m_pPages->setCurrentIndex(page >= ToolbarsPage && page <= OptionsPage ? int(page) : int(ToolbarsPage));
    resize(600, 420);
}

// Relies on the tab order matching the Page values.
CCustomizeDialog::Page CCustomizeDialog::CurrentPage() const {
    return Page(m_pPages->currentIndex());
}

void CCustomizeDialog::SetQuickAccessShown(bool on) {
    // Changing the check state emits itemChanged, and the handler updates m_state.showQuickAccess.
    m_pToolbars->item(1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void CCustomizeDialog::SetScreenTipsShown(bool on) {
    // The toggled handler copies the value into m_state when it changes.
    m_pScreenTips->setChecked(on);
}

void CCustomizeDialog::RefreshCommandDescription() {
    const int id = CurrentCommand(m_pCmdCommands);
    // Id 0, meaning nothing is selected, clears the text.
    m_pCmdDescription->setText(id ? CCommandTable::DisplayText(CCommandTable::Description(id)) : QString());
}

int CCustomizeDialog::CurrentCommand(QListWidget* list) const {
    const QListWidgetItem* item = list->currentItem();
    // 0 when the list has no current item.
    return item ? item->data(kIdRole).toInt() : 0;
}

// Selecting the first row makes connected views, such as the description or the key list, refresh
// through currentRowChanged.
void CCustomizeDialog::FillCommandList(QListWidget* list, const QString& category) {
    list->clear();
    for (int id : CommandsOf(category))
        list->addItem(MakeItem(id));
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// Rebuilds the list from m_state.quickAccess and selects the same command again. For example,
// moving the command at row 2 up leaves the selection on it at row 1, so repeated moves keep
// working.
void CCustomizeDialog::RefreshQuickAccess() {
    const int current = CurrentCommand(m_pQatCurrent);
    m_pQatCurrent->clear();
    for (int id : std::as_const(m_state.quickAccess)) {
        m_pQatCurrent->addItem(MakeItem(id));
        if (id == current)
            m_pQatCurrent->setCurrentRow(m_pQatCurrent->count() - 1);
    }
}

void CCustomizeDialog::RefreshKeys() {
    const int id = CurrentCommand(m_pKeyCommands);
    m_pKeyCurrent->clear();
    // value() gives an empty list for a command that has no keys.
    for (const QKeySequence& k : m_state.keys.value(id)) {
        auto* item = new QListWidgetItem(k.toString(QKeySequence::NativeText), m_pKeyCurrent);
        item->setData(kIdRole, k.toString(QKeySequence::PortableText));
    }
    m_pKeyDescription->setText(id ? CCommandTable::DisplayText(CCommandTable::Description(id)) : QString());
}

void CCustomizeDialog::AddToQuickAccess(int id) {
    const CCommandInfo* info = CCommandTable::Find(id);
    // Ids with no Command row, and ids already on the toolbar, are ignored.
    if (!info || info->kind != CCommandInfo::Command || m_state.quickAccess.contains(id))
        return;
    m_state.quickAccess.append(id);
    RefreshQuickAccess();
}

void CCustomizeDialog::RemoveFromQuickAccess(int id) {
    m_state.quickAccess.removeOne(id);
    RefreshQuickAccess();
}

// A delta of -1 moves the command up and +1 moves it down. At either end, or when the id is not on
// the toolbar, nothing changes. For example, in [A, B, C] moving C by +1 gives to = 3, which
// equals the size, so the method returns.
void CCustomizeDialog::MoveInQuickAccess(int id, int delta) {
    const qsizetype from = m_state.quickAccess.indexOf(id);
    const qsizetype to = from + delta;
    if (from < 0 || to < 0 || to >= m_state.quickAccess.size())
        return;
    m_state.quickAccess.move(from, to);
    RefreshQuickAccess();
}

void CCustomizeDialog::ResetQuickAccess() {
    // Only the command list is reset; whether the toolbar is shown stays as it is.
    m_state.quickAccess = CCommandBarsState::Defaults().quickAccess;
    RefreshQuickAccess();
}

// A key belongs to at most one command. It is first removed from every command's list, this one
// included so it is not listed twice, and then appended here. Assigning Save's key to another
// command takes it from Save.
void CCustomizeDialog::AssignKey(int id, const QKeySequence& key) {
    const CCommandInfo* info = CCommandTable::Find(id);
    if (!info || info->kind != CCommandInfo::Command || key.isEmpty())
        return;
    for (auto it = m_state.keys.begin(); it != m_state.keys.end(); ++it)
        it.value().removeAll(key);
    // operator[] creates the entry when the command had no keys yet.
    m_state.keys[id].append(key);
    RefreshKeys();
}

void CCustomizeDialog::RemoveKey(int id, const QKeySequence& key) {
    // For an id with no entry, nothing is removed, but the list is still refreshed.
    auto it = m_state.keys.find(id);
    if (it != m_state.keys.end())
        it.value().removeAll(key);
    RefreshKeys();
}

void CCustomizeDialog::ResetKeys() {
    // Replaces every command's keys with the defaults, including commands the user never changed.
    m_state.keys = CCommandBarsState::Defaults().keys;
    RefreshKeys();
}
