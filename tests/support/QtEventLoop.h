#pragma once

#include <QCoreApplication>

#include <functional>

namespace TestSupport {

// The test program's QCoreApplication, made on first use and kept to the end.
QCoreApplication& CoreApplication();

// Runs this thread's event loop until done() holds, or until limitMs have
// passed (a safety net, not a measure); returns done().
bool RunEventsUntil(const std::function<bool()>& done, int limitMs = 30000);

// Lets posted events run, and the events they post in turn, for a few
// rounds: commands posted by a command, updates posted by a change.
void ProcessPostedEvents(int rounds = 5);

} // namespace TestSupport
