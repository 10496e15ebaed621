#include "project/ListViews.h"

void RegisterListViews(COrmondApp&) {}
