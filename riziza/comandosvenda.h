#pragma once
// The statements of the sale in progress, kept prepared on the sale form's connection from the entry of its
// products to its close, cancellation or abandonment, and let go once the form has been idle a while. Preparing a
// statement is most of what the engine spends on an item; but a kept statement holds the indices it reads (util
// cannot drop or rebuild them, nor the keys they serve) and runs with the triggers of the moment it was prepared,
// so none is kept between sales nor while the counter is idle.
#include <QObject>
#include <QTimer>
#include <memory>

namespace vd {
class Connection;
}

namespace riziza {

class ComandosVenda final : public QObject {
 public:
  // More than the entry, recording and close of a sale run.
  static constexpr int kComandos = 64;
  // Longer than the operator's pauses between the items of one customer, short enough that util's schema change,
  // refused while a register keeps what it changes, goes through when tried again a little later.
  static constexpr int kOciosoMs = 30000;

  explicit ComandosVenda(QObject* parent = nullptr);

  // Keeps the statements the connection runs from now on, and counts the idle time from now.
  void mantem(const std::shared_ptr<vd::Connection>& conexao);
  // Lets every kept statement go (the next ones are prepared when they run).
  void libera();
  bool mantendo() const;
  // Runs out after kOciosoMs without an item, and lets the statements go.
  QTimer& ocioso() { return ocioso_; }

 private:
  QTimer ocioso_;
  std::weak_ptr<vd::Connection> conexao_;
};

}  // namespace riziza
