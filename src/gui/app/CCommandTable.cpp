/*
 * Holds the interface's commands, tabs, groups, labels, task items and pictures as one constant
 * table, and answers lookups into it by id. A hash index built on first use maps ids to rows. Find
 * sits on that index, and Caption, Description, PictureId and PictureName are built on Find. A row
 * can borrow another row's picture through nPictureOf, and PictureId follows that chain to the row
 * that owns a picture name. DisplayText turns a stored caption into plain display text. The table
 * is constexpr and never changes, so pointers handed out by Find stay valid for the whole run.
 */
#include "app/CCommandTable.h"

#include <QHash>

namespace {

// Short aliases keep the rows below narrow. Each one stands for one CCommandInfo kind, and most
// rows use C.
constexpr CCommandInfo::Kind C = CCommandInfo::Command;
// Task items are grouped in runs. 32796 to 32799 borrow the picture of 32795, and 32816 to 32820
// borrow that of 32815.
constexpr CCommandInfo::Kind T = CCommandInfo::TaskItem;
// Task-panel group headings. Their rows carry only a caption.
constexpr CCommandInfo::Kind TG = CCommandInfo::TaskGroup;
// The table has two tab rows, Research and Trends. Neither has a description or a picture.
constexpr CCommandInfo::Kind TAB = CCommandInfo::Tab;
// Ribbon group captions such as Input List or Output. No group row has a picture.
constexpr CCommandInfo::Kind G = CCommandInfo::Group;
// Static label text shown on the ribbon. 32864 has an empty caption.
constexpr CCommandInfo::Kind L = CCommandInfo::Label;
// Picture rows exist only to lend a picture to other rows, as 1504 does for the system button
// 2207. Their captions and descriptions are empty.
constexpr CCommandInfo::Kind P = CCommandInfo::Picture;

// id, kind, caption, description (a task item's tip), picture borrowed from,
// own picture. Menu-only commands carry their menu text as caption.
constexpr CCommandInfo kRows[] = {
    // The frame, the application, the system menu, the quick access toolbar and the tab row.
    {57600, C, u"New", u"Create a new document", 0, u"document-new"},
    {57601, C, u"Open", u"Open an existing document", 0, u"document-open"},
    {57603, C, u"Save", u"Save the active document", 0, u"document-save"},
    {57604, C, u"Save As", u"Save the active document with a new name", 0, u"document-save-as"},
    {57607, C, u"Print", u"Print the active document", 0, u"document-print"},
    {57609, C, u"Print Preview", u"Display full pages", 0, u"document-print-preview"},
    {57606, C, u"Print Setup", u"Change the printer and printing options", 0, u"document-properties"},
    {57616, C, u"Open this document", u"", 0, u"document-open-recent"},
    {57665, C, u"Exit", u"Quit the application; prompts to save documents", 0, u"application-exit"},
    {57643, C, u"Undo", u"Undo the last action", 0, u"edit-undo"},
    {1430, C, u"System Tray", u"Minimize the application to system tray", 0, u":/icons/send-to-tray.svg"},
    {401, C, u"&Restore Window...", u"", 0, u"window-restore"},
    {1431, C, u"E&xit", u"", 57665, {}},
    {2112, C, u"Home Page", u"Open website home page in browser", 0, u"go-home"},
    {2113, C, u"Extras...",
     u"Access additional tools and resources on our website (if available) using your default web browser.",
     0, u"get-hot-new-stuff"},
    {2114, C, u"Knowledge Base", u"Access online knowledge base", 0, u"help-contents"},
    {57664, C, u"About", u"Display program information, version number and copyright", 0, u"help-about"},
    {2207, C, u"System button", u"System Button - Click for file menu", 1504, {}},
    {35001, C, u"&Customize...", u"Customize application appearance, toolbars, and menus", 0,
     u"configure-toolbars"},
    {9607, C, u"&Customize Quick Access Toolbar...", u"", 35001, {}},
    {2115, C, u"LOGO", u"", 0, {}},
    {2277, C, u"", u"", 0, {}},
    {32840, C, u"", u"", 0, {}},
    // "Research" tab and the task panel.
    {57636, C, u"Find", u"Find the specified text", 0, u"edit-find"},
    {32771, C, u"", u"", 0, {}},
    {1464, C, u"Stop All", u"Stop all lookups", 0, u"process-stop"},
    {32853, C, u"Edit && Export", u"Edit and Export Selected Keywords", 0, u"document-edit"},
    {32836, C, u"Base Keywords", u"Toggle Base Keyword List", 0, {}},
    {32784, T, u"From Recent News", u"From recent news", 0, u"news-subscribe"},
    {32778, T, u"From Products That Sell", u"From Product Names That Sell", 0, u"amarok_cart_view"},
    {32785, T, u"From Buy & Sell Marketplace", u"From Buy and Sell Marketplace", 0, u"view-bank"},
    {32781, T, u"From Recent Social Messages", u"From recent social messages", 0, u"dialog-messages"},
    {32780, T, u"From Top Ranked Page Titles", u"From Top Page Titles", 0, u"view-list-text"},
    {32779, T, u"From Semantic Words", u"From Semantic Words", 0, u"tag"},
    {32782, T, u"Single Words", u"Single words generated from other keyword ideas", 0, u"insert-text"},
    {32783, T, u"From Competing Pages", u"From competing web page contents", 0, u"viewhtml"},
    {32786, T, u"From Product Search", u"From online product search", 0, u"system-search"},
    {32787, T, u"From Search Suggestions", u"From search suggestions", 0, u"edit-find"},
    {32795, T, u"My Primary Keywords", u"My Primary Keywords", 0, u"view-list-details"},
    {32796, T, u"My Secondary Keywords", u"My Secondary Keywords", 32795, {}},
    {32797, T, u"My Miscellaneous Keywords", u"My Miscelleneous Keywords", 32795, {}},
    {32798, T, u"My Negative Keywords", u"My Negative Keywords", 32795, {}},
    {32799, T, u"My Keyword Scratch Pad", u"My Keyword Scratch Pad", 32795, {}},
    {32815, T, u"Introduction", u"Introduction", 0, u"documentation"},
    {32816, T, u"Target Market Analysis", u"Target Market Analysis", 32815, {}},
    {32817, T, u"Keyword Research", u"Keyword Research", 32815, {}},
    {32818, T, u"Competition Research", u"Competition Research", 32815, {}},
    {32819, T, u"Web Page Strategy", u"Web Page Strategy", 32815, {}},
    {32820, T, u"Regional Research", u"Importance of Regional Research", 32815, {}},
    // "Trends" tab.
    {32862, C, u"", u"", 0, {}},
    {32859, C, u"", u"", 0, {}},
    {32865, C, u"", u"", 0, {}},
    {32866, C, u"Set Today's Date", u"Set the date to 'today'", 0, u"go-jump-today"},
    {32863, C, u"Retrieve Data", u"Retrieve", 0, u"download"},
    {57634, C, u"Copy", u"Copy the selection and put it on the Clipboard", 0, u"edit-copy"},
    // "Workshop" tab: "Input List", "Remove Unwanted", "Clean Keywords".
    {2118, C, u"Add", u"Add keywords to the current list (by manually typing in the keywords)", 0,
     u"list-add"},
    {57637, C, u"Paste", u"Insert Clipboard contents", 0, u"edit-paste"},
    {2119, C, u"Import",
     u"Import keywords from text files. Use this option for adding large number of keywords to the current "
     u"list.",
     0, u"document-import"},
    {2121, C, u"All Entries", u"Delete all keywords in the current list.", 0, u"edit-clear-all"},
    {2120, C, u"Selected", u"Delete the selected (highlighted) keywords from the list.", 0, u"edit-delete"},
    {2122, C, u"Duplicate", u"Remove all the duplicate keywords from the list", 0,
     u":/icons/remove-duplicates.svg"},
    {2126, C, u"Length", u"Delete keywords based on the number of words in the keyword phrase", 0,
     u":/icons/word-count.svg"},
    {2124, C, u"More Than 'n' Words",
     u"Delete all the keywords that contain more than the specified number of words", 0,
     u":/icons/more-than-n-words.svg"},
    {2123, C, u"Less Than 'n' Words",
     u"Delete all the keywords that contain less than the specified number of words", 0,
     u":/icons/less-than-n-words.svg"},
    {2125, C, u"Equal To 'n' Words",
     u"Delete all the keywords that contain exactly the specified number of words", 0,
     u":/icons/equal-to-n-words.svg"},
    {2127, C, u"Content", u"Delete all keywords that contain a specified word", 0,
     u":/icons/remove-containing.svg"},
    {2128, C, u"Words At Start", u"Delete all keywords that contain specified words at the start", 0,
     u":/icons/words-at-start.svg"},
    {2129, C, u"Words At End", u"Delete all keywords that contain specified words at the end", 0,
     u":/icons/words-at-end.svg"},
    {2131, C, u"Words In Middle", u"Delete all keywords that contain specified words in the middle", 0,
     u":/icons/words-in-middle.svg"},
    {2130, C, u"Words Anywhere", u"Delete all keywords that contain specified words anywhere", 0,
     u":/icons/words-anywhere.svg"},
    {2132, C, u"Words At Start Or End",
     u"Delete all keywords that contain specified words at the start or at the end", 0,
     u":/icons/words-at-start-or-end.svg"},
    {2133, C, u"Characters",
     u"Clean all keyword phrases by removing the specified alphabets, digits or other characters", 0,
     u"format-text-strikethrough"},
    {2137,
     C,
     u"Remove At Start",
     u"Clean all keyword phrases by removing specified alphabets or digits at the start",
     2128,
     {}},
    {2138,
     C,
     u"Remove At End",
     u"Clean all keyword phrases by removing specified alphabets or digits at the end",
     2129,
     {}},
    {2139,
     C,
     u"Remove In Middle",
     u"Clean all keyword phrases by removing specified alphabets or digits on the middle",
     2131,
     {}},
    {2140,
     C,
     u"Remove Anywhere",
     u"Clean all keyword phrases by removing specified alphabets or digits",
     2130,
     {}},
    {2141,
     C,
     u"Remove At Start or End",
     u"Clean all keyword phrases by removing specified alphabets or digits at the start or end",
     2132,
     {}},
    {2134, C, u"Substrings", u"Clean all keyword phrases by removing the specified substrings", 0,
     u"edit-cut"},
    {2142,
     C,
     u"At Start",
     u"Clean all keyword phrases by removing specified substrings at the start",
     2128,
     {}},
    {2143, C, u"At End", u"Clean all keyword phrases by removing specified substrings at the end", 2129, {}},
    {2144,
     C,
     u"In Middle",
     u"Clean all keyword phrases by removing specified substrings in the middle",
     2131,
     {}},
    {2145, C, u"Anywhere", u"Clean all keyword phrases by removing specified substrings", 2130, {}},
    {2146,
     C,
     u"At Start or End",
     u"Clean all keyword phrases by removing specified substrings at the start or at the end",
     2132,
     {}},
    {2135, C, u"Rep. Chars", u"Clean all keyword phrases by removing any repeated characters", 0,
     u":/icons/repeated-characters.svg"},
    {2136,
     C,
     u"Repeated Spaces",
     u"Clean all keyword phrases by removing repeated alphabets, digits or other characters",
     2135,
     {}},
    // "Workshop" tab: "Modify Keywords", "Multiply Keywords".
    {2177, C, u"Find && Replace",
     u"Search and replace occurrences of specified words within the keyword phrases", 0,
     u"edit-find-replace"},
    {2173, C, u"Lowercase", u"Convert all keyword phrases to lowercase", 0, u"format-text-lowercase"},
    {2174, C, u"Uppercase", u"Convert all keyword phrases to uppercase", 0, u"format-text-uppercase"},
    {2175, C, u"First Letter", u"Convert all first letters in words to uppercase", 0,
     u"format-text-capitalize"},
    {2176, C, u"[Google]", u"Modify keyword phrases for Google exact, phrase and broad matches", 0,
     u":/icons/google-match.svg"},
    {2196, C, u"Phrase Match",
     u"Modify the keyword list by adding quotes (for Google Adword phrase match) to both sides of each "
     u"keyword phrase",
     0, u":/icons/phrase-match.svg"},
    {2197, C, u"Exact Match",
     u"Modify the keyword list by adding square brackets (Google Adword exact match) to both sides of each "
     u"keyword phrase",
     0, u":/icons/exact-match.svg"},
    {2198, C, u"Broad Match",
     u"Modify the keyword list by removing quotes or square brackets (for Google Adword broad match), if "
     u"any, from both sides of each keyword phrase",
     0, u":/icons/broad-match.svg"},
    {2179, C, u"Append", u"Add additional words to the start, end or middle of the existing keyword phrases",
     0, u":/icons/append.svg"},
    {2199, C, u"Append At Start", u"Append the specified words at the start of all the keyword phrases", 0,
     u":/icons/append-at-start.svg"},
    {2200, C, u"Append At End", u"Append the specified words to the end of all the keyword phrases", 0,
     u":/icons/append-at-end.svg"},
    {2178, C, u"Sort", u"Sort the keyword list", 0, u"view-sort"},
    {2183, C, u"Sort Ascending", u"Sort the keyword list alphabetically in ascending order (A-Z)", 0,
     u"view-sort-ascending-name"},
    {2184, C, u"Sort Descending", u"Sort the keyword list alphabetically in descending order (Z-A)", 0,
     u"view-sort-descending-name"},
    {2187, C, u"Word Count Sort Ascending",
     u"Sort the keyword list based on the number of words in ascending order", 0, u"view-sort-ascending"},
    {2188, C, u"Word Count Sort Descending",
     u"Sort the keyword list based on the number of words in descending order", 0, u"view-sort-descending"},
    {2185,
     C,
     u"Phrase Length Sort Ascending",
     u"Sort the keyword list based on the phrase length in ascending order",
     2187,
     {}},
    {2186,
     C,
     u"Phrase Length Sort Descending",
     u"Sort the keyword list based on the phrase length in descending order",
     2188,
     {}},
    {2189, C, u"Replace", u"Multiply the keyword list by replacing words", 0, u"document-replace"},
    {2190, C, u"Misspell", u"Multiply the keyword list by creating misspellings of each keyword phrase", 0,
     u"tools-check-spelling"},
    {2191,
     C,
     u"[Google]",
     u"Multiply the keyword list by adding various Google adword match modes",
     2176,
     {}},
    {2180,
     C,
     u"Phrase Match",
     u"Multiply the keyword list by adding quotes (for Google Adword phrase match) to both sides of each "
     u"keyword phrase",
     2196,
     {}},
    {2181,
     C,
     u"Exact Match",
     u"Multiply the keyword list by adding square brackets (Google Adword exact match) to both sides of each "
     u"keyword phrase",
     2197,
     {}},
    {2182,
     C,
     u"Broad Match",
     u"Multiply the keyword list by removing quotes or square brackets (for Google Adword broad match), if "
     u"any, from both sides of each keyword phrase",
     2198,
     {}},
    {2192,
     C,
     u"Append",
     u"Multiply the keyword list by appending other words and phrases at start or end",
     2179,
     {}},
    {2193,
     C,
     u"Append At Start",
     u"Multiply the keyword list by appending the specified words at start of all keyword phrases",
     2199,
     {}},
    {2194,
     C,
     u"Append At End",
     u"Multiply the keyword list by appending the specified words to the end of all keyword phrases",
     2200,
     {}},
    {2195, C, u"Recombine", u"Multiply the keyword list by combining individual words in each keyword phrase",
     0, u"randomize"},
    // "Workshop" tab: "Output".
    {2147, C, u"Filter", u"Filter the list and highlight (select) the filtered entries in the list", 0,
     u"view-filter"},
    {2148,
     C,
     u"More Than 'n' Words",
     u"Select all keywords that contain more than the specified number of words",
     2124,
     {}},
    {2149,
     C,
     u"Less Than 'n' Words",
     u"Select all keywords that contain less than the specified number of words",
     2123,
     {}},
    {2150,
     C,
     u"Equal To 'n' Words",
     u"Select all keywords that contain exactly the specified number of words",
     2125,
     {}},
    {2151,
     C,
     u"Containing Terms at Start",
     u"Select all the keyword phrases that start with the specified words",
     2128,
     {}},
    {2152,
     C,
     u"Containing Terms at End",
     u"Select all the keyword phrases that end with the specified words",
     2129,
     {}},
    {2153,
     C,
     u"Containing Terms in Middle",
     u"Select all the keyword phrases that contain with the specified words in the middle",
     2131,
     {}},
    {2154,
     C,
     u"Containing Terms Anywhere",
     u"Select all the keyword phrases that contain with the specified words",
     2130,
     {}},
    {2155, C, u"All Keywords", u"Select all the keywords", 1456, {}},
    {2156, C, u"Invert Selection", u"Invert the current selection", 1458, {}},
    {2157, C, u"Export", u"Export the list", 0, u"document-export"},
    {2158, C, u"Export All To File", u"Export all the entries in the list to a text file", 0, u"text-plain"},
    {2160, C, u"Export All To Another List", u"Export all the entries in the list to another list", 0,
     u":/icons/to-another-list.svg"},
    {2159, C, u"Export All To CSV File",
     u"Export all the entries in the list to to a comma separated text file", 0, u"text-csv"},
    {2161, C, u"Export All To Tab Separated File",
     u"Export all the entries in the list to to a tab separated text file", 0, u"x-office-spreadsheet"},
    {2162,
     C,
     u"Export Selected To File",
     u"Export the selected entries in the list to a text file",
     2158,
     {}},
    {2164,
     C,
     u"Export Selected To Another List",
     u"Export the selected entries in the list to another list",
     2160,
     {}},
    {2163,
     C,
     u"Export Selected To CSV File",
     u"Export the selected entries in the list to a comma separated text file",
     2159,
     {}},
    {2165,
     C,
     u"Export Selected To Tab Separated File",
     u"Export the selected entries in the list to a tab separated text file",
     2161,
     {}},
    {2166, C, u"Copy", u"Copy all the entries in the list to the clipboard", 1454, {}},
    {2167,
     C,
     u"Copy Selected To Clipboard",
     u"Copy the selected entries in the list to the clipboard",
     1455,
     {}},
    {2169, C, u"Copy All To Clipboard", u"Copy all the entries in the list to the clipboard", 1454, {}},
    {2168,
     C,
     u"Copy Selected (CSV Format)",
     u"Copy the selected entries to the clipboard in CSV Format",
     1455,
     {}},
    {2170, C, u"Copy All (CSV Format)", u"Copy all the entries to the clipboard in CSV Format", 1454, {}},
    {2234, C, u"Group...", u"Group the entries of the list by the words they share", 0, u"view-group"},
    {2235, C, u"Check Negatives...",
     u"Show the entries that the entries of My Negative Keywords would block, and remove them", 0,
     u"view-filter"},
    // "Kw Database" tab.
    {2217, C, u"New DB", u"New database", 0, u":/icons/database-new.svg"},
    {2116, C, u"Set data store path", u"Set data store path", 0, u"document-open-folder"},
    {2223, C, u"Open DB", u"Open database", 0, u"server-database"},
    {2230, C, u"Connect to Server...", u"Open a keyword database on a PostgreSQL server", 0, u"network-server"},
    {2218, C, u"Import CSV", u"Import Google keyword search volume data from a CSV file", 2159, {}},
    {2224, C, u"Import Folder", u"Import Google keyword search volume data from all CSV files in a folder", 0,
     u"folder-open"},
    {2214, C, u"Delete All", u"Delete all keywords", 0, u"edit-delete"},
    {2213, C, u"Delete Selected", u"Delete selected keywords", 0, u"edit-delete-remove"},
    {1454, C, u"Copy All", u"Copy all rows to the clipboard", 0, u"edit-copy"},
    {1455, C, u"Copy Selected", u"Copy selected rows to the clipboard", 0, u":/icons/copy-selected.svg"},
    {2216, C, u"Copy All Keywords", u"Copy all keywords to the clipboard", 1454, {}},
    {2215, C, u"Copy Selected Keywords", u"Copy selected keywords to the clipboard", 1455, {}},
    {2220, C, u"Keyword List", u"Show Keyword List From Database", 0, u"view-list-details"},
    {2221, C, u"Google KWT", u"Show Google Keyword Tool", 0, u"internet-services"},
    {2229, C, u"", u"", 0, u"view-refresh"},
    {2227, C, u"", u"", 0, {}},
    {2228, C, u"Sort Decending", u"Sort Descending", 0, {}},
    // Context menus.
    {1421, C, u"Colors && Fonts...", u"", 0, u"preferences-desktop-color"},
    {1452, C, u"Setup Columns...", u"", 0, u"view-file-columns"},
    {1465, C, u"Select Columns && All Rows...", u"", 1452, {}},
    {1466, C, u"Select Columns && Selected Rows...", u"", 1452, {}},
    {1456, C, u"&Select All", u"", 0, u"edit-select-all"},
    {1457, C, u"&Unselect All", u"", 0, u"edit-select-none"},
    {1458, C, u"&Invert Selection", u"", 0, u"edit-select-invert"},
    {1459, C, u"&Delete Selected", u"", 2120, {}},
    {1463, C, u"Delete All", u"", 2121, {}},
    {1460, C, u"&Lookup Selected", u"", 0, u"system-search"},
    {57641, C, u"Replace", u"Replace specific text with different text", 2177, {}},
    {2210, C, u"", u"", 0, u"internet-services"},
    {2211, C, u"", u"", 2210, {}},
    {2212, C, u"", u"", 2210, {}},
    {2232, C, u"Selected To My Keywords", u"", 0, u"list-add"},
    {2233, C, u"All To My Keywords", u"Copy selcted keywords to keyword manager", 2232, {}},
    {32849, C, u"Export Selected Keywords to Library...", u"", 2157, {}},
    {32851, C, u"Selected Keywords", u"", 1455, {}},
    {32852, C, u"Copy All Keywords", u"", 1454, {}},
    {2240, C, u"Copy Selected Keywords", u"", 1455, {}},
    {2241, C, u"Copy All Keywords", u"", 1454, {}},
    {32845, C, u"Delete Selected", u"", 2120, {}},
    {32846, C, u"Delete All", u"", 2121, {}},
    {32847, C, u"Lookup Keyword Again", u"", 0, u"view-refresh"},
    {32848, C, u"Colors and Font...", u"", 1421, {}},
    {9325, C, u"Sort Ascending", u"Sort Ascending", 0, u"view-sort-ascending"},
    {9326, C, u"Sort Descending", u"Sort Descending", 0, u"view-sort-descending"},
    {9327, C, u"Align Left", u"", 0, u"format-justify-left"},
    {9328, C, u"Align Center", u"", 0, u"format-justify-center"},
    {9329, C, u"Align Right", u"", 0, u"format-justify-right"},

    // Keyboard-only commands of the accelerator table.
    {57635, C, u"Cut", u"Cut the selection and put it on the Clipboard", 0, u"edit-cut"},
    {57680, C, u"Next Pane", u"Switch to the next window pane", 0, u"go-next-view"},
    {57681, C, u"Previous Pane", u"Switch back to the previous window pane", 0, u"go-previous-view"},
    // Ribbon tabs and groups.
    {32857, TAB, u"Research", u"", 0, {}},
    {32858, TAB, u"Trends", u"", 0, {}},
    {2248, G, u"Projects", u"", 0, {}},
    {32772, G, u"Keyword Brainstorm", u"", 0, {}},
    {32854, G, u"Export", u"", 0, {}},
    {32837, G, u"Options", u"", 0, {}},
    {2252, G, u"Input List", u"", 0, {}},
    {2253, G, u"Remove Unwanted", u"", 0, {}},
    {2254, G, u"Clean Keywords", u"", 0, {}},
    {2255, G, u"Modify Keywords", u"", 0, {}},
    {2256, G, u"Multiply Keywords", u"", 0, {}},
    {2257, G, u"Output", u"", 0, {}},
    {2101, G, u"&File", u"", 0, {}},
    {2258, G, u"Copy / Export", u"", 0, {}},
    {2250, G, u"View", u"", 0, {}},
    {2259, G, u"Query", u"", 0, {}},
    // Ribbon labels.
    {32773, L, u"Type a base keyword and press Enter:", u"", 0, {}},
    {32774, L, u"Ideas show under Keyword Ideas on the left.", u"", 0, {}},
    {32864, L, u"", u"", 0, {}},
    {2226, L, u"Filter Keywords:", u"", 0, {}},
    {2225, L, u"Sort By:", u"", 0, {}},
    // Task-panel groups.
    {32776, TG, u"Keyword Ideas", u"", 0, {}},
    {32777, TG, u"Keyword Library", u"", 0, {}},
    {32775, TG, u"Keyword Research", u"", 0, {}},
    // Pictures: the system button's and the one on the "Trends" tab.
    {1504, P, u"", u"", 0, u":/icons/lexo-logo.svg"},
    {180, P, u"", u"", 0, u":/icons/trends-picture.svg"},
};

// Builds the id-to-row index on first call and returns the same instance afterwards. C++
// initialises a function-local static exactly once, even when first calls race. If two rows shared
// an id, QHash::insert would keep the later one.
const QHash<int, const CCommandInfo*>& Index() {
    static const QHash<int, const CCommandInfo*> index = [] {
        QHash<int, const CCommandInfo*> h;
        // Reserving for the full row count avoids rehashing while the index is filled.
        h.reserve(std::size(kRows));
        // Addresses, not copies, are stored. Find therefore hands out a pointer into kRows, which
        // has static storage and never dangles.
        for (const CCommandInfo& row : kRows)
            h.insert(row.nID, &row);
        return h;
    }();
    return index;
}

} // namespace

