// Test helper: listens on a Unix socket at PATH as a stand-in for whatever else might listen
// there, answers every caller "ok" and appends what each one sent to LOG.
//   bodro_socket_listener PATH LOG
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PATH LOG\n", argv[0]);
        return 2;
    }
    sockaddr_un address{};
    if (std::strlen(argv[1]) >= sizeof address.sun_path) return 2;
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, argv[1]);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 8) != 0) {
        std::perror("bodro_socket_listener");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    for (;;) {
        const int caller = ::accept(server, nullptr, nullptr);
        if (caller < 0) continue;
        char line[256];
        const ssize_t got = ::recv(caller, line, sizeof line, 0);
        if (FILE* log = std::fopen(argv[2], "a")) {
            if (got > 0) std::fwrite(line, 1, static_cast<size_t>(got), log);
            std::fclose(log);
        }
        [[maybe_unused]] const ssize_t sent = ::send(caller, "ok\n", 3, MSG_NOSIGNAL);
        ::close(caller);
    }
}
