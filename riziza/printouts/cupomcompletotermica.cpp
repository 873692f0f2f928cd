/*
 * Lays out an order for a 40-column printer and splits the result wherever the caller has to cut
 * the paper. The steps of Cupom append to one buffer; the cut step either writes the cut command
 * into it or, for a library cut, stores the buffer as a finished part and starts a new one. Item
 * lines feed the sums used by the totals, so their order matters. The entry point drops the empty
 * part that a library cut leaves at the end.
 */
#include "riziza/printouts/cupomcompletotermica.h"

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

// Each model is tied to its own cutter flag: an EPSON with just the general guilhotina flag set
// gets no cut. The result decides how the coupon is split, so a caller choosing whether to use the
// library should ask this same function.
CorteTermica CorteDaTermica(const TelaVenda& tela) {
  if (tela.modeloImpressora == u"BEMATECH" && tela.guilhotina) return CorteTermica::Biblioteca;
  if (tela.modeloImpressora == u"EPSON" && tela.guilhotinaEpson) return CorteTermica::Epson;
  return CorteTermica::Nenhum;
}

namespace {

constexpr int kLargura = 40;

bool vazio(const QString& s) {
  return s.trimmed().isEmpty();
}

// Holds references to its inputs, which must outlive it, and keeps sums and parts between steps.
// It is meant for a single imprime call.
class Cupom {
 public:
  Cupom(const DadosPedido& d, const TelaVenda& tela)
      : d_(d), tela_(tela), m_(QByteArray(1, tela.condensado ? esc::SI : esc::DC2)), corte_(CorteDaTermica(tela)) {}

  QList<QByteArray> imprime() {
    cabecalho();
    pedido();
    cliente();
    itens();
    totais();
    pontos();
    mensagemEObservacao();
    encerramento();
    corta();
    comprovantes();
    // Stores whatever follows the last cut. With a library cut and two vouchers the list has four
    // entries: coupon, two vouchers and an empty remainder.
    partes_ << p_.bytes();
    return partes_;
  }

 private:
  QString t(const Row& r, const char* c) const { return d_.texto(r, c); }
  QString emp(const char* c) const { return t(d_.empresa, c); }
  QString cli(const char* c) const { return t(d_.cliente, c); }
  // 40 "-" and a lone line feed, with no line end.
  void regua() { p_.text(QString(kLargura, u'-')).feed(); }
  void fimDeCupom() {
    if (tela_.linhasEntreCupons >= 0) p_.feed(tela_.linhasEntreCupons + 1);
  }

  void cabecalho() {
    const QString nome = d_.parametro("4.18.324") == u"RAZAO SOCIAL" ? emp("EMP_RAZAO") : emp("EMP_DESCRICAO");
    p_.line(centred(kLargura, nome.left(kLargura)));
    // The remainder goes on a second centred line, so a 55-character name prints as 40 and 15.
    if (nome.size() > kLargura) p_.line(centred(kLargura, nome.mid(kLargura)));
    for (const QString& linha : LinhasEnderecoEmpresa(d_, true)) p_.line(centred(39, linha));
    regua();
  }

  void pedido() {
    p_.line(tela_.dataVenda + u' ' + tela_.agora.time().toString(QStringLiteral("HH:mm:ss")) +
            QStringLiteral(" Ped. ") + t(d_.pedido, "PEDV_NUMERO"));
    p_.line(QStringLiteral("Vendedor: ") + tela_.operadorNome);
    // Sets the mode chosen on the screen for the customer and item lines that follow.
    p_.raw(m_);
  }

  void cliente() {
    p_.line(QStringLiteral("Cliente : ") + cli("CLI_CODIGO") + u' ' + cli("CLI_RAZAO").left(30));
    const QString e = cli("CLI_ENDERECO"), n = cli("CLI_NUMERO"), b = cli("CLI_BAIRRO");
    // The address needs street, number and district all filled in; if one is blank the whole line
    // is left out. The city line below follows the same rule with state and phone.
    if (!vazio(e) && !vazio(n) && !vazio(b)) p_.line(e + QStringLiteral(", ") + n + u'-' + b);
    const QString c = cli("CLI_CIDADE"), u = cli("CLI_ESTADO"), f = cli("CLI_TELEFONE");
    if (!vazio(c) && !vazio(u) && !vazio(f))
      p_.line(c + u'-' + u + QStringLiteral("-Fone: ") + ::funcoes::MascaraTelefone(f));
    regua();
  }

