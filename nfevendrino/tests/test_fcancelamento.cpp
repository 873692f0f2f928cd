// The cancellation dialogs on the main form: the selected invoice cancelled with the options chosen, the options
// dialog's refusals and question, and the cancellation of a document the database does not hold.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "nfevendrino/fcancelamentochaveacesso.h"
#include "nfevendrino/fcancelamentonfe.h"
#include "nfevendrino/fnfe.h"
#include "nfevendrino/fopcoescancelamento.h"
#include "nfevendrino/tests/sefaznfe.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Used for both dialogs. At 44 characters it is well over the minimum of 15 that the dialog by
// access key enforces.
const QString kJust = u("Cancelamento por erro de digitação no pedido");
const QString kTituloInformacao = u("VENDRINO - Sistemas Comerciais - Informação");

// Starts each test with invoice 50 authorised and holding one item, and with the issuing component
// tied to the simulated SEFAZ. The key returned for that invoice is kept, because the scripted
// answers have to name it.
class DialogoCancelamento : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    // The base has to run first, since the lines below already use the issuer, the server and the
    // database.
    OperacaoSEFAZ::SetUp();
    nfetest::ligaSefaz(emissor->componente, *sefaz, pasta.path(), pki);
    chave = notaAutorizada(u("000050"), 50);
    // Gives the option that deletes items a row to remove; without it, the later count of zero
    // would prove nothing.
    c->execSQL(
        u("INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_VLRUNIT) VALUES "
          "('01', '000050', 'NF', 1, '0000001', 10)"));
  }
  // Scripts the two answers a cancellation needs: the query finds the invoice authorised, and the
  // event is answered with the values given. The lambdas hold their own copy of the key because
  // they run later, when the request arrives.
  void sefazResponde(int cStatEvento, const QString& motivo, const QString& nProt) {
    const QString k = chave;
    sefaz->roteiro("consSitNFe", {[k](const fixtures::Chamada&) {
                     return nfetest::situacao(100, u("Autorizado o uso da NF-e"), k, u("135260000000031"));
                   }});
    sefaz->roteiro("envEvento", {[=](const fixtures::Chamada&) {
                     return nfetest::evento(k, u("110111"), cStatEvento, motivo, nProt);
                   }});
  }
  QString status() const {
    return c->selectValue(u("SELECT NF_STATUSNFE FROM NFISCAL WHERE NF_NUMERO = '000050'")).toString().trimmed();
  }
  // The cancellation dialog opened by the form, its first button pressed, and closed afterwards.
  static void dialogoCancelar(sharedtest::ScriptedDialogs& s) {
    // The click returns only when its handler has ended, so the dialogs that the handler opens are
    // dealt with before the reject closes this one.
    s->expect(u("[001265] VENDRINO - Cancelamento de Nota Fiscal Eletrônica"), std::nullopt).act([](QDialog& d) {
      static_cast<TFCancelamentoNFe&>(d).btnCancelamento->click();
      d.reject();
    });
  }
  // The options dialog: the boxes ticked as given (by object name), then a button pressed.
  static void opcoes(sharedtest::ScriptedDialogs& s, QStringList marcar, const QString& botao) {
    s->expect(u("[1290] VENDRINO - Opções de Cancelamento"), std::nullopt).act([=](QDialog& d) {
      // Every box is set, on or off, so one that starts ticked is cleared unless it is in the
      // list.
      for (QCheckBox* cx : d.findChildren<QCheckBox*>()) cx->setChecked(marcar.contains(cx->objectName()));
      d.findChild<QPushButton*>(botao)->click();
    });
  }
  QString chave;
};

