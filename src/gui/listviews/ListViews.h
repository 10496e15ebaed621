#pragma once

class IAppRegistry;

// Registers the keyword list views with the frame and the application.
void RegisterListViews(IAppRegistry& app);
