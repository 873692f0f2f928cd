/*
 * Checks the text helpers of textotxt.h on literal inputs, with no database or fixture: cleaning
 * of text, extraction of digits, number and date formatting, and the character check for foreign
 * documents. The table-driven tests loop over pairs of input and expected output and stream the
 * input into the failure message. The helpers are free functions and the tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "nfevendrino/tests/imprime.h"
#include "nfevendrino/textotxt.h"
#include "shared/tests/sharedtest.h"

using namespace nfevendrino;

namespace {

using sharedtest::u;

TEST(TextoTXT, CleaningFoldsAccentsDropsTheLayoutsSignsAndJoinsBlanks) {
  // Blanks left over by a dropped sign are joined too: "a ~ b" gives "a b". Folding has limits:
  // "Ärger" keeps its Ä while "Ü" becomes "U".
  const struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"São João", "Sao Joao"}, {"Nº 10", "N 10"},      {"a|b", "ab"},
      {"Rua <A>", "Rua A"},     {"a  b", "a b"},        {"a   b", "a b"},
      {"a ~ b", "a b"},         {"__x", "x"},           {"´`x", "x"},
      {"Ärger", "Ärger"},       {"D'Ávila", "D'Avila"}, {"AÇÃO ÊXITO ñandu Ü", "ACAO EXITO nandu U"},
      {"{\"x\"}¨¬^°ª", "x"},    {" borda ", " borda "}, {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(LimpaCaracteres(u(c.entrada)), u(c.saida)) << c.entrada;
  // Unlike LimpaCaracteres, which keeps the blanks around " borda ", this one also trims the ends.
  EXPECT_EQ(TextoLimpo(u("  ~ Loja  ")), u("Loja"));
}

TEST(TextoTXT, DigitsAndTheTextBeforeTheComma) {
  EXPECT_EQ(SomenteNumeros(u("12.345.678/0001-95")), u("12345678000195"));
  EXPECT_EQ(SomenteNumeros(u("ISENTO")), u(""));
  EXPECT_EQ(TextoAntesDaVirgula(u("Rua das Flores, 120")), u("Rua das Flores"));
  EXPECT_EQ(TextoAntesDaVirgula(u("Rua das Flores")), u("Rua das Flores"));
  EXPECT_EQ(TextoAntesDaVirgula(u(", 120")), u(""));
}

TEST(TextoTXT, NumbersCarryTheSettingsDecimalsWithAPoint) {
  // As a double, 1.005 lies slightly below its decimal value, so rounding the plain binary value
  // would give 1.00; "1.01" is expected.
  const struct {
    int decimais;
    double valor;
    const char* texto;
  } casos[] = {{3, 1234.5, "1234.500"}, {2, 0.125, "0.13"},       {2, 1.005, "1.01"},
               {6, 2.5, "2.500000"},    {4, -3.14159, "-3.1416"}, {2, 1234567.891, "1234567.89"},
               {2, 0, "0.00"}};
  for (const auto& c : casos) EXPECT_EQ(FormataDecimaisTXT(c.decimais, c.valor), u(c.texto)) << c.valor;
  EXPECT_EQ(FormataCasasDecimais(2, 1234.5), u("1234,50"));
  EXPECT_EQ(FormataCasasDecimais(4, 0.5), u("0,5000"));
  EXPECT_FALSE(FormataCasasDecimais(5, 1.0).has_value());
}

TEST(TextoTXT, DatesInTheLayoutsFormAndTextsThatAreNoDateRefused) {
  EXPECT_EQ(FormataDataTXT(QDate(2016, 3, 5)), u("2016-03-05"));
  EXPECT_EQ(FormataDataTXT(u("05/03/2016")), u("2016-03-05"));
  EXPECT_THROW(FormataDataTXT(QVariant()), ErroDataTXT);
  EXPECT_THROW(FormataDataTXT(u("31/02/2016")), ErroDataTXT);
}

TEST(TextoTXT, ForeignDocumentCharacters) {
  EXPECT_TRUE(ValidaCaracteresIEExterior(u("AB-12/3(4)")));
  EXPECT_TRUE(ValidaCaracteresIEExterior(u("")));
  EXPECT_TRUE(ValidaCaracteresIEExterior(u("x+y.z:1")));
  EXPECT_FALSE(ValidaCaracteresIEExterior(u("AB 12")));
  EXPECT_FALSE(ValidaCaracteresIEExterior(u("AB_12")));
  EXPECT_FALSE(ValidaCaracteresIEExterior(u("Ç12")));
}

}  // namespace