TEST_F(DialogoCancelamento, TheSelectedInvoiceIsCancelledWithTheOptionsChosen) {
  sefazResponde(135, u("Evento registrado e vinculado a NF-e"), u("135260000000032"));
  TFNFe f(*emissor);
  {
    sharedtest::ScriptedDialogs s;
    dialogoCancelar(s);
    opcoes(s, {u("ChkCancelarNFe"), u("ChkExcluirINFNFe")}, u("BtnOK"));
    // The question joins the ticked options with " / ". Its active button is No, so a stray Enter
    // does not cancel the invoice, and Yes has to be chosen on purpose.
    s->expect(kTituloInformacao, u("Deseja realmente Cancelar NFe / Excluir itens e vencimentos da NFe ?"))
        .activeButton(vd::MsgDlgBtn::No)
        .answer(vd::MsgDlgBtn::Yes);
    s->expect(u("VENDRINO"), u("Atenção! Você tem certeza que deseja cancelar a Nota Fiscal Eletrônica número: 50 ?"))
        .answer(vd::MsgDlgBtn::Yes);
    // The justification is typed only after both questions are answered Yes, and the answers of
    // the SEFAZ follow it.
    s->expect(u("Vendrino - WebServices Cancelamento"), std::nullopt).type(u("Valor"), kJust).press(u("OK"));
    aviso(s, u("Evento registrado e vinculado a NF-e"));
    aviso(s, u("Protocolo de cancelamento: 135260000000032"));
    aviso(s, u("Procedimento efetuado com sucesso!"));
    f.BtnCancelamentoClick(u("000050"));
  }
  EXPECT_EQ(status(), u("C"));
  EXPECT_EQ(c->selectValue(u("SELECT COUNT(*) FROM NFITENS")).toInt(), 0);
  // The form still holds the choices after the dialogs are closed.
  EXPECT_TRUE(f.opcoesCancelamento.CancelarNFe && f.opcoesCancelamento.ExcluirINFNFe);
  const QStringList a = auditoria();
  ASSERT_FALSE(a.isEmpty());
  // Each option is followed by a space, so the text ends in one. Only the first entry is compared,
  // since the steps after it may log more.
  EXPECT_EQ(a[0], u("Opções de cancelamento selecionadas: Cancelar NFe Excluir itens e vencimentos da NFe "));
  const auto pedido = c->selectValue(u("SELECT LOG_PEDIDO FROM LOGOPERACAO ORDER BY LOG_CODIGO ROWS 1"));
  EXPECT_EQ(pedido.toString().trimmed(), u("50"));
}

// Each case leaves the options dialog a way that sends nothing.
TEST_F(DialogoCancelamento, OptionsThatSendNothing) {
  TFNFe f(*emissor);
  {
    SCOPED_TRACE("nothing ticked, then the items without the cancellation, then Sair");
    sharedtest::ScriptedDialogs s;
    dialogoCancelar(s);
    // All three presses happen in one opening of the dialog: the two refusals leave it open, and
    // Sair ends it. The notices scripted below follow in the same order.
    s->expect(u("[1290] VENDRINO - Opções de Cancelamento"), std::nullopt).act([&](QDialog& d) {
      auto& o = static_cast<TFOpcoesCancelamento&>(d);
      EXPECT_TRUE(o.ChkCancelarNFe->isChecked());  // the only box ticked at start
      o.ChkCancelarNFe->setChecked(false);
      o.BtnOK->click();
      o.ChkExcluirINFNFe->setChecked(true);
      o.BtnOK->click();
      o.BtnSair->click();
    });
    aviso(s, u("Por favor selecione alguma opção antes de continuar!"));
    aviso(s, u("Não é possível excluir os itens e vencimentos da NFe sem cancelar a nota."));
    aviso(s, u("Não foi selecionada nenhuma opção para o cancelamento, a NF-e não será cancelada!"));
    f.BtnCancelamentoClick(u("000050"));
  }
  {
    SCOPED_TRACE("the question answered No");
    sharedtest::ScriptedDialogs s;
    dialogoCancelar(s);
    s->expect(u("[1290] VENDRINO - Opções de Cancelamento"), std::nullopt).act([&](QDialog& d) {
      auto& o = static_cast<TFOpcoesCancelamento&>(d);
      // Only the box ticked at the start is on, so the question names the cancellation alone.
      // Answering No goes back to the options dialog, which is why Sair still has to be pressed.
      o.BtnOK->click();
      o.BtnSair->click();
    });
    s->expect(kTituloInformacao, u("Deseja realmente Cancelar NFe ?")).answer(vd::MsgDlgBtn::No);
    aviso(s, u("Não foi selecionada nenhuma opção para o cancelamento, a NF-e não será cancelada!"));
    f.BtnCancelamentoClick(u("000050"));
  }
  EXPECT_TRUE(sefaz->chamadas().isEmpty());
  EXPECT_EQ(status(), u("I"));
  EXPECT_TRUE(auditoria().isEmpty());
}