// Returns null for an id that has no row, so callers must test the pointer. Caption, Description
// and PictureName turn that null into an empty string.
const CCommandInfo* CCommandTable::Find(int id) {
    return Index().value(id, nullptr);
}

// Gives the rows in the order they are written in the table, not sorted by id.
std::span<const CCommandInfo> CCommandTable::Rows() {
    // The span refers to the static array itself, so it stays valid and no row is copied.
    return kRows;
}

// The caption comes back raw, with any & access-key marks and && escapes still in it. Pass it
// through DisplayText for plain text. An unknown id gives a null QString.
QString CCommandTable::Caption(int id) {
    const CCommandInfo* info = Find(id);
    return info ? info->caption.toString() : QString();
}

// Empty for an unknown id, and also for rows written with an empty description, such as 401 or
// 1421.
QString CCommandTable::Description(int id) {
    const CCommandInfo* info = Find(id);
    return info ? info->description.toString() : QString();
}

// Follows nPictureOf links until it reaches a row that borrows nothing. It returns that row's id
// if the row names a picture, else 0. For example, 2185 borrows from 2187, which owns
// view-sort-ascending, so the result is 2187. 2115 borrows nothing and has no picture, so the
// result is 0.
int CCommandTable::PictureId(int id) {
    // A borrowed picture may itself be borrowed; the chain is short, the
    // bound only guards against a loop written into the table by mistake.
    for (int hops = 0; hops < 8; ++hops) {
        // A link to an id that has no row ends the search with 0. It does not fall back to the
        // picture of the row that linked there.
        const CCommandInfo* info = Find(id);
        if (!info)
            return 0;
        // A row that borrows never has its own picture name read. Only a row whose nPictureOf is 0
        // is asked for its picture.
        if (info->nPictureOf == 0)
            return info->picture.isEmpty() ? 0 : id;
        // The picture-only row 1504 is reached this way from 2207, so rows of kind Picture take
        // part like any other row.
        id = info->nPictureOf;
    }
    // Eight links in a row without reaching an owner count as no picture. A two-row cycle uses up
    // every hop and lands here.
    return 0;
}

