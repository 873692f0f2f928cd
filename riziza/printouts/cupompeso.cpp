/*
 * Prints an order with the weight of each item and the total weight, as one run of bytes ending in
 * a single cut. Cupom appends header, customer, items, totals, message and vouchers to one buffer
 * in that order. The item step gathers subtotal, quantity and weight, which the totals step then
 * prints. Sending the bytes is left to the caller.
 */
#include "riziza/printouts/cupompeso.h"

#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "riziza/printouts/blocos.h"
#include "riziza/printouts/texto_p.h"
#include "shared/comuns.h"
#include "shared/texto.h"

namespace riziza::impressao {

using ::funcoes::AlinhaDireita;
using vd::devices::centred;
using vd::devices::PrinterText;
namespace esc = vd::devices::esc;

namespace {

// Used for the rule under the items and for the detailed footer. Other blocks have widths of their
// own: 36 in the header and 54 in the voucher rules.
constexpr int kLargura = 46;

// The order and screen values are kept by reference and must outlive the object. The sums and the
// buffer are never reset, so one object prints one coupon.
class Cupom {
 public:
  Cupom(const DadosPedido& d, const TelaVenda& tela)
      : d_(d), tela_(tela), m_(QByteArray(1, tela.condensado ? esc::SI : esc::DC2)) {}

  QByteArray imprime() {
    p_.raw(m_);
    cabecalho();
    pedidoECliente();
    itens();
    totais();
    p_.feed(4).line(kAssinatura);
    p_.line(QStringLiteral("Cliente...: ") + tela_.clienteDigitado + u'/' + cli("CLI_RAZAO"));
    if (d_.parametro("4.18.097") == u"Sim")
      LinhasPontos(p_, d_, 26, 13,
                   [&] { p_.line(u"PROMOCÃO                         PONTOS    BONUS(R$)").line(QString(52, u'-')); });
    p_.feed().line().feed();
    mensagemEObservacao();
    p_.line(u"*Sem Valor Fiscal*").feed(6);
    comprovantes();
    // The cut comes after the last voucher, so coupon and vouchers leave the printer as one strip.
    p_.raw(esc::epsonCut);
    return p_.bytes();
  }

 private:
  QString t(const Row& r, const char* c) const { return d_.texto(r, c); }
  QString emp(const char* c) const { return t(d_.empresa, c); }
  QString cli(const char* c) const { return t(d_.cliente, c); }
  // Emphasis together with DC2, so the company name prints bold and uncondensed even when the
  // coupon is condensed.
  QByteArray negrito() const { return esc::emphasisOn + QByteArray(1, esc::DC2); }

  void cabecalho() {
    const QString nome = d_.parametro("4.18.324") == u"RAZAO SOCIAL" ? emp("EMP_RAZAO") : emp("EMP_DESCRICAO");
    // The limit is 36 characters: a 50-character name fills one line and centres the other 14 on
    // the next. The codes are sent again for the second line.
    if (nome.size() <= 36) {
      p_.raw(negrito()).line(centred(36, nome));
    } else {
      p_.raw(negrito()).line(nome.left(36));
      p_.raw(negrito()).line(centred(36, nome.mid(36)));
    }
    for (const QString& linha : LinhasEnderecoEmpresa(d_, true)) p_.line(centred(31, linha));
    p_.raw(esc::emphasisOff).line(QString(36, u'-'));
  }

  void pedidoECliente() {
    p_.line(tela_.dataVenda + u' ' + tela_.agora.time().toString(QStringLiteral("HH:mm:ss")) +
            QStringLiteral(" Ped. ") + t(d_.pedido, "PEDV_NUMERO"));
    p_.line(QStringLiteral("Negcao.: ") + tela_.negociacao + QStringLiteral("  Vend: ") + tela_.operadorNome);
    // Returns to the screen's mode after the header's DC2; the customer and item lines depend on
    // it.
    p_.raw(m_);
    p_.line(QStringLiteral("Cliente : ") + cli("CLI_CODIGO") + u' ' + cli("CLI_RAZAO").left(30));
    p_.line(cli("CLI_ENDERECO") + QStringLiteral(", ") + cli("CLI_NUMERO") + u'-' + cli("CLI_BAIRRO"));
    p_.line(cli("CLI_CIDADE") + u'-' + cli("CLI_ESTADO") + QStringLiteral("-Fone: ") +
            ::funcoes::MascaraTelefone(cli("CLI_TELEFONE")));
    p_.feed().line();
  }

