#pragma once

class COrmondApp;

// Registers the web page views: trends and strategy pages with the frame and the application.
void RegisterPageViews(COrmondApp& app);
