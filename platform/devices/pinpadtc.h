#pragma once
// The Transaction Centre's pin-pad library: GetTrack reads the card passed on the pin pad into the caller's buffer
// (400 characters, "   0" and blanks, as the library expects it), for the card operator named; a negative result is
// a read that failed. No such pin pad exists here: ours reads the cards a test passes on it, in turn.
#include <QString>
#include <QStringList>

namespace vd::devices {

class PinPadTrnCentre {
 public:
  virtual ~PinPadTrnCentre() = default;
  virtual int GetTrack(QString& buffer, const QString& operadora) = 0;
};

class EmulatedPinPadTrnCentre final : public PinPadTrnCentre {
 public:
  // The next card passed on the pin pad (its track data).
  void passaCartao(const QString& trilha) { cartoes_ << trilha; }
  // Without a card passed the read fails (-1) and the buffer is left as it came.
  int GetTrack(QString& buffer, const QString& operadora) override;
  // The operators the reads were made for, in order.
  const QStringList& operadoras() const { return operadoras_; }

 private:
  QStringList cartoes_, operadoras_;
};

}  // namespace vd::devices
