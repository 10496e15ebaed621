#include "CliSupport.h"

QList<CliCommand> ListOpCommands() { return {}; }
