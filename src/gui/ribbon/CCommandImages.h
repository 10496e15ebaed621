#pragma once

#include <QIcon>

// The pictures of commands: from the desktop's icon theme, or our own where
// the theme has none (resources under ":/icons/"). Commands without a picture
// of their own show the one they borrow (see CCommandTable).
class CCommandImages {
public:
    static constexpr int kSmall = 16;
    static constexpr int kLarge = 32;

    // Makes the icon theme usable: where the platform names no theme (or
    // knows no icon folder, as on the offscreen platform) "breeze" from the
    // system's icon folders is used. Safe to call more than once.
    static void EnsureIconTheme();

    // The picture of `id` (16 and 32 pixels); a null icon when it has none.
    static QIcon Icon(int id);
    static bool HasPicture(int id);
    // A theme icon (or a resource path) read when first drawn or measured.
    static QIcon Named(const QString& name);

    // Pictures as drawn are kept in `path` and read from it in later runs
    // (empty: none kept). New ones are written a moment after they are made
    // and by SaveStore, whole or not at all.
    static void UseStoreFile(const QString& path);
    static bool SaveStore();
};
