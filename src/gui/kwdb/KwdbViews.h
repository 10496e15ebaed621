#pragma once

class COrmondApp;

// Registers the keyword database view with the frame and the application.
void RegisterKwdbViews(COrmondApp& app);
