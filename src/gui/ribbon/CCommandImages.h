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
};
