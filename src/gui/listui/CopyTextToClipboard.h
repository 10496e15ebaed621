#pragma once

#include <QString>

// Replaces the clipboard's contents with the text as Unicode text. False,
// changing nothing, when there is no clipboard to write to.
bool CopyTextToClipboard(const QString& text);
