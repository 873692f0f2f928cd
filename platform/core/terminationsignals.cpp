/*
 * Carries the two signals out of the handler through a socket pair: onSignal writes the number as
 * one byte to pipeFds[1], the notifier sees pipeFds[0] become readable, and its slot emits
 * terminationRequested. The descriptors and the counter are globals because a signal handler
 * receives no object pointer.
 */
#include "platform/core/terminationsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <stdexcept>

namespace vd {

namespace {

int pipeFds[2] = {-1, -1};
volatile sig_atomic_t received = 0;

// Only async-signal-safe calls here: the number goes through the pipe to the event loop.
void onSignal(int sig) {
  // The first signal finds 0 and goes on; the next finds 1 and raises itself again under the
  // default action, which takes effect once this handler returns and the signal is unblocked.
  if (received++) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  const char byte = char(sig);
  [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  if (pipeFds[0] >= 0) throw std::logic_error("TerminationSignals: only one at a time");
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0)
    throw std::runtime_error("TerminationSignals: socketpair");
  ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
  received = 0;
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    if (::read(pipeFds[0], &byte, 1) == 1) emit terminationRequested(int(byte));
  });
  // The handlers go in after the pair and the notifier exist, so a signal arriving now already has
  // a way to the event loop.
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::~TerminationSignals() {
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  // The notifier goes before the descriptor it watches is closed.
  delete notifier_;
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

}  // namespace vd
