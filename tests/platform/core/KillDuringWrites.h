#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace lr::test {

// Runs `writes` in a child process and kills it with SIGKILL, at a later moment each round, then lets `check`
// look at what it left behind. `writes` writes over and over, calls `ready` once its first write is done (so the
// kill lands among the writes, not before them) and returns false if a write fails.
inline void KillDuringWrites(int rounds, const std::function<bool(const std::function<void()>& ready)>& writes,
                             const std::function<void(int round)>& check) {
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            bool signalled = false;
            const bool ok = writes([&] {
                if (!signalled && ::write(ready[1], "x", 1) != 1)
                    _exit(1);
                signalled = true;
            });
            _exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the child could not write";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(300 + round * 500));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before the kill, status " << status;
        check(round);
    }
}

} // namespace lr::test
