#pragma once

// Every id of the command table (CCommandTable.cpp): commands, task-panel
// items and groups, ribbon tabs, groups and labels, pictures. The values are
// those stored in settings (quick access, keys) and shown in the UI map, so
// they never change; a new id takes a free value.
namespace CommandIds {

enum Id : int {
};

} // namespace CommandIds
