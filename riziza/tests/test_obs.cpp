// The note of the pet-shop order statement: it starts with the company's message; "Aplicar" hands the memo's
// text (edited or not, at most 255 characters), "Sair" and the close box hand none.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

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

}  // namespace
}  // namespace riziza::teste
