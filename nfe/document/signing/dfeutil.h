#pragma once
// The exception of the fiscal-document layer and the small routines its parts share.
#include <QString>
#include <stdexcept>

namespace vd::nfe {

class EOrbeDFeException : public std::runtime_error {
 public:
  explicit EOrbeDFeException(const QString& msg) : std::runtime_error(msg.toStdString()), msg_(msg) {}
  EOrbeDFeException(const QString& fmt, const QString& arg) : EOrbeDFeException(fmt.arg(arg)) {}
  const QString& Message() const { return msg_; }

 private:
  QString msg_;
};

namespace OrbeDFeUtil {

QString FormatarNumeroDocumentoFiscal(const QString& numero);
QString FormatarChaveAcesso(const QString& chave);
bool ValidaNumeroDI(const QString& numero);
bool ValidaNumeroRE(const QString& numero);
bool ValidaNumeroDrawback(const QString& numero);
bool ValidaRECOPI(const QString& numero);
bool ValidaNVE(const QString& numero);
QString ExtraiURI(const QString& xml);
// Where the first "<signature" tag starts, in any case; -1 when there is none.
qsizetype PosicaoAssinatura(const QString& xml);
bool XmlEstaAssinado(const QString& xml);

// The two digits of the current year (injected clock); the number checks accept Y-1..Y+1.
int AnoCorrente2();
// Creates the folders missing on the way to pasta, each for its owner only (0700): the saved
// documents hold customers' CPF and addresses. Folders that exist keep their permissions. False when
// pasta is not a folder afterwards.
bool CriarPastaPrivada(const QString& pasta);
// Digits only.
QString SoNumeros(const QString& s);
// Modulo-11 check digit with weights a..b, applied from the rightmost digit.
int DigitoModulo11(const QString& digitos, int pesoIni, int pesoFim);

}  // namespace OrbeDFeUtil
}  // namespace vd::nfe
