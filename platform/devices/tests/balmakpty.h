#pragma once
// An emulated Balmak scale behind a pseudo-terminal: the program opens the terminal's other end as its
// serial port; every ENQ it sends is answered with STX, a status character, the kilograms in two digits,
// the grams in three and ETX, from the weight the test sets (or with the reply the test sets instead).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace vd::test {

class BalmakPty {
 public:
  BalmakPty() {
    mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0) throw std::runtime_error("pseudo-terminal");
    escravo_ = QString::fromLatin1(::ptsname(mestre_));
    // The slave end stays open here too, so that the master never reads a hang-up between openings.
    manter_ = ::open(escravo_.toLatin1().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    notificador_ = new QSocketNotifier(mestre_, QSocketNotifier::Read);
    QObject::connect(notificador_, &QSocketNotifier::activated, [this] { atende(); });
  }
  ~BalmakPty() {
    delete notificador_;
    if (manter_ >= 0) ::close(manter_);
    ::close(mestre_);
  }
  BalmakPty(const BalmakPty&) = delete;
  BalmakPty& operator=(const BalmakPty&) = delete;

  // The device path the program opens.
  QString porta() const { return escravo_; }
  void setPeso(double kg) { peso_ = kg; }
  // Replies in place of the weight's, one for each of the next requests.
  std::deque<QByteArray> respostas;
  int pedidos = 0;  // ENQ bytes received

 private:
  void atende() {
    char bloco[64];
    const ssize_t n = ::read(mestre_, bloco, sizeof bloco);
    for (ssize_t i = 0; i < n; ++i) {
      if (bloco[i] != '\x05') continue;
      ++pedidos;
      const long gramas = std::lround(peso_ * 1000);
      QByteArray pacote = "\x02 " + QByteArray::number(gramas / 1000).rightJustified(2, '0') +
                          QByteArray::number(gramas % 1000).rightJustified(3, '0') + "\x03";
      if (!respostas.empty()) {
        pacote = respostas.front();
        respostas.pop_front();
      }
      (void)!::write(mestre_, pacote.constData(), size_t(pacote.size()));
    }
  }
  int mestre_ = -1, manter_ = -1;
  QString escravo_;
  QSocketNotifier* notificador_ = nullptr;
  double peso_ = 0;
};

}  // namespace vd::test
