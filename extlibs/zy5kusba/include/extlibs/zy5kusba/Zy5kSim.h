#pragma once

// Control surface of the simulated instrument (the stand-in for the USB access library). Tests and
// tools reach these functions by linking libzy5kusba.so or through dlopen of the same file that the
// instrument-control library loaded. Scenario syntax: README.md beside this file.

#ifdef __cplusplus
extern "C" {
#endif

#define ZY5KSIM_API __attribute__((visibility("default")))

// Back to the built-in default scenario (one instrument, serial 21000001), no faults, empty
// transcript, time scale 0, no video frame pace, every device closed.
ZY5KSIM_API void zy5ksim_reset(void);

// Replace the scenario by the text (or the file); 1 on success, 0 on a syntax error (the old
// scenario stays). Without a call, the file named by the environment variable ZY5KSIM_SCENARIO is
// read on first use, or else the default applies.
ZY5KSIM_API int zy5ksim_load_scenario(const char* text);
ZY5KSIM_API int zy5ksim_load_scenario_file(const char* path);

// Add one fault rule, for instance "match=GVN nth=1 action=status:10"; 1 on success, 0 on a bad rule.
ZY5KSIM_API int zy5ksim_add_fault(const char* rule);
ZY5KSIM_API void zy5ksim_clear_faults(void);

// The transcript: one line per received command line (without CR LF) and per data call
// ("@GetConnectedList", "@GetUSBHandle <id>", "@CloseUSBHandle", "@GetMesDataLong",
// "@GetMesDataShort", "@GetTempData"), joined by '\n'. Copies at most size-1 bytes and a zero;
// returns the full length.
ZY5KSIM_API int zy5ksim_get_transcript(char* buffer, int size);
ZY5KSIM_API void zy5ksim_clear_transcript(void);

// Which thread waits on the instrument: the calling thread becomes the watched one (a program's
// user-interface thread, say), and from then on each of its calls is recorded as in the transcript.
// The record holds that thread's calls only; reset forgets the thread. Same copying rules as the
// transcript.
ZY5KSIM_API void zy5ksim_watch_thread(void);
ZY5KSIM_API int zy5ksim_get_watched_calls(char* buffer, int size);

// 0: captures complete at once; 1: real time; values between scale the capture durations.
ZY5KSIM_API void zy5ksim_set_time_scale(double scale);

// The shortest video capture in ms (0 to 10000), whatever the time scale: the finder then gets frames
// at a camera's pace while measurement captures stay instant at time scale 0. 0 (the default) leaves
// video captures to the time scale alone.
ZY5KSIM_API void zy5ksim_set_video_frame_ms(double ms);

// The scene in front of the instrument with this serial number: X, Y, Z planes of width x height
// floats (copied), resampled to the sensor. Returns 1, or 0 when no such instrument exists.
ZY5KSIM_API int zy5ksim_set_scene(int serial, const float* x, const float* y, const float* z, int width,
                                  int height);

// The reason the last scenario, scenario file or fault rule was refused (empty when none); same
// copying rules as the transcript.
ZY5KSIM_API int zy5ksim_get_last_error(char* buffer, int size);

// State of the instrument with this serial number, by name: "filter", "nd", "exposure_us", "gain",
// "accumulation", "capturing" (1 while a capture runs), "captures" (completed so far),
// "periodic_year", "periodic_month", "periodic_day", "periodic_interval". Returns 1, or 0 for an
// unknown instrument or name.
ZY5KSIM_API int zy5ksim_get_setting(int serial, const char* name, long long* value);

#ifdef __cplusplus
}
#endif
