#pragma once
// Correction letters (the NF-e event 110110) of an authorised invoice: the checks before the dialog opens, the
// letter sent at the time SEFAZ's status reply gives, its reply files and proof in the issuer folder's
// "CartaCorrecao", each letter SEFAZ registered recorded once per sequence in NFCARTACORRECAO with its audit row,
// and its print (preview and PDF) through the installation's template.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/emissornfe.h"
#include "platform/report/prepare.h"

namespace nfevendrino {

struct CartaCorrecaoNFe {
  int sequencia = 0;
  QDate data;
  QTime hora;
  QString correcao;  // the four pieces joined
  QString protocolo, chaveAcesso, caminhoXML;
};

// The text cut into the four columns of 250 characters.
QStringList PartesCorrecao(const QString& texto);

// The variables the letter's template asks for: "CAMINHOXML", the letter's event file by its key, and "AMBIENTE",
// the warning of an authorised or cancelled invoice's letter (a letter in homologation has no fiscal value);
// nullopt leaves the template's own value.
std::optional<QVariant> VariavelCartaCorrecao(const QString& nome, const QString& chaveAcesso, const QString& statusNFe,
                                              bool homologacao);

class CartaCorrecao {
 public:
  // `numeroNota`: NF_NUMERO of the invoice selected in the list.
  CartaCorrecao(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, QString numeroNota);

  // The form's checks: an invoice selected, authorised ("I"), and issued more than fifteen minutes ago when
  // issued today; otherwise its information box and false.
  bool PodeAbrir();

  // The invoice's letters by sequence, and the sequence of the next one.
  QList<CartaCorrecaoNFe> Cartas() const;
  int ProximaSequencia() const;

  // "Enviar": the status query, the text's length, the event with that sequence and the trimmed text. The
  // letter recorded, or nullopt when nothing was recorded (a refusal told, or a letter of that sequence
  // recorded meanwhile by another workstation).
  std::optional<CartaCorrecaoNFe> Enviar(int sequencia, const QString& texto);

  // The issuer folder's "CartaCorrecao", created when missing.
  QString Pasta() const;
  QString ArquivoPDF(const CartaCorrecaoNFe& carta) const;
  // The print data of a letter, field by field.
  QList<std::pair<QString, QString>> DadosImpressao(const CartaCorrecaoNFe& carta) const;
  // The letter through "CartaCorrecaoEletronica.fr3" of the folder "Relatorios" beside the issuer folder:
  // shown by `mostra` (the preview by default), then written as its PDF. A missing template is the information
  // box and false.
  bool Imprime(const CartaCorrecaoNFe& carta,
               const std::function<void(const vd::report::PreparedReport&)>& mostra = {}) const;

  QString mensagem;  // the component's text of the last failure

 private:
  struct Nota {
    QString numNFe, chave, status, cliente;
    QDate emissao;
    QTime horaEmissao;
  };
  std::optional<Nota> nota() const;
  void gravaRetornos(int sequencia, const QString& numNFe) const;

  EmissorNFe& e_;
  vd::nfe::TOrbeNFe& nfe_;
  QString numero_;
};

}  // namespace nfevendrino
