#pragma once

#include <QCoreApplication>

#include <functional>

namespace TestSupport {

// The test program's QCoreApplication, made on first use and kept to the end.
QCoreApplication& CoreApplication();

// Runs this thread's event loop until done() holds, or until limitMs have
// passed (a safety net, not a measure); returns done().
bool RunEventsUntil(const std::function<bool()>& done, int limitMs = 30000);

} // namespace TestSupport
