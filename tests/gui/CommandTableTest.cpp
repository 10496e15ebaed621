/*
 * Checks the command table that the ribbon, the menus and the keys draw on. It covers the stored
 * caption and tip for a sample of ids, how a stored caption becomes shown text, and which commands
 * borrow another command's picture. It also checks that every id named by the ribbon, the menus or
 * the accelerators has an entry, and that every ribbon button has a picture. A second test feeds
 * the ribbon's formatted-text markup to CRibbonMarkup::ToHtml and compares the rich text it gives,
 * including for broken or hostile input.
 */
#include "gui/command/CommandIds.h"
#include "gui/ribbon/CAcceleratorTable.h"
#include "gui/ribbon/CCommandImages.h"
#include "gui/ribbon/CCommandTable.h"
#include "gui/ribbon/CMenuTable.h"
#include "gui/ribbon/CRibbonLayout.h"
#include "gui/ribbon/CRibbonMarkup.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(CommandTable, TextsPicturesAndEveryReferencedId) {
    struct TextCase {
        int id;
        QString caption, description;
    };
    // The sample keeps a doubled ampersand as stored, has group ids with an empty tip, and has one
    // id whose caption and tip are both empty; tips are compared word for word, so any change of
    // spelling in the table fails here.
    const QList<TextCase> texts = {
        {CommandIds::FileNew, "New", "Create a new document"},
        {CommandIds::ListFindAndReplace, "Find && Replace",
         "Search and replace occurrences of specified words within the keyword phrases"},
        {CommandIds::ListCopyAll, "Copy All To Clipboard",
         "Copy all the entries in the list to the clipboard"},
        {CommandIds::TaskMarketplaceIdeas, "From Buy & Sell Marketplace",
         "From Buy and Sell Marketplace"}, // a task item: caption, tip
        {CommandIds::TaskMiscellaneousKeywords, "My Miscellaneous Keywords", "My Miscelleneous Keywords"},
        {CommandIds::GroupProjects, "Projects", ""},
        {CommandIds::GroupKeywordBrainstorm, "Keyword Brainstorm", ""},
        {CommandIds::TaskGroupKeywordIdeas, "Keyword Ideas", ""},
        {CommandIds::KwdbFilterBox, "", ""},
    };
    for (const TextCase& t : texts) {
        const CCommandInfo* info = FindCommandInfo(t.id);
        ASSERT_TRUE(info) << t.id;
        EXPECT_EQ(info->caption.toString(), t.caption) << t.id;
        EXPECT_EQ(info->description.toString(), t.description) << t.id;
    }
    // An id the table lacks gives nullptr, not a default entry.
    EXPECT_EQ(FindCommandInfo(12345), nullptr);

    // DisplayText turns "&&" into "&", drops a single "&" and cuts everything from a tab on;
    // traced for "a&&&b&": "&&" gives "&", the "&" before "b" is dropped, as is the trailing one,
    // leaving "a&b".
    const QList<std::pair<QString, QString>> display = {
        {"Find && Replace", "Find & Replace"}, {"E&xit", "Exit"}, {"&New\tCtrl+N", "New"}, {"a&&&b&", "a&b"}};
    for (const auto& [stored, shown] : display)
        EXPECT_EQ(CCommandTable::DisplayText(stored), shown);

    // Borrowed pictures: the cleaning variants and the copy variants.
    const QList<std::pair<int, int>> borrowed = {
        {CommandIds::ListCleanCharsAtStart, CommandIds::ListRemoveWordsAtStart},
        {CommandIds::ListCleanCharsInMiddle, CommandIds::ListRemoveWordsInMiddle},
        {CommandIds::ListCleanCharsAtStartOrEnd, CommandIds::ListRemoveWordsAtStartOrEnd},
        {CommandIds::ListCleanSubstringsAtStartOrEnd, CommandIds::ListRemoveWordsAtStartOrEnd},
        {CommandIds::ListCopySelected, CommandIds::RowsCopySelected},
        {CommandIds::ListCopyAll, CommandIds::RowsCopyAll},
        {CommandIds::KwdbCopyAllKeywords, CommandIds::RowsCopyAll},
        {CommandIds::ListMultiplyMatchTypes, CommandIds::ListMatchTypes}};
    // PictureId gives the id whose picture a command shows, and several ids may share one owner:
    // both ListCopyAll and KwdbCopyAllKeywords give RowsCopyAll.
    for (const auto& [id, owner] : borrowed)
        EXPECT_EQ(CCommandTable::PictureId(id), owner) << id;

    // Every id the ribbon, the menus and the keys name is in the table, and
    // every button and popup item of the ribbon has a picture.
    QSet<int> named;
    for (const CRibbonRow& row : CRibbonLayout::Rows()) {
        // Rows with id 0 carry no command and are left out of both checks.
        if (row.nID == 0)
            continue;
        named.insert(row.nID);
        // Only these kinds must have a picture; rows of other kinds still count as named and must
        // have a table entry.
        const bool button = row.kind == CRibbonRow::Large || row.kind == CRibbonRow::Small ||
                            row.kind == CRibbonRow::Split || row.kind == CRibbonRow::SmallSplit ||
                            row.kind == CRibbonRow::PopupItem || row.kind == CRibbonRow::Picture;
        if (button) {
            EXPECT_TRUE(CCommandImages::HasPicture(row.nID)) << row.nID;
        }
    }
    for (const CMenuRow& row : CMenuTable::Rows())
        if (row.nID)
            named.insert(row.nID);
    for (const auto& a : CAcceleratorTable::DefaultRows())
        named.insert(a.nID);
    // Commands on the tab row are named nowhere else here, so they are added to the set and must
    // also have a picture.
    for (int id : CRibbonLayout::TabRowCommands()) {
        named.insert(id);
        EXPECT_TRUE(CCommandImages::HasPicture(id)) << id;
    }
    // The set checks an id named by several sources only once.
    for (int id : named)
        EXPECT_TRUE(FindCommandInfo(id)) << id;
    // The logo picture is required even though no row above names it.
    EXPECT_TRUE(CCommandImages::HasPicture(CommandIds::PictureLogo));
}

