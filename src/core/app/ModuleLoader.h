#pragma once

#include <QString>
#include <QStringList>

// Parts of the programs that only some commands need (the chart drawing with
// its widget libraries) are shared modules loaded on first use, so that the
// rest starts without them.
namespace ModuleLoader {

// The folders a module is looked for in, in order: the program's own folder
// (a build tree), then the install's module folder beside it
// (bin/../lib/lexo).
QStringList SearchFolders();

// Loads the module `fileName` (e.g. "liblexo-charts.so") from the first
// search folder that holds it and returns its entry point `symbol`, or
// nullptr with `error` saying why: "no FILE in FOLDER or FOLDER", or the
// loader's reason. A loaded module stays loaded.
void* Resolve(const QString& fileName, const char* symbol, QString& error);

} // namespace ModuleLoader
