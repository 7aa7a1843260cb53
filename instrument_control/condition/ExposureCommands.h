#pragma once

#include <cstdint>

namespace zy {

// The instrument commands that apply one exposure row. The controller wires the command senders
// in; each returns the sender's result code (1 on success).
class ExposureCommands {
public:
    virtual ~ExposureCommands() = default;
    virtual int SendFin(int n) = 0;                     // "FIN,%01d"
    virtual int SendFst(int a, int b) = 0;              // "FST,%01d,%01d"
    virtual int SendSss(int exposure) = 0;              // "SSS,%07d"
    virtual int SendSag(int gainIndex) = 0;             // "SAG,%01d"
    virtual int SendSat(std::int16_t accumulation) = 0; // "SAT,%03d"
};

} // namespace zy
