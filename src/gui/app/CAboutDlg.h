#pragma once

#include <QDialog>

// The About box: product, edition, copyright, co-brand and build date, with
// links to the maker's pages.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
