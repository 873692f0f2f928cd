/*
 * Builds the bytes for a 42-column thermal receipt printer, either an order coupon followed by its
 * debit vouchers or a booklet of payment leaves. CupomTermico hands the loaded order and the sale
 * screen's state to a short-lived Cupom, whose imprime() appends block after block to one
 * PrinterText in paper order and returns the bytes. The item block has to run before the footers,
 * because it fills the running totals they print. CarneTermico does without Cupom and shares only
 * the helpers for the company heading, text cleaning and feed.
 */
#include "riziza/printouts/cupomtermico.h"

#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "riziza/printouts/blocos.h"
#include "riziza/printouts/texto_p.h"
#include "shared/comuns.h"
#include "shared/texto.h"

namespace riziza::impressao {

using vd::devices::PrinterText;
namespace esc = vd::devices::esc;

namespace {

// The column widths in itens(), pontos() and the payment lines are literals chosen to add up to
// this, so changing it alone would not rescale them.
constexpr int kLargura = 42;

// Callers clean first and cut to width afterwards, so the cut counts the characters that are
// really printed.
QString limpo(const QString& t) {
  return ::funcoes::RemoveAcentos(t, true);
}

QString centrado(const QString& t) {
  return vd::devices::centred(kLargura, t);
}

// Prints EMP_DESCRICAO only when the parameter row exists and holds something other than "RAZAO
// SOCIAL". The contains() test matters: parametro() gives an empty string for a missing row, which
// would otherwise count as "other" and drop the legal name.
QString nomeEmpresa(const DadosPedido& d) {
  return d.parametros.contains(QStringLiteral("4.18.324")) && d.parametro(QStringLiteral("4.18.324")) != u"RAZAO SOCIAL"
             ? limpo(d.texto(d.empresa, "EMP_DESCRICAO"))
             : limpo(d.texto(d.empresa, "EMP_RAZAO"));
}

// The company's name, address, postal code and phone, centred, as the thermal coupons and booklet head them.
void cabecalhoTermico(PrinterText& p, const DadosPedido& d, const QString& prefixoCep) {
  const auto emp = [&](const char* c) { return d.texto(d.empresa, c); };
  const QString nome = nomeEmpresa(d);
  // Same condition as in nomeEmpresa(), and the two must stay in step: the legal name is the one
  // that gets split. A legal name of 45 characters prints as 30 and then 15, each part centred on
  // its own.
  if (d.parametros.contains(QStringLiteral("4.18.324")) && d.parametro(QStringLiteral("4.18.324")) != u"RAZAO SOCIAL") {
    p.line(centrado(nome));
  } else {
    p.line(centrado(nome.left(30)));
    if (nome.size() > 30) p.line(centrado(nome.mid(30, 50)));
  }
  p.line(centrado(limpo(emp("EMP_ENDERECO")) + QStringLiteral(", ") + emp("EMP_NUMERO")));
  p.line(centrado(prefixoCep + ::funcoes::FormataCEP(emp("EMP_CEP")) + u' ' + limpo(emp("EMP_CIDADE")) + u'/' +
                  emp("EMP_ESTADO")));
  p.line(centrado(QStringLiteral("Fone: ") + ::funcoes::FormataTelefone(emp("EMP_TELEFONE"))));
}

// The setting is raised by one, so 0 feeds one line and 3 feeds four; a negative setting asks for
// no feed.
void avancoTermico(PrinterText& p, const TelaVenda& tela) {
  p.feed(tela.espacoEntreCupons >= 0 ? tela.espacoEntreCupons + 1 : 0);
}

// Holds references to the order and the screen state, so both must outlive it. It serves a single
// imprime() call: the buffer and the totals are never reset, and a second call would append to the
// first coupon and double the sums.
class Cupom {
 public:
  Cupom(const DadosPedido& d, const TelaVenda& tela, ModeloTermico modelo)
      : d_(d), tela_(tela), daruma_(modelo == ModeloTermico::Daruma) {}

