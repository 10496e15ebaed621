#pragma once

#include <QString>
#include <QStringView>

#include <span>

// One row of the program's string table for a command id (or a tab, group,
// task-panel or picture id): the texts the user sees and the picture shown.
struct CCommandInfo {
    enum Kind {
        Command,   // a command: caption on controls, description in the status bar
        TaskItem,  // a task-panel item: caption, and the description as its tip
        TaskGroup, // a task-panel group caption
        Tab,       // a ribbon tab caption
        Group,     // a ribbon group caption
        Label,     // a ribbon label's text
        Picture    // a picture resource with no text
    };

    int nID;
    Kind kind;
    // Texts as stored: "&&" is a literal '&', a single '&' marks the access key.
    QStringView caption;
    QStringView description;
    // The command whose picture this one shows; 0 when it has its own (or none).
    int nPictureOf;
    // Its own picture: a theme icon name, or a resource path starting ":/".
    QStringView picture;
};

// The command table: every command id with its caption, description and
// picture. Adding a command is one row in CCommandTable.cpp.
class CCommandTable {
public:
    // The row of `id`, or nullptr.
    static const CCommandInfo* Find(int id);
    static std::span<const CCommandInfo> Rows();

    // Caption / description of `id` as stored (empty when the id has none).
    static QString Caption(int id);
    static QString Description(int id);

    // The id whose picture `id` shows after following borrowed pictures; 0
    // when there is none.
    static int PictureId(int id);
    // The picture name of PictureId(id), empty when none.
    static QString PictureName(int id);

    // A stored text as shown in plain text: "&&" becomes "&", a single '&'
    // (the access-key mark) goes, and a tab with what follows it is cut.
    static QString DisplayText(QStringView text);
};

inline const CCommandInfo* FindCommandInfo(int id) {
    return CCommandTable::Find(id);
}
