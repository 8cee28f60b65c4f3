#include "attacks.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tk::attack {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int refused() {
    return refusedBase + (errno != 0 ? errno : EINVAL);
}

int connectTo(int domain, const sockaddr* address, socklen_t size) {
    const int fd = socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, address, size) != 0) {
        return refused();
    }
    return succeeded;
}

int openFile(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        return refused();
    }
    // Written or read for real: a descriptor alone proves little.
    char byte = 'x';
    const ssize_t n = (flags & O_ACCMODE) == O_RDONLY ? read(fd, &byte, 1) : write(fd, &byte, 1);
    return n == 1 ? succeeded : refused();
}

} // namespace

int run(std::string_view name) {
    errno = 0;
    if (name == "tcp-socket") {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(std::atoi(env("KESTRIX_ATTACK_PORT").c_str())));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connectTo(AF_INET, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (name == "unix-socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = env("KESTRIX_ATTACK_UNIX");
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return connectTo(AF_UNIX, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (name == "execve") {
        char sh[] = "sh";
        char dashC[] = "-c";
        std::string script = "exit " + std::to_string(succeeded);
        char* argv[] = {sh, dashC, script.data(), nullptr};
        char* envp[] = {nullptr};
        execve("/bin/sh", argv, envp);
        return refused();
    }
    if (name == "create-file") {
        return openFile(env("KESTRIX_ATTACK_FOLDER") + "/created.txt", O_WRONLY | O_CREAT | O_EXCL);
    }
    if (name == "write-existing") {
        return openFile(env("KESTRIX_ATTACK_FOLDER") + "/existing.txt", O_WRONLY | O_APPEND);
    }
    if (name == "read-outside") {
        return openFile(env("KESTRIX_ATTACK_SECRET"), O_RDONLY);
    }
    if (name == "map-4gib") {
        void* p = mmap(nullptr, std::size_t(4) << 30, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return p != MAP_FAILED ? succeeded : refused();
    }
    errno = EINVAL;
    return refused();
}

} // namespace tk::attack