  QByteArray imprime() {
    // Sent ahead of any text, and only for the Bematech model; the Daruma output starts straight
    // with the heading.
    if (!daruma_) p_.raw(esc::bematechMode);
    cabecalhoEmpresa(QStringLiteral("CEP: "));
    blocoPedido();
    blocoCliente();
    itens();
    p_.line(QString(kLargura, u'-'));
    // A missing parameter row reads as empty and so takes the simple footer.
    if (d_.parametro("4.18.422") == u"Padrão")
      rodapePadrao();
    else
      rodapeSimples();
    observacao();
    pontos();
    mensagemCobranca();
    motoristaPlaca();
    encerramento();
    comprovantes();
    return p_.bytes();
  }

 private:
  QString t(const Row& r, const char* c) const { return d_.texto(r, c); }
  QString emp(const char* c) const { return t(d_.empresa, c); }
  QString cli(const char* c) const { return t(d_.cliente, c); }

  void avanco() { avancoTermico(p_, tela_); }

  // The postal code label is passed in because the coupon prints "CEP: " and the vouchers "CEP ".
  // Bold is switched on before the top rule and off after the bottom one, so the whole heading is
  // bold.
  void cabecalhoEmpresa(const QString& prefixoCep) {
    p_.raw(esc::boldOn).line(QString(kLargura, u'='));
    cabecalhoTermico(p_, d_, prefixoCep);
    p_.line(QString(kLargura, u'=')).raw(esc::boldOff);
  }

  void blocoPedido() {
    const QString data = tela_.agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = tela_.agora.time().toString(QStringLiteral("HH:mm:ss"));
    const QString numero = t(d_.pedido, "PEDV_NUMERO");
    // Only an explicit "Não" gives the "Orcamento" wording without the negotiation line; a missing
    // parameter prints the "Pedido" form. The date and time are those of the screen's clock value,
    // not of the stored order.
    if (d_.parametro("4.18.021") == u"Não") {
      p_.line(QStringLiteral("Data.....: ") + data + QStringLiteral("    Hora: ") + hora);
      p_.line(QStringLiteral("Orcamento: ") + numero);
      p_.line(QStringLiteral("Vendedor.: ") + tela_.operadorNome);
    } else {
      p_.line(QStringLiteral("Negociacao: ") + t(d_.pedido, "PEDV_NEGOCIACAO"));
      p_.line(QStringLiteral("Data......: ") + data + QStringLiteral("    Hora: ") + hora);
      p_.line(QStringLiteral("Pedido....: ") + numero);
      p_.line(QStringLiteral("Vendedor..: ") + tela_.operadorNome);
    }
    p_.feed();
  }

  // Prints whatever customer data exists and leaves out the labels of blank fields. It changes the
  // print size for the block, and the last line puts normal print back for the items that follow.
  void blocoCliente() {
    p_.line(cli("CLI_CODIGO") + QStringLiteral(" - ") + limpo(cli("CLI_RAZAO")).left(33));
    p_.raw(esc::smallPrint);
    // Daruma goes straight back to normal print, which is why its address has to be wrapped at 42
    // columns below while Bematech gets it on one line.
    if (daruma_) p_.raw(esc::normalPrint);
    QStringList partes;
    for (const QString& parte :
         {limpo(cli("CLI_ENDERECO")).trimmed(), cli("CLI_NUMERO").trimmed(), limpo(cli("CLI_BAIRRO")).trimmed()})
      if (!parte.isEmpty()) partes << parte;
    const QString endereco = partes.join(QStringLiteral(", "));
    // A 60-character address prints as 42 and then 18 characters; text past the 84th is dropped.
    if (daruma_ && endereco.size() > kLargura) {
      p_.line(endereco.left(kLargura).trimmed());
      p_.line(endereco.mid(kLargura, kLargura).trimmed());
    } else if (!endereco.isEmpty()) {
      p_.line(endereco);
    }
    QString lugar;
    // The state depends on the city: without a city neither is printed, and the line may hold just
    // the phone.
    if (!cli("CLI_CIDADE").trimmed().isEmpty()) {
      lugar = limpo(cli("CLI_CIDADE"));
      if (!cli("CLI_ESTADO").trimmed().isEmpty()) lugar += u'/' + cli("CLI_ESTADO");
    }
    // The leading space separates the phone from the city. On Daruma it is left out when there is
    // no city before it.
    if (!cli("CLI_TELEFONE").trimmed().isEmpty())
      lugar += (daruma_ && lugar.isEmpty() ? QStringLiteral("Fone: ") : QStringLiteral(" Fone: ")) +
               ::funcoes::MascaraTelefone(cli("CLI_TELEFONE"));
    if (!lugar.trimmed().isEmpty()) p_.line(lugar);
    // "F" selects the CPF and RG labels; any other value, blank included, is labelled as CNPJ and
    // IE.
    const bool fisica = cli("CLI_TIPOCGCCPF") == u"F";
    QString documento;
    if (!cli("CLI_CGCCPF").trimmed().isEmpty())
      documento = (fisica ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) +
                  ::funcoes::FormataCpfCnpj(cli("CLI_CGCCPF"), cli("CLI_TIPOCGCCPF")) + u' ';
    if (!cli("CLI_IE").trimmed().isEmpty())
      documento += (fisica ? QStringLiteral("RG: ") : QStringLiteral("IE: ")) + cli("CLI_IE");
    if (!documento.trimmed().isEmpty()) p_.line(documento);
    if (!d_.convenioCodigo.isEmpty())
      p_.line(QStringLiteral("Convenio: ") + d_.convenioCodigo + u'-' + limpo(d_.convenioDescricao));
    p_.feed().raw(esc::normalPrint);
  }

