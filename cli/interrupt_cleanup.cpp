#include "cli/interrupt_cleanup.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace velnor {

namespace {

struct Slot {
    // 1 while `folder_fd` and `name` name a file to remove. Set after they
    // are written and cleared before they change, so that the handler
    // never reads a name being written.
    std::atomic<int> held{0};
    int folder_fd = -1;
    std::array<char, kCleanupNameBytes + 1> name{};
};

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: plain pointers and lock-free atomics only.
std::atomic<Slot*> g_slots{nullptr};
std::atomic<std::size_t> g_slot_count{0};
std::atomic<bool> g_interrupted{false};
// The creation turns under way (InterruptCleanup::CreationTurn).
std::atomic<int> g_creating{0};
std::array<struct sigaction, kSignals.size()> g_previous{};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<Slot*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free);

// A creation turn lasts one open of a new file; one that takes longer than
// this (a hung network folder) is not waited for any more.
constexpr int kTurnWaits = 2000;
constexpr long kTurnWaitNanoseconds = 1000000;

sigset_t interrupt_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal_number : kSignals) {
        sigaddset(&signals, signal_number);
    }
    return signals;
}

// Only async-signal-safe calls: nanosleep, unlinkat, sigaction, raise.
void remove_held_files(int signal_number)
{
    const int saved_errno = errno;
    // First no new turn, then the turns under way ended: after that no
    // file is created that the loop below does not see.
    g_interrupted.store(true);
    for (int wait = 0; wait < kTurnWaits && g_creating.load() > 0; ++wait) {
        const struct timespec pause {
            0, kTurnWaitNanoseconds
        };
        ::nanosleep(&pause, nullptr);
    }
    Slot* const slots = g_slots.load();
    const std::size_t count = g_slot_count.load();
    for (std::size_t i = 0; slots != nullptr && i < count; ++i) {
        if (slots[i].held.load() == 1) {
            ::unlinkat(slots[i].folder_fd, slots[i].name.data(), 0);
        }
    }
    // Ends as the signal would have ended the program: the status tells
    // the shell it was interrupted. The signal stays blocked until this
    // handler returns, then its default action is taken.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
    errno = saved_errno;
}

}  // namespace

InterruptCleanup::InterruptCleanup(std::size_t slots)
{
    g_interrupted.store(false);
    g_slots.store(new Slot[slots]);
    g_slot_count.store(slots);
    struct sigaction action {};
    action.sa_handler = remove_held_files;
    action.sa_mask = interrupt_signals();
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
}

InterruptCleanup::~InterruptCleanup()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    g_slot_count.store(0);
    delete[] g_slots.exchange(nullptr);
}

void InterruptCleanup::hold(std::size_t slot, int folder_fd, std::string_view name)
{
    Slot& held = g_slots.load()[slot];
    held.held.store(0);
    if (name.size() > kCleanupNameBytes) {
        return;
    }
    held.folder_fd = folder_fd;
    std::memcpy(held.name.data(), name.data(), name.size());
    held.name[name.size()] = '\0';
    held.held.store(1);
}

void InterruptCleanup::release(std::size_t slot)
{
    g_slots.load()[slot].held.store(0);
}

bool InterruptCleanup::interrupted()
{
    return g_interrupted.load();
}

InterruptCleanup::CreationTurn::CreationTurn()
{
    // Blocked here first, so that the handler never runs on this thread
    // while it waits for this turn to end.
    const sigset_t signals = interrupt_signals();
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
    g_creating.fetch_add(1);
    stopped_ = g_interrupted.load();
}

InterruptCleanup::CreationTurn::~CreationTurn()
{
    g_creating.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace velnor
