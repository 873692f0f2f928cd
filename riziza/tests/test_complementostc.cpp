// The Transaction Centre's complementary data of a card operator: the texts the operator line names are asked,
// their lengths checked against its limits when the dialog is left (a refusal keeps it open on the text), and
// the holder's two texts handed back one after the other.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "riziza/complport.h"
#include "riziza/complproduto.h"
#include "riziza/tests/vendateste.h"

namespace riziza::teste {
namespace {

// An operator line with the three complements' limits (two digits each) and captions at their columns.
QString linhaOperador(const char* min1, const char* max1, const char* legenda1, const char* min2, const char* max2,
                      const char* legenda2, const char* minP, const char* maxP, const char* legendaP) {
  QString l(110, u' ');
  auto poe = [&](int coluna, const QString& t) { l.replace(coluna - 1, t.size(), t); };
  poe(1, "07TRNCENTRE");
  poe(30, QString(min1) + max1);
  poe(34, QString(legenda1).leftJustified(20));
  poe(55, QString(min2) + max2);
  poe(59, QString(legenda2).leftJustified(20));
  poe(80, QString(minP) + maxP);
  poe(84, QString(legendaP).leftJustified(20));
  return l;
}

const QString kMenor = "Dados inválidos, menor que :05 caracteres!";
const QString kMaior = "Dados inválidos, maior que :10 caracteres!";

TEST(ComplementosTC, TheHoldersTextsAreCheckedWhenTheDialogIsLeft) {
  Venda v;
  vd::DialogScript& dialogos = *v.inst.dialogos;
  TFComplPort d(*v.venda, linhaOperador("05", "10", "MATRICULA", "00", "04", "DIGITO", "00", "00", ""));
  EXPECT_EQ(d.windowTitle(), "[1022] VENDRINO - Dados Complementares");
  EXPECT_EQ(d.LblComp1->text(), "MATRICULA");
  EXPECT_EQ(d.LblComp2->text(), "DIGITO");
  EXPECT_TRUE(d.Edt_Compl1->isEnabled());
  struct Caso {
    QString texto1, texto2, aviso;
  };
  const Caso casos[] = {
      {"ABC", "", kMenor},
      {"ABCDEFGHIJKL", "", kMaior},
      {"ABCDEFG", "12345", "Dados inválidos, maior que :04 caracteres!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso.toStdString());
    d.Edt_Compl1->setText(c.texto1);
    d.Edt_Compl2->setText(c.texto2);
    mensagem(dialogos, c.aviso);
    d.BtnSair->click();
    dialogos.verifyDone();
    EXPECT_EQ(d.result(), 0);                   // still open
    EXPECT_EQ(d.Edt_Compl1->text(), c.texto1);  // what was typed stays
  }
  d.Edt_Compl1->setText("ABCDEFG");
  d.Edt_Compl2->setText("CD");
  d.BtnSair->click();
  EXPECT_EQ(d.result(), int(vd::mrOk));
  EXPECT_EQ(d.Complemento, "ABCDEFGCD");
  // Both texts one after the other.
  TFComplPort livre(*v.venda, linhaOperador("00", "10", "MATRICULA", "00", "10", "DIGITO", "00", "00", ""));
  livre.Edt_Compl1->setText("AB");
  livre.Edt_Compl2->setText("CD");
  livre.BtnSair->click();
  EXPECT_EQ(livre.Complemento, "ABCD");
}

// A text the operator leaves without caption is not asked, and its limits cannot hold the dialog.
TEST(ComplementosTC, ATextNotAskedDoesNotHoldTheDialog) {
  Venda v;
  TFComplPort d(*v.venda, linhaOperador("02", "10", "CPF", "03", "05", "", "00", "00", ""));
  EXPECT_FALSE(d.Edt_Compl2->isEnabled());
  EXPECT_TRUE(d.Edt_Compl2->isHidden());
  d.Edt_Compl1->setText("AB");
  d.BtnSair->click();
  EXPECT_EQ(d.result(), int(vd::mrOk));
  EXPECT_EQ(d.Complemento, "AB");
}

TEST(ComplementosTC, TheProductsTextFollowsItsLimits) {
  Venda v;
  vd::DialogScript& dialogos = *v.inst.dialogos;
  struct Caso {
    const char *minimo, *maximo, *texto;
    QString aviso;
  };
  const Caso casos[] = {
      {"00", "05", "", ""},                                             // a minimum of 00 lets an empty text through
      {"00", "00", "A", "Dados inválidos, maior que :00 caracteres!"},  // a maximum of 00 refuses any text
      {"02", "05", "LOTE1", ""},
      {"  ", "  ", "", ""},  // blank limits count as 0
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.minimo) + c.maximo + c.texto);
    TFComplProduto d(*v.venda, linhaOperador("00", "00", "", "00", "00", "", c.minimo, c.maximo, "LOTE"));
    EXPECT_EQ(d.windowTitle(), "[1023] VENDRINO - Dados Complementares Prod.");
    EXPECT_EQ(d.Label1->text(), "LOTE");
    d.Edt_Compl->setText(c.texto);
    if (!c.aviso.isEmpty()) mensagem(dialogos, c.aviso);
    d.BtnSair->click();
    dialogos.verifyDone();
    EXPECT_EQ(d.result(), c.aviso.isEmpty() ? int(vd::mrOk) : 0);
    EXPECT_EQ(d.Complemento, c.texto);
  }
}

}  // namespace
}  // namespace riziza::teste
