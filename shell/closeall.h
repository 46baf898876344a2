#pragma once

namespace ox {
class Registry;

// Unloads every live window, hidden ones too, but the main window (told
// apart by its caption), then lets pending window events run. Errors are
// ignored.
void closeAll(Registry& reg);
}  // namespace ox
