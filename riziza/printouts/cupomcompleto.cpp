/*
 * Turns a loaded order and the sale screen's values into one run of printer bytes and leaves the
 * sending to the caller. The entry point builds a Cupom and calls imprime, whose private steps
 * append to the same text buffer in printing order. The item step also adds up the subtotal and
 * the piece count that the totals step prints, so the items have to come first. Numbered
 * parameters read from the order data switch layouts and whole sections on or off.
 */
#include "riziza/printouts/cupomcompleto.h"

#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "riziza/printouts/blocos.h"
#include "riziza/printouts/texto_p.h"
#include "shared/comuns.h"
#include "shared/texto.h"

namespace riziza::impressao {

using ::funcoes::AlinhaDireita;
using ::funcoes::TiraAcento;
using vd::devices::centring;
using vd::devices::PrinterText;
namespace esc = vd::devices::esc;

namespace {

// Width of the rules and the limit for the address lines. The company header is centred within 31
// columns instead, because it prints after DC2, outside condensed mode.
constexpr int kLargura = 52;

// Database text made up of blanks counts as missing, so labels are not printed for it.
bool vazio(const QString& s) {
  return s.trimmed().isEmpty();
}

// Keeps references to the order and the screen values, so both must outlive the object. One object
// serves one coupon: a second call to imprime would append to the same buffer and go on adding to
// the same sums.
class Cupom {
 public:
  Cupom(const DadosPedido& d, const TelaVenda& tela)
      : d_(d), tela_(tela), m_(QByteArray(1, tela.condensado ? esc::SI : esc::DC2)) {}

  QByteArray imprime() {
    p_.raw(m_);
    cabecalho();
    // Ends the emphasis and the DC2 mode that the header switched on. Without this the body would
    // print bold and ignore the condensed setting.
    p_.raw(esc::emphasisOff).raw(m_).line(QString(kLargura, u'-'));
    pedidoECliente();
    itens();
    totais();
    p_.line(QString(kLargura, u'-'));
    if (!tela_.motorista.isEmpty()) p_.line(QStringLiteral("Motorista: ") + tela_.motorista);
    if (!tela_.placa.isEmpty()) p_.line(QStringLiteral("Placa: ") + tela_.placa);
    // The closing rule appears when either the driver or the plate was printed, so the block
    // leaves no stray rule when both are empty.
    if (!tela_.motorista.isEmpty() || !tela_.placa.isEmpty()) p_.line(QString(kLargura, u'-'));
    p_.line().feed();
    pontos();
    mensagemEObservacao();
    comprovantes();
    // A negative setting adds no feed, while zero still adds one line.
    if (tela_.linhasEntreCupons >= 0) p_.feed(tela_.linhasEntreCupons + 1);
    return p_.bytes();
  }

 private:
  QString t(const Row& r, const char* c) const { return d_.texto(r, c); }
  QString emp(const char* c) const { return t(d_.empresa, c); }
  QString cli(const char* c) const { return t(d_.cliente, c); }
  // A line that begins with ESC and the mode byte.
  void linhaModo(const QString& s) { p_.raw(QByteArray(1, esc::ESC)).raw(m_).line(s); }
  // Centred on the length of `medido`, printing `texto`.
  void centrada(int largura, const QString& medido, const QString& texto) {
    p_.line(centring(largura, medido.size()) + texto);
  }

  void cabecalho() {
    const QString nome = d_.parametro("4.18.324") == u"RAZAO SOCIAL" ? emp("EMP_RAZAO") : emp("EMP_DESCRICAO");
    // The header prints emphasised and in DC2 mode whatever the screen's condensed setting is;
    // imprime restores the chosen mode afterwards.
    p_.raw(esc::emphasisOn).raw(QByteArray(1, esc::DC2));
    centrada(31, nome, TiraAcento(nome));
    const QString rua = emp("EMP_ENDERECO"), numero = emp("EMP_NUMERO");
    const QString medido = rua + QStringLiteral(", ") + numero;
    // The margin is measured on street, comma and number together, even when just one of them
    // prints. With both blank the line is left out.
    if (!vazio(rua) && !vazio(numero))
      centrada(31, medido, TiraAcento(rua) + QStringLiteral(", ") + numero);
    else if (!vazio(rua))
      centrada(31, medido, TiraAcento(rua));
    else if (!vazio(numero))
      centrada(31, medido, numero);
    const QString cep = QStringLiteral("CEP: ") + emp("EMP_CEP") + u'-';
    centrada(31, cep + emp("EMP_CIDADE") + u'-' + emp("EMP_ESTADO"),
             cep + TiraAcento(emp("EMP_CIDADE")) + u'-' + emp("EMP_ESTADO"));
    const QString fone = emp("EMP_TELEFONE"), fax = emp("EMP_FAX");
    const QString medidoFone = QStringLiteral("F/Fax:") + fone + u'/' + fax;
    // The label follows what is filled in: both numbers share "F/Fax", a single one gets its own
    // label, and with neither the line is dropped.
    if (!vazio(fone) && !vazio(fax))
      centrada(31, medidoFone, QStringLiteral("F/Fax: ") + fone + u'/' + fax);
    else if (!vazio(fone))
      centrada(31, medidoFone, QStringLiteral("Fone : ") + fone);
    else if (!vazio(fax))
      centrada(31, medidoFone, QStringLiteral("Fax  : ") + fax);
    const QString c = emp("EMP_CGC");
    if (!vazio(c)) {
      // Fixed positions turn 12345678000195 into 12.345.678/0001-95; the length is not checked,
      // only that the value is not blank.
      const QString numeroCnpj =
          c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
      centrada(31, QStringLiteral("CNPJ :") + numeroCnpj, QStringLiteral("CNPJ:") + numeroCnpj);
    }
  }

