// Placeholder until the eval command is built.
#include "commands.h"

int evalCommand(int, char**) { return usageError("eval: not built yet"); }
