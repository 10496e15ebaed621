#pragma once

class IAppRegistry;

// Registers the research results and tweets views and the lookups with the frame and the application.
void RegisterResearchViews(IAppRegistry& app);
