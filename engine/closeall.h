#pragma once

namespace ox {
class Registry;

// Clears the screen down to the main window: unloads every other live
// window, hidden ones too, telling the main window apart by its caption, then
// lets pending window events run. Errors are ignored: a step that fails is
// skipped and nothing is reported.
void closeAll(Registry& reg);
}  // namespace ox
