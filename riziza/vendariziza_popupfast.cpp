// The print-model popup of the sale form: the model files listed in Memo1, one entry each; a click prints
// the current order with the chosen model (the promissory-note or booklet folder for those prints, a script
// model through the script print), and the order print of a report model.
#include <QDir>

#include "platform/ui/inputgate.h"
#include "riziza/consendvelmo.h"
#include "riziza/entradaitens_p.h"
#include "riziza/popupfast.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "riziza/printouts/impressaomodelo.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/modeloscript.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace {

// Compared whole and case-sensitively in ChamaFastPed: only this exact file name takes the address
// branch, any other model goes through the report data.
const QString kPedidoEndereco = QStringLiteral("PedidoVelmo.fr3");

// "(11) 3333-4444" from the digits of a phone column.
QString telefone(const QString& t) {
  // The cuts go by position (two, four and four characters), so the column has to hold bare digits
  // starting with the area code; punctuation in it would shift every group.
  return u'(' + t.mid(0, 2) + QStringLiteral(") ") + t.mid(2, 4) + u'-' + t.mid(6, 4);
}

}  // namespace

// The chosen file goes to PopClick, which reads the print mode and the order number at the click,
// not when the list opens. ModoImpressaoFast therefore has to be set by then.
void TFVendaRiziza::ListaPopUpFast() {
  TFPopUpFast::Mostra(
      Memo1, [this](const QString& arquivo) { PopClick(arquivo); }, this);
}

// Same list from Memo1, but the choice is run as a script and ModoImpressaoFast plays no part.
void TFVendaRiziza::ListaPopUpFastPas() {
  TFPopUpFast::Mostra(
      Memo1, [this](const QString& arquivo) { PopClicks(arquivo); }, this);
}

void TFVendaRiziza::PopClick(const QString& arquivo) {
  const auto ctx = impressao::ContextoDaVenda(*this);
  // Only the two named modes pick a folder of their own; any other value, an empty one included,
  // prints the file as an order model.
  if (sale.ModoImpressaoFast == u"PromissoriaFastReport")
    impressao::ImprimeModeloFast(ctx, ws.PastaPromissoria, arquivo, sale.NumeroPedido);
  else if (sale.ModoImpressaoFast == u"CarneFastReport")
    impressao::ImprimeModeloFast(ctx, ws.PastaCarne, arquivo, sale.NumeroPedido);
  else
    ChamaFastPed(arquivo);
}

void TFVendaRiziza::PopClicks(const QString& arquivo) {
  impressao::ExecutaScriptPedido(*this, sale.NumeroPedido, arquivo);
}

// Builds the release line of the order print from the representatives tied to the users who
// attended the order. The inner join drops users without a REPRESE row and DISTINCT keeps a code
// from repeating: codes 3 and 7 give "Liberação: 3, 7". Without codes the result is empty, so the
// label does not appear alone.
QString TFVendaRiziza::ListaLiberacoesPedido(const QString& empresa, const QString& pedido) {
  const auto linhas =
      db().select(QStringLiteral("SELECT DISTINCT REP_CODIGO FROM PEDIVEATENDIMENTO INNER JOIN REPRESE ON "
                                 "PEDVAT_USUARIO = REP_USUARIO WHERE PEDVAT_EMPRESA = :EMPRESA AND "
                                 "PEDVAT_NUMEROPED = :PEDIDO ORDER BY REP_CODIGO"),
                  {{"EMPRESA", empresa}, {"PEDIDO", pedido}});
  QStringList codigos;
  for (const Row& r : linhas) codigos << r.value(QStringLiteral("REP_CODIGO")).toString().trimmed();
  return codigos.isEmpty() ? QString() : QStringLiteral("Liberação: ") + codigos.join(QStringLiteral(", "));
}

void TFVendaRiziza::ChamaFastPed(const QString& modelo) {
  const QString pedido = sale.NumeroPedido;
  const auto ctx = impressao::ContextoDaVenda(*this);
  impressao::OpcoesAuxRazao opcoes;
  opcoes.arquivoModelo = modelo;
  // Without a PARAMP row the order type keeps the default of OpcoesAuxRazao.
  if (const auto paramp = db().selectFirst(QStringLiteral("PAR_TIPOPEDIDO"), QStringLiteral("FROM PARAMP")))
    opcoes.tipoPedido = itens::texto(*paramp, "PAR_TIPOPEDIDO");
  opcoes.usuario = sessao().UsuarioLogado;
  opcoes.liberacoes = ListaLiberacoesPedido(sessao().Empresa, pedido);
  const QString caminho = QDir(ws.PastaRelatorioPedido).filePath(modelo);
  // This branch returns before GeraAuxRazao; the options go straight to the address print instead.
  if (modelo == kPedidoEndereco) {
    // The order with its delivery address, chosen (or typed) for this print only.
    if (sale.EnderecoEntrega.trimmed().isEmpty()) sale.EnderecoEntrega = VPedv_Cliente->text();
    // The dialog runs after the customer field has filled an empty address, and its answer
    // replaces whatever was there.
    const EnderecoImpressao escolha = EscolheEnderecoEntrega(*this, pedido);
    sale.EnderecoEntrega = escolha.endereco;
    vd::inputGate().unblock();
    impressao::ImprimePedidoEndereco(ctx, caminho, pedido, sale.EnderecoEntrega, escolha.observacao, opcoes);
    // Cleared so the next print proposes the customer field again instead of this order's address.
    sale.EnderecoEntrega.clear();
    return;
  }
  impressao::DadosRelatorio dados(db(), sessao().Empresa, pedido);
  // Must come before ExecutaModelo, which prints from this same object.
  impressao::GeraAuxRazao(db(), dados, opcoes);
  if (modelo == u"PedidoA4Brisalia.fr3") {
    const auto emp = db().selectFirst(QStringLiteral("EMP_TELEFONE, EMP_FAX"),
                                      QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"), {{"E", sessao().Empresa}});
    sale.TelefoneEmpresa = emp ? telefone(itens::texto(*emp, "EMP_TELEFONE")) + QStringLiteral("     Fax.: ") +
                                     telefone(itens::texto(*emp, "EMP_FAX"))
                               : QString();
    // Defined after the report data is generated and before the model runs; with no EMPRESA row
    // the value is defined as empty.
    dados.valores.define(QStringLiteral("TelefoneEmpresa"), sale.TelefoneEmpresa);
  }
  vd::inputGate().unblock();
  impressao::ExecutaModelo(ctx, caminho, dados, {}, true);
}

}  // namespace riziza