// Adds a well-formed key of 44 digits that belongs to no stored invoice. Its digits 7 to 20 are
// the CNPJ 12345678000195, the same one the event is expected to carry.
class DialogoChave : public DialogoCancelamento {
 protected:
  const QString outraChave = u("35261212345678000195550010000000991000000999");
};

TEST_F(DialogoChave, TheKeyAndProtocolKeepDigitsAndTheButtonWaitsForAllThree) {
  CancelamentoNFe canc(*emissor, emissor->componente);
  TFCANCELAMENTOCHAVEACESSO d(*emissor, canc);
  // The filter also acts on text set by code: the space and the dot go, and 14 digits remain.
  d.VChaveAcesso->setText(u("3526 1212.345678"));
  EXPECT_EQ(d.VChaveAcesso->text(), u("35261212345678"));
  d.VProtocolo->setText(u("135-26"));
  EXPECT_EQ(d.VProtocolo->text(), u("13526"));
  d.rJustificativa->setPlainText(u("  curta demais  "));  // 12 characters once trimmed
  EXPECT_FALSE(d.btnEnviar->isEnabled());
  d.rJustificativa->setPlainText(u("Justificativa ok"));
  // The key has only 14 digits here and the protocol 5, yet the button is enabled. It waits for a
  // key, a protocol and a long enough justification; the lengths of the two numbers are judged
  // later, at the sending.
  EXPECT_TRUE(d.btnEnviar->isEnabled());
  d.VProtocolo->clear();
  EXPECT_FALSE(d.btnEnviar->isEnabled());
}

