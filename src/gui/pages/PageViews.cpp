#include "pages/PageViews.h"

void RegisterPageViews(COrmondApp&) {}
