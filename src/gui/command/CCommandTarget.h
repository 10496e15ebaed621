#pragma once

#include "gui/command/CCmdUI.h"

#include <QHash>
#include <QString>
#include <functional>

// Something on the command route (a view, the frame, the application) that
// handles commands by id. Handlers and update rules are registered as rows,
// so adding a command is one line in the owner's constructor.
class CCommandTarget {
public:
    using Handler = std::function<void(int id)>;
    using UpdateRule = std::function<void(CCmdUI& ui)>;
    using TextHandler = std::function<void(const QString& text)>;

    virtual ~CCommandTarget() = default;

    // Runs the handler of `id`; false when this target has none.
    virtual bool OnCmdMsg(int id);
    // Runs the handler of `id` with the text its control carries (a text
    // command's handler receives it, any other runs as by OnCmdMsg); false
    // when this target has none.
    bool OnTextCmdMsg(int id, const QString& text);
    // When this target handles `id`: enables it, applies the update rule if
    // any, marks it handled and returns true.
    virtual bool OnUpdateCmdUI(CCmdUI& ui);
    bool HasHandler(int id) const;

protected:
    void OnCommand(int id, Handler run, UpdateRule update = {});
    void OnCommand(int id, std::function<void()> run, UpdateRule update = {});
    void OnCommandRange(int first, int last, Handler run, UpdateRule update = {});
    // A command that receives the text of its control (an edit box); run
    // without one, it receives an empty text.
    void OnTextCommand(int id, TextHandler run, UpdateRule update = {});
    // An update rule for a command whose handler lives further along the
    // route (it still needs a handler somewhere to be enabled).
    void OnUpdate(int id, UpdateRule update);

private:
    struct Entry {
        Handler run;
        UpdateRule update;
        TextHandler runText;
    };
    QHash<int, Entry> m_map;
};
