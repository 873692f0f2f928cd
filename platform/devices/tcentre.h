#pragma once
// The Transaction Centre's exchange files: its client program on the workstation takes each request written
// as "<name>.txt" in the folder's "Req" and handed over by renaming it to "<name>.001", and answers with
// "<name>.001" in "Resp". Lines are "NNN-SSS = value". The exchange name is the establishment NSU in eight
// digits, "_" and the terminal in three. The component writes requests, waits for the reply with a bound
// (through the injectable sleeper), reads it into its fields and removes it. It knows nothing of sales,
// printers or the database.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/core/currency.h"

namespace vd::devices {

// A reply as read: single fields by their first seven characters ("009-000"), cut to the field's width;
// the item blocks (902 to 919, each closed by its 919 line) and the voucher lines, each numbered from "000"
// without gaps (a line out of turn is skipped).
struct RespostaTrnCentre {
  struct Item {
    QString codigoBarras;  // 902
    QString quantidade;    // 905
    QString desconto;      // 909, two implied decimals
    QString precoLiquido;  // 911
    QString precoLoja;     // 912
    QString status;        // 919
  };
  QMap<QString, QString> campos;
  std::vector<Item> itens;
  QStringList comprovante;  // 029

  QString campo(const char* chave) const { return campos.value(QLatin1String(chave)); }
  QString status() const { return campo("009-000"); }
  QString instrucao() const { return campo("030-000"); }
};

// One line of the operator table "TCTB_OPR.TXT", its fixed columns trimmed.
struct OperadoraTrnCentre {
  QString Nome, Reserva1;
  QString SolicitaPortador1, TamMinPortador1, TamMaxPortador1, RotuloPortador1;
  QString SolicitaPortador2, TamMinPortador2, TamMaxPortador2, RotuloPortador2;
  QString SolicitaProduto, TamMinProduto, TamMaxProduto, RotuloProduto;
  QString Reserva2;
};

class TrnCentre {
 public:
  // `pasta` is the Transaction Centre folder (a setting), with the client's "Req" and "Resp".
  explicit TrnCentre(QString pasta);

  // "00000123_001" from NSU "000123" and terminal "1"; empty when either is not a number.
  static QString nomeTroca(const QString& nsu, const QString& terminal);
  // An amount as whole cents, zero-padded to seven digits: 12.50 -> "0001250".
  static QString centavos(Currency valor);
  // A reply amount: seven digits as five integer and two decimals, five digits as three and two, any
  // other length 0; nullopt when the text is not a whole number.
  static std::optional<Currency> ValorRetorno(const QString& texto);
  // The text left-aligned in exactly `largura` characters (blank-filled, a longer text cut).
  static QString AjustaTexto(const QString& texto, int largura);
  // One request line: "NNN-SSS = value".
  static QString linha(int campo, int sequencia, const QString& valor);

  // The operator table of the folder, one record per line in file order; nullopt when it cannot be read.
  std::optional<std::vector<OperadoraTrnCentre>> CarregaOperadoras() const;

  // Writes the request under the exchange name of (nsu, terminal), which becomes the current one, and hands
  // it over. False with `erro` when it cannot be written or when a request of that name still waits for
  // the client: nothing is left under either name then.
  bool enviaRequisicao(const QString& nsu, const QString& terminal, const QStringList& linhas);

  // Waits for the reply to the current exchange, pausing 100 ms at a time up to `esperaMaxMs`, then reads
  // and removes it. nullopt with `erro` when no reply came (the request still waiting is taken back) or
  // the reply cannot be read or is malformed (kept aside as "<name>.inv", never read again).
  std::optional<RespostaTrnCentre> aguardaResposta();
  // Whether the reply to the current exchange is there (the screen's own timer polls with this).
  bool existeResposta() const;
  // Reads and removes the reply to the current exchange (see aguardaResposta).
  std::optional<RespostaTrnCentre> leResposta();

  QString nomeAtual() const { return nome_; }
  QString arquivoRequisicao() const;  // Req/<name>.001
  QString arquivoResposta() const;    // Resp/<name>.001
  QString pasta() const { return pasta_; }

  int esperaMaxMs = 120000;
  QString erro;

 private:
  QString pasta_, nome_;
};

}  // namespace vd::devices
