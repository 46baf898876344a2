#include "shell/closeall.h"

#include "shell/registry.h"

namespace ox {

void closeAll(Registry& reg)
{
    try {
        while (reg.count() > 1) {
            // Scan from the start each time: the count and the order are read afresh.
            int pos = 0;
            while (reg.at(pos).caption() == reg.window(QStringLiteral("Form1")).caption())
                ++pos;
            reg.unload(reg.at(pos).name());
        }
    } catch (...) {
        // A failed step ends the scan: nothing is reported.
    }
    try {
        reg.processPendingEvents();
    } catch (...) {
    }
}

}  // namespace ox
