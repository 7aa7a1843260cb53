#pragma once

#include <iosfwd>
#include <string>

// One console session over the instrument-control library's exports: reads command lines and
// writes what each did.
class ConsoleSession {
public:
    explicit ConsoleSession(std::ostream& out) : m_out(out) {}

    // False once the session should end.
    bool Execute(const std::string& line);
    void Run(std::istream& in, bool prompt);

private:
    void Help();
    void List();
    void Status();
    void Report(const char* what, int result);

    std::ostream& m_out;
};