// Resolves the owning row first, so a borrowed picture's name is returned. 1459 borrows from 2120
// and gives edit-delete. The name is either a theme icon name or a :/ resource path.
QString CCommandTable::PictureName(int id) {
    // When PictureId gives 0, this calls Find(0). The table has no row with id 0, so the result is
    // an empty QString.
    const CCommandInfo* info = Find(PictureId(id));
    return info ? info->picture.toString() : QString();
}

// Converts a stored caption into the text a user sees. A single & marks the next character as an
// access key and is dropped, && stands for a literal &, and a tab ends the visible text. E&xit
// gives Exit, and Edit && Export gives Edit & Export.
QString CCommandTable::DisplayText(QStringView text) {
    QString out;
    // The result is never longer than the input, so this one reservation is enough.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Text from the first tab on is cut off, tab included. A caption that starts with a tab
        // gives an empty string.
        if (c == u'\t')
            break;
        // Both & cases are handled here, so only ordinary characters reach the append below.
        if (c == u'&') {
            // The bounds check keeps a trailing lone & from reading past the end. That & is simply
            // dropped, so Save& gives Save.
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                // Skips the second & of the pair so it is not read again as a new mark. &&& gives
                // a single &, because the third one is a lone mark.
                ++i;
            }
            // A lone & adds nothing itself. The character after it is copied on the next turn of
            // the loop as usual, so &Select All gives Select All.
            continue;
        }
        out += c;
    }
    // An empty view gives an empty string, and so does a caption made only of lone marks.
    return out;
}
