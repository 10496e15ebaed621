#include "research/ResearchViews.h"

void RegisterResearchViews(COrmondApp&) {}
