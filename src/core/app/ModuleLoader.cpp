/*
 * Finds and loads shared modules and system libraries at run time. SearchFolders builds the
 * ordered folder list from the executable's own folder, the install's module folder beside it, and
 * the folders added through AddSearchFolder, which are kept in one process-wide list. Resolve
 * walks that list and stops at the first folder holding the file, so a module that fails to load
 * there is not looked for in later folders. SystemSymbol ends the process when a library or its
 * symbol cannot be found.
 */
#include "core/app/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace ModuleLoader {

namespace {

// The program's folder, known before any application object exists.
QString ProgramFolder() {
    // /proc/self/exe links to the running executable; canonicalFilePath follows it, so a program
    // started through a symlink still finds the modules beside its real file.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self.canonicalFilePath()).absolutePath();
}

QStringList& AddedFolders() {
    // Function-local, so the list exists on first use whatever the order of static initialization.
    static QStringList folders;
    return folders;
}

} // namespace

QStringList SearchFolders() {
    const QString program = ProgramFolder();
    return QStringList{program, QDir::cleanPath(program + QLatin1Char('/') + QStringLiteral(LEXO_MODULE_DIR_FROM_BIN))} +
           AddedFolders();
}

void AddSearchFolder(const QString& folder) {
    // Duplicates are dropped by exact text comparison, so the same folder spelled differently is
    // added twice.
    if (!AddedFolders().contains(folder))
        AddedFolders() << folder;
}

void* Resolve(const QString& fileName, const char* symbol, QString& error) {
    const QStringList folders = SearchFolders();
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        if (!library.load()) {
            error = QStringLiteral("%1 could not be loaded: %2").arg(path, library.errorString());
            return nullptr;
        }
        if (void* entry = reinterpret_cast<void*>(library.resolve(symbol)))
            return entry;
        error = QStringLiteral("%1 is not a module of this version").arg(path);
        return nullptr;
    }
    error = QStringLiteral("no %1 in %2").arg(fileName, folders.join(QStringLiteral(" or ")));
    return nullptr;
}

void* SystemSymbol(const char* soname, const char* symbol) {
    // RTLD_NOW resolves all the library's references at load, so a missing dependency fails here
    // rather than on a later call; RTLD_LOCAL keeps its symbols out of the global lookup.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    void* entry = library ? dlsym(library, symbol) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "%s\n", dlerror());
        // _Exit ends at once, without running exit handlers or static destructors.
        std::_Exit(127);
    }
    return entry;
}

} // namespace ModuleLoader
