#pragma once
// What the recording steps share: the working date, the sale's negotiation and its stock rule, the item's
// location, and plain readers of row values.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace riziza {

class TFVendaRiziza;
class Database;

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
void gravaMateriasPrimas(TFVendaRiziza& v, const QVariantMap& chave, double qtde, const QDate& data);
// Takes the company's next order number and writes its header through `grava`, in one transaction that holds
// the order counter's row (ULTCODPED, written with the number when `contador`); a register that loses the race
// to another tries again with the next number. Throws the database's error when it cannot.
QString gravaPedidoNumerado(Database& db, const QString& empresa, bool contador,
                            const std::function<void(const QString& numero)>& grava);
// The refusal of a step: the message, header "PRODUTO", the product field focused, the silent abort.
[[noreturn]] void recusa(TFVendaRiziza& v, const QString& mensagem);

}  // namespace gravacao
}  // namespace riziza
