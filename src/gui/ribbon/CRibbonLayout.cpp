/*
 * Defines the ribbon's whole layout as one constexpr table of CRibbonRow values and returns it,
 * with two lists of command ids, as spans. Small helper functions fill only the fields each kind
 * of row uses, so each table line reads as kind, id and options. The table is read top to bottom:
 * Tab and Group rows open containers, and the rows after them fill them. PopupItem and Entry rows
 * belong to the nearest split button or drop-down list above them. Everything lives in static
 * storage, so the returned spans stay valid for the whole run.
 */
#include "gui/ribbon/CRibbonLayout.h"

#include "gui/command/CommandIds.h"

using namespace CommandIds;

namespace {

using R = CRibbonRow;
// Names the bOwnSection argument, so a row reads Large(EditFind, Own) rather than having a bare
// true.
constexpr bool Own = true;

// With id 0 the caption is given directly, as for the "Workshop" tab; otherwise the id selects the
// string.
constexpr R Tab(int id, QStringView caption = {}) {
    return {R::Tab, id, caption};
}
// Groups follow the same rule; for example, Group(0, u"Views") carries its own caption.
constexpr R Group(int id, QStringView caption = {}) {
    return {R::Group, id, caption};
}
// The optional caption replaces the command's own text on this control only; own starts a new
// section behind a separator.
constexpr R Large(int id, bool own = false, QStringView caption = {}) {
    return {R::Large, id, caption, own};
}
// Same fields as Large; only the kind differs, so the button shows its picture left of the
// caption.
constexpr R Small(int id, bool own = false, QStringView caption = {}) {
    return {R::Small, id, caption, own};
}
// A large split button; the Item rows that follow it become its popup.
constexpr R Split(int id, bool own = false, QStringView caption = {}) {
    return {R::Split, id, caption, own};
}
// A small split button takes no caption override; its text comes from the command.
constexpr R SmallSplit(int id, bool own = false) {
    return {R::SmallSplit, id, {}, own};
}
// A caption lets one command read differently in one popup, as FileOpen appears as "Open Project"
// under KwdbOpen.
constexpr R Item(int id, QStringView caption = {}) {
    return {R::PopupItem, id, caption};
}
// Labels carry no command; LabelTrends is used twice with two different captions.
constexpr R Label(int id, bool own = false, QStringView caption = {}) {
    return {R::Label, id, caption, own};
}
// Width is in pixels; a combo box never starts its own section through this helper.
constexpr R Combo(int id, int width) {
    return {R::ComboBox, id, {}, false, width};
}
// visible is the number of entries shown when open. initial names the setting that holds the
// stored selection; with null none is read. The Entry rows after it become its entries, in order.
constexpr R List(int id, int width, int visible, const SettingsKeys::IntKey* initial = nullptr) {
    return {R::DropDownList, id, {}, false, width, visible, initial};
}
// An entry has no id; its text is all that is stored.
constexpr R Entry(QStringView text) {
    return {R::Entry, 0, text};
}
// A check box carries only its command id.
constexpr R Check(int id) {
    return {R::CheckBox, id};
}
// Only the width is set besides the id.
constexpr R Date(int id, int width) {
    return {R::DatePicker, id, {}, false, width};
}
// The id here picks a picture resource, not a command.
constexpr R Picture(int id) {
    return {R::Picture, id};
}
// The text is markup for CRibbonMarkup, not plain text, and id stays 0.
constexpr R Markup(QStringView text, bool own) {
    return {R::MarkupLabel, 0, text, own};
}

// clang-format off
constexpr R kRows[] = {
    Tab(TabResearch), // "Research"
    Group(GroupProjects),
        Large(FileNew), Large(FileOpen),
        Split(FileSave), Item(FileSave), Item(FileSaveAs),
        Large(EditFind, Own),
        Split(FilePrint, Own), Item(FilePrint), Item(FilePrintPreview), Item(FilePrintSetup),
    Group(GroupKeywordBrainstorm),
        Label(LabelResearchPrompt, Own), Combo(ResearchKeywordBox, 300), Label(LabelResearchHint),
        Large(StopAll, Own),
    Group(GroupExport),
        Large(EditAndExport),
    Group(GroupOptions),
        Check(ShowBaseKeywords), Large(AppSettings),

    Tab(TabTrends), // "Trends"
    Group(GroupProjects),
        Large(FileNew), Large(FileOpen),
        Split(FileSave), Item(FileSave), Item(FileSaveAs),
    Group(0, u"Top Trends and Searches"),
        Picture(PictureTrends),
        Markup(u"<TextBlock TextAlignment='Left'><Underline>Select</Underline> the <Bold>Region</Bold> and "
               u"<Bold>Date</Bold>,<LineBreak/>then click <Bold>Retrieve Data</Bold> to<LineBreak/>see the "
               u"<Run Foreground='Red'>Phrases</Run> or <Run Foreground='Red'>Keywords</Run><LineBreak/>around "
               u"that date.</TextBlock>", Own),
    Group(0, u"Views"),
        Label(LabelTrends, false, u"Select:"),
        List(TrendsSourceBox, 90, 10, &SettingsKeys::TrendSource), Entry(u"Top Trends"), Entry(u"Top Searches"),
        List(TrendsRegionBox, 90, 20),
        Label(LabelTrends, Own, u"Around Date:"), Date(TrendsDatePicker, 100), Small(TrendsSetToday),
        Large(TrendsRetrieve, Own),
    Group(0, u"Output"),
        Large(EditAndExport), Large(EditCopy),

    Tab(0, u"Workshop"),
    Group(GroupInputList),
        Split(ListAdd), Item(ListAdd), Item(EditPaste),
        Large(ListImport),
    Group(GroupRemoveUnwanted),
        Small(ListDeleteAll), Small(ListDeleteSelected), Small(ListRemoveDuplicates),
        Split(ListRemoveByLength, Own), Item(ListRemoveMoreThanNWords), Item(ListRemoveLessThanNWords), Item(ListRemoveEqualToNWords),
        Split(ListRemoveContaining, Own), Item(ListRemoveWordsAtStart), Item(ListRemoveWordsAtEnd), Item(ListRemoveWordsInMiddle), Item(ListRemoveWordsAnywhere), Item(ListRemoveWordsAtStartOrEnd),
    Group(GroupCleanKeywords),
        Split(ListCleanCharacters), Item(ListCleanCharsAtStart), Item(ListCleanCharsAtEnd), Item(ListCleanCharsInMiddle), Item(ListCleanCharsAnywhere), Item(ListCleanCharsAtStartOrEnd),
        Split(ListCleanSubstrings), Item(ListCleanSubstringsAtStart), Item(ListCleanSubstringsAtEnd), Item(ListCleanSubstringsInMiddle), Item(ListCleanSubstringsAnywhere), Item(ListCleanSubstringsAtStartOrEnd),
        Split(ListCleanRepeatedChars), Item(ListCleanRepeatedSpaces),
    Group(GroupModifyKeywords),
        Small(ListFindAndReplace), Small(ListLowercase),
        SmallSplit(ListUppercase), Item(ListFirstLetterUppercase),
        Split(ListMatchTypes, Own), Item(ListPhraseMatch), Item(ListExactMatch), Item(ListBroadMatch),
        Split(ListAppend), Item(ListAppendAtStart), Item(ListAppendAtEnd),
        Split(ListSort), Item(ListSortAscending), Item(ListSortDescending), Item(ListSortWordCountAscending), Item(ListSortWordCountDescending), Item(ListSortLengthAscending), Item(ListSortLengthDescending),
    Group(GroupMultiplyKeywords),
        Large(ListMultiplyReplace),
        Large(ListMultiplyMisspell, Own),
        Split(ListMultiplyMatchTypes, Own), Item(ListMultiplyPhraseMatch), Item(ListMultiplyExactMatch), Item(ListMultiplyBroadMatch),
        Split(ListMultiplyAppend), Item(ListMultiplyAppendAtStart), Item(ListMultiplyAppendAtEnd),
        Large(ListMultiplyRecombine),
    Group(GroupOutput),
        Split(ListFilter), Item(ListSelectMoreThanNWords), Item(ListSelectLessThanNWords), Item(ListSelectEqualToNWords), Item(ListSelectTermsAtStart), Item(ListSelectTermsAtEnd), Item(ListSelectTermsInMiddle), Item(ListSelectTermsAnywhere),
                     Item(ListSelectAll), Item(ListInvertSelection),
        Split(ListExport), Item(ListExportAllToFile), Item(ListExportAllToList), Item(ListExportAllToCsv), Item(ListExportAllToTsv), Item(ListExportSelectedToFile), Item(ListExportSelectedToList), Item(ListExportSelectedToCsv),
                     Item(ListExportSelectedToTsv),
        Split(ListCopy), Item(ListCopySelected), Item(ListCopyAll), Item(ListCopySelectedCsv), Item(ListCopyAllCsv),
        Large(ListGroupKeywords, Own), Large(ListCheckNegatives),

    Tab(0, u"Kw Database"),
    Group(GroupFile),
        Split(KwdbNew), Item(KwdbNew), Item(KwdbSetDataStorePath),
        Split(KwdbOpen), Item(KwdbOpen), Item(KwdbConnectServer), Item(FileOpen, u"Open Project"),
        Split(FilePrint, Own), Item(FilePrint), Item(FilePrintPreview), Item(FilePrintSetup),
        Large(KwdbImportCsv, Own), Large(KwdbImportFolder),
        Split(KwdbDeleteAll, Own), Item(KwdbDeleteSelected),
    Group(GroupCopyExport),
        Split(RowsCopyAll), Item(RowsCopyAll), Item(RowsCopySelected), Item(KwdbCopyAllKeywords), Item(KwdbCopySelectedKeywords),
        Split(ListExportAllToCsv, false, u"Export To CSV"), Item(ListExportSelectedToCsv), Item(ListExportAllToCsv), Item(KwdbExportShownToCsv),
    Group(GroupView),
        Large(KwdbShowKeywordList), Large(KwdbShowKeywordTool),
    Group(GroupQuery),
        Label(LabelFilterKeywords, Own), Combo(KwdbFilterBox, 160), Small(KwdbFilterBox, false, u"Click Here To Refresh Display"),
        Label(LabelSortBy, Own), List(KwdbSortBox, 130, 5, &SettingsKeys::GoogleKwdSort), Entry(u"None"),
            Entry(u"Original Order"), Entry(u"Keyword"), Entry(u"Avg Search Volume"),
            Entry(u"Advertiser Competition"),
        Check(KwdbSortDescending),
};
// clang-format on

constexpr int kTabRow[] = {AppSettings, SendToTray, Extras, KnowledgeBase, HomePage, AppAbout};
// Used only when no quick access list is stored; FilePrint and FileSave also appear as split
// buttons in the tabs.
constexpr int kQuickAccess[] = {FileSave, EditUndo, EditRedo, FilePrint};

} // namespace

// One command id may appear many times: FileNew on two tabs, KwdbFilterBox as both combo box and
// button, and a split button's face often repeated as its first popup item.
std::span<const CRibbonRow> CRibbonLayout::Rows() {
    return kRows;
}
// The order here is the order of the tab row's buttons.
std::span<const int> CRibbonLayout::TabRowCommands() {
    return kTabRow;
}
// The caller stores its own list, and this one applies only when none is stored.
std::span<const int> CRibbonLayout::DefaultQuickAccess() {
    return kQuickAccess;
}
