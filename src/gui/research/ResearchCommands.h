#pragma once

#include <QString>

class CLookupDriver;

// What other parts of the workbench ask of the research lookups.

// Researches a keyword picked on the trends page: its row is found or added
// and made the current base keyword, its due sources are looked up, and the
// "Research" tab is selected. Nothing for blank text or before the main
// window is up.
void ResearchKeywordFromLink(const QString& keyword);

// The running window's lookup driver (the handler of every finished web
// request); none before the main window is up.
CLookupDriver* ResearchLookupDriver();
