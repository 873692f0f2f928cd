/*
 * Accepts loopback connections on a thread of its own and serves them one after another through
 * the callback. start() opens the socket, learns its port and creates the wake-up pipe before the
 * thread begins, since run() polls both at once. stop() writes to the pipe, joins the thread and
 * then closes the descriptors, so none is closed while the thread may still use it.
 */
#include "platform/net/loopbacklistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vd {

LoopbackListener::LoopbackListener(Serve serve) : serve_(std::move(serve)) {}

LoopbackListener::~LoopbackListener() {
  stop();
}

bool LoopbackListener::start() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) {
    error_ = QStringLiteral("socket");
    return false;
  }
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one; getsockname() below reads which.
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0) {
    error_ = QStringLiteral("bind/listen");
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe(wakePipe_) != 0) {
    error_ = QStringLiteral("pipe");
    return false;
  }
  thread_ = std::thread([this] { run(); });
  return true;
}

void LoopbackListener::stop() {
  if (thread_.joinable()) {
    const char c = 'x';
    // Nothing reads this byte, so the pipe stays readable for the connection's wait and then for
    // run().
    [[maybe_unused]] auto n = ::write(wakePipe_[1], &c, 1);
    thread_.join();
  }
  // Also cleans up after a failed start(); the -1 lets stop() run again from the destructor.
  for (int* fd : {&listenFd_, &wakePipe_[0], &wakePipe_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void LoopbackListener::run() {
  // A client that hangs up early (a bounded body, a time-out) makes the next write fail with EPIPE here
  // instead of ending the whole test process by SIGPIPE.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd >= 0) {
        serve_(fd, wakePipe_[0]);
        ::close(fd);
      }
    }
  }
}

bool loopbackWaitReadable(int fd, int wake) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
  if (::poll(fds, 2, 10000) <= 0) return false;
  // A wake-up wins even when fd is readable too.
  return !fds[1].revents && fds[0].revents;
}

}  // namespace vd