  void pedidoECliente() {
    linhaModo(QStringLiteral("Data    : ") + tela_.dataVenda + u' ' +
              tela_.agora.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Ped. ") +
              t(d_.pedido, "PEDV_NUMERO"));
    linhaModo(QStringLiteral("Negocia.: ") + tela_.negociacao + QStringLiteral("  Vendedor: ") + tela_.operadorNome);
    // The 30-character cut applies to the name alone, after its accents are removed; the customer
    // code is printed whole.
    linhaModo(QStringLiteral("Cliente : ") + cli("CLI_CODIGO") + u' ' + TiraAcento(cli("CLI_RAZAO")).left(30));

    const QString e = cli("CLI_ENDERECO"), n = cli("CLI_NUMERO"), b = cli("CLI_BAIRRO");
    // The chain below tests the fullest combination first, so each later branch can rely on the
    // fields it does not mention being blank. A street and district without a number print as
    // "End.    : RUA A-CENTRO", and with all three blank no line is printed.
    const bool E = !vazio(e), N = !vazio(n), B = !vazio(b);
    QString endereco;
    if (E && N && B)
      endereco = QStringLiteral("End.    : ") + TiraAcento(e) + QStringLiteral(", ") + n + u'-' + TiraAcento(b);
    else if (E && N)
      endereco = QStringLiteral("End.    : ") + TiraAcento(e) + QStringLiteral(", ") + n;
    else if (E && B)
      endereco = QStringLiteral("End.    : ") + TiraAcento(e) + u'-' + TiraAcento(b);
    else if (N && B)
      endereco = QStringLiteral("N/Bairro: ") + n + u'-' + TiraAcento(b);
    else if (E)
      endereco = QStringLiteral("End.    : ") + e;
    else if (B)
      endereco = QStringLiteral("Bairro  : ") + TiraAcento(b);
    else if (N)
      endereco = QStringLiteral("Numero  : ") + n;
    // Cut at 52 characters, label included, so a long address loses its end instead of wrapping
    // onto another line.
    if (!endereco.isEmpty()) p_.line(endereco.left(kLargura));

    const QString c = cli("CLI_CIDADE"), uf = cli("CLI_ESTADO"), tel = cli("CLI_TELEFONE");
    const bool C = !vazio(c), U = !vazio(uf), T = !vazio(tel);
    // The phone mask is applied just when there is a number, and the branches that print it all
    // require T.
    const QString fone = T ? ::funcoes::MascaraTelefone(tel) : QString();
    QString cidade;
    if (C && U && T)
      cidade = QStringLiteral("Cid/UF  : ") + TiraAcento(c) + u'-' + uf + QStringLiteral("-Fone: ") + fone;
    else if (C && U)
      cidade = QStringLiteral("Cid/UF  : ") + TiraAcento(c) + u'-' + uf;
    else if (C && T)
      cidade = QStringLiteral("Cidade  :") + TiraAcento(c) + QStringLiteral("-Fone: ") + fone;
    else if (U && T)
      cidade = QStringLiteral("UF      : ") + uf + QStringLiteral("-Fone: ") + fone;
    else if (C)
      cidade = QStringLiteral("Cidade  : ") + TiraAcento(c);
    else if (U)
      cidade = QStringLiteral("UF      : ") + uf;
    else if (T)
      cidade = QStringLiteral("Fone    : ") + fone;
    if (!cidade.isEmpty()) p_.line(cidade.left(kLargura));

    const QString doc = cli("CLI_CGCCPF");
    // The length picks the format: under 12 characters is grouped as a CPF, so 12345678909 prints
    // as 123.456.789-09, and 12 or more is grouped as a CNPJ. An empty document fails both tests
    // and prints nothing.
    if (!vazio(doc) && doc.size() < 12)
      p_.line(QStringLiteral("CPF/CNPJ: ") + doc.mid(0, 3) + u'.' + doc.mid(3, 3) + u'.' + doc.mid(6, 3) + u'-' +
              doc.mid(9, 2));
    else if (doc.size() >= 12)
      p_.line(QStringLiteral("CPF/CNPJ: ") + doc.mid(0, 2) + u'.' + doc.mid(2, 3) + u'.' + doc.mid(5, 3) + u'/' +
              doc.mid(8, 4) + u'-' + doc.mid(12, 2));
    const QString ie = cli("CLI_IE");
    // Counts the digits at the start and stops at the first other character. Exactly nine get
    // punctuation, so 123456789 prints as 12.345.678-9, while text such as ISENTO counts zero and
    // prints unchanged.
    qsizetype digitos = 0;
    while (digitos < ie.size() && ie[digitos].isDigit()) ++digitos;
    if (digitos == 9)
      p_.line(QStringLiteral("RG/IE   : ") + ie.mid(0, 2) + u'.' + ie.mid(2, 3) + u'.' + ie.mid(5, 3) + u'-' +
              ie.mid(8, 2));
    else if (!vazio(ie))
      p_.line(QStringLiteral("RG/IE   : ") + ie);
    p_.feed().line();
  }

