// The voiding dialog on the main form: the automatic run of the command line, the operator's range with the
// dialog cleared afterwards, the dialog that does not open without the service, and its edits.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "nfevendrino/finutilizar.h"
#include "nfevendrino/fnfe.h"
#include "nfevendrino/tests/sefaznfe.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Takes the voiding of invoice numbers from the main form to a loopback SEFAZ and back to the
// invoice table. Setup supplies what a successful run needs: the DANFE templates, the connected
// component, and scripted answers for the service status and the voiding. A test then breaks one
// of these or sets the command line's number, and starts the automatic run or the operator's
// button. The outcome is judged by the calls SEFAZ received and by the rows left in the table.
class DialogoInutilizar : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    nfetest::copiaRelatoriosDANFE(pasta);
    nfetest::ligaSefaz(emissor->componente, *sefaz, pasta.path(), pki);
    sefaz->roteiro("consStatServ", {[](const fixtures::Chamada&) { return nfetest::statusServico(); }});
    sefaz->roteiro("inutNFe", {[](const fixtures::Chamada&) {
                     return nfetest::inutilizado(102, u("Inutilização de número homologado"), u("135260000000040"));
                   }});
  }
  // Gives one text per invoice row, such as "000123|NC|Z" for number, type and NF-e status.
  // Trimming keeps column padding out of the comparison, and the table must be empty before a
  // voiding for the expected lists to hold.
  QStringList numeros() const {
    QStringList r;
    for (const QVariantList& l :
         c->select(u("SELECT NF_NUMERO, NF_TIPO, NF_STATUSNFE FROM NFISCAL ORDER BY NF_NUMERO")).rows)
      r << l[0].toString().trimmed() + u'|' + l[1].toString().trimmed() + u'|' + l[2].toString().trimmed();
    return r;
  }
};

TEST_F(DialogoInutilizar, TheAutomaticRunVoidsTheCommandLinesNumberWithoutAQuestion) {
  tipo("NC");
  // The leading zero is dropped for SEFAZ, which gets 123, and the stored row is padded to six
  // digits, 000123.
  emissor->argumentos.NumeroInutilizar = u("0123");
  TFNFe f(*emissor);
  sharedtest::ScriptedDialogs s;
  s->expect(u("VENDRINO - Nota Fiscal do Consumidor Eletrônica - Inutilizar Numeração"), std::nullopt)
      .check([](QDialog& d) {
        auto& inut = static_cast<TFInutilizar&>(d);
        // Voided at its showing, then cleared and closing by its timer.
        EXPECT_TRUE(inut.Timer1->isActive());
        EXPECT_TRUE(inut.EdtNumInicial->text().isEmpty());
        EXPECT_EQ(inut.LblAmbiente->text(), u("Ambiente: Homologação"));
      });
  // Returns once the dialog's own timer has closed it; the script presses no button.
  f.pcdInutNFe();
  EXPECT_EQ(numeros(), QStringList{u("000123|NC|Z")});
  const auto chamadas = sefaz->chamadas(u("inutNFe"));
  ASSERT_EQ(chamadas.size(), 1);
  EXPECT_TRUE(chamadas[0].mensagem.contains(u("<mod>65</mod><serie>2</serie><nNFIni>123</nNFIni>")));
  EXPECT_TRUE(sefaz->chamadas(u("consStatServ")).isEmpty());  // no status query before the automatic run
  // The component keeps what it sends and gets in the issuer folder's own voiding folder.
  const QString inu = pasta.filePath(u("Arquivos Emissor NFCe/PathInu"));
  // With type NC the paths lie under the NFC-e issuer folder, not the NF-e one.
  EXPECT_EQ(emissor->componente.Configuracoes().Arquivos().PathInu, inu);
  EXPECT_EQ(emissor->componente.Configuracoes().Arquivos().PathEvento, pasta.filePath(u("Arquivos Emissor NFCe/PathEvento")));
  EXPECT_EQ(emissor->componente.Configuracoes().Arquivos().PathNFe, pasta.filePath(u("Arquivos Emissor NFCe/XMLs")));
}

// Without the DANFE template neither way voids anything: the notice, no status query, no dialog, and the
// program ends by its timer (also by the operator's button).
TEST_F(DialogoInutilizar, WithoutTheDanfeTemplateNothingIsVoidedAndTheProgramEnds) {
  QDir(pasta.filePath(u("Report"))).removeRecursively();
  // The mix of \r and \r\n is part of the expected text, and the folder is written in the
  // platform's native form as the notice shows it.
  const QString aviso = u("Atenção!\rDiretório [Report] não existe no seguinte caminho: \r\n") +
                        QDir::toNativeSeparators(QDir(pasta.path()).absolutePath()) +
                        u(".\r\nCrie o diretório antes de continuar.\r\r");
  for (const bool automatico : {false, true}) {
    SCOPED_TRACE(automatico ? "automatic" : "by the operator");
    tipo(automatico ? "NC" : "NF");
    emissor->argumentos.NumeroInutilizar = automatico ? u("123") : QString();
    TFNFe f(*emissor);
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, aviso).press(u("OK"));
    automatico ? f.pcdInutNFe() : f.Btn_InutilizarClick();
    // Verified inside the loop, so that the notice is known to have appeared in this pass before
    // the form's timer is looked at.
    s->verifyDone();
    EXPECT_TRUE(f.Timer1->isActive());
  }
  EXPECT_TRUE(sefaz->chamadas(u("consStatServ")).isEmpty());
  EXPECT_TRUE(sefaz->chamadas(u("inutNFe")).isEmpty());
  EXPECT_TRUE(numeros().isEmpty());
}