  void itens() {
    const bool apresentacao = d_.parametro("4.18.050") == u"Sim";
    if (apresentacao)
      p_.line(u"Codigo  Nome Reduzido       Apresentacao").line(u"      Qtde         Unitario    Total(R$)");
    else
      p_.line(u"Codigo   Nome Reduzido              Qtde").line(u"     Unitario                  Total(R$)");
    regua();
    // Two decimals for a setting of exactly 2, three for anything else. The mask serves the layout
    // without presentation; the other one uses two decimals regardless.
    const QString mascara =
        d_.numero(d_.instalacao, "MASCVALORPRO") == 2 ? QStringLiteral("0.00") : QStringLiteral("0.000");
    for (const ItemPedido& ip : d_.itens) {
      const Row& i = ip.item;
      const Row produto = ip.produto.value_or(Row());
      const double qtde = d_.numero(i, "PEDVI_QTDE");
      const QString q = vd::formatFloat(u"0.000", qtde);
      const QString total = vd::formatFloat(u"0.00", d_.numero(i, "PEDVI_VALORTOTAL"));
      const QString codigo = t(i, "PEDVI_PRODUTO"), nome = t(produto, "PRO_NOMEREDUZIDO");
      if (apresentacao) {
        p_.line(codigo + u' ' + vd::devices::leftAligned(20, nome) + u' ' + t(produto, "PRO_APRESENTACAO"));
        p_.line(AlinhaDireita(q, 11) + u' ' +
                AlinhaDireita(vd::formatFloat(u"0.00", d_.numero(i, "PEDVI_VALORUNIT")), 13) + u' ' +
                AlinhaDireita(total, 12));
      } else {
        const QString u = vd::formatFloat(mascara, d_.numero(i, "PEDVI_VALORUNIT"));
        // The quantity takes what the name leaves of 31 columns, which keeps its right edge fixed:
        // a 12-character name leaves 19, and 9 + 12 + 19 is 40.
        p_.line(vd::devices::paddedRight(9, codigo) + nome + AlinhaDireita(q, 31 - int(nome.size())));
        // The same balance for the prices: 5 blanks, a six-character unit price and 29 columns for
        // the total make 40.
        p_.line(QString(5, u' ') + u + AlinhaDireita(total, 35 - int(u.size())));
      }
      // Sums the rounded amounts as printed, so the footer matches what a customer gets by adding
      // up the lines; unparsable text counts as zero.
      subtotal_ += vd::strToFloat(total).value_or(0);
      pecas_ += qtde;
    }
    regua();
  }

  void totais() {
    // Any setting other than "Padrão" uses the shared detailed footer and skips the compact one
    // below, payment lines included.
    if (d_.parametro("4.18.422") != u"Padrão") {
      TotaisDetalhados(p_, d_, tela_, subtotal_, kLargura);
      return;
    }
    const QString v = vd::formatFloat(u"0.00", tela_.acrescimoDesconto);
    const QString tipo = tela_.desconto ? QStringLiteral("  DESC.(") : QStringLiteral("  ACRES.(");
    p_.line(QStringLiteral("TOTAL  ") + vd::formatFloat(u",0.00", subtotal_) + tipo +
            (tela_.percentual ? v + QStringLiteral("%)") : QStringLiteral("R$ ") + v + u')'));
    p_.line(QStringLiteral("LIQ. ") + vd::formatFloat(u"0.00", LiquidoVenda(tela_, subtotal_)) +
            QStringLiteral("  QTDE PECAS = ") + vd::formatFloat(u"0.00", pecas_));
    for (const Row& r : d_.pagamentos) {
      const QString docto = t(r, "PEDVV_DOCTO");
      // Date, blank and charge type take 22 columns, leaving 18 for document and value: a
      // 7-character document gives the value 11.
      p_.feed().line(asDate(r.value(QStringLiteral("PEDVV_VENCDATA"))).toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                     vd::devices::paddedRight(11, t(r, "PEDVV_COBRANCA")) + docto +
                     AlinhaDireita(vd::formatFloat(u"0.00", d_.numero(r, "PEDVV_VALOR")), 18 - int(docto.size())));
    }
  }

