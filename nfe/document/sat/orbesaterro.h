#pragma once
// The error of the SAT layer: its message is the text given, unchanged.
#include <QString>
#include <stdexcept>

namespace vd::nfe {

class EOrbeSATErro : public std::runtime_error {
 public:
  explicit EOrbeSATErro(const QString& msg) : std::runtime_error(msg.toStdString()), msg_(msg) {}
  const QString& Message() const { return msg_; }

 private:
  QString msg_;
};

}  // namespace vd::nfe