TEST_F(DialogoInutilizar, TheOperatorsRangeIsVoidedAndTheDialogCleared) {
  TFNFe f(*emissor);
  sharedtest::ScriptedDialogs s;
  s->expect(u("VENDRINO - Nota Fiscal Eletrônica - Inutilizar Numeração"), std::nullopt).act([&](QDialog& d) {
    auto& inut = static_cast<TFInutilizar&>(d);
    inut.CBAno->setCurrentText(u("2026"));
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    // The focus events are sent by hand, so the test does not depend on the window really getting
    // the focus. Entering the empty model field fills in 55.
    QCoreApplication::sendEvent(inut.EdtModelo, &entra);
    EXPECT_EQ(inut.EdtModelo->text(), u("55"));
    inut.EdtSerie->setText(u("1"));
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    // Leaving the series field pads it to three digits: 1 becomes 001.
    QCoreApplication::sendEvent(inut.EdtSerie, &sai);
    EXPECT_EQ(inut.EdtSerie->text(), u("001"));
    inut.EdtNumInicial->setText(u("5"));
    inut.EdtNumFinal->setText(u("6"));
    inut.MJustificativa->setPlainText(u("Falha técnica no sistema emissor"));
    // The progress line tells the step the voiding is at.
    s->expect(std::nullopt, u("Faixa Inutilizada com Sucesso!\rProtocolo: 135260000000040\r\r"))
        .check([&inut](QDialog&) {
          EXPECT_TRUE(inut.PMensagem->isVisibleTo(&inut));
          EXPECT_EQ(inut.PMensagem->text(), u("Processado com Sucesso!"));
        })
        .press(u("OK"));
    // Both notices are scripted from inside the open dialog because their checks need its progress
    // line. They must be in place before the click below, which raises them in this order: SEFAZ's
    // protocol first, then the end of the database step.
    s->expect(std::nullopt, u("Inutilização concluida com sucesso!\r\r"))
        .check([&inut](QDialog&) { EXPECT_EQ(inut.PMensagem->text(), u("Criando Registro no Banco de Dados...")); })
        .press(u("OK"));
    inut.BtnInutilizar->click();
    EXPECT_FALSE(inut.PMensagem->isVisibleTo(&inut));
    // Index -1 means that no year is selected, so the next voiding has to choose one again.
    EXPECT_EQ(inut.CBAno->currentIndex(), -1);
    for (QLineEdit* e : {inut.EdtModelo, inut.EdtSerie, inut.EdtNumInicial, inut.EdtNumFinal})
      EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(inut.BtnInutilizar->isEnabled());
    // Unlike the automatic run, the operator's dialog stays open after the voiding and has to be
    // closed here.
    d.reject();
  });
  f.Btn_InutilizarClick();
  // The range 5 to 6 goes out as a single request but leaves one voided row per number.
  EXPECT_EQ(numeros(), QStringList({u("000005|NF|Z"), u("000006|NF|Z")}));
  // The operator's way asks for the service status once; the automatic run skips that query.
  EXPECT_EQ(sefaz->chamadas(u("consStatServ")).size(), 1);
  const auto chamadas = sefaz->chamadas(u("inutNFe"));
  ASSERT_EQ(chamadas.size(), 1);
  // SEFAZ takes the year in two digits, so 2026 is sent as 26.
  EXPECT_TRUE(chamadas[0].mensagem.contains(u("<ano>26</ano>")));
}

TEST_F(DialogoInutilizar, WithoutTheServiceOrTheRightTheDialogDoesNotOpen) {
  TFNFe f(*emissor);
  {
    // The status query fails: its message, and no dialog.
    sefaz->roteiro("consStatServ", {[](const fixtures::Chamada&) {
                     return fixtures::Resposta{503, u("indisponível")};
                   }});
    sharedtest::ScriptedDialogs s;
    // Title and text are left open: the test fixes that the failure is told, not its wording.
    s->expect(std::nullopt, std::nullopt).press(u("OK"));
    f.Btn_InutilizarClick();
  }
  {
    tiraDireito("4.32.02.006");
    sharedtest::ScriptedDialogs s;
    // The blocked notice is the one dialog expected: the right is tested before a status query
    // could bring its own message.
    s->expect(std::nullopt, u("Operação Bloqueada")).press(u("OK"));
    f.Btn_InutilizarClick();
  }
  EXPECT_TRUE(sefaz->chamadas(u("inutNFe")).isEmpty());
  EXPECT_TRUE(numeros().isEmpty());
}

// A command line whose number is none: the click stops with its notice and the dialog still closes itself.
TEST_F(DialogoInutilizar, AnAutomaticRunWithoutANumberSendsNothing) {
  tipo("NC");
  emissor->argumentos.NumeroInutilizar = u("12a");
  TFNFe f(*emissor);
  sharedtest::ScriptedDialogs s;
  // The dialog is scripted before the notice although both belong to the same showing, and its
  // timer must be running even though the voiding stopped, or nobody would close the unattended
  // run.
  s->expect(std::nullopt, std::nullopt).check([](QDialog& d) {
    EXPECT_TRUE(static_cast<TFInutilizar&>(d).Timer1->isActive());
  });
  aviso(s, u("Atenção!\rInforme os números inicial e final da faixa."));
  f.pcdInutNFe();
  EXPECT_TRUE(sefaz->chamadas(u("inutNFe")).isEmpty());
  EXPECT_TRUE(numeros().isEmpty());
}

}  // namespace
