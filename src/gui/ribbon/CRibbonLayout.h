#pragma once

#include "core/app/SettingsKeys.h"

#include <QStringView>

#include <span>

// One row of the ribbon layout. The table is flat and read in order: a Tab
// row opens a tab, a Group row a group of it, and the control rows that
// follow fill the group. PopupItem rows follow their split button, Entry
// rows their drop-down list.
struct CRibbonRow {
    enum Kind {
        Tab,          // nID: string id of the caption (0: caption given)
        Group,        // nID: string id of the caption (0: caption given)
        Large,        // button, picture above the caption
        Small,        // button, picture left of the caption
        Split,        // split button, large
        SmallSplit,   // split button, small
        PopupItem,    // an item of the split button above
        Label,        // text, no command
        ComboBox,     // editable: its id is sent when the text is confirmed
        DropDownList, // its id is sent when the user picks an entry
        Entry,        // an entry of the drop-down list above
        CheckBox,
        DatePicker,
        Picture,     // nID: the picture resource
        MarkupLabel, // caption: the formatted text
    };

    Kind kind;
    int nID = 0;
    // Set on the control itself; replaces the string table's caption.
    QStringView caption = {};
    // Starts a new section of the group, drawn with a separator before it.
    bool bOwnSection = false;
    int nWidth = 0;        // combo boxes, lists, date picker: width in pixels
    int nVisibleItems = 0; // drop-down lists: entries shown when open
    // Drop-down lists: the stored initial selection (out of range: the first).
    const SettingsKeys::IntKey* initial = nullptr;
};

// The ribbon's tabs, groups and controls, in order.
class CRibbonLayout {
public:
    static std::span<const CRibbonRow> Rows();
    // The commands on the tab row, right-aligned, in order.
    static std::span<const int> TabRowCommands();
    // The quick access toolbar when nothing else is stored.
    static std::span<const int> DefaultQuickAccess();
};
