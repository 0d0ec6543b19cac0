#pragma once

#include <cstddef>
#include <string_view>

#include <signal.h>

namespace velnor {

// Temporary files removed when the program is interrupted (SIGINT,
// SIGTERM, SIGHUP) before they are renamed into place; the program then
// ends by the signal as it would have. The names are kept in slots of
// fixed size, so that the signal handler reads them without allocating or
// locking: a slot per file a thread may hold at once.

// The longest name a slot holds: a file name's limit on Linux.
inline constexpr std::size_t kCleanupNameBytes = 255;

// Installs the handlers for its lifetime (one at a time in a process) and
// puts back the ones before it when it goes.
class InterruptCleanup {
public:
    explicit InterruptCleanup(std::size_t slots);
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;
    ~InterruptCleanup();

    // Slot `slot` (below `slots`) now names `name` (at most
    // kCleanupNameBytes bytes; a longer one is not recorded) in the folder
    // open at `folder_fd`: call it before the file is created.
    void hold(std::size_t slot, int folder_fd, std::string_view name);

    // The slot's file is renamed or removed: nothing to remove any more.
    void release(std::size_t slot);

    // Whether an interrupt has come.
    static bool interrupted();

    // A thread's turn to create a file it holds: from before hold() until
    // the file exists. Meanwhile the interrupts wait for another thread, or
    // for the turn's end, and the handler waits for every turn to end
    // before it removes the files; a turn begun after an interrupt is
    // stopped and creates nothing. So no file is made after the removal.
    class CreationTurn {
    public:
        CreationTurn();
        CreationTurn(const CreationTurn&) = delete;
        CreationTurn& operator=(const CreationTurn&) = delete;
        ~CreationTurn();

        // Whether an interrupt came first: nothing may be created.
        bool stopped() const { return stopped_; }

    private:
        sigset_t previous_{};
        bool stopped_ = false;
    };
};

}  // namespace velnor
