#pragma once

#include <QString>
#include <QStringList>

// Parts of the programs that only some commands need (the chart drawing with
// its widget libraries) are shared modules loaded on first use, so that the
// rest starts without them.
namespace ModuleLoader {

// The folders a module is looked for in, in order: the program's own folder
// (a build tree), then the install's module folder beside it
// (bin/../lib/lexo), then those added.
QStringList SearchFolders();
// A further folder to look in after those: the build tree's module folder
// for programs that run from elsewhere in the tree (the tests).
void AddSearchFolder(const QString& folder);

// Loads the module `fileName` (e.g. "liblexo-charts.so") from the first
// search folder that holds it and returns its entry point `symbol`, or
// nullptr with `error` saying why: "no FILE in FOLDER or FOLDER", or the
// loader's reason. A loaded module stays loaded.
void* Resolve(const QString& fileName, const char* symbol, QString& error);

// The module struct `Module` of `fileName`, whose entry `symbol` returns it
// and whose first member m_nVersion must be `version`: loaded on the first
// call; nullptr with `error` saying where it was looked for when it is not
// installed, or that it is of another version.
template <typename Module>
const Module* Load(const char* fileName, const char* symbol, int version, QString& error) {
    static QString why;
    static const Module* const module = [&]() -> const Module* {
        using EntryFn = const Module* (*)();
        auto entry = reinterpret_cast<EntryFn>(Resolve(QLatin1String(fileName), symbol, why));
        if (!entry)
            return nullptr;
        const Module* m = entry();
        if (!m || m->m_nVersion != version) {
            why = QStringLiteral("%1 is of another version than this program").arg(QLatin1String(fileName));
            return nullptr;
        }
        return m;
    }();
    if (!module)
        error = why;
    return module;
}

// The entry `symbol` of the system library `soname` (e.g. "libcurl.so.4"),
// loaded on the first call: libraries that only some commands need (the
// transfers, the database server's client) are not loaded at start. A
// library that cannot be loaded ends the program with the loader's reason:
// the install is incomplete, as a program linked to it would not start.
void* SystemSymbol(const char* soname, const char* symbol);

} // namespace ModuleLoader

// Defines the C function `name` of the system library `soname` as a caller
// sees it: its first call resolves the library's own entry, every call hands
// the arguments on.
#define LEXO_SYSTEM_FUNCTION(soname, ret, name, params, args)                                                 \
    extern "C" ret name params {                                                                              \
        using Fn = ret(*) params;                                                                             \
        static const Fn fn = reinterpret_cast<Fn>(ModuleLoader::SystemSymbol(soname, #name));                 \
        return fn args;                                                                                       \
    }
