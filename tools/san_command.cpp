// Placeholder until the san command is built.
#include "commands.h"

int sanCommand(int, char**) { return usageError("san: not built yet"); }
