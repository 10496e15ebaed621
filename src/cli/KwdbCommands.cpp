#include "CliSupport.h"

QList<CliCommand> KwdbCommands() { return {}; }
