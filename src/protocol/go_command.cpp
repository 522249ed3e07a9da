// Placeholder until the search is built: go does nothing yet.
#include "protocol/protocol.h"

void goCommand(const TokenList&) {}
