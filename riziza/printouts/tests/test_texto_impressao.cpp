// The amount in capital words over fixed lines, and the folding of long texts into a printer's column.
#include <gtest/gtest.h>

#include <stdexcept>

#include "riziza/printouts/dobra.h"
#include "riziza/printouts/extensos.h"

using namespace riziza::extensos;
using riziza::impressao::DobraTexto;

TEST(Extensos, WordsBeforeLayout) {
  const struct {
    double valor;
    const char* palavras;
  } casos[] = {
      {1.00, " UM REAL  "},
      {100.00, " CEM REAIS  "},
      {115.00, " CENTO E QUINZE REAIS  "},
      {21.00, " VINTE E UM REAIS  "},
      // The spelling of eighty is the language's, not the old table's misspelling.
      {80.00, " OITENTA REAIS  "},
      {1000.00, " UM MIL REAIS  "},
      {1001.00, " UM MIL E UM REAIS  "},
      {2000000.00, " DOIS MILHOES REAIS  "},
      {0.50, " CINQUENTA CENTAVOS "},
      {0.01, " UM CENTAVO "},
      {0.00, "  "},
      {1234.56, " UM MIL DUZENTOS E TRINTA E  QUATRO REAIS  E CINQUENTA E  SEIS CENTAVOS "},
      {12.12, "  DOZE REAIS  E  DOZE CENTAVOS "},
      // A billion and more are spelt, not dropped or read from the wrong digits.
      {1000000000.00, " UM BILHAO REAIS  "},
      {1000000001.00, " UM BILHAO UM REAIS  "},
      {2500000000.00, " DOIS BILHOES QUINHENTOS MILHOES REAIS  "},
      {10000000000.00, " DEZ BILHOES REAIS  "},
      {1000000000000.00, " UM TRILHAO REAIS  "},
      {999999999999999.0,
       " NOVECENTOS E NOVENTA E  NOVE TRILHOES NOVECENTOS E NOVENTA E  NOVE BILHOES "
       "NOVECENTOS E NOVENTA E  NOVE MILHOES NOVECENTOS E NOVENTA E  NOVE MIL E NOVECENTOS E "
       "NOVENTA E  NOVE REAIS  "},
  };
  for (const auto& c : casos) EXPECT_EQ(Extenso("", c.valor, "").toStdString(), std::string(c.palavras)) << c.valor;
  EXPECT_EQ(Extenso("PAGUE", 2, "EM DINHEIRO", Moeda::Dolar), "PAGUE DOIS DOLARES  EM DINHEIRO");
  EXPECT_EQ(Extenso("", 1, "", Moeda::Cruzeiro), " UM CRUZEIRO  ");
  EXPECT_THROW(Extenso("", 1e15, ""), std::out_of_range);
  EXPECT_THROW(Extenso("", -1, ""), std::out_of_range);
}

TEST(Extensos, LinesOfFixedWidthFilledWithThePattern) {
  const QString fill = QString(" #").repeated(40);
  QStringList l = ExtensoEmLinhas("", 1234.56, "", 3, 80, " #", 3);
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(l[0], " UM MIL DUZENTOS E TRINTA E   QUATRO  REAIS    E  CINQUENTA  E    SEIS  CENTAVOS");
  EXPECT_EQ(l[1], fill);
  EXPECT_EQ(l[2], fill);

  // Too short to widen: the fill follows at once.
  l = ExtensoEmLinhas("", 1.00, "", 3, 80, " #", 0);
  EXPECT_EQ(l[0], (" UM REAL" + fill).left(80));

  // A long amount is cut at fixed positions, in the middle of a word; the fill follows the words.
  l = ExtensoEmLinhas("", 987654321.99, "", 3, 80, " #", 3);
  EXPECT_TRUE(l[0].endsWith("QUATRO MIL TREZE")) << l[0].toStdString();
  EXPECT_TRUE(l[1].startsWith("NTOS E VINTE E UM REAIS  E NOVENTA E  NOVE CENTAVOS # #")) << l[1].toStdString();
  EXPECT_EQ(l[2], QString("# ").repeated(40));
  for (const QString& s : l) EXPECT_EQ(s.size(), 80);

  // Nothing but the fill for zero; a slice ending with "." is not widened.
  EXPECT_EQ(ExtensoEmLinhas("", 0, "", 2, 10, "*"), (QStringList{"**********", "**********"}));
  EXPECT_EQ(JustificaLinhas("AB CD.", 1, 8, "-"), (QStringList{"AB CD.--"}));
  EXPECT_EQ(JustificaLinhas("AB CD", 1, 8, "-"), (QStringList{"AB    CD"}));
  EXPECT_EQ(JustificaLinhas("ABCDEF", 1, 8, "-"), (QStringList{"ABCDEF--"}));
}

TEST(DobraTexto, LinesEndAfterABlankAndLongWordsAreCut) {
  const struct {
    QString texto;
    int largura;
    QStringList linhas;
  } casos[] = {
      {"PARAFUSO PORCA ARRUELA", 10, {"PARAFUSO ", "PORCA ", "ARRUELA   "}},
      {"CURTO", 10, {"CURTO     "}},
      {"", 4, {"    "}},
      // A word longer than the line: cut at the width instead of never moving on.
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", 10, {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY     "}},
      {"AB CDEFGHIJKLMNOPQ", 10, {"AB ", "CDEFGHIJKL", "MNOPQ     "}},
  };
  for (const auto& c : casos) EXPECT_EQ(DobraTexto(c.texto, c.largura), c.linhas) << c.texto.toStdString();
  // Every character is printed, whatever the text.
  const QString longo = QString("X").repeated(500) + " Y " + QString("Z").repeated(90);
  EXPECT_EQ(DobraTexto(longo, 42).join("").trimmed(), longo);
}
