/*
 * Plays the scale libraries from one stored weight. Each call is logged first, then answered from
 * that weight and the public fields that set statuses and refusals. ObtemInformacao, PegaPeso and
 * LePeso give the same weight in three forms: a number, a five-digit line with files, and a
 * fixed-width text.
 */
#include "platform/devices/scale.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <utility>

namespace vd::devices {

bool EmulatedScale::InicializaLeitura(int porta) {
  log_->add(QStringLiteral("InicializaLeitura(%1)").arg(porta));
  return true;
}

void EmulatedScale::AlteraModeloBalanca(int modelo) {
  log_->add(QStringLiteral("AlteraModeloBalanca(%1)").arg(modelo));
  modelo_ = modelo;
}

void EmulatedScale::AlteraModoOperacao(int modo) {
  log_->add(QStringLiteral("AlteraModoOperacao(%1)").arg(modo));
  modo_ = modo;
}

bool EmulatedScale::AbrePortaSerial(const QString& porta) {
  log_->add(QStringLiteral("AbrePortaSerial(%1)").arg(porta));
  return true;
}

bool EmulatedScale::FinalizaLeitura() {
  log_->add(QStringLiteral("FinalizaLeitura"));
  // Reads the flag and clears it in one step. The three closing methods that return a result share
  // it, so the first one called fails and the next succeeds.
  return !std::exchange(falhaFechamento, false);
}

bool EmulatedScale::FechaPorta() {
  log_->add(QStringLiteral("FechaPorta"));
  return !std::exchange(falhaFechamento, false);
}

bool EmulatedScale::FechaPortaSerial() {
  log_->add(QStringLiteral("FechaPortaSerial"));
  return !std::exchange(falhaFechamento, false);
}

void EmulatedScale::DefinePortaBalmak(int porta) {
  log_->add(QStringLiteral("DefinePortaBalmak(%1)").arg(porta));
  portaBalmak_ = porta;
}

void EmulatedScale::FechaPortaBalmak() {
  log_->add(QStringLiteral("FechaPortaBalmak"));
}

double EmulatedScale::ObtemInformacao(int canal, int item) {
  log_->add(QStringLiteral("ObtemInformacao(%1,%2)").arg(canal).arg(item));
  if (item == 0) return statusFilizola;
  if (item == 8) return decimaisFilizola;
  // Any item other than 0 and 8 gets the weight in grams, unrounded: 1.25 kg gives 1250.
  return peso_ * 1000;
}

int EmulatedScale::AbrePorta(int porta, int baudRate, int dataBits, int paridade) {
  log_->add(QStringLiteral("AbrePorta(%1,%2,%3,%4)").arg(porta).arg(baudRate).arg(dataBits).arg(paridade));
  return recusaPorta ? 0 : 1;
}

int EmulatedScale::PegaPeso(int modo, QByteArray& buffer, const QString& pasta) {
  log_->add(QStringLiteral("PegaPeso(%1,%2)").arg(modo).arg(pasta));
  // A refused request leaves the buffer and both files untouched.
  if (recusaPedido) return 0;
  // 1.25 kg becomes "01250". Rounding keeps a product just below a whole gram from losing that
  // gram.
  const QString linha = linhaToledo.isEmpty()
                            ? QStringLiteral("%1").arg(std::llround(peso_ * 1000), 5, 10, QLatin1Char('0'))
                            : linhaToledo;
  buffer = linha.toLatin1();
  const QDir dir(pasta);
  QFile peso(dir.filePath(QStringLiteral("PESO.TXT")));
  if (!peso.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  peso.write(linha.toLatin1() + "\r\n");
  // Closed before OK.TXT is created, so a reader that waits for that file finds the weight
  // complete.
  peso.close();
  // Left empty: its existence is the signal.
  QFile ok(dir.filePath(QStringLiteral("OK.TXT")));
  if (!ok.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  return 1;
}

QString EmulatedScale::LePeso() {
  log_->add(QStringLiteral("LePeso"));
  // Tested for presence, not content, so an empty reading is returned too.
  if (leituraUrano) return *leituraUrano;
  // " " stable mark, sign at 7, six digits of grams at 8 to 13, unit at 14.
  return QStringLiteral("P     +%1g").arg(std::llround(peso_ * 1000), 6, 10, QLatin1Char('0'));
}

}  // namespace vd::devices
