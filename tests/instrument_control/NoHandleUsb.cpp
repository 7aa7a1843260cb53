// A USB access library with its first entry point only: binding must stop at GetUSBHandle.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int16_t CloseUSBHandle(std::int64_t,
                                                                              std::int16_t* status) {
    *status = 0;
    return 0;
}
