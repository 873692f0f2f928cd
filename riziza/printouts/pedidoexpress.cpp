/*
 * Lays out an order as an 80-column text proposal with printer control codes and returns the
 * bytes. Heading, items, totals and closing are appended to one buffer in that order, which
 * matters because the totals print sums that the item lines build up. Prices are multiplied by the
 * order's correction factor as they are printed.
 */
#include "riziza/printouts/pedidoexpress.h"

#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "riziza/printouts/dobra.h"
#include "riziza/printouts/texto_p.h"
#include "shared/comuns.h"
#include "shared/texto.h"

namespace riziza::impressao {

using ::funcoes::AlinhaDireita;
using ::funcoes::TiraAcento;
using vd::devices::centring;
using vd::devices::paddedRight;
using vd::devices::PrinterText;
namespace esc = vd::devices::esc;

namespace {

// The full line at normal width; the double-width line in the heading counts 40 columns instead.
constexpr int kLargura = 80;

// Blanks up to `n` before or after a value, none when it is longer.
QString pad(int n, const QString& x) {
  return QString(std::max<qsizetype>(0, n - x.size()), u' ');
}

// The order's correction factor; an order recorded without one keeps its prices.
double fator(const DadosPedido& d) {
  const QVariant f = d.pedido.value(QStringLiteral("PEDV_CORRECAO"));
  return f.isNull() ? 1.0 : f.toDouble();
}

// Serves for one print: neither the buffer nor the sums are reset, so a second imprime() would
// append to the first. It keeps references to the order and the screen data, which must outlive
// it.
class Proposta {
 public:
  Proposta(const DadosPedido& d, const TelaVenda& tela, bool vencimentos)
      : d_(d), tela_(tela), vencimentos_(vencimentos), fator_(fator(d)) {}

  QByteArray imprime() {
    cabecalho();
    // Items whose product was not found are skipped, so they are missing from the totals too.
    for (const ItemPedido& ip : d_.itens)
      if (ip.produto) item(ip);
    totais();
    encerramento();
    return p_.bytes();
  }

 private:
  QString t(const Row& r, const char* c) const { return d_.texto(r, c); }
  QString emp(const char* c) const { return t(d_.empresa, c); }
  QString cli(const char* c) const { return t(d_.cliente, c); }

  void cabecalho() {
    // In ESC/P this sets the line spacing; ESC '0' before the item table makes the lines closer.
    p_.raw(bytes({esc::ESC, '2'})).line();
    const QString interno = cli("CLI_CODINTERNO").trimmed();
    // Double width for this line, hence the centring on 40 columns.
    p_.raw(bytes({esc::ESC, esc::SO}))
        .line(centring(40, (interno + QStringLiteral("  ") + emp("EMP_DESCRICAO")).size()) + interno +
              QStringLiteral("  ") + TiraAcento(emp("EMP_DESCRICAO")));
    // Built twice by the caller below: as it stands to measure for centring, and without accents
    // to print. `dobra` is the change applied to the texts.
    const auto endereco = [&](auto dobra) {
      return dobra(emp("EMP_ENDERECO")) + QStringLiteral(", ") + dobra(emp("EMP_NUMERO")) + QStringLiteral("-CEP ") +
             emp("EMP_CEP") + u'-' + dobra(emp("EMP_CIDADE")) + u'-' + emp("EMP_ESTADO") + QStringLiteral("-Fone ") +
             emp("EMP_TELEFONE");
    };
    p_.raw(esc::emphasisOn)
        .raw(QByteArray(1, esc::DC2))
        .line(centring(kLargura, endereco([](const QString& s) { return s; }).size()) +
              endereco([](const QString& s) { return TiraAcento(s); }));
    p_.raw(esc::emphasisOff).line(QString(kLargura, u'-'));
    p_.raw(bytes({esc::ESC, esc::DC2}))
        .line(QStringLiteral("PROPOSTA N. ") + t(d_.pedido, "PEDV_NUMERO") + QStringLiteral("  EMISSAO: ") +
              asDate(d_.pedido.value(QStringLiteral("PEDV_DATA"))).toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral("   VENDEDOR: ") + d_.vendedor);
    // The client's code is filled with blanks to 8 after the name, so "123" gets five in front.
    p_.text(u"CLIENTE.....: ")
        .raw(esc::emphasisOn)
        .text(TiraAcento(cli("CLI_RAZAO")) + pad(8, cli("CLI_CODIGO")) + cli("CLI_CODIGO"))
        .raw(esc::emphasisOff)
        .line();
    p_.line(QStringLiteral("ENDERECO....: ") + TiraAcento(cli("CLI_ENDERECO")) + QStringLiteral(", ") +
            cli("CLI_NUMERO") + u'-' + TiraAcento(cli("CLI_BAIRRO")));
    p_.line(QStringLiteral("MUNICIPIO...: ") + TiraAcento(cli("CLI_CIDADE")) + QString(4, u' ') + cli("CLI_ESTADO") +
            QStringLiteral("    TELEFONE....: ") + ::funcoes::MascaraTelefone(cli("CLI_TELEFONE")));
    p_.line(QStringLiteral("NEGOCIACAO..: ") + t(d_.pedido, "PEDV_NEGOCIACAO"));
    const QString obs = t(d_.pedido, "PEDV_OBS");
    // The label takes 14 columns, which leaves 66 on the first line and 80 on the next two. Text
    // beyond 226 characters is dropped, and short notes still take all three lines, so the table
    // starts at the same height.
    p_.line(QStringLiteral("OBSERVACOES.: ") + obs.mid(0, 66)).line(obs.mid(66, 80)).line(obs.mid(146, 80)).line();
    p_.raw(bytes({esc::ESC, '0'})).line(QString(78, u'-'));
    p_.line(u"CODIGO  DESCRICAO DO PRODUTO | APRESENTACAO            QTDE | VLR UNIT |   TOTAL");
    p_.line(QString(kLargura, u'-'));
  }

