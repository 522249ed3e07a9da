// Placeholder until the bench command is built.
#include "commands.h"

int benchCommand(int, char**) { return usageError("bench: not built yet"); }
