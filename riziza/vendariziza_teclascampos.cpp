// The keys of the quantity, unit price, item total and payment fields: a mini keyboard has no real
// Backspace or decimal key, and its payment keys pick a payment form; Enter in the payment value confirms
// the payment and hands it to the recording.
#include <QFileInfo>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using namespace itens;
namespace vk = vd::vk;

namespace {

// The mini keyboard's editing of a numeric field: Backspace takes the last character and ends the key
// press; the comma key appends "," once. Answers whether the key was the comma key.
enum class Virgula { Nao, CampoVazio, Repetida, Acrescentada };

// Works on the caller's key: a handled press is zeroed, and a Backspace or a second comma leaves
// through abortSilently instead of returning. An empty field answers CampoVazio with key
// untouched, so the payment fields can still try the same key as a payment key.
Virgula editaMini(QLineEdit* campo, int& key, const QString& teclaVirgula) {
  if (key == vk::Back) {
    key = 0;
    QString t = campo->text();
    t.chop(1);
    campo->setText(t);
    campo->setCursorPosition(t.size());
    vd::abortSilently();
  }
  const QChar v = teclaVirgula.isEmpty() ? QChar() : teclaVirgula.at(0);
  // An empty setting gives a null QChar, which must not match a key whose low byte is 0. With "k"
  // as the comma key, v.toUpper() is K (75) and matches key 75. The keys for ";" and "/" arrive as
  // OEM codes that differ from their characters, so they are compared by name.
  const bool virgula = (!v.isNull() && key > 0 && QChar(key & 0xFF) == v.toUpper()) ||
                       (v == u';' && key == vk::OemSemicolon) || (v == u'/' && key == vk::OemSlash);
  if (!virgula) return Virgula::Nao;
  if (campo->text().isEmpty()) return Virgula::CampoVazio;
  if (campo->text().contains(u',')) {
    key = 0;
    vd::abortSilently();
  }
  campo->setText(campo->text() + u',');
  campo->setCursorPosition(campo->text().size());
  key = 0;  // the comma is in; the key itself types nothing more
  return Virgula::Acrescentada;
}

// The erase character is tested first, so if both settings hold the same character it erases. Case
// matters here: with "x" as the erase character, "X" stays as typed.
void traduzMini(QChar& key, const QString& apaga, const QString& virgula) {
  if (!apaga.isEmpty() && key == apaga.at(0)) key = QChar(8);
  if (!virgula.isEmpty() && key == virgula.at(0)) key = u',';
}

}  // namespace

void TFVendaRiziza::VPedvi_QtdeKeyDown(int& key) {
  if (estacao().MiniTeclado) editaMini(VPedvi_Qtde, key, mini.TeclaVirgula);
}
void TFVendaRiziza::VPedvi_ValorUnitKeyDown(int& key) {
  if (estacao().MiniTeclado) editaMini(VPedvi_ValorUnit, key, mini.TeclaVirgula);
}
void TFVendaRiziza::VPedvi_ValorTotalKeyDown(int& key) {
  if (estacao().MiniTeclado) editaMini(VPedvi_ValorTotal, key, mini.TeclaVirgula);
}
// Completes the KeyDown handler: in an empty field editaMini lets the comma key pass unchanged,
// and its character can become a comma here.
void TFVendaRiziza::VPedvi_ValorUnitKeyPress(QChar& key) {
  if (estacao().MiniTeclado) traduzMini(key, mini.TeclaApagaCaracter, mini.TeclaVirgula);
}
void TFVendaRiziza::VPedvi_ValorTotalKeyPress(QChar& key) {
  if (estacao().MiniTeclado) traduzMini(key, mini.TeclaApagaCaracter, mini.TeclaVirgula);
}

