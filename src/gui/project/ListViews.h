#pragma once

class COrmondApp;

// Registers the keyword list views with the frame and the application.
void RegisterListViews(COrmondApp& app);
