#pragma once

#include "core/lists/ListTypes.h"

#include <QString>

// One line that says what a list operation did, for the status bar: how many
// entries were removed, added or changed and how many the list holds now.
// Empty when the operation did not touch the list.
QString ListOutcomeSummary(const CListOutcome& outcome, qsizetype listSize);
