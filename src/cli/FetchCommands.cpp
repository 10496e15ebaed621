#include "CliSupport.h"

QList<CliCommand> FetchCommands() { return {}; }
