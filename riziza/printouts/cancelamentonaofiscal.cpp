/*
 * Produces the cancellation receipt in three steps: one function gathers the order rows, the
 * screen values and the printer model, the next turns them into bytes without touching a device,
 * and the last sends those bytes to the text port. The gathering has to happen while the payment
 * rows still exist, because the printed total is summed from them. A cut that needs the printer
 * library is made after the port has been closed.
 */
#include "riziza/printouts/cancelamentonaofiscal.h"

#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"
#include "shared/comuns.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

using vd::devices::centred;
using vd::devices::PrinterText;
namespace esc = vd::devices::esc;

constexpr int kColunas = 39;

// Punctuates by position and does not check the length: 12345678000195 becomes 12.345.678/0001-95,
// while an empty value still yields the bare "../-".
QString cnpj(const QString& c) {
  return c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
}

// The cut the receipt ends with, written in the document; the BEMATECH cut is the library's.
QByteArray corte(const QString& modelo) {
  if (modelo == u"EPSON") return esc::epsonCut;
  if (modelo == u"OKIDATA") return QByteArray("\x1b\x64\x31", 3);
  if (modelo == u"DIEBOLD") return QByteArray("\x1bw\r\n", 4);
  return {};
}

}  // namespace

std::optional<CancelamentoNaoFiscal> DadosCancelamentoNaoFiscal(TFVendaRiziza& venda, const QString& pedido) {
  auto dados = CarregaPedido(venda.db(), venda.sessao().Empresa, pedido, venda.VPedv_Cliente->text().trimmed());
  if (!dados) return std::nullopt;
  return CancelamentoNaoFiscal{std::move(*dados), TelaDaVenda(venda), venda.estacao().ModeloImpressoraPadrao.trimmed()};
}

QByteArray CupomCancelamentoNaoFiscal(const CancelamentoNaoFiscal& c) {
  const DadosPedido& d = c.pedido;
  const TelaVenda& tela = c.tela;
  const auto emp = [&](const char* coluna) { return d.texto(d.empresa, coluna); };
  const auto centrada = [](PrinterText& p, const QString& t) { p.line(centred(kColunas, t)); };
  const QByteArray modo(1, tela.condensado ? esc::SI : esc::DC2);
  const QString tracos(kColunas, u'-');
  PrinterText p;
  p.raw(modo);
  const QString nome = ::funcoes::TiraAcento(
      d.parametro(QStringLiteral("4.18.324")) == u"RAZAO SOCIAL" ? emp("EMP_RAZAO") : emp("EMP_DESCRICAO"));
  // Up to 39 characters are centred on one line. A longer name fills the first line and centres
  // the rest, so 50 characters print as 39 and 11.
  if (nome.size() <= kColunas) {
    centrada(p, nome);
  } else {
    p.line(nome.left(kColunas));
    centrada(p, nome.mid(kColunas));
  }
  centrada(p, ::funcoes::TiraAcento(emp("EMP_ENDERECO") + QStringLiteral(", ") + emp("EMP_NUMERO")));
  centrada(p, ::funcoes::TiraAcento(QStringLiteral("CEP ") + emp("EMP_CEP") + u'-' + emp("EMP_CIDADE") + u'-' +
                                    emp("EMP_ESTADO")));
  centrada(p, QStringLiteral("F/Fax:") + emp("EMP_TELEFONE") + u'/' + emp("EMP_FAX"));
  centrada(p, QStringLiteral("CNPJ:") + cnpj(emp("EMP_CGC")));
  p.text(tracos).feed();
  p.line(tela.dataVenda + u' ' + tela.agora.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Ped. ") +
         d.texto(d.pedido, "PEDV_NUMERO"));
  p.line(QStringLiteral("Caixa...: ") + ::funcoes::TiraAcento(tela.caixa));
  p.line(QStringLiteral("Vendedor: ") + ::funcoes::TiraAcento(tela.operadorNome));
  vd::Currency total;
  // The operation's value comes from adding the payment rows, not from a total stored on the
  // order.
  for (const Row& r : d.pagamentos) total += vd::Currency::fromDouble(d.numero(r, "PEDVV_VALOR"));
  p.line(QStringLiteral("Valor total da operacao R$: ") + vd::formatFloat(u",0.00", total.toDouble()));
  p.raw(modo);
  // The 30-character limit covers code, dash and name together: a six-digit code leaves 23
  // characters for the name.
  p.line(QStringLiteral("Cliente : ") +
         (d.texto(d.cliente, "CLI_CODIGO") + u'-' + ::funcoes::TiraAcento(d.texto(d.cliente, "CLI_RAZAO"))).left(30));
  p.text(tracos).feed();
  p.text(QStringLiteral(" ")).feed().line();
  centrada(p, QStringLiteral("CUPOM NAO FISCAL CANCELADO"));
  p.text(QStringLiteral(" ")).feed().line();
  p.text(tracos).feed();
  // A negative setting feeds nothing, zero feeds one line and 3 feeds four.
  if (tela.linhasEntreCupons >= 0) p.feed(tela.linhasEntreCupons + 1);
  if (tela.guilhotina) p.raw(corte(c.modeloImpressora));
  return p.bytes();
}

void ImprimeCancelamentoNaoFiscal(TFVendaRiziza& venda, const CancelamentoNaoFiscal& c) {
  const QString caminho = venda.ws.PortaImpressoraTexto;
  auto porta = AbrePortaComTentativas(caminho);
  // Giving up on the port also skips the library cut below, so no paper is cut for a receipt that
  // did not print.
  if (!porta) return;
  porta->write(CupomCancelamentoNaoFiscal(c));
  porta->flush();
  // The port is closed first because the library opens the same path itself for the cut.
  porta->close();
  if (c.tela.guilhotina && c.modeloImpressora == u"BEMATECH") {
    auto& mp2032 = *venda.devices.mp2032;
    mp2032.IniciaPorta(caminho);
    mp2032.AcionaGuilhotina(0);
    mp2032.FechaPorta();
  }
}

}  // namespace riziza::impressao
