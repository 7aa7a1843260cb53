// zy2d-console: drive the instrument-control library from a prompt or a script on standard input.
#include "ConsoleSession.h"

#include <iostream>
#include <unistd.h>

int main() {
    const bool interactive = isatty(STDIN_FILENO) != 0;
    if (interactive) std::cout << "Instrument console. Type help for the commands.\n";
    ConsoleSession session(std::cout);
    session.Run(std::cin, interactive);
    return 0;
}
