#pragma once

class COrmondApp;

// Registers the web page views (trends, strategy pages, tweets) and puts the
// trends controls' commands on the route.
void RegisterPageViews(COrmondApp& app);