TEST_F(DialogoChave, AKeyOfAStoredInvoiceClosesTheDialog) {
  CancelamentoNFe canc(*emissor, emissor->componente);
  TFCANCELAMENTOCHAVEACESSO d(*emissor, canc);
  sharedtest::ScriptedDialogs s;
  // One digit short of the 44, so the key is refused for its length before any search among the
  // stored invoices matters.
  d.VChaveAcesso->setText(chave.left(43));
  aviso(s, u("Chave de acesso Inválida. Por favor verifique!"));
  d.VChaveAcessoExit();
  // The complete key is found in the database. This dialog serves only documents that are not
  // stored, so it sends the user to the other way and closes itself.
  d.VChaveAcesso->setText(chave);
  aviso(s, u("Chave de acesso existente no sistema. \rPor favor consulte a nfe pela tela de Operações, após localizar "
             "a nfe efetue o cancelamento pelo botão\rCancelar NFe Selecionada."));
  d.VChaveAcessoExit();
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

// Only an answer that registers the event is told as a cancellation; no table changes either way.
TEST_F(DialogoChave, AnUnregisteredDocumentIsCancelledOnlyWhenSefazRegistersIt) {
  // Status 135 registers the event and brings a protocol; 573 is a refusal, so its answer is
  // scripted without one.
  const struct {
    int cStat;
    const char* motivo;
    bool cancelada;
  } casos[] = {{135, "Evento registrado e vinculado a NF-e", true}, {573, "Rejeição: Duplicidade de Evento", false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cStat);
    c->execSQL(u("DELETE FROM LOGOPERACAO"));
    const QString k = outraChave;
    sefaz->roteiro("envEvento", {[=](const fixtures::Chamada&) {
                     return nfetest::evento(k, u("110111"), caso.cStat, u(caso.motivo),
                                            caso.cancelada ? u("135260000000077") : QString());
                   }});
    CancelamentoNFe canc(*emissor, emissor->componente);
    TFCANCELAMENTOCHAVEACESSO d(*emissor, canc);
    d.VChaveAcesso->setText(outraChave);
    d.VProtocolo->setText(u("135260000000011"));
    d.rJustificativa->setPlainText(kJust);
    sharedtest::ScriptedDialogs s;
    // A registered event gives three notices: the answer's text, the new protocol and the success.
    // A refusal gives only its reason.
    if (caso.cancelada) {
      aviso(s, u("Evento registrado e vinculado a NF-e"));
      aviso(s, u("Protocolo de Cancelamento: 135260000000077"));
      aviso(s, u("Nota Fiscal Cancelada com Sucesso!"));
    } else {
      aviso(s, u(caso.motivo));
    }
    d.btnEnviarClick();
    // The dialog closes as accepted in both cases, so this result tells that the request was
    // answered and not that the document was cancelled.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Only the registered cancellation is logged, with the key, the protocol of the answer and the
    // justification. No table holds this document, so the log entry is its record.
    EXPECT_EQ(auditoria(), caso.cancelada
                               ? QStringList{u("Cancelamento de NFe não Cadastrada no Sistema com a "
                                               "seguinte Chave de Acesso: ") +
                                             outraChave + u(" Protocolo: 135260000000077 Justificativa: ") + kJust}
                               : QStringList{});
  }
  // The calls of both cases add up, one event each. The first is checked for its signature and its
  // fields; the protocol in it is the typed one ending in 011, not the 077 that came back.
  const auto eventos = sefaz->chamadas(u("envEvento"));
  ASSERT_EQ(eventos.size(), 2);
  EXPECT_EQ(eventos[0].assinaturaOk, 1);
  for (const QString& campo : {u("<chNFe>") + outraChave + u("</chNFe>"), u("<nProt>135260000000011</nProt>"),
                               u("<CNPJ>12345678000195</CNPJ>")})
    EXPECT_TRUE(eventos[0].mensagem.contains(campo)) << campo.toStdString();
  // The stored invoice, which has another key, is untouched.
  EXPECT_EQ(status(), u("I"));
}

TEST_F(DialogoChave, EachMissingOrBadValueStopsTheSending) {
  // Each row has one bad value and two good ones, so the notice can come from that value alone. A
  // null key stands for the valid one, while an empty string is a key left blank.
  const struct {
    const char* chave;
    const char* protocolo;
    const char* justificativa;
    const char* aviso;
  } casos[] = {
      {"", "135260000000011", "Justificativa suficiente", "Chave de acesso está em branco. Por favor verifique!"},
      {"123", "135260000000011", "Justificativa suficiente", "Chave de acesso Inválida. Por favor verifique!"},
      {nullptr, "", "Justificativa suficiente", "Numero do Protocolo está em branco. Por favor verifique!"},
      {nullptr, "1352600", "Justificativa suficiente", "Numero de Protocolo Inválido. Por favor verifique!"},
      {nullptr, "135260000000011", " ", "Justificativa está em branco. Por favor verifique!"},
      {nullptr, "135260000000011", "curta", "Justificativa está com menos de 15 caracteres. Por favor verifique!"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.aviso);
    CancelamentoNFe canc(*emissor, emissor->componente);
    TFCANCELAMENTOCHAVEACESSO d(*emissor, canc);
    d.VChaveAcesso->setText(caso.chave ? u(caso.chave) : outraChave);
    d.VProtocolo->setText(u(caso.protocolo));
    d.rJustificativa->setPlainText(u(caso.justificativa));
    sharedtest::ScriptedDialogs s;
    aviso(s, u(caso.aviso));
    // The handler is called directly because the button is disabled for a blank field or a short
    // justification, and a click on a disabled button does nothing. The checks must therefore hold
    // in the handler too.
    d.btnEnviarClick();
  }
  // Counted once over all the rows: no bad value got as far as a request.
  EXPECT_TRUE(sefaz->chamadas().isEmpty());
}

}  // namespace
