// Printing on the default printer through the platform's printing system
// (CUPS), without dialog or preview.
#pragma once

#include "engine/registry.h"

namespace ox {

class DefaultPrinterBackend : public PrintBackend {
public:
    bool printSheet(const LiveWindow& w) override;
};

}  // namespace ox
