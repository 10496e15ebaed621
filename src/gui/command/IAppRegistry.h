#pragma once

class CCommandTarget;
class COrmondDoc;

// What the view libraries register with the running application at start-up,
// without depending on the application itself.
class IAppRegistry {
public:
    virtual ~IAppRegistry() = default;

    // Puts a target on the command route after the frame, before the
    // application: frame-level commands of the view libraries live there.
    virtual void AddCommandTarget(CCommandTarget* target) = 0;
    virtual COrmondDoc* Document() const = 0;
};
