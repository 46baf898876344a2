// Printing on the default printer through the platform's printing system
// (CUPS), without dialog or preview. The printer is looked up once per print
// list, on a connection of the program's own. Each request to the printing
// system (looking the printer up, creating the job, sending the sheet,
// closing the job) runs on a worker thread and is given up after a fixed
// time, whatever the server sends or withholds; meanwhile the windows keep
// repainting and user input waits. Once a request has been given up, the
// list's other sheets fail at once.
#pragma once

#include "engine/registry.h"

#include <memory>

namespace ox {

class DefaultPrinterBackend : public PrintBackend {
public:
    // How long one request to the printing system may take, from its start
    // to its end.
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