TEST(RibbonMarkup, FormattedTextBecomesRichText) {
    const QString html =
        CRibbonMarkup::ToHtml(u"<TextBlock TextAlignment='Left'><Underline>Select</Underline> the "
                              u"<Bold>Region</Bold>,<LineBreak/>see "
                              u"<Run Foreground='Red'>Phrases</Run> &amp; more</TextBlock>");
    // TextAlignment becomes a div style, Underline, Bold and LineBreak become u, b and br, a named
    // Foreground colour becomes its hex form, and an entity already escaped passes through
    // unchanged.
    EXPECT_EQ(html, "<div style=\"text-align:left\"><u>Select</u> the <b>Region</b>,<br>see "
                    "<span style=\"color:#ff0000;\">Phrases</span> &amp; more</div>");

    // Whatever it is given, it shows text and closes what it opened.
    const QList<std::pair<QString, QString>> odd = {
        {"", ""},
        {"plain <b>", "plain "},
        {"<Bold>open", "<b>open</b>"},
        {"</Bold></Bold>x", "x"},
        {"a < b", "a &lt; b"},
        {"<Run Foreground='javascript:x'>r</Run>", "<span style=\"\">r</span>"},
        {"<Run Foreground=\"#00ff00\" FontWeight='Bold'>g</Run>",
         "<span style=\"color:#00ff00;font-weight:bold;\">g</span>"},
        {"<Unknown a='1'>t</Unknown>", "t"},
        {"<Run Foreground='Red", "&lt;Run Foreground='Red"},
    };
    // Traced: an unclosed Bold is closed at the end, stray closing tags and an unclosed lowercase
    // b vanish, an unknown tag keeps only its text, a bare "<" is escaped, a Foreground value that
    // is not a colour leaves an empty style, and a tag cut off at the end is shown escaped as
    // text.
    for (const auto& [in, out] : odd)
        EXPECT_EQ(CRibbonMarkup::ToHtml(in), out) << in.toStdString();
}

} // namespace
