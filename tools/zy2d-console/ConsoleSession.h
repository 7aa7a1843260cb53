#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// One console session over the instrument-control library's exports: reads command lines and
// writes what each did, in words that say what the result means in the session's state.
class ConsoleSession {
public:
    explicit ConsoleSession(std::ostream& out) : m_out(out) {}

    // False once the session should end.
    bool Execute(const std::string& line);
    void Run(std::istream& in, bool prompt);

    // The name of a result code of the library, or "" for none it knows.
    static const char* ResultName(int code);

private:
    using Words = std::vector<std::string>;
    void Help(const Words& words);
    void Enable();
    void List();
    void Connect(const std::string& argument);
    void Disconnect();
    void Send(const std::string& command);
    void Status();
    void ShowList(int count);
    void Report(const std::string& what, int result, const std::string& meaning = {});

    std::ostream& m_out;
};
