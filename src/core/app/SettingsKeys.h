#pragma once

#include <QString>
#include <QStringView>

// Every section and key the program keeps in the settings store, with the
// default a reader uses when nothing is stored. Keys whose section is named
// at run time (a list's profile name, a web host, a splitter) are declared
// with an empty section: give it with In(section).
// Colours are 32-bit values laid out 0x00BBGGRR.
namespace SettingsKeys {

struct IntKey {
    QStringView section;
    QStringView key;
    qint32 def;
    constexpr IntKey In(QStringView s) const { return {s, key, def}; }
};
struct StringKey {
    QStringView section;
    QStringView key;
    QStringView def;
    constexpr StringKey In(QStringView s) const { return {s, key, def}; }
};
struct BinaryKey {
    QStringView section;
    QStringView key;
    constexpr BinaryKey In(QStringView s) const { return {s, key}; }
};

// ---- "Settings" ----
inline constexpr QStringView kSettings = u"Settings";

inline constexpr IntKey RunCount{kSettings, u"Run Count", 0};
// Never written by the program: only a user turns the reopening off.
inline constexpr IntKey EnableAutoDocLoad{kSettings, u"Enable Auto DocLoad", 1};
inline constexpr StringKey DataDirectory{kSettings, u"Data Directory", u""};
inline constexpr StringKey MarketRegion{kSettings, u"Market Region", u"us"};
inline constexpr IntKey WordPosition{kSettings, u"Word Position", 0};
inline constexpr IntKey CompareMode{kSettings, u"CompareMode", 0};
// Index of the number: 0 stands for 1, so the default shows 2.
inline constexpr IntKey Number{kSettings, u"Number", 1};
inline constexpr StringKey Find{kSettings, u"Find", u""};
inline constexpr StringKey ReplaceWith{kSettings, u"Replace With", u""};
// The selecting form of the number dialog and the multiplying form of the
// replace dialog remember their own choices, apart from the editing forms.
inline constexpr IntKey SelectCompareMode{kSettings, u"Select CompareMode", 0};
inline constexpr IntKey SelectNumber{kSettings, u"Select Number", 1};
inline constexpr StringKey MultiplyFind{kSettings, u"Multiply Find", u""};
inline constexpr StringKey MultiplyReplaceWith{kSettings, u"Multiply Replace With", u""};
inline constexpr IntKey DuplicateChars{kSettings, u"Duplicate Chars", 1};
inline constexpr IntKey SwappedChars{kSettings, u"Swapped Chars", 1};
inline constexpr IntKey MissingChars{kSettings, u"Missing Chars", 1};
inline constexpr IntKey QwertyErrors{kSettings, u"Qwerty Errors", 1};
inline constexpr IntKey AddTabChar{kSettings, u"Add Tab Char", 0};
inline constexpr IntKey AddCRChar{kSettings, u"Add CR Char", 0};
inline constexpr IntKey AddLFChar{kSettings, u"Add LF Char", 0};
inline constexpr IntKey PreselectChar{kSettings, u"Preselect Char", 3};
inline constexpr IntKey CharPosition{kSettings, u"Char Position", 3};
inline constexpr IntKey HttpTimeout{kSettings, u"HTTP Timeout", 180}; // seconds, for the whole request
// Largest page body a request takes, in megabytes; 0 or less: no cap.
inline constexpr IntKey MaxPageSize{kSettings, u"Max Page Size", 32};
inline constexpr IntKey MaxSimulHttpConnections{kSettings, u"Max Simul Http Connections", 4};
inline constexpr StringKey LastKeywordDatabase{kSettings, u"Last Keyword Database", u""};
inline constexpr IntKey GoogleKwdSort{kSettings, u"Google KWD Sort", 0};
inline constexpr IntKey GoogleKwdSortDesc{kSettings, u"Google KWD Sort Desc", 0};
// Longest a query of a keyword database on a server may run, in seconds.
inline constexpr IntKey KwdbQueryTimeout{kSettings, u"Kw Database Query Timeout", 30};
// Recent keyword database servers, most recent first, one address a line
// (addresses never hold a password).
inline constexpr StringKey KwdbRecentServers{kSettings, u"Kw Database Recent Servers", u""};
// 1 is "GHS Trends", any other value "Twitter Trends".
inline constexpr IntKey TrendSource{kSettings, u"Trend Source", 0};
inline constexpr qint32 kTrendSourceGhs = 1;
// Main window geometry bytes.
inline constexpr BinaryKey WindowPosition{kSettings, u"Window Position"};

// ---- "Recent File List": "File1" (most recent) to "File4" ----
inline constexpr QStringView kRecentFileList = u"Recent File List";
inline constexpr int kRecentFileCount = 4;
// Menu entries show at most this many characters of a path.
inline constexpr int kRecentFileMenuChars = 30;
inline QString RecentFileKey(int n) {
    return QStringLiteral("File%1").arg(n);
}

// ---- "File Path": key = the file type's extension ("txt", "csv", "MDB", "mdb") ----
inline constexpr QStringView kFilePath = u"File Path";
inline constexpr StringKey LastFolderForType(QStringView extension) {
    return {kFilePath, extension, u""};
}

// ---- a persistent combo box's own section: "Count", "1" to "n", "Selection" ----
inline constexpr IntKey ComboCount{{}, u"Count", 0};
inline constexpr StringKey ComboSelection{{}, u"Selection", u""};
inline QString ComboEntryKey(int n) {
    return QString::number(n);
}

// ---- a list's own section (the keyword lists use the list name) ----
inline constexpr StringKey ListColumns{{}, u"Columns", u""};
inline constexpr IntKey RowTextOdd{{}, u"Row Text Odd", 0};
inline constexpr IntKey RowTextEven{{}, u"Row Text Even", 0};
inline constexpr IntKey RowTextSpecial{{}, u"Row Text Special", 0};
inline constexpr IntKey RowBackOdd{{}, u"Row Back Odd", 0xFFEBEB};
inline constexpr IntKey RowBackEven{{}, u"Row Back Even", 0xFFFFFF};
inline constexpr IntKey RowBackSpecial{{}, u"Row Back Special", 0xEBEBFF};
inline constexpr IntKey LastSingleSelection{{}, u"Last Single Selection", 0};
// The list's font, field by field of the Windows font record.
inline constexpr IntKey FontHeight{{}, u"Font lfHeight", -12};
inline constexpr IntKey FontWidth{{}, u"Font lfWidth", 0};
inline constexpr IntKey FontEscapement{{}, u"Font lfEscapement", 0};
inline constexpr IntKey FontOrientation{{}, u"Font lfOrientation", 0};
inline constexpr IntKey FontWeight{{}, u"Font lfWeight", 800};
inline constexpr IntKey FontItalic{{}, u"Font lfItalic", 0};
inline constexpr IntKey FontUnderline{{}, u"Font lfUnderline", 0};
inline constexpr IntKey FontStrikeOut{{}, u"Font lfStrikeOut", 0};
inline constexpr IntKey FontCharSet{{}, u"Font lfCharSet", 0};
inline constexpr IntKey FontOutPrecision{{}, u"Font lfOutPrecision", 0};
inline constexpr IntKey FontClipPrecision{{}, u"Font lfClipPrecision", 0};
inline constexpr IntKey FontQuality{{}, u"Font lfQuality", 0};
inline constexpr IntKey FontPitchAndFamily{{}, u"Font lfPitchAndFamily", 0};
inline constexpr StringKey FontFaceName{{}, u"Font lfFaceName", u"Arial"};
inline constexpr int kFontFaceNameMaxChars = 31;
inline constexpr IntKey FontColor{{}, u"Font Color", 0};

// ---- "Base Keyword List" ----
inline constexpr QStringView kBaseKeywordList = u"Base Keyword List";
// Written as its "Row Back Odd" when the list is created during the first
// start ("Run Count" still 0 or absent).
inline constexpr qint32 kBaseKeywordListFirstRowBackOdd = 0xD0FFD0;

// ---- splitters: "<name>-Row" / "<name>-Column" ----
inline constexpr QStringView kSplitterName = u"Splitter";
inline constexpr QStringView kThreeWaySplitterName = u"ThreeWaySplitter";
inline constexpr QStringView kSplitterRowSuffix = u"-Row";
inline constexpr QStringView kSplitterColumnSuffix = u"-Column";
inline QString SplitterRowSection(QStringView name) {
    QString s = name.toString();
    s += kSplitterRowSuffix;
    return s;
}
inline QString SplitterColumnSection(QStringView name) {
    QString s = name.toString();
    s += kSplitterColumnSuffix;
    return s;
}
// Height of row 0 of a two-row splitter, width of column 0 of a two-column one.
inline constexpr IntKey SplitterRowHeight{{}, u"Height", 200};
inline constexpr IntKey SplitterColumnWidth{{}, u"Width", 250};
// The two in use: the task panel width and the top view height
// ("Splitter" + "-Column", "ThreeWaySplitter" + "-Row").
inline constexpr IntKey TaskPanelWidth{u"Splitter-Column", u"Width", 250};
inline constexpr IntKey TopViewHeight{u"ThreeWaySplitter-Row", u"Height", 200};

// ---- toolkit state ----
inline constexpr QStringView kCommandBars = u"CommandBars";
// Its keys; the ribbon writes the section whole.
inline constexpr QStringView kQuickAccess = u"Quick Access";
inline constexpr QStringView kKeysPrefix = u"Keys "; // + command id
inline constexpr QStringView kShowQuickAccess = u"Show Quick Access";
inline constexpr QStringView kShowScreenTips = u"Show ScreenTips";
inline constexpr QStringView kNormalLayout = u"NormalLayout";
// The main window's docks and toolbars.
inline constexpr BinaryKey NormalLayoutState{kNormalLayout, u"State"};

// ---- resizable dialogs: geometry bytes under "WindowPlacement" ----
inline constexpr QStringView kMultiRowEntryDlg = u"Multi Row Entry Dlg";
inline constexpr QStringView kMenuListDialog = u"Menu List Dialog";
inline constexpr QStringView kListColumnSetupDlg = u"ListColumnSetupDlg";
inline constexpr BinaryKey WindowPlacement{{}, u"WindowPlacement"};

// ---- trend sources ----
inline constexpr QStringView kGhsTrends = u"GHS Trends";
inline constexpr QStringView kTwitterTrends = u"Twitter Trends";
inline constexpr IntKey TrendRegion{{}, u"Region", 0};
// The region's text: the list differs with and without a trends service.
inline constexpr StringKey TrendRegionName{{}, u"Region Name", u""};
inline constexpr StringKey TrendDate{{}, u"Date", u""};

// ---- a web host's own section (the host name): pause between its requests ----
// Seconds: the minimum plus a random amount below the maximum. Only the
// user writes them (the defaults of each host: core/fetch/HostPacing.h).
inline constexpr IntKey ConnectionMinWait{{}, u"Connection Min Wait", 5};
inline constexpr IntKey ConnectionMaxWait{{}, u"Connection Max Wait", 20};
// The same in milliseconds; set, they win over the seconds keys.
inline constexpr IntKey ConnectionMinWaitMs{{}, u"Connection Min Wait Ms", 0};
inline constexpr IntKey ConnectionMaxWaitMs{{}, u"Connection Max Wait Ms", 0};

// ---- "Service Addresses": base address of every outside service ----
// Scheme, host and optional port, no trailing slash; requests append their
// path and query. "Keyword Planner" is a whole address, and the two services
// left empty take whole addresses too.
inline constexpr QStringView kServiceAddresses = u"Service Addresses";
// "{domain}" is replaced by the region's Google domain ending ("com" when none).
inline constexpr StringKey ServiceGoogle{kServiceAddresses, u"Google", u"https://www.google.{domain}"};
inline constexpr QStringView kGoogleDomainPlaceholder = u"{domain}";
inline constexpr QStringView kGoogleDefaultDomain = u"com";
inline constexpr StringKey ServiceYahoo{kServiceAddresses, u"Yahoo", u"https://search.yahoo.com"};
inline constexpr StringKey ServiceBing{kServiceAddresses, u"Bing", u"https://www.bing.com"};
inline constexpr StringKey ServiceAmazonUS{kServiceAddresses, u"Amazon US", u"https://www.amazon.com"};
inline constexpr StringKey ServiceAmazonUK{kServiceAddresses, u"Amazon UK", u"https://www.amazon.co.uk"};
inline constexpr StringKey ServiceAmazonDE{kServiceAddresses, u"Amazon DE", u"https://www.amazon.de"};
inline constexpr StringKey ServiceEbayUS{kServiceAddresses, u"eBay US", u"https://shop.ebay.com"};
inline constexpr StringKey ServiceEbayUK{kServiceAddresses, u"eBay UK", u"https://shop.ebay.co.uk"};
inline constexpr StringKey ServiceEbayDE{kServiceAddresses, u"eBay DE", u"https://shop.ebay.de"};
inline constexpr StringKey ServiceEbayIT{kServiceAddresses, u"eBay IT", u"https://shop.ebay.it"};
inline constexpr StringKey ServiceEbayItems{kServiceAddresses, u"eBay Items", u"https://www.ebay.com"};
inline constexpr StringKey ServiceTwitter{kServiceAddresses, u"Twitter", u"https://twitter.com"};
// Also the news search feed ("/rss/search?q=").
inline constexpr StringKey ServiceGoogleNews{kServiceAddresses, u"Google News", u"https://news.google.com"};
inline constexpr StringKey ServiceGoogleTrends{kServiceAddresses, u"Google Trends", u"https://www.google.com"};
inline constexpr StringKey ServiceKeywordPlanner{kServiceAddresses, u"Keyword Planner",
                                                 u"https://ads.google.com/aw/keywordplanner/home"};
inline constexpr StringKey ServiceTrends{kServiceAddresses, u"Trends Service", u""};
inline constexpr StringKey ServicePage{kServiceAddresses, u"Page Service", u""};
// Web search through the no-script result page.
inline constexpr StringKey ServiceDuckDuckGo{kServiceAddresses, u"DuckDuckGo",
                                             u"https://html.duckduckgo.com"};
// Search suggestions: whole addresses to which the encoded query is
// appended; "{lang}" is the region's language; empty turns one off.
inline constexpr StringKey ServiceSuggestGoogle{
    kServiceAddresses, u"Suggest Google",
    u"https://suggestqueries.google.com/complete/search?client=firefox&hl={lang}&q="};
inline constexpr StringKey ServiceSuggestYouTube{
    kServiceAddresses, u"Suggest YouTube",
    u"https://suggestqueries.google.com/complete/search?client=firefox&ds=yt&hl={lang}&q="};
inline constexpr StringKey ServiceSuggestBing{kServiceAddresses, u"Suggest Bing",
                                              u"https://api.bing.com/osjson.aspx?query="};
inline constexpr StringKey ServiceSuggestDuckDuckGo{kServiceAddresses, u"Suggest DuckDuckGo",
                                                    u"https://duckduckgo.com/ac/?type=list&q="};
// Social messages without a login: Reddit's public search and the public
// tag timelines of a Mastodon server; empty turns one off.
inline constexpr StringKey ServiceSocialReddit{kServiceAddresses, u"Social Reddit", u"https://www.reddit.com"};
inline constexpr StringKey ServiceSocialMastodon{kServiceAddresses, u"Social Mastodon", u"https://mastodon.social"};
// Today's trending searches per country when no trends service is set.
inline constexpr StringKey ServiceTrendsFeed{kServiceAddresses, u"Trends Feed", u"https://trends.google.com"};

} // namespace SettingsKeys