void TFVendaRiziza::VPedvv_CobrancaKeyPress(QChar& key) {
  if (!estacao().MiniTeclado) return;
  // The character is taken before key is blanked, since igual compares c from here on. Both sides
  // are upper-cased, and an empty setting matches nothing.
  const QChar c = key.toUpper();
  key = QChar();  // with the mini keyboard nothing is typed into the box
  auto igual = [&](const QString& t) { return !t.isEmpty() && c == t.at(0).toUpper(); };
  if (igual(mini.TeclaSetaEsquerda)) {
    VPedvv_Cobranca->setCurrentIndex(std::max(0, VPedvv_Cobranca->currentIndex() - 1));
    vd::abortSilently();
  }
  if (igual(mini.TeclaSetaDireita)) {
    VPedvv_Cobranca->setCurrentIndex(std::min(VPedvv_Cobranca->count() - 1, VPedvv_Cobranca->currentIndex() + 1));
    vd::abortSilently();
  }
  // These three arrays run in parallel: position i ties a key to its payment form and to whether
  // the customer selection opens, so a reordering must touch all three.
  const QString teclas[] = {mini.TeclaCobranca1, mini.TeclaCobranca2, mini.TeclaCobranca3, mini.TeclaCobranca4};
  const QString cobrancas[] = {mini.MiniCobranca1, mini.MiniCobranca2, mini.MiniCobranca3, mini.MiniCobranca4};
  const bool abreCliente[] = {mini.AbreCliente1, mini.AbreCliente2, mini.AbreCliente3, mini.AbreCliente4};
  for (int i = 0; i < 4; ++i) {
    if (!igual(teclas[i])) continue;
    // TrocaCliente reads this flag at its end, clears it and puts the focus on the payment value.
    sale.ClientePorCobranca = true;
    const auto cob =
        db().selectFirst(QStringLiteral("COB_DESCRICAO"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                         {{"D", cobrancas[i].trimmed()}});
    if (!cob) return;
    VPedvv_Cobranca->setCurrentIndex(VPedvv_Cobranca->findText(itens::texto(*cob, "COB_DESCRICAO")));
    if (abreCliente[i] && !mini.TeclaSelecionaCliente.isEmpty()) {
      int tecla = mini.TeclaSelecionaCliente.at(0).toUpper().unicode();
      FormKeyDown(tecla, Qt::NoModifier);
    }
    VPedvv_Valor->setFocus();
    return;
  }
}

void TFVendaRiziza::VPedvv_ValorKeyDown(int& key, Qt::KeyboardModifiers shift) {
  const bool ctrl = shift & Qt::ControlModifier;
  const bool alt = shift & Qt::AltModifier;
  // Matches a capital letter or its small form, 32 higher: letra('D') accepts 68 and 100 in the
  // low byte of key.
  auto letra = [&](char c) { return (key & 0xFF) == c || (key & 0xFF) == c + 32; };
  if ((ctrl && letra('D')) || TeclaMini(key, mini.TeclaDescontoItem)) {
    Label37->setText(QStringLiteral("Acr/Des(%)"));
    for (QWidget* w : {static_cast<QWidget*>(Label37), static_cast<QWidget*>(VPedv_PorDesconto)}) {
      w->setVisible(true);
      w->setEnabled(true);
    }
    VPedv_PorDesconto->setFocus();
  }
  bool enter = key == vk::Return;
  if (estacao().MiniTeclado) {
    // Tested before the comma and payment keys, so the subtotal meaning wins if one character is
    // set for several. The value box is locked, the focus goes back one field and abortSilently
    // ends the press.
    if ((alt && letra('F')) || TeclaMini(key, mini.TeclaSubTotal)) {
      GroupBox5->hide();
      VPedvv_Valor->setReadOnly(true);
      key = 0;
      focusPreviousChild();
      vd::abortSilently();
    }
    const Virgula v = editaMini(VPedvv_Valor, key, mini.TeclaVirgula);
    if (v == Virgula::CampoVazio || v == Virgula::Nao) {
      const QString cobranca = cobrancaDaTeclaMini(key);
      if (!cobranca.isEmpty()) {
        VPedvv_Cobranca->setCurrentIndex(VPedvv_Cobranca->findText(cobranca));
        VPedvv_Valor->setFocus();
        // A payment key selects its form and then counts as Enter, so one press confirms the
        // amount already in the field.
        enter = true;
      }
    }
  }
  if (!enter) return;
  key = 0;
  ConfirmaPagamento();
}

// The payment form whose mini-keyboard character is the key's, empty when none.
QString TFVendaRiziza::cobrancaDaTeclaMini(int key) {
  const QChar c = key > 0 ? QChar(key & 0xFF).toUpper() : QChar();
  // TeclasCobranca filters first, so a character not listed there costs no query on COBRA.
  if (c.isNull() || !ws.TeclasCobranca.toUpper().contains(c)) return {};
  for (const Row& r : db().select(QStringLiteral("SELECT COB_DESCRICAO, COB_MINITECLADO FROM COBRA"))) {
    // The whole column must equal the character, ignoring case: "AB" does not answer to A. If two
    // rows share a character, the first one returned wins.
    if (itens::texto(r, "COB_MINITECLADO").toUpper() == QString(c)) return itens::texto(r, "COB_DESCRICAO");
  }
  return {};
}

void TFVendaRiziza::VPedv_PorDescontoKeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (!Conexao) return;
  if (estacao().MiniTeclado) {
    const Virgula v = editaMini(VPedv_PorDesconto, key, mini.TeclaVirgula);
    if (v == Virgula::Nao || v == Virgula::CampoVazio) {
      // A payment key pays the proposed amount with its payment form.
      const QString cobranca = cobrancaDaTeclaMini(key);
      if (!cobranca.isEmpty()) {
        key = 0;
        // The form is chosen before the replayed Enter because ConfirmaPagamento reads it from the
        // box. The Enter sits in its own variable, as the handler takes its key by reference and
        // zeroes it.
        VPedvv_Cobranca->setCurrentIndex(VPedvv_Cobranca->findText(cobranca));
        VPedvv_Valor->setFocus();
        int enter = vk::Return;
        VPedvv_ValorKeyDown(enter, Qt::NoModifier);
        return;
      }
    }
  }
  const bool ctrl = shift & Qt::ControlModifier;
  auto letra = [&](char c) { return (key & 0xFF) == c || (key & 0xFF) == c + 32; };
  if (ctrl && (letra('D') || letra('A') || key == '5') && !pedidoTemPagamentos()) {
    // Kind and unit change only before the first payment.
    auto& ctx = sessao();
    if (key != '5') ws.AcrescimoDesconto = letra('A') ? QStringLiteral("A") : QStringLiteral("D");
    const QString palavra = ws.AcrescimoDesconto == u"A" ? QStringLiteral("Acréscimo") : QStringLiteral("Desconto");
    if (key == '5') {
      // Ctrl+5 switches the unit by what the label shows: from "Desconto(%)" it stores "True" and
      // shows "Desconto(R$)", and the next press stores "False" and goes back to percent. The
      // neutral "Acr/Des(%)" also counts as percent.
      const bool paraValor = Label37->text() != palavra + QStringLiteral("(R$)");
      sale.AcrescimoDescontoPercentual = !paraValor;
      ctx.ParAcrDesValor = paraValor ? QStringLiteral("True") : QStringLiteral("False");
    }
    // Anything but "False", an empty value included, shows R$. Ctrl+A and Ctrl+D change the word
    // and keep the unit.
    Label37->setText(palavra + (ctx.ParAcrDesValor != u"False" ? QStringLiteral("(R$)") : QStringLiteral("(%)")));
  }
  if (key == vk::Return) CalculaAcrescimoDescontoVenda();
  vd::inputGate().unblock();
  if (key == vk::F(12)) RecalculaValoresUnitarios();
}

