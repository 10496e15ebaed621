#pragma once

#include <QSize>
#include <QStringView>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Helpers the parameter dialogs share: sizes given in dialog units (a
// quarter of the average character width across, an eighth of the line
// height down, of the dialog's own font), the OK/Cancel row, and the stored
// placement of the resizable dialogs.
namespace DialogLayout {

int DluX(const QWidget* w, int dlu);
int DluY(const QWidget* w, int dlu);
QSize DluSize(const QWidget* w, int cx, int cy);

// Margins and spacing of a top-level dialog layout.
void SetDialogSpacing(const QWidget* dlg, QBoxLayout* layout);

// A row with a stretch, then OK (the default button) and Cancel, right-aligned;
// OK accepts and Cancel rejects unless the dialog connects them otherwise.
QHBoxLayout* AddOkCancelRow(QWidget* dlg, QBoxLayout* layout, QPushButton** ok, QPushButton** cancel);
QPushButton* MakeButton(QWidget* dlg, const QString& text, const char* objectName);
// The hidden line above the buttons of a multiplying dialog that says how
// many entries the operation would add, once the dialog is given an estimate.
QLabel* AddOutputSizeLabel(QWidget* dlg, QBoxLayout* layout);

// Gives a fixed-size dialog the size of its layout, at least cx x cy dialog
// units. Run again when a text that may wrap changes.
void FixSize(QWidget* dlg, int cx, int cy);

// Geometry bytes under "WindowPlacement" of the named section. Restoring
// ignores a missing or unreadable block and keeps the dialog on a screen.
void RestorePlacement(QWidget* dlg, QStringView section);
void SavePlacement(const QWidget* dlg, QStringView section);

} // namespace DialogLayout
