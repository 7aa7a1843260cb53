#pragma once

#include "app/core/FileRefusal.h"

#include <string>
#include <system_error>

namespace zy {

struct MeasureCondition;

// Measurement-condition files (".szy"): the archive of one MeasureCondition and nothing else.
class ConditionFile {
public:
    static constexpr int kOk = 0;
    static constexpr int kCannotCreate = 40;
    static constexpr int kReadError = 44;
    static constexpr int kWriteError = 45;

    // Reads into record only when the whole file reads; kReadError otherwise (record unchanged), with
    // why the file was refused.
    static int Load(const std::string& path, MeasureCondition& record, FileRefusal* why = nullptr);
    // Writes through a temporary file: a failed save leaves whatever was at the path before.
    // errorText receives the description of the failure; a file that could not be written also
    // gives the system's error to `error` when given.
    static int Save(const std::string& path, const MeasureCondition& record, std::string& errorText,
                    std::error_code* error = nullptr);
};

} // namespace zy
