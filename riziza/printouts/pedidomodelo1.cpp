/*
 * Builds the whole print of an order as one stream of text and printer codes, top to bottom,
 * placed by blanks, feeds and line ends alone. A line added or dropped in one block therefore
 * shifts what follows it. The pitch turns condensed for the items and the instalments and returns
 * to normal for the total and at the end.
 */
#include "riziza/printouts/pedidomodelo1.h"

#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "riziza/printouts/texto_p.h"
#include "shared/comuns.h"
#include "shared/texto.h"

namespace riziza::impressao {

using ::funcoes::AlinhaDireita;
namespace esc = vd::devices::esc;

namespace {

constexpr int kLinhasItens = 28;

// Blanks that bring x to n columns: a street of 20 characters gets 33 for a width of 53. A longer
// text gets none and is not cut, so the values after it move right.
QString pad(int n, const QString& x) {
  return QString(std::max<qsizetype>(0, n - x.size()), u' ');
}

QString data(const Row& r, const char* coluna) {
  return asDate(r.value(QLatin1String(coluna))).toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

QByteArray PedidoModelo1(const DadosPedido& d) {
  const auto t = [&](const Row& r, const char* c) { return d.texto(r, c); };
  const auto cli = [&](const char* c) { return t(d.cliente, c); };
  vd::devices::PrinterText p;
  // A lone line feed followed by the line end.
  const auto avanco = [&](int n) {
    for (int i = 0; i < n; ++i) p.feed().line();
  };
  // ESC 0 sets the line spacing to 1/8 inch, on which the line counts below depend.
  p.raw(bytes({esc::ESC, '0'})).line();
  p.line(QString(66, u' ') + t(d.pedido, "PEDV_NUMERO"));
  avanco(3);
  p.line(QStringLiteral("   ") + data(d.pedido, "PEDV_DATA"));
  p.line(QStringLiteral("   ") + cli("CLI_RAZAO"));
  const QString rua = cli("CLI_ENDERECO") + QStringLiteral(", ") + cli("CLI_NUMERO");
  p.line(QStringLiteral("   ") + rua + pad(53, rua) + cli("CLI_BAIRRO"));
  p.line(QStringLiteral("   ") + cli("CLI_CIDADE") + pad(38, cli("CLI_CIDADE")) + cli("CLI_ESTADO") +
         pad(7, cli("CLI_ESTADO")) + cli("CLI_CEP") + pad(16, cli("CLI_CEP")) +
         ::funcoes::MascaraTelefone(cli("CLI_TELEFONE")));
  p.line(QStringLiteral("   ") + cli("CLI_IE") + pad(42, cli("CLI_IE")) + cli("CLI_CGCCPF"));
  p.line().line().raw(bytes({esc::ESC, esc::SI})).line();

  const QString mascara =
      d.numero(d.instalacao, "MASCVALORPRO") == 2 ? QStringLiteral("0.00") : QStringLiteral("0.000");
  double soma = 0;
  for (const ItemPedido& ip : d.itens) {
    // An item whose product is gone is neither printed nor added, though it keeps its row of the form.
    if (!ip.produto) continue;
    const Row& i = ip.item;
    const QString codigo = t(i, "PEDVI_PRODUTO"), descricao = t(*ip.produto, "PRO_DESCRICAO");
    const QString total = vd::formatFloat(u"0.00", d.numero(i, "PEDVI_VALORTOTAL"));
    // The quantity's width gives up what the description took, so it ends at column 15 + 17 + 63 =
    // 95 whatever the description's length.
    p.line(QString(15, u' ') + codigo + pad(17, codigo) + descricao +
           AlinhaDireita(vd::formatFloat(u"0.000", d.numero(i, "PEDVI_QTDE")), 63 - int(descricao.size())) +
           AlinhaDireita(vd::formatFloat(mascara, d.numero(i, "PEDVI_VALORUNIT")), 23) + AlinhaDireita(total, 19));
    // Adds the rounded text just printed, not the stored value, so the foot agrees with the
    // column: 1.004 twice gives 2.00, not 2.01.
    soma += vd::strToFloat(total).value_or(0);
  }
  for (auto n = qsizetype(d.itens.size()); n < kLinhasItens; ++n) p.line();
  p.raw(bytes({esc::ESC, esc::DC2})).line(AlinhaDireita(vd::formatFloat(u"0.00", soma), 79));
  for (int i = 0; i < 10; ++i) p.line();

  QString linhas[2];
  for (size_t k = 0; k < d.pagamentos.size(); ++k) {
    const Row& r = d.pagamentos[k];
    // The first three instalments share one line; the fourth and later ones go on the second.
    QString& linha = linhas[k < 3 ? 0 : 1];
    if (linha.isEmpty()) linha = QString(19, u' ');
    const QString docto = t(r, "PEDVV_DOCTO");
    linha += data(r, "PEDVV_VENCDATA") + QStringLiteral("  ") + docto +
             AlinhaDireita(vd::formatFloat(u"0.00", d.numero(r, "PEDVV_VALOR")), 21 - int(docto.size())) +
             QStringLiteral("    ");
  }
  p.raw(bytes({esc::ESC, esc::SI})).line(linhas[0]).line(linhas[1]);
  avanco(12);
  // Back to 1/6-inch spacing and normal pitch, so the next print does not inherit this form's
  // settings.
  p.raw(bytes({esc::ESC, '2', esc::DC2})).line();
  return p.bytes();
}

}  // namespace riziza::impressao
