#pragma once
// The accept loop of the small loopback servers the tests talk to: a socket on 127.0.0.1 with a port the
// system picks, one connection served at a time on a thread of its own, and a wake-up pipe that ends both the
// loop and any wait of the connection being served.
#include <QString>
#include <functional>
#include <thread>

namespace vd {

class LoopbackListener {
 public:
  // Serves one accepted connection; `wake` becomes readable when the listener stops. The listener closes fd.
  using Serve = std::function<void(int fd, int wake)>;

  explicit LoopbackListener(Serve serve);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  bool start();  // false with errorText() set when the socket cannot be opened
  void stop();
  quint16 port() const { return port_; }
  QString errorText() const { return error_; }

 private:
  void run();

  Serve serve_;
  QString error_;
  quint16 port_ = 0;
  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  std::thread thread_;
};

// Waits up to ten seconds for fd to be readable; false on time-out or when `wake` fires.
bool loopbackWaitReadable(int fd, int wake);

}  // namespace vd