  void item(const ItemPedido& ip) {
    const Row& i = ip.item;
    const Row& produto = *ip.produto;
    // The correction is applied before summing: 100.00 with a factor of 1.05 counts as 105.00, and
    // an IPI of 10 on it as 10.50.
    const double total = d_.numero(i, "PEDVI_VALORTOTAL") * fator_;
    // Takes 50 columns: 8 for the code and 42 for the text, which is cut to 40 so that two blanks
    // remain. The values fill the other 30 (9 + 2 + 9 + 2 + 8).
    const QString inicio =
        paddedRight(8, t(i, "PEDVI_PRODUTO")) +
        paddedRight(
            42, TiraAcento(
                    (t(produto, "PRO_DESCRICAO") + QStringLiteral(" | ") + t(produto, "PRO_APRESENTACAO")).left(40)));
    const QString valores = AlinhaDireita(vd::formatFloat(u"0.000", d_.numero(i, "PEDVI_QTDE")), 9) +
                            QStringLiteral(" |") +
                            AlinhaDireita(vd::formatFloat(u"0.0000", d_.numero(i, "PEDVI_VALORUNIT") * fator_), 9) +
                            QStringLiteral(" |") + AlinhaDireita(vd::formatFloat(u"0.00", total), 8);
    if (t(produto, "PRO_TIPO") == u"S" && !ip.componentes.isEmpty()) {
      p_.line(inicio);
      // The components in lines of 42 behind the code's room; the values end the last one.
      const QStringList linhas = DobraTexto(TiraAcento(ip.componentes.join(QString())), 42);
      for (qsizetype k = 0; k < linhas.size(); ++k)
        p_.line(QString(8, u' ') + linhas[k] + (k + 1 == linhas.size() ? valores : QString()));
    } else {
      p_.line(inicio + valores);
    }
    itens_ += total;
    ipi_ += d_.numero(i, "PEDVI_IPI") * total / 100;
  }

  void totais() {
    // Freight counts just when the order's flag is "True"; otherwise it is 0 in the total and
    // blank on the line.
    const double frete = t(d_.pedido, "PEDV_TIPOFRETE") == u"True" ? d_.numero(d_.pedido, "PEDV_VLRFRETE") * fator_ : 0;
    const double desconto = d_.numero(d_.pedido, "PEDV_VLRDESCONTO") * fator_;
    // An amount that rounds to zero or less is replaced by blanks of the same width, label plus 6,
    // so that the total keeps its column: "  IPI: " is 7 and gives 13. An amount longer than 6
    // characters pushes the rest to the right.
    const auto parte = [](const QString& rotulo, double valor, int vazio) {
      const QString v = vd::formatFloat(u"0.00", valor);
      return vd::roundDecimalText(valor, 2) > 0 ? rotulo + pad(6, v) + v : QString(vazio, u' ');
    };
    // With goods of 105.00, IPI of 10.50, no freight and a discount of 5.25 this prints 110.25.
    const QString total = vd::formatFloat(u"0.00", itens_ + ipi_ + frete - desconto);
    p_.line(QString(kLargura, u'-'));
    p_.line(QString(17, u' ') + parte(QStringLiteral("  IPI: "), ipi_, 13) +
            parte(QStringLiteral("  FRETE: "), frete, 15) + parte(QStringLiteral("  DESCONTO: "), desconto, 18) +
            QStringLiteral("  TOTAL: ") + pad(8, total) + total);
    p_.line();
    // Without due dates the totals line and a blank one end this part.
    if (!vencimentos_) return;
    p_.line(u"Vencto.                   Docto.                        Valor");
    p_.line(u"----------                ----------                ---------");
    for (const Row& r : d_.pagamentos)
      p_.line(asDate(r.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy")) +
              QString(16, u' ') + paddedRight(10, t(r, "PEDVV_DOCTO")) + QString(16, u' ') +
              AlinhaDireita(vd::formatFloat(u"0.00", d_.numero(r, "PEDVV_VALOR")), 9));
  }

  void encerramento() {
    p_.line().line(QString(64, u'-'));
    if (!tela_.motorista.isEmpty()) p_.line(QStringLiteral("Motorista: ") + tela_.motorista);
    if (!tela_.placa.isEmpty()) p_.line(QStringLiteral("Placa: ") + tela_.placa);
    p_.line(QString(64, u'-')).line().line().line().line();
    p_.line(QString(40, u' ') + QStringLiteral("Ass:  ") + QString(34, u'_')).line();
    // Printed in pieces of 70, 70 and 60, so at most 200 characters; an empty message still leaves
    // its three lines.
    const QString mensagem = emp("EMP_MENSAGEM");
    p_.line(QString(5, u' ') + mensagem.mid(0, 70));
    p_.line(QString(5, u' ') + mensagem.mid(70, 70));
    p_.line(QString(10, u' ') + mensagem.mid(140, 60));
  }

  const DadosPedido& d_;
  const TelaVenda& tela_;
  const bool vencimentos_;
  const double fator_;
  PrinterText p_;
  // Corrected sums, not rounded until totais() formats them; complete only after the last item.
  double itens_ = 0, ipi_ = 0;
};

}  // namespace

QByteArray PedidoExpress(const DadosPedido& d, const TelaVenda& tela, bool vencimentos) {
  return Proposta(d, tela, vencimentos).imprime();
}

}  // namespace riziza::impressao
