#pragma once
// What the recording steps share: the working date, the sale's negotiation and its stock rule, the item's
// location, and plain readers of row values.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/currency.h"
#include "riziza/gerador_vencimentos.h"

class QWidget;

namespace riziza {

class TFVendaRiziza;
class Database;
using Row = QVariantMap;

namespace gravacao {

// The date of every row of the sale: panel 6 of the status bar, not the clock.
QDate dataTrabalho(const TFVendaRiziza& v);
// The negotiation the sale's stock and commission rules read.
QString negociacaoVenda(TFVendaRiziza& v);
// Whether that negotiation takes the goods out of stock at the sale.
bool baixaNaVenda(TFVendaRiziza& v);
// The user's location (parameter 4.18.217 and a registered location), else the given one.
QString localizacaoItem(TFVendaRiziza& v, const QString& doProduto);
// Whether items and payments keep the salesperson's commission row (GERACOMISSAO "P").
bool geraComissao(TFVendaRiziza& v);
// Whether the order issues a fiscal document (the status panel is red).
bool fiscal(const TFVendaRiziza& v);
QString texto(const QVariantMap& linha, const char* coluna);
double numero(const QVariantMap& linha, const char* coluna);
// A money value cut to the cent (the suite's cutting, not rounding).
double cortaCentavos(double valor);
// The long description of a service line (key :E :P :PR :S), in pieces of 250 characters.
void gravaDescricaoServico(Database& db, const QVariantMap& chave, const QString& descricao);
// The raw materials of a composed product's line (key :E :P :PR :S) and their stock movements.
// The raw materials of a recipe item (PEDIVMP) and their stock movements; with `somente`, only those materials.
void gravaMateriasPrimas(TFVendaRiziza& v, const QVariantMap& chave, double qtde, const QDate& data,
                         const QStringList* somente = nullptr);
// The ingredients a tab kept in one of its items (COMANDAIMP), for its COMANDAI row.
QStringList materiasDaComanda(Database& db, const QVariantMap& itemComanda);
// Takes the company's next order number and writes its header through `grava`, in one transaction that holds
// the order counter's row (ULTCODPED, written with the number when `contador`); a register that loses the race
// to another tries again with the next number. Throws the database's error when it cannot.
QString gravaPedidoNumerado(Database& db, const QString& empresa, bool contador,
                            const std::function<void(const QString& numero)>& grava);
// The same with the order numbered by `numera` (run inside that transaction); the company's next number when it
// gives none.
QString gravaPedidoNumerado(Database& db, const QString& empresa, bool contador,
                            const std::function<QString()>& numera,
                            const std::function<void(const QString& numero)>& grava);
// The order number of a sale numbered by its negotiation (general parameter 4.18.266): the negotiation's order
// letter followed by its last order number plus one in five digits, which becomes its last number (in the caller's
// transaction). Empty for a negotiation not registered; a negotiation without a letter or a last number is told and
// the recording ends silently.
QString Processa_NumeroPedidoNeg(TFVendaRiziza& v, const QString& negociacao);
// The refusal of a step: the message, header "PRODUTO", the product field focused, the silent abort.
[[noreturn]] void recusa(TFVendaRiziza& v, const QString& mensagem);

// A money value brought to the cent through its two-decimal text, as the sale's sums take each value.
vd::Currency aoCentavo(double valor);

// The order's sums, in ten-thousandths, each value taken to the cent.
struct TotaisPedido {
  vd::Currency itens;              // the items' total
  vd::Currency descontoCabecalho;  // the header's discount the payments are made against
  vd::Currency saldo;              // what is left to pay
  vd::Currency vista, prazo;       // payments in cash forms and in all others
  int cartoes = 0;                 // card payments recorded (TEF and Transaction Centre forms)
  int pagamentos = 0;              // payment rows
  // The TOTAL panel: the items less the header's discount, or plus the sale's adjustment when the header
  // has none.
  vd::Currency totalTela(vd::Currency ajuste) const {
    return descontoCabecalho != vd::Currency() ? itens - descontoCabecalho : itens + ajuste;
  }
};
// Rebuilt from the database at every call. The header's discount counts once the payment phase wrote it
// (status "E" or "F"): before that the column holds the item discounts, already inside the item totals.
TotaisPedido totaisPedido(TFVendaRiziza& v, const QString& pedido);
// A payment's block in the sale list: before the order's first payment the items' subtotal and the sale's
// adjustment, then the payment form (its first 20 characters) and amount, and the change when there is any; indented
// by 8 blanks with general parameter 4.18.291 "Não", otherwise by 44 with an empty line before each part.
void LinhasPagamentoNaLista(TFVendaRiziza& v, const QString& forma, vd::Currency valor, vd::Currency itens,
                            bool primeiroPagamento, vd::Currency troco);
// Writes the order header's state and the sale's adjustment as money (a discount positive, a surcharge
// negative) with its percentage of the items; joins the caller's transaction.
void gravaAjusteCabecalho(TFVendaRiziza& v, const QString& empresa, const QString& pedido, const QString& status);
// The refusal of a payment: input released, the message, the amount field set (when given), the focus on
// the field the operator corrects (the payment form when none), the silent abort.
[[noreturn]] void recusaPagamento(TFVendaRiziza& v, const QString& mensagem, QWidget* foco = nullptr,
                                  std::optional<vd::Currency> valor = {});

// The due dates of a payment: the general one and, when the sale's price table has the single-instalment
// rule, the table's.
struct Vencimentos {
  QDate geral, tabela;
  bool porTabela = false;
};
// The payment form's fixed-date windows from the sale date (COB_HABILITADATAFIXA); nothing when the day
// configured gives no date.
std::optional<QDate> vencimentoDataFixa(const QDate& venda, const Row& cobra);
// The price table's single-instalment windows from the sale date; nothing when they give no date.
std::optional<QDate> vencimentoTabela(const QDate& venda, const Row& tabela);
bool tabelaParcelaUnica(const std::optional<Row>& tabela);
std::optional<Row> tabelaPrecoVenda(TFVendaRiziza& v);
// The payment's due dates; a rule that gives no valid date refuses the payment.
Vencimentos calculaVencimentos(TFVendaRiziza& v, const std::optional<Row>& cobra);
[[noreturn]] void recusaTabela(TFVendaRiziza& v);
// The payment that is about to close the fiscal coupon, kept in the installation's file until the order's
// close is committed (`registro` is what the printer step marks the payment with). Throws when the file
// cannot be written: the coupon is then not closed.
void guardaPagamentoPendente(TFVendaRiziza& v, const QString& registro, const QString& forma, vd::Currency valor);
// The SiTef card that took the kept payment, so a restart records its network and NSU with it.
void anotaCartaoPendente(const QString& rede, const QString& nsu);
// The order's close was committed: the kept payment, when it is this order's, is no longer needed.
void esquecePagamentoPendente(const QString& empresa, const QString& pedido);
// The contra-vale payment form, added to COBRA at its first use.
void criaFormaContraVale(Database& db);

// What the close writes beside the order's header, settled before its transaction.
struct DocumentosFechamento {
  std::optional<PedidoVencimentos> vencimentos;             // the instalments to generate
  bool caixa = false;                                       // the instalments go to the cash book (4.18.258)
  bool bloqueado = false;                                   // the generation was refused for want of the right
  QString recusa;                                           // the generator's refusal, shown after the close
  int caixaFechado = 0;                                     // instalments left out of a cash book not open today
  std::vector<std::pair<QString, QString>> auditoriaCaixa;  // customer and text of each cash-book row
};
// Asks whether to generate the order's instalments when the installation asks, and checks the right.
DocumentosFechamento preparaDocumentosFechamento(TFVendaRiziza& v, const QString& empresa, const QString& pedido);
// Generates the instalments and posts them to the register's cash book; joins the close's transaction.
void gravaDocumentosFechamento(TFVendaRiziza& v, const QString& empresa, const QString& pedido,
                               DocumentosFechamento& d);

}  // namespace gravacao
}  // namespace riziza
