// The simulator's control surface for tests and tools.

#include "extlibs/zy5kusba/Zy5kSim.h"

#include "extlibs/zy5kusba/Simulator.h"

#include <algorithm>
#include <cstring>
#include <string>

using zy5k::Simulator;

namespace {

// Returns the full text length, not the number of bytes copied, so a caller can pass a null buffer
// or size 0 to learn the length and then come back with length + 1 bytes. A 10-character text in a
// buffer of size 4 gives 3 characters, a zero and the result 10; a result of size or more
// therefore means the text was cut.
int copyOut(const std::string& text, char* buffer, int size) {
    if (buffer && size > 0) {
        // The check above keeps size - 1 at 0 or more; a negative value would turn into a huge
        // size_t here.
        const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
    }
    return static_cast<int>(text.size());
}

} // namespace

extern "C" {

void zy5ksim_reset(void) {
    Simulator::instance().reset();
}

int zy5ksim_load_scenario(const char* text) {
    // The condition groups as (text && load), so a null text gives 0 before the simulator is
    // reached.
    return text && Simulator::instance().loadScenarioText(text) ? 1 : 0;
}

int zy5ksim_load_scenario_file(const char* path) {
    return Simulator::instance().loadScenarioFile(path) ? 1 : 0;
}

int zy5ksim_add_fault(const char* rule) {
    return rule && Simulator::instance().addFault(rule) ? 1 : 0;
}

void zy5ksim_clear_faults(void) {
    Simulator::instance().clearFaults();
}

int zy5ksim_get_transcript(char* buffer, int size) {
    return copyOut(Simulator::instance().transcript(), buffer, size);
}

void zy5ksim_clear_transcript(void) {
    Simulator::instance().clearTranscript();
}

void zy5ksim_watch_thread(void) {
    Simulator::instance().watchThread();
}

int zy5ksim_get_watched_calls(char* buffer, int size) {
    return copyOut(Simulator::instance().watchedCalls(), buffer, size);
}

void zy5ksim_set_time_scale(double scale) {
    Simulator::instance().setTimeScale(scale);
}

void zy5ksim_set_video_frame_ms(double ms) {
    Simulator::instance().setVideoFrameMs(ms);
}

int zy5ksim_set_scene(int serial, const float* x, const float* y, const float* z, int width, int height) {
    return Simulator::instance().setScene(serial, x, y, z, width, height) ? 1 : 0;
}

int zy5ksim_get_last_error(char* buffer, int size) {
    return copyOut(Simulator::instance().lastError(), buffer, size);
}

int zy5ksim_get_setting(int serial, const char* name, long long* value) {
    long long result = 0;
    // The lookup fills a local, so *value keeps the caller's content whenever 0 is returned.
    if (!name || !value || !Simulator::instance().setting(serial, name, result)) return 0;
    *value = result;
    return 1;
}

} // extern "C"
