#pragma once

class COrmondApp;

// Registers the research results and tweets views and the lookups with the frame and the application.
void RegisterResearchViews(COrmondApp& app);
