#pragma once
// E-mail of an invoice: the settings file "CONFIGEMAIL.TXT" (its reader and writer, the sender's password kept
// protected), the message of an invoice or a correction letter with its PDF and XML, and its sending over
// SMTP (TLS from the start, STARTTLS with TLS 1.2 or later, or plain, as configured).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "nfevendrino/emissornfe.h"
#include "platform/net/smtpclient.h"

namespace nfevendrino {

struct ConfigEmail {
  QString conexaoSegura = QStringLiteral("Não");  // "Não", "SSL" or "TSL"
  bool mensagemPadrao = false;
  bool confirmaLeitura = false;
  QString servidor, porta, remetente;
  QString senha;  // in the clear in memory only
  QString copiaOculta, assunto, mensagem;
};

// The file's settings; nullopt when there is no file. A password stored in the clear by an older version is
// read as it stands; one that does not decrypt reads empty.
std::optional<ConfigEmail> LeConfigEmail(const QString& pastaPrograma);
// Writes the file whole (a failure leaves the previous file as it was), the password protected.
void GravaConfigEmail(const QString& pastaPrograma, const ConfigEmail& config);
// The secure-connection choice of the file: "Não" and "FALSE" plain, "SSL" and "TRUE" TLS from the start,
// anything else STARTTLS.
vd::SmtpSecurity SegurancaSMTP(const QString& conexaoSegura);

// The invoice's recipient (NF_NUMERO `numero`): the supplier's address for a return or a supplier's invoice, the
// customer's otherwise. An empty address of a register row is asked for (and stored in the row) after the
// question; `destinatario` keeps its value when the row is missing.
enum class EscolhaDestinatario { Escolhido, Recusado, Cancelado };
EscolhaDestinatario EscolheDestinatario(EmissorNFe& e, const QString& numero, QString& destinatario);

class EmailNFe {
 public:
  explicit EmailNFe(EmissorNFe& emissor);

  QString modo;       // "CC": a correction letter (its PDF may be missing)
  QString arquivoCA;  // CA bundle for the server's certificate; empty uses the system's store
  // What the e-mail dialog shows and the operator may change; empty ones take the default (no copy, the blind
  // copy of the settings, the invoice's subject, the message of Mensagem).
  QString copia, copiaOculta, assunto;
  QStringList corpo;

  // The invoice's attachments: the DANFE PDF of the issuer's "XML_PDF" folder and the stored XML.
  QString PDFdaNota(const QString& numero) const;
  QString XMLdaNota(const QString& numero) const;
  // The message's lines for the invoice at that moment (greeting by the hour).
  QStringList Mensagem(const QString& numero, const QTime& agora) const;

  // Sends the invoice (NF_NUMERO `numero`) to `para` with the PDF and the XML. True when the server took the
  // message (audit row written, closing message shown); otherwise the reason is shown and nothing is recorded.
  // The connection is tried first: on the first press since the last success a failed try is repeated once and
  // told with its reason, on a later press told briefly; the steps are told through `status` (without it the
  // failed connection is a notice).
  bool Enviar(const QString& numero, const QString& para, const QString& pdf, const QString& xml);

  // The progress texts of the dialog's status bar.
  std::function<void(const QString&)> status;
  // A missing attachment, told: the dialog offers to choose another (true: the PDF, false: the XML).
  std::function<void(bool pdf)> anexoAusente;
  int tentativas = 0;  // connection tries since the last success

 private:
  void informa(const QString& texto) const;
  EmissorNFe& e_;
};

}  // namespace nfevendrino