  void pontos() {
    if (d_.parametro("4.18.097") == u"Sim")
      LinhasPontos(p_, d_, 20, 10, [&] {
        p_.feed().text(u"PROMOCÃO                PONTOS BONUS(R$)").feed();
        regua();
      });
    p_.feed();
  }

  void mensagemEObservacao() {
    const QString mensagem = t(d_.instalacao, "MENSAGEM");
    bool primeira = true;
    for (int inicio : {0, 40, 80, 120}) {
      if (vazio(mensagem.mid(inicio, 39))) continue;
      // DC2 is sent here whatever mode the coupon uses, once, ahead of the first slice with text.
      if (primeira) p_.raw(QByteArray(1, esc::ESC)).raw(QByteArray(1, esc::DC2));
      p_.line(mensagem.mid(inicio, 31));
      primeira = false;
    }
    p_.feed();
    const QString obs = t(d_.pedido, "PEDV_OBS");
    for (int inicio : {0, 39, 79, 119})
      if (const QString fatia = obs.mid(inicio, 39); !vazio(fatia)) p_.line(fatia);
    p_.feed(2).text(QString(39, u'-')).feed().line();
  }

  void encerramento() {
    p_.line(QStringLiteral("Cliente.: ") + cli("CLI_RAZAO"));
    // The rule above the driver and the one below the plate belong to those lines, so with both
    // filled in they stand between two rules.
    if (!tela_.motorista.isEmpty())
      p_.line(QString(kLargura, u'-')).line(QStringLiteral("Motorista: ") + tela_.motorista);
    if (!tela_.placa.isEmpty()) p_.line(QStringLiteral("Placa: ") + tela_.placa).line(QString(kLargura, u'-'));
    p_.line().line().line();
    fimDeCupom();
  }

  // Called after the coupon and after each voucher, once the final feed is in the buffer. An EPSON
  // cut travels inside the text, a library cut ends the current part, and without a cutter the
  // text simply runs on.
  void corta() {
    if (corte_ == CorteTermica::Epson) {
      p_.raw(esc::epsonCut);
    } else if (corte_ == CorteTermica::Biblioteca) {
      partes_ << p_.bytes();
      // The buffer restarts empty; otherwise the next part would print the coupon again.
      p_ = PrinterText();
    }
  }

  void comprovantes() {
    if (d_.parametro("4.18.107") != u"Sim") return;
    const FormatoComprovante formato{39,
                                     [&] { regua(); },
                                     9,
                                     QStringLiteral("Reconheco a exatidao do debito abaixo e"),
                                     QStringLiteral("comprometo-me a liquida-lo no vencimento."),
                                     QStringLiteral("Data..........: ")};
    for (const Row& r : d_.vinculados) {
      if (d_.numero(r, "VALORCOBRANCA") <= 0) continue;
      Comprovante(p_, d_, r, tela_, formato);
      p_.feed();
      // Each voucher repeats the feed and cut of the coupon, so it comes off as a separate slip.
      fimDeCupom();
      corta();
    }
  }

  const DadosPedido& d_;
  const TelaVenda& tela_;
  const QByteArray m_;
  const CorteTermica corte_;
  PrinterText p_;
  QList<QByteArray> partes_;
  double subtotal_ = 0, pecas_ = 0;
};

}  // namespace

QList<QByteArray> CupomCompletoTermica(const DadosPedido& d, const TelaVenda& tela) {
  // Removing the last part requires more than one, so the caller gets at least one part back.
  QList<QByteArray> partes = Cupom(d, tela).imprime();
  // With the library cut the text after the last cut is empty.
  if (partes.size() > 1 && partes.back().isEmpty()) partes.pop_back();
  return partes;
}

}  // namespace riziza::impressao
