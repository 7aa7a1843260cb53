#pragma once

#include "instrument_control/InstrumentController.h"

#include <memory>

namespace zy {

// The library's application object: created when the library is loaded, it creates the one
// controller; at unload it destroys it again.
class Zy2DControlApp {
public:
    Zy2DControlApp() { InitInstance(); }
    ~Zy2DControlApp() { ExitInstance(); }
    Zy2DControlApp(const Zy2DControlApp&) = delete;
    Zy2DControlApp& operator=(const Zy2DControlApp&) = delete;

    bool InitInstance();
    void ExitInstance();
    InstrumentController& Controller() { return *m_controller; }

private:
    std::unique_ptr<InstrumentController> m_controller;
};

// The library's one application object (defined beside the exports).
Zy2DControlApp& TheApp();

} // namespace zy