  void itens() {
    // "Sim" spreads each item over two lines to make room for the product's presentation;
    // otherwise an item takes one line.
    const bool duasLinhas = d_.parametro("4.18.050") == u"Sim";
    if (duasLinhas)
      p_.line(u"Codigo  Nome Reduzido        Apresentacao")
          .line(u"   Qtde      Unitario                          Total");
    else
      p_.line(u"Codigo  Nome Reduzido          Qtde Unitar     Total");
    p_.line(QString(kLargura, u'-'));
    // Number of decimals for the unit price. From 1 to 5 is honoured, so 3 gives the mask 0.000; a
    // value outside that range falls back to two decimals.
    const int casas = int(d_.numero(d_.instalacao, "MASCVALORPRO"));
    const QString mascara =
        casas >= 1 && casas <= 5 ? QStringLiteral("0.") + QString(casas, u'0') : QStringLiteral("0.00");
    for (const ItemPedido& ip : d_.itens) {
      const Row& i = ip.item;
      // An item whose product was not loaded still prints and still counts in the totals; its
      // product columns are read from an empty row.
      const Row produto = ip.produto.value_or(Row());
      const double qtde = d_.numero(i, "PEDVI_QTDE");
      const QString q = vd::formatFloat(u"0.000", qtde);
      const QString u = vd::formatFloat(mascara, d_.numero(i, "PEDVI_VALORUNIT"));
      const QString total = vd::formatFloat(u"0.00", d_.numero(i, "PEDVI_VALORTOTAL"));
      const QString codigo = t(i, "PEDVI_PRODUTO");
      const QString nome = vd::devices::leftAligned(20, t(produto, "PRO_NOMEREDUZIDO"));
      if (duasLinhas) {
        p_.line(codigo + u' ' + nome + u' ' + t(produto, "PRO_APRESENTACAO"));
        p_.line(AlinhaDireita(q, 7) + u' ' + AlinhaDireita(u, 13) + u' ' + AlinhaDireita(total, 31));
      } else {
        // The columns fill the paper width: code 8, name 20, quantity 7, unit price 7 and total 10
        // make 52.
        p_.line(vd::devices::paddedRight(8, codigo) + nome + AlinhaDireita(q, 7) + AlinhaDireita(u, 7) +
                AlinhaDireita(total, 10));
      }
      // Adds the rounded text that was printed, not the raw value, so the subtotal agrees with the
      // lines above it: two items of 10.004 print 10.00 each and give 20.00, not 20.01. Text that
      // cannot be parsed adds zero.
      subtotal_ += vd::strToFloat(total).value_or(0);
      pecas_ += qtde;
    }
    p_.line(QString(kLargura, u'-'));
  }

