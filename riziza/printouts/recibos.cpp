/*
 * Composes the two sale receipts as printer bytes and sends them to the workstation's text port.
 * The overloads that return bytes work purely from the data handed to them and touch neither
 * database nor printer; the overloads that take the sale screen load the order, read the screen,
 * call the matching composer and pass its result to envia. RecibosFechamento sits on top and picks
 * the receipt by parameter. Errors are not caught here and reach the caller.
 */
#include "riziza/printouts/recibos.h"

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/texto_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::impressao {

using vd::devices::PrinterText;
namespace esc = vd::devices::esc;

namespace {

// The columns of the first receipt. The fixed texts and paddings in titulo and Recibo are counted
// to end at this column, so a change here means recounting them.
constexpr int kLargura = 54;

// Blanks in front up to w; a longer text is not cut.
QString direita(int w, const QString& x) {
  return x.rightJustified(w, u' ', false);
}
QString milhar(double v) {
  return vd::formatFloat(u",0.00", v);
}
// An invalid date gives empty text, which the padded column in Recibo2 turns into blanks.
QString data(const QVariant& v) {
  return asDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

// The weekday in capitals without accents, Sunday first.
QString diaDaSemana(const QDate& d) {
  static const char* const kDias[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERCA-FEIRA", "QUARTA-FEIRA",
                                      "QUINTA-FEIRA", "SEXTA-FEIRA",   "SABADO"};
  // Qt numbers the days from Monday 1 to Sunday 7, so the remainder by 7 moves Sunday to index 0
  // and leaves the rest alone: Tuesday, 2, gives TERCA-FEIRA. An invalid date has day 0 and would
  // print as DOMINGO without the check.
  return d.isValid() ? QString::fromLatin1(kDias[d.dayOfWeek() % 7]) : QString();
}

// The title, with the tab right-aligned at the last column when the installation sells with tabs.
QString titulo(const DadosPedido& d, const TelaVenda& tela) {
  const QString titulo = QStringLiteral("R E C I B O");
  // Only the first three characters are compared, so a value that goes on after "Sim" also turns
  // the tab on.
  if (!d.parametros.contains(QStringLiteral("4.18.036")) || d.parametro(QStringLiteral("4.18.036")).left(3) != u"Sim")
    return titulo;
  const QString t = tela.descricaoTipoComanda + QStringLiteral("    ") + tela.numeroComanda;
  // The title takes 11 columns and leaves 43. A tab text of 10 characters gets 33 blanks in front,
  // ending at column 54; one longer than 43 follows the title directly and runs past the edge.
  return titulo + QString(std::max<qsizetype>(0, 43 - t.size()), u' ') + t;
}

}  // namespace

QByteArray Recibo(const DadosPedido& d, const TelaVenda& tela) {
  PrinterText p;
  const QString tracos(kLargura, u'-');
  p.raw(esc::emphasisOff).raw(bytes({esc::SI})).line(tracos);
  p.line(titulo(d, tela));
  p.raw(esc::emphasisOff).line(tracos);
  p.line(QStringLiteral("Vendedor.: ") + tela.operadorCodigo + QStringLiteral(" - ") + tela.operadorNome);
  p.line(QStringLiteral("Cliente..: ") + tela.clienteDigitado + QStringLiteral(" - ") + tela.painelCliente);
  p.line();
  // A negative discount is a surcharge and raises the total.
  double total = 0;
  // The total is built from the item rows, not read from the order. Items of 16.98, 74.70 and 6.60
  // make 98.28, and a discount of 13.78 leaves 84.50.
  for (const ItemPedido& ip : d.itens) total += d.numero(ip.item, "PEDVI_VALORTOTAL");
  total -= d.numero(d.pedido, "PEDV_VLRDESCONTO");
  p.line(tracos);
  p.line(QStringLiteral("T O T A L  DA  C O N T A            R$ ") + direita(15, milhar(total)));
  // Payment rows are printed whether settled or not, unlike in Recibo2. The form's name is cut or
  // padded to 10, so that 8 + 10 + 18 + 3 + 15 fills the 54 columns.
  for (const Row& r : d.pagamentos)
    p.line(QStringLiteral("Pago em ") + d.texto(r, "PEDVV_COBRANCA").left(10).leftJustified(10) + QString(18, u' ') +
           QStringLiteral("R$ ") + direita(15, milhar(d.numero(r, "PEDVV_VALOR"))));
  p.line(tracos);
  // The sale date arrives as screen text. If it does not parse, the weekday is left out and the
  // text is printed as typed. The hour comes from tela.agora, not from the sale date.
  const QDate venda = QDate::fromString(tela.dataVenda.trimmed(), QStringLiteral("dd/MM/yyyy"));
  p.line(QStringLiteral("Data: ") + diaDaSemana(venda) + QStringLiteral(", ") +
         (venda.isValid() ? venda.toString(QStringLiteral("dd/MM/yyyy")) : tela.dataVenda) +
         QStringLiteral("    Hora: ") + tela.agora.time().toString(QStringLiteral("hh:mm:ss")));
  for (int i = 0; i < 4; ++i) p.line();
  return p.bytes();
}

ParcelasEmAberto CarregaParcelasEmAberto(const Database& db, const QString& empresa, const QString& cliente,
                                         const QString& cobranca) {
  // The filter is by company and customer, not by order, so the open instalments of the present
  // sale are listed too.
  ParcelasEmAberto a;
  a.parcelas = db.select(QStringLiteral("SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_CLIENTE = :C AND "
                                        "PEDVV_BAIXADOSN = 'N' ORDER BY PEDVV_VENCDATA, PEDVV_DOCTO"),
                         {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), cliente}});
  // Without a row for the payment form the defaults stand, no correction and factor 1, and the
  // instalments keep their value.
  if (const auto cob =
          db.selectFirst(QStringLiteral("COB_CORRIGE, COB_VALORCORRECAO"),
                         QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"), {{QStringLiteral("D"), cobranca}})) {
    a.corrige = asText(cob->value(QStringLiteral("COB_CORRIGE"))) == u"True";
    a.fator = cob->value(QStringLiteral("COB_VALORCORRECAO")).toDouble();
  }
  return a;
}

// The factor multiplies the value; it is not a percentage. The instalment's own correction is
// added afterwards and is not multiplied: 100 with factor 1.05 and correction 2 gives 107, or 102
// when the form does not correct.
double ValorCorrigido(const ParcelasEmAberto& a, const Row& parcela) {
  const double valor = parcela.value(QStringLiteral("PEDVV_VALOR")).toDouble();
  return (a.corrige ? valor * a.fator : valor) + parcela.value(QStringLiteral("PEDVV_CORRECAO")).toDouble();
}

QByteArray Recibo2(const DadosPedido& d, const TelaVenda& tela, const ParcelasEmAberto& abertas) {
  PrinterText p;
  const QString empresa = d.texto(d.empresa, "EMP_DESCRICAO");
  const QByteArray expandido = bytes({esc::ESC, esc::SO}), condensado = bytes({esc::ESC, esc::SI});
  // Expanded print set this way lasts for one line, hence the code is sent again before the next
  // heading.
  p.raw(expandido).line(empresa);
  p.raw(expandido).line(QStringLiteral("RECIBO"));
  p.line(QString(50, u'_'));
  p.raw(condensado).line();
  p.line(QStringLiteral("Data....: ") + tela.dataVenda);
  p.line(QStringLiteral("Cliente.: ") + tela.clienteDigitado + QStringLiteral(" - ") + tela.painelCliente);
  p.raw(condensado).line();
  p.line(QStringLiteral("PARCELA            VALOR"));
  double pago = 0;
  for (const Row& r : d.pagamentos) {
    // Instalments still open are skipped here. What is listed and summed is the settled amount,
    // PEDVV_VALORBAIXADO, which may differ from the instalment's value.
    if (d.texto(r, "PEDVV_BAIXADOSN") != u"S") continue;
    const double v = d.numero(r, "PEDVV_VALORBAIXADO");
    // Document 11 and amount 13 make 24 columns, the width of the heading above. A longer document
    // is cut to keep the amounts aligned.
    p.line(d.texto(r, "PEDVV_DOCTO").leftJustified(11, u' ', true) +
           vd::formatFloat(u"0.00", v).left(13).rightJustified(13));
    pago += v;
  }
  p.line(QStringLiteral("TOTAL  ") + milhar(pago));
  p.line().line();
  p.line(QString(16, u' ') + QString(34, u'_'));
  p.text(QString(16, u' ')).raw(esc::emphasisOn).raw(bytes({20})).line(empresa);
  p.line().line();
  p.line(QString(11, u' ') + QStringLiteral("PARCELAS EM ABERTO"));
  p.line();
  p.line(QStringLiteral("Vencimento    Docto        Juros           Valor"));
  double total = 0;
  for (const Row& r : abertas.parcelas) {
    // The Valor column shows the uncorrected value and Juros the difference, while the total sums
    // the corrected amounts. With 100 corrected to 107 the row shows 7.00 and 100.00 and adds 107.
    const double valor = d.numero(r, "PEDVV_VALOR"), corrigido = ValorCorrigido(abertas, r);
    total += corrigido;
    const QString v = vd::formatFloat(u"#0.00", valor);
    // The row is 13 + 12 + 7 + 16 = 48 columns, matching the heading. "74.00" gets one blank plus
    // the fixed ten; a value longer than six characters pushes past the edge.
    p.line(data(r.value(QStringLiteral("PEDVV_VENCDATA"))).leftJustified(13, u' ', true) +
           d.texto(r, "PEDVV_DOCTO").leftJustified(12, u' ', true) +
           direita(7, vd::formatFloat(u"#0.00", corrigido - valor)) +
           QString(std::max<qsizetype>(0, 6 - v.size()), u' ') + QString(10, u' ') + v);
  }
  const QString t = vd::formatFloat(u"0.00", total);
  p.line(QStringLiteral("     Total em aberto...: ") + QString(std::max<qsizetype>(0, 13 - t.size()), u' ') +
         QString(10, u' ') + t);
  for (int i = 0; i < 10; ++i) p.line();
  return p.bytes();
}

namespace {

std::optional<DadosPedido> carrega(const TFVendaRiziza& venda, const QString& pedido) {
  return CarregaPedido(venda.db(), venda.sessao().Empresa, pedido, venda.VPedv_Cliente->text().trimmed());
}

// The document arrives complete, so a failure while composing it happens before the port is opened
// and leaves nothing half printed.
void envia(const TFVendaRiziza& venda, const QByteArray& documento) {
  auto porta = AbrePortaTexto(venda.ws.PortaImpressoraTexto);
  porta->write(documento);
  porta->flush();
  porta->close();
}

}  // namespace

void Recibo(TFVendaRiziza& venda, const QString& pedido) {
  if (const auto d = carrega(venda, pedido)) envia(venda, Recibo(*d, TelaDaVenda(venda)));
}

// When the order does not load, nothing is printed and no message is shown. The screen is read
// once, so the open instalments belong to the same customer code that the receipt prints.
void Recibo2(TFVendaRiziza& venda, const QString& pedido) {
  const auto d = carrega(venda, pedido);
  if (!d) return;
  const TelaVenda tela = TelaDaVenda(venda);
  envia(venda, Recibo2(*d, tela,
                       CarregaParcelasEmAberto(venda.db(), venda.sessao().Empresa, tela.clienteDigitado,
                                               venda.VPedvv_Cobranca->currentText().trimmed())));
}

void RecibosFechamento(TFVendaRiziza& venda, const QString& pedido) {
  // Any value other than the three compared below prints nothing.
  const QString modelo = ParametroOuVazio(venda.db(), QStringLiteral("4.18.058"));
  if (modelo == u"Sim" || modelo == u"Modelo 1") {
    // A sale on the fiscal printer has its coupon already.
    if (!venda.estacao().ImpressoraConectada) Recibo(venda, pedido);
    return;
  }
  if (modelo != u"Modelo 2") return;
  // Used only as a test that the order has a settled instalment; the document itself is not
  // needed.
  const auto baixada = venda.db().selectFirst(
      QStringLiteral("PEDVV_DOCTO"),
      QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P AND PEDVV_BAIXADOSN = 'S'"),
      {{QStringLiteral("E"), venda.sessao().Empresa}, {QStringLiteral("P"), pedido}});
  if (!baixada) return;
  // The question waits for the operator, so input has to be released before it is asked. It is not
  // blocked again here.
  vd::inputGate().unblock();
  if (::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), QStringLiteral("Deseja emitir Recibo ?")))
    Recibo2(venda, pedido);
}

}  // namespace riziza::impressao
