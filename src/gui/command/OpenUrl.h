#pragma once

#include <QString>

class QWidget;

// Opens an address in the user's browser, through the desktop, never a
// shell command line. Refuses an empty address and the click addresses of
// paid search advertisements with a message. Returns false when nothing was
// opened.
bool OpenUrl(const QString& url, QWidget* parent = nullptr);

// Opens a file of the program's own (its manual) in the desktop's viewer,
// through the same opener; false when it was not opened.
bool OpenLocalFile(const QString& path);

// The opener the program uses; tests replace it to see what would open.
void SetUrlOpener(bool (*opener)(const QString& url));
