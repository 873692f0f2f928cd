/*
 * Writes the blocks of a text coupon line by line to the printer passed in, from the order data
 * and the sale screen's values. AjusteVenda works out the discount or surcharge, LiquidoVenda
 * applies it, and TotaisDetalhados prints both before handing over to the payment rows. Widths and
 * separators come from the caller, so the same code serves coupons of different sizes.
 */
#include "riziza/printouts/blocos.h"

#include "platform/core/format.h"
#include "riziza/printouts/texto_p.h"
#include "shared/comuns.h"
#include "shared/texto.h"

namespace riziza::impressao {

using ::funcoes::AlinhaDireita;

// With a subtotal of 200, an entry of 10 gives 20 as a percentage and 10 as an amount. The result
// is not rounded and carries no sign; `desconto` decides the direction later.
double AjusteVenda(const TelaVenda& tela, double subtotal) {
  const double v = tela.acrescimoDesconto;
  return tela.percentual ? subtotal * v / 100 : v;
}

double LiquidoVenda(const TelaVenda& tela, double subtotal) {
  const double a = AjusteVenda(tela, subtotal);
  return tela.desconto ? subtotal - a : subtotal + a;
}

void TotaisDetalhados(vd::devices::PrinterText& p, const DadosPedido& d, const TelaVenda& tela, double subtotal,
                      int largura) {
  const auto g = [](double x) { return vd::formatFloat(u",0.00", x); };
  // Rounded before the test, so an adjustment of 0.004 counts as zero and prints no subtotal
  // block.
  const double ajuste = vd::roundDecimalText(AjusteVenda(tela, subtotal), 2);
  if (ajuste > 0) {
    // The number subtracted is the length of the label, here 12, so label and value together fill
    // `largura`. Changing a label means changing its number as well.
    p.line(QStringLiteral("SUBTOTAL R$ ") + AlinhaDireita(g(subtotal), largura - 12));
    if (tela.desconto)
      p.line(QStringLiteral("(-) DESCONTO R$ ") + AlinhaDireita(g(-ajuste), largura - 16));
    else
      p.line(QStringLiteral("(+) ACRESCIMO R$ ") + AlinhaDireita(g(ajuste), largura - 17));
    p.line(AlinhaDireita(QString(15, u'-'), largura));
  }
  p.line(QStringLiteral("TOTAL R$ ") + AlinhaDireita(g(LiquidoVenda(tela, subtotal)), largura - 9));
  LinhasPagamento(p, d, tela.troco.toDouble(), largura);
}

void LinhasPontos(vd::devices::PrinterText& p, const DadosPedido& d, int nome, int coluna,
                  const std::function<void()>& cabecalho) {
  bool primeira = true;
  for (const PontosPromocao& pr : d.pontos) {
    // Skipped before the heading is considered, so a customer without points gets no heading
    // either.
    if (pr.pontos <= 0) continue;
    if (primeira) cabecalho();
    primeira = false;
    // Both factors are rounded to the cent before multiplying: 120.00 points at 0.05 give a bonus
    // of 6.00.
    const double bonus = vd::roundDecimalText(pr.pontos, 2) * vd::roundDecimalText(pr.valorPonto, 2);
    p.line(vd::devices::leftAligned(nome, pr.descricao) + AlinhaDireita(vd::formatFloat(u",0.00", pr.pontos), coluna) +
           AlinhaDireita(vd::formatFloat(u",0.00", bonus), coluna));
  }
}

QStringList LinhasEnderecoEmpresa(const DadosPedido& d, bool comCgc) {
  const auto emp = [&](const char* c) { return d.texto(d.empresa, c); };
  QStringList linhas{emp("EMP_ENDERECO") + QStringLiteral(", ") + emp("EMP_NUMERO"),
                     QStringLiteral("CEP ") + emp("EMP_CEP") + u'-' + emp("EMP_CIDADE") + u'-' + emp("EMP_ESTADO"),
                     QStringLiteral("F/Fax:") + emp("EMP_TELEFONE") + u'/' + emp("EMP_FAX")};
  if (comCgc) {
    const QString c = emp("EMP_CGC");
    // Cuts the 14 digits of the CNPJ as 2, 3, 3, 4 and 2.
    linhas << QStringLiteral("CGC:") + c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) +
                  u'-' + c.mid(12, 2);
  }
  return linhas;
}

void Comprovante(vd::devices::PrinterText& p, const DadosPedido& d, const Row& r, const TelaVenda& tela,
                 const FormatoComprovante& f) {
  const auto emp = [&](const char* c) { return d.texto(d.empresa, c); };
  const auto t = [&](const char* c) { return d.texto(r, c); };
  const auto centrada = [&](const QString& s) { p.line(vd::devices::centred(f.centro, s)); };
  centrada(emp("EMP_DESCRICAO"));
  for (const QString& linha : LinhasEnderecoEmpresa(d, false)) centrada(linha);
  // The caller must set this callback, since calling an empty std::function throws.
  f.separador();
  p.line(QString(f.recuoTitulo, u' ') + QStringLiteral("COMPROVANTE DE DEBITO"));
  centrada(t("PEDVV_COBRANCA"));
  p.feed();
  p.line(f.aviso1).line(f.aviso2);
  p.line(QStringLiteral("Numero Pedido.: ") + d.texto(d.pedido, "PEDV_NUMERO"));
  p.line(QStringLiteral("Valor Pendente: ") + moeda(d.numero(r, "VALORCOBRANCA")));
  p.line(f.rotuloData + tela.dataVenda);
  // The due date comes from the sale screen, not from the payment row being printed.
  if (d.parametro(QStringLiteral("4.18.518")) == u"Sim")
    p.line(QStringLiteral("Dt. Vencimento: ") + tela.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
  // The blank lines leave room to sign above the signature line.
  p.feed(4).line(kAssinatura);
  p.line(QStringLiteral("Cliente...: ") + t("PEDVV_CLIENTE") + u'/' + t("CLI_RAZAO"));
  p.line(QStringLiteral("CPF/CNPJ..: ") + ::funcoes::FormataCpfCnpj(t("CLI_CGCCPF"), t("CLI_TIPOCGCCPF")));
  p.line(linhaVendedor(tela));
  if (!tela.dependente.trimmed().isEmpty()) p.line(QStringLiteral("Autorizado: ") + tela.dependente);
}

}  // namespace riziza::impressao
