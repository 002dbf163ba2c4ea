// A server that takes connections and never says a word: a listening socket on
// the loopback address that nobody serves, for the tests of a stalled server.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvanta {

class ServidorMudo {
public:
    ServidorMudo() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
            porta_ = ntohs(endereco.sin_port);
    }
    ~ServidorMudo() {
        if (fd_ >= 0) ::close(fd_);
    }
    ServidorMudo(const ServidorMudo&) = delete;
    ServidorMudo& operator=(const ServidorMudo&) = delete;

    // The port it listens on; 0 when it could not be set up.
    int porta() const { return porta_; }

private:
    int fd_ = -1;
    int porta_ = 0;
};

}  // namespace korvanta
