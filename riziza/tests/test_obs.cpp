// The note of the pet-shop order statement: it starts with the company's message; "Aplicar" hands the memo's
// text (edited or not, at most 255 characters), "Sair" and the close box hand none.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "riziza/obs.h"
#include "riziza/tests/filacarga.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

TEST(Observacao, AplicarHandsTheNoteSairAndTheCloseBoxNone) {
  Venda v;
  execSemFila(v.inst.db(), "UPDATE EMPRESA SET EMP_MENSAGEM = 'VOLTE SEMPRE' WHERE EMP_CODIGO = '01'");
  {
    TFObs d(*v.venda);
    EXPECT_EQ(d.windowTitle(), "[1026] VENDRINO - Observação");
    EXPECT_EQ(d.MemObs->toPlainText(), "VOLTE SEMPRE");
    d.MemObs->setPlainText(QString(300, u'x'));
    EXPECT_EQ(d.MemObs->toPlainText().size(), 255);
  }
  const auto digita = [](QDialog& d) { d.findChild<QPlainTextEdit*>("MemObs")->setPlainText("ENTREGAR A TARDE"); };
  struct Caso {
    const char* nome;
    std::function<void(vd::DialogScript&)> responde;
    QString nota;
  };
  const Caso casos[] = {
      {"Aplicar unchanged", [](vd::DialogScript& s) { s.press("Aplicar"); }, "VOLTE SEMPRE"},
      {"Aplicar edited", [&](vd::DialogScript& s) { s.act(digita).press("Aplicar"); }, "ENTREGAR A TARDE"},
      {"Sair", [&](vd::DialogScript& s) { s.act(digita).press("Sair"); }, ""},
      {"close box", [](vd::DialogScript& s) { s.closeBox(); }, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    v.inst.dialogos->expect("[1026] VENDRINO - Observação", std::nullopt);
    c.responde(*v.inst.dialogos);
    EXPECT_EQ(PedeObservacaoImpressao(*v.venda), c.nota);
    v.inst.dialogos->verifyDone();
  }
}

// The sale's pet-shop statement asks the note first and prints what the operator chose: the company's message
// as edited after "Aplicar", no note after "Sair".
TEST(Observacao, ThePetShopStatementPrintsTheNoteChosen) {
  Venda v;
  Database& db = v.inst.db();
  execSemFila(db, "UPDATE EMPRESA SET EMP_MENSAGEM = 'VOLTE SEMPRE' WHERE EMP_CODIGO = '01'");
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_DATA, PEDV_VLRDESCONTO) VALUES ('01', "
      "'000042', '000001', '2026-03-10', 0)");
  db.exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_QTDE, "
      "PEDVI_VALORUNIT, PEDVI_VALORTOTAL) VALUES ('01', '000042', '0000001', 1, 2, 21.9, 43.8)");
  const auto digita = [](QDialog& d) { d.findChild<QPlainTextEdit*>("MemObs")->setPlainText("BANHO E TOSA NA SEXTA"); };
  struct Caso {
    const char* nome;
    std::function<void(vd::DialogScript&)> responde;
    bool impressa;
  };
  const Caso casos[] = {
      {"Aplicar", [&](vd::DialogScript& s) { s.act(digita).press("Aplicar"); }, true},
      {"Sair", [&](vd::DialogScript& s) { s.act(digita).press("Sair"); }, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pet.pdf");
    v.inst.dialogos->expect("[1026] VENDRINO - Observação", std::nullopt);
    c.responde(*v.inst.dialogos);
    ImprimePedidoPetShop(*v.venda, "000042", 1, {impressao::SaidaRelatorio::Modo::Pdf, pdf});
    v.inst.dialogos->verifyDone();
    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(impresso.contains("Arroz tipo 1 5kg")) << impresso.toStdString();
    EXPECT_EQ(impresso.contains("BANHO E TOSA NA SEXTA"), c.impressa) << impresso.toStdString();
    EXPECT_FALSE(impresso.contains("VOLTE SEMPRE"));
  }
  EXPECT_EQ(v.gravacao->logs.size(), 2);
}
}  // namespace
}  // namespace riziza::teste
