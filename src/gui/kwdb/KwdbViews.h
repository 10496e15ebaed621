#pragma once

class IAppRegistry;

// Registers the keyword database view with the frame and the application.
void RegisterKwdbViews(IAppRegistry& app);
