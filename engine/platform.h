// The few calls to the platform below Qt, in one place.
#pragma once

namespace ox::platform {

// Lowers the calling thread's scheduling priority below the event loop's
// (nice 10), once per thread. Any thread.
void lowerThreadPriority();

// Reads the font configuration (fontconfig's FcInit), where the process has
// the library loaded; nothing otherwise. Any thread, once.
void readFontConfig();

}  // namespace ox::platform
