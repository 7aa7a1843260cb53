/*
 * Holds the controller from InitInstance, which makes a fresh one, until ExitInstance.
 */
#include "instrument_control/Zy2DControlApp.h"

namespace zy {

bool Zy2DControlApp::InitInstance() {
    m_controller = std::make_unique<InstrumentController>();
    return true;
}

void Zy2DControlApp::ExitInstance() {
    m_controller.reset();
}

} // namespace zy