// Enter in the payment value: the payment form must suit the customer and the value be above zero (or
// the negotiation allow it); then the payment goes to the recording.
void TFVendaRiziza::ConfirmaPagamento() {
  // The destructor makes the value box editable again on every way out, refusals and exceptions
  // included, so the read-only lock set further down lasts no longer than this call.
  struct Editavel {
    QLineEdit* c;
    ~Editavel() { c->setReadOnly(false); }
  } editavel{VPedvv_Valor};
  const auto cob = db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                                    {{"D", VPedvv_Cobranca->currentText()}});
  const auto inf = linhaParametros("INF_CLIENTE");
  const bool avulso = inf && VPedv_Cliente->text().trimmed() == itens::texto(*inf, "CLIENTEVISTA");
  // This refusal returns normally, so its uses must leave the method with return.
  auto recusa = [this](const QString& texto) {
    ::funcoes::MensagemSistema(texto);
    VPedvv_Cobranca->setFocus();
  };
  if (cob) {
    // AP is barred for the default customer by 4.18.008 and AV for other customers by 4.18.009, in
    // both cases when the parameter reads "Não"; other types pass.
    const QString tipo = itens::texto(*cob, "COB_TIPOCOB");
    if (tipo == u"AP" && avulso && ::funcoes::LeParametroG(QStringLiteral("4.18.008")) == u"Não")
      return recusa(
          QStringLiteral("Não é possível finalizar com uma forma de pagamento à prazo para\ro cliente padrão!"));
    if (tipo == u"AV" && !avulso && ::funcoes::LeParametroG(QStringLiteral("4.18.009")) == u"Não")
      return recusa(QStringLiteral(
          "Não é possível finalizar com uma forma de pagamento à vista para\rum cliente que não seje o padrão!"));
  }
  VPedvv_Valor->setReadOnly(true);
  // The phase is set before the checks on form and amount, so it stays "Vencimentos" even if one
  // of them refuses.
  sale.FaseEntrada = QStringLiteral("Vencimentos");
  if (!cob) return recusa(QStringLiteral("Forma de Cobrança não Cadastrada."));
  const auto valor = vd::strToFloat(VPedvv_Valor->text().trimmed());
  if (!valor) return recusa(QStringLiteral("Valor da Finalizadora inválido: ") + VPedvv_Valor->text().trimmed());
  if (*valor <= 0) {
    const auto neg =
        db().selectFirst(QStringLiteral("NEG_QTDENEGATIVA"), QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"),
                         {{"N", sale.Negociacao}});
    // Zero and negative amounts pass if the sale's negotiation has NEG_QTDENEGATIVA at "True"; a
    // negotiation without a row refuses them.
    if (!neg || itens::texto(*neg, "NEG_QTDENEGATIVA") != u"True")
      return recusa(QStringLiteral("Valor da Finalizadora é igual a 0."));
  }
  vd::inputGate().unblock();
  if (itens::texto(*cob, "COB_IMPRIMECHEQUE") == u"True" &&
      ::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao, QStringLiteral("Deseja imprimir o cheque agora?")))
    ImprimeCheque();
  if (estacao().ImpressoraConectada) {
    vd::inputGate().block();
    Timer3->start();
  }
  AbreTela(QStringLiteral("GravaPagamento"));
}

void TFVendaRiziza::VPedvv_ValorEnter() {
  // Cleared on entry, so a hidden form chosen earlier does not mark the one chosen now.
  sale.CobrancaOculta = false;
  VPedvv_Valor->selectAll();
  const auto cob =
      db().selectFirst(QStringLiteral("COB_OCULTARIZIZA"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                       {{"D", VPedvv_Cobranca->currentText()}});
  if (!cob) {
    VPedvv_Cobranca->setFocus();
    return;
  }
  if (itens::texto(*cob, "COB_OCULTARIZIZA") == u"True") {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(
        QStringLiteral("Não é permitido finalizar com esta forma de cobrança!\rPor favor, escolha outra para "
                       "finalização!"));
    sale.CobrancaOculta = true;
    VPedvv_Cobranca->setFocus();
    vd::abortSilently();
  }
}

}  // namespace riziza
