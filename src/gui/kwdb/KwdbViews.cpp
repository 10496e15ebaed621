#include "kwdb/KwdbViews.h"

void RegisterKwdbViews(COrmondApp&) {}