  void totais() {
    const double v = tela_.acrescimoDesconto, s = subtotal_;
    // The net value comes from the shared calculation, fed with the subtotal gathered by itens.
    const double liquido = LiquidoVenda(tela_, s);
    const auto g = [](double x) { return vd::formatFloat(u",0.00", x); };
    // "Padrão" selects the compact footer written here, which returns early; any other setting
    // hands the subtotal to the shared detailed footer.
    if (d_.parametro("4.18.422") == u"Padrão") {
      const QString vv = vd::formatFloat(u"0.00", v);
      QString linha = QStringLiteral("TOTAL  ") + g(s);
      if (tela_.desconto)
        linha += tela_.percentual ? QStringLiteral("  DESC.(") + vv + QStringLiteral("%) ")
                                  : QStringLiteral("  DESC.(R$ ") + vv + QStringLiteral(") ");
      else
        linha += tela_.percentual ? QStringLiteral("  ACRES.(") + vv + QStringLiteral("%) ")
                                  : QStringLiteral("  ACRES.(R$ ") + vv + QStringLiteral(") ");
      p_.line(linha + QStringLiteral("LIQ. ") + vd::formatFloat(u"0.00", liquido));
      p_.feed().line().line(QStringLiteral("QTDE PECAS = ") + vd::formatFloat(u"0.00", pecas_)).feed().line();
      for (const Row& r : d_.pagamentos) {
        const QString docto = t(r, "PEDVV_DOCTO");
        const QString valor = vd::formatFloat(u"0.00", d_.numero(r, "PEDVV_VALOR"));
        // Document and value share 23 columns, with the gap filling what they leave: 8 and 6
        // characters get 9 blanks. When the two are longer than that, the gap stops at zero and
        // the fixed two blanks still keep them apart.
        p_.line(asDate(r.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral("  ") + vd::devices::paddedRight(10, t(r, "PEDVV_COBRANCA")) + QStringLiteral("  ") +
                docto + QString(std::max<qsizetype>(0, 23 - docto.size() - valor.size()), u' ') + QStringLiteral("  ") +
                valor);
      }
      return;
    }
    TotaisDetalhados(p_, d_, tela_, s, kLargura);
  }

  void pontos() {
    // The heading goes in as a callback, so LinhasPontos controls when it is printed. The feed
    // after it happens with or without the points section.
    if (d_.parametro("4.18.097") == u"Sim")
      LinhasPontos(p_, d_, 26, 13, [&] {
        p_.line(u"PROMOCÃO                         PONTOS    BONUS(R$)").line(QString(kLargura, u'-'));
      });
    p_.feed();
  }

  void mensagemEObservacao() {
    const QString mensagem = t(d_.instalacao, "MENSAGEM");
    bool primeira = true;
    // Reads the message in slices of 39 characters, one per printed line. A start beyond the end
    // of the text gives an empty slice, so short messages need no length check and blank slices
    // take no paper.
    for (int inicio : {0, 40, 80, 120}) {
      const QString fatia = mensagem.mid(inicio, 39);
      if (vazio(fatia)) continue;
      // ESC and the mode byte go out once, before the first slice that has text, so an empty
      // message sends neither.
      if (primeira) p_.raw(QByteArray(1, esc::ESC)).raw(m_);
      p_.line(fatia);
      primeira = false;
    }
    p_.feed();
    const QString obs = t(d_.pedido, "PEDV_OBS");
    // Text from position 158 onward is not printed, as the last slice covers 119 to 157.
    for (int inicio : {0, 39, 79, 119})
      if (const QString fatia = obs.mid(inicio, 39); !vazio(fatia)) p_.line(fatia);
    p_.feed(6);
  }

  void comprovantes() {
    if (d_.parametro("4.18.107") != u"Sim") return;
    // The rule is a callback that writes into this object's buffer, so the format must not outlive
    // the coupon.
    const FormatoComprovante formato{50,
                                     [&] { p_.raw(esc::emphasisOff).line(QString(54, u'=')); },
                                     14,
                                     QStringLiteral("Reconheco a exatidao do debito abaixo e comprometo-me"),
                                     QStringLiteral("a liquida-lo no vencimento."),
                                     QStringLiteral("Data Pedido...: ")};
    for (const Row& r : d_.vinculados) {
      // A voucher acknowledges a debt, so rows with a zero or negative amount get none.
      if (d_.numero(r, "VALORCOBRANCA") <= 0) continue;
      p_.raw(esc::emphasisOff).raw(m_).line(QString(54, u'='));
      Comprovante(p_, d_, r, tela_, formato);
      // Blank paper separates the vouchers, as no cut command is written between them here.
      p_.feed(5);
    }
  }

  const DadosPedido& d_;
  const TelaVenda& tela_;
  const QByteArray m_;
  PrinterText p_;
  // Filled by itens and read by totais.
  double subtotal_ = 0, pecas_ = 0;
};

}  // namespace

QByteArray CupomCompleto(const DadosPedido& d, const TelaVenda& tela) {
  return Cupom(d, tela).imprime();
}

}  // namespace riziza::impressao