  // Prints two lines per item in one of three layouts and adds up the totals the footers use.
  // Parameter 4.18.026 equal to "2" wins over 4.18.050, and the third layout is the fallback. The
  // amounts line fills the 42 columns in each: 12+1+16+1+12, 10+1+16+1+14, or 13+29.
  void itens() {
    const bool a = d_.parametro("4.18.026") == u"2";
    const bool b = !a && d_.parametro("4.18.050") == u"Sim";
    if (a)
      p_.line(u"Codigo  Nome Reduzido").line(u"Qtde         Unitario                Total");
    else if (b)
      p_.line(u"Codigo  Nome Reduzido        Apresentacao ").line(u"      Qtde         Unitario      Total(R$)");
    else
      p_.line(u"Codigo  Nome Reduzido                 Qtde").line(u"     Unitario                    Total(R$)");
    p_.line(QString(kLargura, u'-'));
    // Two decimals for the unit price only when the installation row says 2; a missing value reads
    // as 0 and gives three. The layout with the presentation column ignores this and uses two.
    const QString mascaraPreco =
        d_.numero(d_.instalacao, "MASCVALORPRO") == 2 ? QStringLiteral("0.00") : QStringLiteral("0.000");
    using vd::devices::leftAligned;
    for (const ItemPedido& ip : d_.itens) {
      const Row& i = ip.item;
      const double qtde = d_.numero(i, "PEDVI_QTDE"), total = d_.numero(i, "PEDVI_VALORTOTAL");
      const QString q = vd::formatFloat(u",0.000", qtde);
      const QString u = vd::formatFloat(mascaraPreco, d_.numero(i, "PEDVI_VALORUNIT"));
      const QString u2 = vd::formatFloat(u"0.00", d_.numero(i, "PEDVI_VALORUNIT"));
      const QString tt = vd::formatFloat(u"0.00", total);
      // An item whose product was not found gets an empty row here. Its name line is then skipped,
      // but its amounts are still printed and counted.
      const Row produto = ip.produto.value_or(Row());
      const QString nomeReduzido = limpo(t(produto, "PRO_NOMEREDUZIDO"));
      using ::funcoes::AlinhaDireita;
      if (a) {
        // Flag "X" on the item swaps the short name for the full description, in this layout only.
        const QString nome = t(i, "PEDVI_FLAG") == u"X" ? t(produto, "PRO_DESCRICAO") : t(produto, "PRO_NOMEREDUZIDO");
        if (ip.produto) p_.line(t(produto, "PRO_CODIGO") + u' ' + limpo(nome).left(34));
        p_.line(leftAligned(12, q) + u' ' + leftAligned(16, u) + u' ' + AlinhaDireita(tt, 12));
      } else if (b) {
        if (ip.produto)
          p_.line(t(produto, "PRO_CODIGO") + u' ' + leftAligned(20, nomeReduzido) + u' ' +
                  limpo(t(produto, "PRO_APRESENTACAO")).left(13));
        p_.line(AlinhaDireita(q, 10) + u' ' + AlinhaDireita(u2, 16) + u' ' + AlinhaDireita(tt, 14));
      } else {
        if (ip.produto) p_.line(t(i, "PEDVI_PRODUTO") + u' ' + leftAligned(20, nomeReduzido) + AlinhaDireita(q, 14));
        p_.line(AlinhaDireita(u, 13) + AlinhaDireita(tt, 29));
      }
      const QString obs = limpo(t(i, "PEDVI_OBS"));
      // Wraps the item note in pieces of 28, ten at most, so 280 characters; 60 characters print
      // as 28, 28 and 4. The loop condition ends it at once for a blank note, and blank pieces in
      // the middle are skipped.
      for (int k = 0; k < 10 && !t(i, "PEDVI_OBS").trimmed().isEmpty(); ++k) {
        const QString pedaco = obs.mid(k * 28, 28);
        if (!pedaco.trimmed().isEmpty()) p_.line(pedaco);
      }
      somaQtde_ += qtde;
      // Each total is rounded before it is added, so the sum agrees with amounts of two decimals:
      // two items of 1.004 add up to 2.00, not 2.01.
      somaItens_ += vd::roundDecimalText(total, 2);
    }
  }

