#pragma once

#include "gui/command/CCmdUI.h"

#include <QHash>
#include <functional>

// Something on the command route (a view, the frame, the application) that
// handles commands by id. Handlers and update rules are registered as rows,
// so adding a command is one line in the owner's constructor.
class CCommandTarget {
public:
    using Handler = std::function<void(int id)>;
    using UpdateRule = std::function<void(CCmdUI& ui)>;

    virtual ~CCommandTarget() = default;

    // Runs the handler of `id`; false when this target has none.
    virtual bool OnCmdMsg(int id);
    // When this target handles `id`: enables it, applies the update rule if
    // any, marks it handled and returns true.
    virtual bool OnUpdateCmdUI(CCmdUI& ui);
    bool HasHandler(int id) const;

protected:
    void OnCommand(int id, Handler run, UpdateRule update = {});
    void OnCommand(int id, std::function<void()> run, UpdateRule update = {});
    void OnCommandRange(int first, int last, Handler run, UpdateRule update = {});
    // An update rule for a command whose handler lives further along the
    // route (it still needs a handler somewhere to be enabled).
    void OnUpdate(int id, UpdateRule update);

private:
    struct Entry {
        Handler run;
        UpdateRule update;
    };
    QHash<int, Entry> m_map;
};
