// The product field's keys: the entry modes (tab, quote, product), the price table, the item discount, the
// product lookup, a quantity typed before the product, the salesperson, the end of the item phase and the
// mini keyboard's preset products.
#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/venda.h"

namespace riziza {

using namespace itens;
namespace vk = vd::vk;

namespace {

// The group title doubles as the entry mode: F2 compares it with kCaptionComanda to decide whether
// the comanda lookup opens, so the title must be set from these constants.
const QString kCaptionProdutos = QStringLiteral("&Produtos (ALT+P)");
const QString kCaptionComanda = QStringLiteral("Venda com Comanda");
const QString kCaptionOrcamento = QStringLiteral("Venda com Orçamento");

// The quantity typed in the product field: a number, or with "4.18.198" its last two digits are decimals.
std::optional<double> quantidadeDigitada(const QString& texto, bool centesimos) {
  QString t = texto;
  if (centesimos) {
    bool inteiro = false;
    t.toLongLong(&inteiro);
    if (!inteiro) return std::nullopt;
    // Padding to three digits leaves one before the comma: "5" becomes "005" and then "0,05",
    // while "1250" becomes "12,50". Text that is no whole number, such as "1,5", was refused
    // above.
    t = t.rightJustified(3, u'0');
    t.insert(t.size() - 2, u',');
  }
  return vd::strToFloat(t);
}

}  // namespace

// A key that changes the entry mode is not used up and runs on through the tests below it. The
// quantity and preset branches are the ones that zero key and return, since their character must
// not end up in the product code.
void TFVendaRiziza::VPedvi_ProdutoKeyDown(int& key, Qt::KeyboardModifiers shift) {
  const bool ctrl = shift & Qt::ControlModifier;
  const bool alt = shift & Qt::AltModifier;
  auto letra = [&](char c) { return (key & 0xFF) == c || (key & 0xFF) == c + 32; };

  if (ctrl && ::funcoes::LeParametroG(QStringLiteral("4.18.036")).startsWith(QLatin1String("Sim"))) {
    if (letra('C')) {
      GroupBox2->setTitle(kCaptionComanda);
      TrataCabecalho(QStringLiteral("COMANDA"));
    } else if (letra('P')) {
      GroupBox2->setTitle(kCaptionProdutos);
      TrataCabecalho(QStringLiteral("PRODUTO"));
    }
  }
  if (ctrl && letra('O')) {
    GroupBox2->setTitle(kCaptionOrcamento);
    TrataCabecalho(QStringLiteral("ORCAMENTO"));
    VPedvi_Produto->setText(::funcoes::UltimoPedidoCaixa(panel(1)));
  }
  // Ctrl+P returns to product entry whatever 4.18.036 says.
  if (ctrl && letra('P')) {
    GroupBox2->setTitle(kCaptionProdutos);
    TrataCabecalho(QStringLiteral("PRODUTO"));
  }
  if (alt && letra('T')) LbClienteProd->setText(ProximaTabelaPreco(LbClienteProd->text()));
  if (key == vk::F(4) || TeclaMini(key, mini.TeclaDescontoItem)) Panel10Click();
  if (ctrl && letra('D')) AbreTela(QStringLiteral("TFDesconto"));
  if (key == vk::F(2)) {
    // F2 opens the product lookup when this label starts with "Produto"; with another label it
    // opens the comanda lookup, provided the comanda mode is on.
    if (!LbClienteProd->text().startsWith(QLatin1String("Produto"))) {
      if (GroupBox2->title() == kCaptionComanda) AbreTela(QStringLiteral("ConsultaComanda"));
    } else {
      BotaoPressionado botao(Panel1, "Panel4");
      AbreTela(::funcoes::LeParametroG(QStringLiteral("4.18.049")) == u"Não" ? QStringLiteral("TFCons_ProdutoB")
                                                                             : QStringLiteral("TFCons_ProdutoCustB"));
    }
  }
  if (key == vk::Multiply || TeclaMini(key, mini.TeclaMultiplicaItem)) {
    item.QtdeAntesProduto = true;
    const auto qtde = quantidadeDigitada(VPedvi_Produto->text().trimmed(),
                                         ::funcoes::LeParametroG(QStringLiteral("4.18.198")) == u"Sim");
    if (!qtde) {
      ::funcoes::MensagemSistema(QStringLiteral("Número Inválido."));
      TrataCabecalho(QStringLiteral("PRODUTO"));
      VPedvi_Produto->setFocus();
      defineCampo(VPedvi_Qtde, 1);
      vd::abortSilently();
    }
    // The number typed so far was a quantity, not a code: "12" and then the multiply key puts 12
    // in the quantity and empties the field for the product.
    defineCampo(VPedvi_Qtde, *qtde);
    VPedvi_Produto->clear();
    key = 0;  // the "*" is no part of the product's code
    return;
  }
  if (key == vk::F(3) || TeclaMini(key, mini.TeclaTrocaVendedor)) TrocaVendedor();
  // FimFaseItens gets the key because F10 ends differently from the other two ways in. It takes a
  // copy, so key stays set for the tests below.
  if ((alt && letra('F')) || key == vk::F(10) || TeclaMini(key, mini.TeclaSubTotal)) FimFaseItens(key);
  const QString* produtos[] = {&mini.TeclaProduto1, &mini.TeclaProduto2, &mini.TeclaProduto3, &mini.TeclaProduto4};
  for (int i = 0; i < 4; ++i) {
    if (TeclaMini(key, *produtos[i])) {
      ProdutoAtalho(i + 1);
      key = 0;
      return;
    }
  }
  if (TeclaMini(key, mini.TeclaAbreCaixa)) ::funcoes::AbreMovimentoCaixa();
  if (key == vk::Escape) VPedvi_Produto->clear();
}

// Alt+F, F10 or the subtotal key: the items are done and the payments come next.
void TFVendaRiziza::FimFaseItens(int key) {
  vd::inputGate().unblock();
  GroupBox5->hide();
  if (!PedidoSemItens()) {
    const double total = ::funcoes::TotalItensPedido(sessao().Empresa, sale.NumeroPedido);
    // A total of zero or less stops the closing if a printer is connected, and the operator is
    // sent back to the product field.
    if (total <= 0 && estacao().ImpressoraConectada) {
      ::funcoes::MensagemSistema(QStringLiteral("O total da compra deve ser maior que zero!"));
      TrataCabecalho(QStringLiteral("PRODUTO"));
      VPedvi_Produto->setFocus();
      vd::abortSilently();
    }
    DefineModoCancelamento(false);
    if (key == vk::F(10)) return;  // the form's F10 moves on itself
    GroupBox3->show();
    // The discount field comes first if it can be used and nothing has been paid yet; after a
    // payment the focus goes straight to the payment value.
    const bool desconto = VPedv_PorDesconto->isEnabled() && VPedv_PorDesconto->isVisible();
    if (desconto && !pedidoTemPagamentos())
      VPedv_PorDesconto->setFocus();
    else
      VPedvv_Valor->setFocus();
  } else if (key != vk::F(10)) {
    sale.EntrouFinalizacao = false;
    ::funcoes::MensagemSistema(QStringLiteral("Não foi vendido nenhum produto,\rNão é possível finalizar."));
    FocaCliente();
  }
}

// A preset product of the mini keyboard, with the quantity typed before it.
void TFVendaRiziza::ProdutoAtalho(int numero) {
  const QString codigos[] = {mini.MiniProduto1, mini.MiniProduto2, mini.MiniProduto3, mini.MiniProduto4};
  // numero runs from 1 to 4 and the array from 0, hence the minus one.
  const QString codigo = codigos[numero - 1].trimmed();
  if (codigo.isEmpty()) {
    vd::messageBox(QStringLiteral("Tecla de atalho de produto está sem um produto relacionado verifique!"),
                   QStringLiteral("VENDRINO"), vd::BoxIcon::Warning);
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
  const QString digitado = VPedvi_Produto->text().trimmed();
  if (!digitado.isEmpty()) {
    // The two implied decimals apply to preset 1 alone: with 4.18.198 at "Sim", "1250" gives 12.5
    // on that key and 1250 on the other three.
    const auto qtde =
        quantidadeDigitada(digitado, numero == 1 && ::funcoes::LeParametroG(QStringLiteral("4.18.198")) == u"Sim");
    if (qtde) {
      defineCampo(VPedvi_Qtde, *qtde);
      item.QtdeAntesProduto = true;
    } else {
      ::funcoes::PedeSenhaSupervisor(QStringLiteral("4.19"), QStringLiteral("VENDRINO - Digite um valor válido!"));
      defineCampo(VPedvi_Qtde, 1);
      TrataCabecalho(QStringLiteral("PRODUTO"));
      VPedvi_Produto->clear();
      VPedvi_Produto->setFocus();
      vd::abortSilently();
    }
  }
  // The code is in place before the focus leaves, so whatever runs on leaving the field finds it.
  VPedvi_Produto->setText(codigo);
  VPedvi_Qtde->setFocus();
}

void TFVendaRiziza::VPedvi_ProdutoKeyPress(QChar& key) {
  if (estacao().MiniTeclado) {
    // Translation comes before the filter below, so the erase and comma keys count there as
    // Backspace and ",". Case is ignored.
    if (!mini.TeclaApagaCaracter.isEmpty() && key.toUpper() == mini.TeclaApagaCaracter.at(0).toUpper())
      key = QChar(8);
    else if (!mini.TeclaVirgula.isEmpty() && key.toUpper() == mini.TeclaVirgula.at(0).toUpper())
      key = u',';
  }
  if (::funcoes::LeParametroG(QStringLiteral("4.18.185")) == u"Não") {
    // With 4.18.185 at "Não" the field is numeric: digits pass, and so do Backspace (8), Escape
    // (27), the comma and "*"; other characters are blanked.
    const bool aceito =
        key == QChar(8) || key == QChar(27) || key == u'*' || key == u',' || (key >= u'0' && key <= u'9');
    if (!aceito) key = QChar();
  }
}

}  // namespace riziza
