// Printing on the default printer through the platform's printing system
// (CUPS), without dialog or preview. The printer is looked up once per print
// list, and every request to the printing system waits a bounded time: a
// server that does not answer fails the rest of the list at once instead of
// holding the program.
#pragma once

#include "engine/registry.h"

#include <memory>

namespace ox {

class DefaultPrinterBackend : public PrintBackend {
public:
    // How long one request may wait for the printing system to connect or answer.
    static constexpr int kDefaultTimeoutMs = 3000;

    explicit DefaultPrinterBackend(int timeoutMs = kDefaultTimeoutMs);
    ~DefaultPrinterBackend() override;
    DefaultPrinterBackend(const DefaultPrinterBackend&) = delete;
    DefaultPrinterBackend& operator=(const DefaultPrinterBackend&) = delete;

    void beginList() override;
    bool printSheet(const LiveWindow& w) override;
    void endList() override;

private:
    struct Session;
    int timeoutMs_;
    bool inList_ = false;
    std::unique_ptr<Session> session_;
};

}  // namespace ox
