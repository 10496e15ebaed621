#pragma once

class IAppRegistry;

// Registers the web page views (trends, strategy pages, tweets) and puts the
// trends controls' commands on the route.
void RegisterPageViews(IAppRegistry& app);
