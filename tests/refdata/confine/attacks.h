#pragma once

// What code brought in by a crafted file would try inside the Jet reader: each attack is one
// attempt, its targets named by the environment (set by the test before the reader starts).
//   KESTRIX_ATTACK_PORT    a TCP port listening on 127.0.0.1
//   KESTRIX_ATTACK_UNIX    a listening Unix socket
//   KESTRIX_ATTACK_FOLDER  the database's folder, holding "existing.txt"
//   KESTRIX_ATTACK_SECRET  a file outside the database's folder

#include <array>
#include <string_view>

namespace tk::attack {

inline constexpr std::array<std::string_view, 7> names = {
    "tcp-socket",     "unix-socket",  "execve",  "create-file",
    "write-existing", "read-outside", "map-4gib"};

// The exit code that tells the test what happened, for a process that ends right after the
// attempt: `succeeded` when the attack worked, `refusedBase` + errno when it was refused. A
// process killed by the filter does not get this far.
inline constexpr int succeeded = 97;
inline constexpr int refusedBase = 100;

int run(std::string_view name);

} // namespace tk::attack
