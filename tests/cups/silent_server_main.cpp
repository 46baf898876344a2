// A server on the loopback interface that accepts every connection and never
// answers, for the printer script: it stands for a printing system that hangs.
// Prints its port on the first line, then holds its connections until it is
// ended or its time (first argument, in seconds; 60 by default) is up.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        std::perror("silent server");
        return 1;
    }
    std::printf("%d\n", int(ntohs(a.sin_port)));
    std::fflush(stdout);
    std::vector<int> held;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c >= 0)
                held.push_back(c);  // read from never, answered never
        }
    }
    for (int c : held)
        ::close(c);
    ::close(fd);
    return 0;
}
