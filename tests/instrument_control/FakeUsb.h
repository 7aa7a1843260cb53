/*
 * Stands in for the USB library: EntryPoints() hands out functions that work on the static fields
 * here, and tests set those fields to choose results, statuses and data. A command takes two
 * calls: SetStrCommand records the line and stores the responder's answer in pendingReply, and
 * GetStrCommand copies that answer out. There is one pendingReply for all handles, so callers must
 * keep each send and its receive together. Call Reset before a test, or it inherits the state of
 * the last one.
 */
#pragma once

// A fake transport behind the USB entry points: answers each command line through a responder and
// records every line and call. State is process-wide because the entry points are plain functions.

#include "instrument_control/UsbEntryPoints.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fake {

struct Usb {
    // The entry points, Reset and Lines take this lock. Tests set the fields directly without it,
    // so they do so only while no other thread is using the transport.
    static inline std::mutex lock;
    static inline std::function<std::string(const std::string&)> responder;
    static inline std::vector<std::string> lines; // every command line, and "@open <id>", "@close"
    // A negative result makes the call fail; the status is handed out either way.
    static inline zy5k::int16 setResult = 0, setStatus = 0, getResult = 0, getStatus = 0;
    static inline zy5k::int64 nextHandle = 7;
    static inline std::vector<zy5k::int64> ids;
    static inline zy5k::int16 listResult = 0, listStatus = 0;
    static inline zy5k::int16 dataStatus = 0;
    static inline float temperature = 25.5f;
    static inline std::string pendingReply;

    static void Reset() {
        std::lock_guard guard(lock);
        // Unless a test says otherwise, each command is answered with status 00 and no further
        // fields.
        responder = [](const std::string&) { return std::string("00\r\n"); };
        lines.clear();
        setResult = setStatus = getResult = getStatus = 0;
        nextHandle = 7;
        ids.clear();
        listResult = listStatus = 0;
        dataStatus = 0;
        temperature = 25.5f;
        pendingReply.clear();
    }

    // Returns a copy, so the caller can compare it while other threads go on recording.
    static std::vector<std::string> Lines() {
        std::lock_guard guard(lock);
        return lines;
    }

    static zy::UsbEntryPoints EntryPoints() {
        zy::UsbEntryPoints e;
        // These lambdas capture nothing and so can serve as plain function pointers; that is why
        // the state has to be static.
        e.CloseUSBHandle = [](zy5k::int64, zy5k::int16* status) -> zy5k::int16 {
            std::lock_guard guard(lock);
            lines.push_back("@close");
            *status = 0;
            return 0;
        };
        e.GetUSBHandle = [](zy5k::int64 id, zy5k::int16* status, zy5k::int32) -> zy5k::int64 {
            std::lock_guard guard(lock);
            lines.push_back("@open " + std::to_string(id));
            *status = 0;
            return nextHandle;
        };
        e.GetConnectedList = [](zy5k::int64* out, zy5k::int16* status, zy5k::int32) -> zy5k::int16 {
            std::lock_guard guard(lock);
            // Stops at 10 ids and leaves the places beyond ids.size() untouched, so the caller has
            // to fill them beforehand.
            for (std::size_t i = 0; i < ids.size() && i < 10; ++i)
                out[i] = ids[i];
            *status = listStatus;
            return listResult;
        };
        e.SetStrCommand = [](zy5k::int64, const char* line, zy5k::int16* status, zy5k::int32) -> zy5k::int16 {
            // The responder is copied under the lock but called without it. The mutex is not
            // recursive, so a responder that called Lines() while it was held would hang.
            std::function<std::string(const std::string&)> respond;
            {
                std::lock_guard guard(lock);
                // Recorded before the failure check, so a send that fails still shows up in the
                // lines.
                lines.push_back(line);
                *status = setStatus;
                if (setResult < 0) return setResult;
                respond = responder;
            }
            std::string reply = respond(line);
            std::lock_guard guard(lock);
            pendingReply = std::move(reply);
            return 0;
        };
        e.GetStrCommand = [](zy5k::int64, char* reply, zy5k::int16* status, zy5k::int32) -> zy5k::int16 {
            std::lock_guard guard(lock);
            *status = getStatus;
            if (getResult < 0) return getResult;
            // Only the bytes of the reply are written, with no terminating zero: "00\r\n" sets 4
            // bytes and the rest of the buffer stays as it was. The caller must find the end by
            // the CR.
            std::memcpy(reply, pendingReply.data(), std::min<std::size_t>(pendingReply.size(), 4096));
            return 0;
        };
        e.GetMesDataLong = [](zy5k::int64, void*, zy5k::int32, void* destination, zy5k::int16* status,
                              zy5k::int32) -> zy5k::int16 {
            std::lock_guard guard(lock);
            lines.push_back("@GetMesDataLong");
            *status = dataStatus;
            // Just the first value is written, whatever size was asked for, and nothing at all on
            // failure.
            if (dataStatus == 0) *static_cast<zy5k::int32*>(destination) = 1234;
            return dataStatus == 0 ? 0 : -1;
        };
        e.GetMesDataShort = [](zy5k::int64, void*, zy5k::int32, void* destination, zy5k::int16* status,
                               zy5k::int32) -> zy5k::int16 {
            std::lock_guard guard(lock);
            lines.push_back("@GetMesDataShort");
            *status = dataStatus;
            // A 16-bit value here, where the long read writes 32 bits; 321 and 1234 differ so that
            // a test can tell which call was made.
            if (dataStatus == 0) *static_cast<zy5k::uint16*>(destination) = 321;
            return dataStatus == 0 ? 0 : -1;
        };
        e.GetTempData = [](zy5k::int64, void*, zy5k::int32, float* out, zy5k::uint32*, zy5k::int16* status,
                           zy5k::int32) -> zy5k::int16 {
            std::lock_guard guard(lock);
            lines.push_back("@GetTempData");
            *status = dataStatus;
            *out = temperature; // written even on failure: the library must not pass it on
            return dataStatus == 0 ? 0 : -1;
        };
        return e;
    }
};

} // namespace fake
