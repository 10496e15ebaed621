/*
 * Declares the ribbon as a flat, constant table of rows, plus the commands of the tab row and the
 * default quick access bar. A Tab row starts a tab, a Group row starts a group in it, and the
 * control rows after it fill that group in order. Item rows after a Split or SmallSplit row form
 * its drop-down, and Entry rows after a List row are that list's choices. Small constexpr builders
 * fill each CRibbonRow's fields in positional order, so the table reads as one call per control.
 */
#include "app/CRibbonLayout.h"

namespace {

using R = CRibbonRow;
// Names the true value of the own flag, so call sites read Large(id, Own) rather than a bare true.
constexpr bool Own = true;

// Tab and Group take an id, a caption, or both; the table uses id 0 with a caption where a tab or
// group has no command.
constexpr R Tab(int id, QStringView caption = {}) {
    return {R::Tab, id, caption};
}
constexpr R Group(int id, QStringView caption = {}) {
    return {R::Group, id, caption};
}
// Fields not passed keep their defaults. An empty caption leaves the row with no text of its own.
constexpr R Large(int id, bool own = false, QStringView caption = {}) {
    return {R::Large, id, caption, own};
}
constexpr R Small(int id, bool own = false, QStringView caption = {}) {
    return {R::Small, id, caption, own};
}
constexpr R Split(int id, bool own = false, QStringView caption = {}) {
    return {R::Split, id, caption, own};
}
// Unlike Split, SmallSplit takes no caption.
constexpr R SmallSplit(int id, bool own = false) {
    return {R::SmallSplit, id, {}, own};
}
constexpr R Item(int id, QStringView caption = {}) {
    return {R::PopupItem, id, caption};
}
constexpr R Label(int id, bool own = false, QStringView caption = {}) {
    return {R::Label, id, caption, own};
}
// The width is the only size a combo takes; it has no settings key and no visible count.
constexpr R Combo(int id, int width) {
    return {R::ComboBox, id, {}, false, width};
}
// initial is an optional int settings key, left nullptr for a list without one, such as
// List(32859, 90, 20).
constexpr R List(int id, int width, int visible, const SettingsKeys::IntKey* initial = nullptr) {
    return {R::DropDownList, id, {}, false, width, visible, initial};
}
// Entries carry id 0, so only their text and their position after a List row tell them apart.
constexpr R Entry(QStringView text) {
    return {R::Entry, 0, text};
}
constexpr R Check(int id) {
    return {R::CheckBox, id};
}
constexpr R Date(int id, int width) {
    return {R::DatePicker, id, {}, false, width};
}
constexpr R Picture(int id) {
    return {R::Picture, id};
}
// Markup rows have no command (id 0); the text itself is the content.
constexpr R Markup(QStringView text, bool own) {
    return {R::MarkupLabel, 0, text, own};
}

// clang-format off
constexpr R kRows[] = {
    Tab(32857), // "Research"
    Group(2248),
        Large(57600), Large(57601),
        Split(57603), Item(57603), Item(57604),
        Large(57636, Own),
        Split(57607, Own), Item(57607), Item(57609), Item(57606),
    Group(32772),
        Label(32773, Own), Combo(32771, 300), Label(32774),
        Large(1464, Own),
    Group(32854),
        Large(32853),
    Group(32837),
        Check(32836),

    Tab(32858), // "Trends"
    Group(2248),
        Large(57600), Large(57601),
        Split(57603), Item(57603), Item(57604),
    Group(0, u"Top Trends and Searches"),
        Picture(180),
        Markup(u"<TextBlock TextAlignment='Left'><Underline>Select</Underline> the <Bold>Region</Bold> and "
               u"<Bold>Date</Bold>,<LineBreak/>then click <Bold>Retrieve Data</Bold> to<LineBreak/>see the "
               u"<Run Foreground='Red'>Phrases</Run> or <Run Foreground='Red'>Keywords</Run><LineBreak/>around "
               u"that date.</TextBlock>", Own),
    Group(0, u"Views"),
        Label(32864, false, u"Select:"),
        List(32862, 90, 10, &SettingsKeys::TrendSource), Entry(u"Top Trends"), Entry(u"Top Searches"),
        List(32859, 90, 20),
        Label(32864, Own, u"Around Date:"), Date(32865, 100), Small(32866),
        Large(32863, Own),
    Group(0, u"Output"),
        Large(32853), Large(57634),

    Tab(0, u"Workshop"),
    Group(2252),
        Split(2118), Item(2118), Item(57637),
        Large(2119),
    Group(2253),
        Small(2121), Small(2120), Small(2122),
        Split(2126, Own), Item(2124), Item(2123), Item(2125),
        Split(2127, Own), Item(2128), Item(2129), Item(2131), Item(2130), Item(2132),
    Group(2254),
        Split(2133), Item(2137), Item(2138), Item(2139), Item(2140), Item(2141),
        Split(2134), Item(2142), Item(2143), Item(2144), Item(2145), Item(2146),
        Split(2135), Item(2136),
    Group(2255),
        Small(2177), Small(2173),
        SmallSplit(2174), Item(2175),
        Split(2176, Own), Item(2196), Item(2197), Item(2198),
        Split(2179), Item(2199), Item(2200),
        Split(2178), Item(2183), Item(2184), Item(2187), Item(2188), Item(2185), Item(2186),
    Group(2256),
        Large(2189),
        Large(2190, Own),
        Split(2191, Own), Item(2180), Item(2181), Item(2182),
        Split(2192), Item(2193), Item(2194),
        Large(2195),
    Group(2257),
        Split(2147), Item(2148), Item(2149), Item(2150), Item(2151), Item(2152), Item(2153), Item(2154),
                     Item(2155), Item(2156),
        Split(2157), Item(2158), Item(2160), Item(2159), Item(2161), Item(2162), Item(2164), Item(2163),
                     Item(2165),
        Split(2166), Item(2167), Item(2169), Item(2168), Item(2170),
        Large(2234, Own), Large(2235),

    Tab(0, u"Kw Database"),
    Group(2101),
        Split(2217), Item(2217), Item(2116),
        Split(2223), Item(2223), Item(2230), Item(57601, u"Open Project"),
        Split(57607, Own), Item(57607), Item(57609), Item(57606),
        Large(2218, Own), Large(2224),
        Split(2214, Own), Item(2213),
    Group(2258),
        Split(1454), Item(1454), Item(1455), Item(2216), Item(2215),
        Split(2159, false, u"Export To CSV"), Item(2163), Item(2159),
    Group(2250),
        Large(2220), Large(2221),
    Group(2259),
        Label(2226, Own), Combo(2229, 160), Small(2229, false, u"Click Here To Refresh Display"),
        Label(2225, Own), List(2227, 130, 5, &SettingsKeys::GoogleKwdSort), Entry(u"None"),
            Entry(u"Original Order"), Entry(u"Keyword"), Entry(u"Avg Search Volume"),
            Entry(u"Advertiser Competition"),
        Check(2228),
};
// clang-format on

constexpr int kTabRow[] = {1430, 2113, 2114, 2112, 57664};
// The quick access bar's default commands, in the order they are returned.
constexpr int kQuickAccess[] = {57603, 57643, 57607};

} // namespace

// Each accessor hands out a span over a static array, valid for the program's life. Readers must
// walk the rows in order to rebuild the nesting.
std::span<const CRibbonRow> CRibbonLayout::Rows() {
    return kRows;
}
std::span<const int> CRibbonLayout::TabRowCommands() {
    return kTabRow;
}
std::span<const int> CRibbonLayout::DefaultQuickAccess() {
    return kQuickAccess;
}
