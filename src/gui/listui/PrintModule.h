#pragma once

#include <QString>

#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

// The printer and its dialogs live in the print module (liblexo-print.so,
// loaded by the first print command), so that the workbench starts without
// the print libraries. The pages themselves are painted by the caller.
struct CPrintModule {
    // Runs a dialog the program's way (its modal seam); true when accepted.
    using Exec = std::function<bool(QDialog*)>;
    // Paints the pages on a printer; answers the pages painted.
    using Paint = std::function<int(QPagedPaintDevice&)>;

    int m_nVersion;
    // Prints on the default printer, after the print dialog when `showDialog`:
    // the pages painted, 0 when the dialog was cancelled.
    int (*m_pfnPrint)(QWidget* parent, bool showDialog, const Exec& exec, const Paint& paint);
    // The print preview, painting as it asks; false when there is no printer.
    bool (*m_pfnPreview)(QWidget* parent, const Exec& exec, const Paint& paint);
    // The page setup dialog of the default printer.
    void (*m_pfnPageSetup)(QWidget* parent, const Exec& exec);
};

namespace PrintModule {
// Bumped whenever the structure above or the types it passes change.
inline constexpr int kVersion = 1;
inline constexpr char kFileName[] = "liblexo-print.so";
inline constexpr char kEntry[] = "lexo_print_module";

// The module, loaded on the first call; nullptr with a warning shown over
// `parent` ("Printing is not installed: …") when it cannot be.
const CPrintModule* Load(QWidget* parent);
} // namespace PrintModule