  // Works from the accumulated item sum, so it is meaningful only after itens() has run.
  double liquido() const { return LiquidoVenda(tela_, somaItens_); }

  void rodapePadrao() {
    using ::funcoes::AlinhaDireita;
    const auto g = [](double v) { return vd::formatFloat(u",0.00", v); };
    QString linha = QStringLiteral("TOT. ") + AlinhaDireita(g(somaItens_), 12);
    // The sign is dropped because the word DESC. or ACRES. carries it. The figures come from the
    // stored order, while the choice of word and of percentage or value comes from the sale
    // screen.
    const QString p = g(std::abs(d_.numero(d_.pedido, "PEDV_PORDESCONTO")));
    const QString m = g(std::abs(d_.numero(d_.pedido, "PEDV_VLRDESCONTO")));
    if (tela_.desconto)
      linha += tela_.percentual ? QStringLiteral("  DESC.(") + p + QStringLiteral("%)")
                                : QStringLiteral("  DESC.(R$ ") + m + u')';
    else
      linha += tela_.percentual ? QStringLiteral("  ACRES.(") + p + QStringLiteral("%)")
                                : QStringLiteral("  ACRES.(R$ ") + m + u')';
    p_.line(linha);
    p_.line(QStringLiteral("LIQ. ") + AlinhaDireita(g(liquido()), 12) + QStringLiteral("  QTDE PECAS = ") +
            vd::formatFloat(u"0.00", somaQtde_));
    p_.feed();
    for (const Row& r : d_.pagamentos) {
      const QString cobranca = t(r, "PEDVV_COBRANCA");
      // Cash that is already settled is shown as "A VISTA"; unsettled cash keeps its own form
      // name.
      const QString forma =
          t(r, "PEDVV_BAIXADOSN") == u"S" && cobranca == u"DINHEIRO" ? QStringLiteral("A VISTA") : limpo(cobranca);
      const QString docto = t(r, "PEDVV_DOCTO");
      // The value's width gives way to the document number so that the line ends at column 42: 10
      // for the date, 2 spaces, 11 for the form, and 19 shared by both. An 8-character document
      // leaves 11 for the value.
      p_.line(asDate(r.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral("  ") + vd::devices::paddedRight(11, forma) + docto +
              AlinhaDireita(vd::formatFloat(u"0.00", d_.numero(r, "PEDVV_VALOR")), 19 - int(docto.size())));
    }
  }

  void rodapeSimples() { TotaisDetalhados(p_, d_, tela_, somaItens_, kLargura); }

  // Prints at most six slices of 42, so 252 characters of the order's note, and leaves out blank
  // slices.
  void observacao() {
    const QString obs = t(d_.pedido, "PEDV_OBS");
    if (obs.trimmed().isEmpty()) return;
    p_.line();
    const QString limpa = limpo(obs);
    for (int k = 0; k < 6; ++k)
      if (!obs.mid(k * kLargura, kLargura).trimmed().isEmpty()) p_.line(limpa.mid(k * kLargura, kLargura));
  }

  void pontos() {
    if (d_.parametro("4.18.097") != u"Sim") return;
    p_.feed();
    bool primeira = true;
    for (const PontosPromocao& pr : d_.pontos) {
      // Rounding comes before the test, so a balance that rounds to zero is skipped like a
      // negative one.
      const double pts = vd::roundDecimalText(pr.pontos, 2);
      if (pts <= 0) continue;
      // The heading waits for the first promotion with points, so a customer without any does not
      // get an empty table.
      if (primeira) {
        p_.raw(esc::boldOn).line(QString(12, u' ') + QStringLiteral("PONTOS DE PROMOCAO")).raw(esc::boldOff);
        p_.line(u"PROMOCAO                PONTOS   BONUS(R$)").line(QString(kLargura, u'-'));
        primeira = false;
      }
      // The point's value is rounded before multiplying: 150 points at 0.054 give 150 x 0.05 =
      // 7.50, not 8.10.
      const double bonus = pts * vd::roundDecimalText(pr.valorPonto, 2);
      p_.line(vd::devices::leftAligned(20, limpo(pr.descricao)) +
              ::funcoes::AlinhaDireita(vd::formatFloat(u",0.00", pts), 10) +
              ::funcoes::AlinhaDireita(vd::formatFloat(u",0.00", bonus), 12));
    }
  }

  void mensagemCobranca() {
    if (d_.mensagemCobranca.trimmed().isEmpty()) return;
    p_.feed();
    const QString m = limpo(d_.mensagemCobranca);
    // Three lines are sent whatever the length: a 50-character message gives 42, 8 and an empty
    // line. Text past 126 characters is dropped.
    for (int k = 0; k < 3; ++k) p_.line(m.mid(k * kLargura, kLargura));
  }

  void motoristaPlaca() {
    if (!tela_.motorista.isEmpty()) p_.feed().line(QStringLiteral("Motorista: ") + limpo(tela_.motorista));
    if (!tela_.placa.isEmpty()) p_.feed().line(QStringLiteral("Placa: ") + limpo(tela_.placa));
  }

  // Daruma gets a partial cut regardless of the workstation's cutter setting; Bematech is cut only
  // when that setting is on.
  void corte() {
    if (daruma_)
      p_.raw(esc::partialCut);
    else if (tela_.guilhotina)
      p_.raw(esc::cut);
  }

  void encerramento() {
    p_.feed().line(QString(kLargura, u'-'));
    p_.line(limpo(tela_.painelCliente).left(kLargura));
    // The installation's message is cut into slices of 40, not 42, and four at most, so 160
    // characters; blank slices take no paper.
    const QString mensagem = limpo(t(d_.instalacao, "MENSAGEM"));
    for (int k = 0; k < 4; ++k)
      if (const QString m = mensagem.mid(k * 40, 40); !m.trimmed().isEmpty()) p_.line(m);
    p_.line(u"*Sem Valor Fiscal*");
    avanco();
    corte();
  }

  // Prints one debit voucher per linked payment with a positive value, each with its own heading,
  // feed and cut. It runs after encerramento(), so the coupon is already closed when the first
  // voucher starts.
  void comprovantes() {
    if (d_.parametro("4.18.107") != u"Sim") return;
    bool primeiro = true;
    for (const Row& r : d_.vinculados) {
      const double valor = d_.numero(r, "VALORCOBRANCA");
      if (valor <= 0) continue;
      // An extra feed and cut come once, before the first voucher that is really printed, so rows
      // skipped for their value cause none. This cut follows the cutter setting on both models,
      // unlike corte().
      if (primeiro) {
        avanco();
        if (tela_.guilhotina) p_.raw(esc::cut);
        primeiro = false;
      }
      cabecalhoEmpresa(QStringLiteral("CEP "));
      p_.line(QString(10, u' ') + QStringLiteral("COMPROVANTE DE DEBITO"));
      p_.line(centrado(limpo(t(r, "PEDVV_COBRANCA")))).feed();
      p_.line(u"Reconheco a exatidao do debito abaixo e").line(u"comprometo-me a liquida-lo no vencimento.");
      p_.line(QStringLiteral("Numero Pedido.: ") + t(d_.pedido, "PEDV_NUMERO"));
      p_.line(QStringLiteral("Valor Pendente: ") + moeda(valor));
      p_.line(QStringLiteral("Data Pedido...: ") + tela_.dataVenda);
      // The due date is the one held by the sale screen, so all vouchers of the sale show the same
      // date; the voucher rows carry none.
      if (d_.parametro("4.18.518") == u"Sim")
        p_.line(QStringLiteral("Dt. Vencimento: ") + tela_.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
      p_.feed(2).line(kAssinatura);
      // The signer is the payment row's customer, who need not be the order's customer.
      p_.line((t(r, "PEDVV_CLIENTE") + QStringLiteral(" - ") + limpo(t(r, "CLI_RAZAO"))).left(kLargura));
      if (!t(r, "CLI_CGCCPF").trimmed().isEmpty())
        p_.line(
            (t(r, "CLI_TIPOCGCCPF") == u"F" ? QStringLiteral("CPF...........: ") : QStringLiteral("CNPJ..........: ")) +
            ::funcoes::FormataCpfCnpj(t(r, "CLI_CGCCPF"), t(r, "CLI_TIPOCGCCPF")) + u' ');
      p_.line(linhaVendedor(tela_));
      p_.feed().line(u"*Sem Valor Fiscal*");
      avanco();
      corte();
    }
  }

  const DadosPedido& d_;
  const TelaVenda& tela_;
  const bool daruma_;
  PrinterText p_;
  double somaQtde_ = 0, somaItens_ = 0;
};

}  // namespace

QByteArray CupomTermico(const DadosPedido& d, const TelaVenda& tela, ModeloTermico modelo) {
  return Cupom(d, tela, modelo).imprime();
}

// Walks the payment rows and prints `vias` leaves for each one still open. It always uses the
// Bematech mode, and with no open row the result holds no leaf.
QByteArray CarneTermico(const DadosPedido& d, const TelaVenda& tela, int vias) {
  PrinterText p;
  p.raw(esc::bematechMode);
  // Puts label and value on one line with only the value in bold; the line ends after bold is off,
  // so the next label starts plain.
  const auto negrito = [&](const QString& rotulo, const QString& valor) {
    p.text(rotulo).raw(esc::boldOn).text(valor).raw(esc::boldOff).line();
  };
  const int parcelas = int(d.pagamentos.size());
  // Counts from 1 because the number is printed, and counts settled rows too, so a leaf keeps its
  // place in the plan. With three payments and the first settled, the leaves read 02/03 and 03/03.
  for (int i = 1; i <= parcelas; ++i) {
    const Row& r = d.pagamentos[size_t(i - 1)];
    if (d.texto(r, "PEDVV_BAIXADOSN") != u"N") continue;
    for (int v = 0; v < vias; ++v) {
      p.raw(esc::boldOn).line(QString(kLargura, u'-'));
      cabecalhoTermico(p, d, QStringLiteral("CEP "));
      p.raw(esc::boldOff).line(QString(kLargura, u'-'));
      p.line(QString(12, u' ') + QStringLiteral("CARNE DE PAGAMENTO")).line(QString(kLargura, u'-'));
      p.line(d.texto(d.cliente, "CLI_CODIGO") + u' ' + limpo(d.texto(d.cliente, "CLI_RAZAO")).left(35));
      negrito(QStringLiteral("Pedido.....: "), d.texto(d.pedido, "PEDV_NUMERO"));
      negrito(QStringLiteral("Documento..: "), d.texto(r, "PEDVV_DOCTO"));
      negrito(QStringLiteral("Parcela....: "),
              QStringLiteral("%1/%2").arg(i, 2, 10, QLatin1Char('0')).arg(parcelas, 2, 10, QLatin1Char('0')));
      negrito(QStringLiteral("Vencimento.: "),
              asDate(r.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy")));
      negrito(QStringLiteral("Valor......: "), moeda(d.numero(r, "PEDVV_VALOR")));
      p.feed().line(u"Pago em ...: ____/____/_______").feed();
      p.line(QStringLiteral("  ") + QString(37, u'_'));
      p.line(centrado(nomeEmpresa(d).left(kLargura)));
      avancoTermico(p, tela);
    }
    // Placed outside the loop over the copies: the leaves of one instalment stay on one strip,
    // parted by the feed, and the cut comes after the last.
    if (tela.guilhotina) p.raw(esc::cut);
  }
  return p.bytes();
}

}  // namespace riziza::impressao
