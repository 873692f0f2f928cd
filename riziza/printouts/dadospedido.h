#pragma once
// What the order printouts read: a closed order with its items, payments, customer and company, the
// installation row, the general parameters they test and the customer's points, read in one go; and
// what the sale screen hands over (its panels, the discount entry, the change, the workstation's
// printer settings). The printouts themselves only format these.
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/core/currency.h"
#include "riziza/db.h"

namespace riziza::impressao {

struct ItemPedido {
  Row item;                    // the PEDIVEI row
  std::optional<Row> produto;  // its PRODUTO row, when found
  QStringList componentes;     // the PEDIVEICOMP descriptions of a composite item, in their order
};

struct PontosPromocao {
  QString descricao;
  double pontos = 0, valorPonto = 0;
};

struct DadosPedido {
  Row pedido;   // PEDIVE
  Row cliente;  // CLIENTE of the order (empty when missing)
  bool clienteEncontrado = false;
  Row empresa;                                // EMPRESA of the company
  Row instalacao;                             // INF_CLIENTE
  std::vector<ItemPedido> itens;              // in entry order
  std::vector<Row> pagamentos;                // PEDIVEV in key order
  std::vector<Row> vinculados;                // payment rows whose form prints a debit voucher, by document
  std::vector<PontosPromocao> pontos;         // the active promotions, with the typed customer's points
  QString convenioCodigo, convenioDescricao;  // the customer's covenant, when it has one
  QString mensagemCobranca;                   // the message of the last payment row's form
  QString vendedor;                           // REP_NOME of the order's salesperson
  QMap<QString, QString> parametros;          // general parameters by code (missing rows absent)

  QString parametro(const QString& codigo) const { return parametros.value(codigo); }
  QString texto(const Row& r, const char* coluna) const { return asText(r.value(QLatin1String(coluna))); }
  double numero(const Row& r, const char* coluna) const { return r.value(QLatin1String(coluna)).toDouble(); }
};

// Reads the order of the company; nothing when the order is not there. `clienteDigitado` is the code
// typed in the customer field (the points are that customer's).
std::optional<DadosPedido> CarregaPedido(const Database& db, const QString& empresa, const QString& numero,
                                         const QString& clienteDigitado);

// What the sale screen holds when it prints.
struct TelaVenda {
  QString caixa;                 // status panel 1
  QString operadorCodigo;        // panel 3
  QString operadorNome;          // panel 4
  QString dataVenda;             // panel 6, as shown
  QString painelCliente;         // the customer panel's text
  QString clienteDigitado;       // the code typed in the customer field
  QString negociacao;            // the sale's negotiation
  QString dependente;            // the authorised dependant's name
  double acrescimoDesconto = 0;  // the value of the discount entry
  bool desconto = true;          // "D" discount, else surcharge
  bool percentual = true;
  vd::Currency troco;
  QDate vencimento;  // the due date the payment recording worked out
  QString motorista, placa;
  QString descricaoTipoComanda, numeroComanda;  // the tab the sale came from (six digits), when any
  QDateTime agora;
  // Workstation printer settings.
  bool condensado = false;       // "IMPFIS.TXT" ModoCondensado=1
  int linhasEntreCupons = 0;     // "IMPFIS.TXT" blank lines between coupons
  bool guilhotina = false;       // "IMPORC.TXT" Guilhotina=1
  int espacoEntreCupons = 0;     // "IMPORC.TXT" feed lines before a cut
  QString modeloImpressora;      // the fiscal printer's model name ("BEMATECH", "EPSON", ...)
  bool guilhotinaEpson = false;  // "IMPFIS.TXT" "Ativar o uso da Guilhotina"
};

}  // namespace riziza::impressao