  void itens() {
    p_.line(u"Codigo  Nome Reduzido                Peso").line(u"   Qtde      Unitario                    Total");
    for (const ItemPedido& ip : d_.itens) {
      const Row& i = ip.item;
      const Row produto = ip.produto.value_or(Row());
      const double qtde = d_.numero(i, "PEDVI_QTDE");
      // Line weight is the product's unit weight times the quantity: 2.5 times 3 prints 7.500.
      const QString peso = vd::formatFloat(u"0.000", d_.numero(produto, "PRO_PESO") * qtde);
      const QString total = vd::formatFloat(u"0.00", d_.numero(i, "PEDVI_VALORTOTAL"));
      p_.line(t(produto, "PRO_CODIGO") + u' ' + vd::devices::paddedRight(20, t(produto, "PRO_NOMEREDUZIDO")) + u' ' +
              AlinhaDireita(peso, 12));
      p_.line(AlinhaDireita(vd::formatFloat(u"0.000", qtde), 7) + u' ' +
              AlinhaDireita(vd::formatFloat(u"0.00", d_.numero(i, "PEDVI_VALORUNIT")), 13) + u' ' +
              AlinhaDireita(total, 24));
      // Subtotal and total weight add the rounded figures as printed, while the quantity adds the
      // raw number. Two weights of 1.2504 print 1.250 each and total 2.500, not 2.501.
      subtotal_ += vd::strToFloat(total).value_or(0);
      quantidade_ += qtde;
      peso_ += vd::strToFloat(peso).value_or(0);
    }
    p_.line(QString(kLargura, u'-'));
  }

  void totais() {
    // Settings other than "Padrão" go to the shared detailed footer, which receives the subtotal
    // but not the weight, so the weight total belongs to the compact footer.
    if (d_.parametro("4.18.422") != u"Padrão") {
      TotaisDetalhados(p_, d_, tela_, subtotal_, kLargura);
      return;
    }
    // The compact footer reads the entry as a percentage discount, whatever its kind.
    const double v = tela_.acrescimoDesconto;
    // A subtotal of 200 with 5 entered prints 190.00 as the net value: 200 less 5 per cent of 200.
    p_.line(QStringLiteral("TOTAL  ") + vd::formatFloat(u",0.00", subtotal_) + QStringLiteral("  DESC. (") +
            vd::formatFloat(u"0.00", v) + QStringLiteral("%) LIQUIDO ") +
            vd::formatFloat(u"0.00", subtotal_ - subtotal_ * v / 100));
    p_.line().line(QStringLiteral("QTDE PRODUTOS = ") + vd::formatFloat(u"0.00", quantidade_)).line();
    p_.line(QStringLiteral("PESO TOTAL = ") + vd::formatFloat(u"0.000", peso_)).line();
    for (const Row& r : d_.pagamentos) {
      const QString docto = t(r, "PEDVV_DOCTO");
      const QString valor = vd::formatFloat(u"0.00", d_.numero(r, "PEDVV_VALOR"));
      // Document and value share 20 columns: 8 and 6 characters leave a gap of 6. With date,
      // charge type and the fixed blanks the line comes to 46. The gap never goes below zero.
      p_.line(asDate(r.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral("  ") + vd::devices::paddedRight(10, t(r, "PEDVV_COBRANCA")) + QStringLiteral("  ") +
              docto + QString(std::max<qsizetype>(0, 20 - docto.size() - valor.size()), u' ') + QStringLiteral("  ") +
              valor);
    }
  }

  void mensagemEObservacao() {
    const QString mensagem = t(d_.instalacao, "MENSAGEM");
    bool primeira = true;
    // Slices of 39 characters, where blank ones or those past the end of the text print nothing.
    for (int inicio : {0, 40, 80, 120}) {
      const QString fatia = mensagem.mid(inicio, 39);
      if (fatia.trimmed().isEmpty()) continue;
      // Sent once, before the first slice with text, and with DC2 rather than the coupon's own
      // mode.
      if (primeira) p_.raw(QByteArray(1, esc::ESC)).raw(QByteArray(1, esc::DC2));
      p_.line(fatia);
      primeira = false;
    }
    p_.feed();
    const QString obs = t(d_.pedido, "PEDV_OBS");
    for (int inicio : {0, 39, 79, 119})
      if (const QString fatia = obs.mid(inicio, 39); !fatia.trimmed().isEmpty()) p_.line(fatia);
  }

  void comprovantes() {
    if (d_.parametro("4.18.107") != u"Sim") return;
    const FormatoComprovante formato{50,
                                     [&] { p_.raw(esc::emphasisOff).line(QString(54, u'=')); },
                                     14,
                                     QStringLiteral("Reconheco a exatidao do debito abaixo e comprometo-me"),
                                     QStringLiteral("a liquida-lo no vencimento."),
                                     QStringLiteral("Data..........: ")};
    for (const Row& r : d_.vinculados) {
      // Rows without a positive amount owe nothing and get no voucher.
      if (d_.numero(r, "VALORCOBRANCA") <= 0) continue;
      // Restores the mode first, since the message above may have left the printer in DC2.
      p_.raw(m_).raw(esc::emphasisOff).line(QString(54, u'='));
      Comprovante(p_, d_, r, tela_, formato);
      p_.feed().line(u"*Sem Valor Fiscal*").feed(4);
    }
  }

  const DadosPedido& d_;
  const TelaVenda& tela_;
  const QByteArray m_;
  PrinterText p_;
  // Accumulated by itens and read by totais, which must therefore run later.
  double subtotal_ = 0, quantidade_ = 0, peso_ = 0;
};

}  // namespace

QByteArray CupomPeso(const DadosPedido& d, const TelaVenda& tela) {
  return Cupom(d, tela).imprime();
}

}  // namespace riziza::impressao
