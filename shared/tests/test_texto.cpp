/*
 * Checks text, number and document helpers through tables of input and expected output, with no
 * database. Most tests call a function directly and compare the result, and the wrong CPFs also
 * need a scripted dialog for their message. The phone mask test works on real edit controls, and
 * the scrambling test on a temporary program folder holding a settings file. In that last test the
 * key must be reset after each change of the file, before the new value is checked.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/editmask.h"
#include "shared/tests/sharedtest.h"
#include "shared/texto.h"
#include "tests/support/fixtures.h"

using namespace funcoes;
using sharedtest::u;

namespace {

// Accented vowels become plain capitals even when they were lower case, but ç stays as it is while
// Ç becomes C. Each sign turns into one blank instead of being removed, so the positions of the
// following characters do not move.
TEST(TiraAcento, FoldsLettersToCapitalsAndSignsToBlanksKeepingTheLength) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Ação", "AçAo"},
      {"Rua São João, 12-B", "Rua SAo JoAo  12 B"},
      {"", ""},
      {"Ïï", "II"},
      {"ÇÃÂÁÀÄãâáàä", "CAAAAAAAAAA"},
      {"ÊÉÈêéè ÎÌÍÏîìíï", "EEEEEE IIIIIIII"},
      {"ÕÔÓÒÖõôóòö ÛÚÙÜûúùü Ññ", "OOOOOOOOOO UUUUUUUU NN"},
      // The 32 signs become blanks; E with diaeresis, apostrophe, at, slashes, tilde and circumflex stay.
      {"!\"#$%&()*+,-.:;<=>?[]_`{|}§¨ª¬´º", "                                "},
      {"Ëë'@/\\~^ç", "Ëë'@/\\~^ç"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TiraAcento(u(c.in)), u(c.out)) << c.in;
    // The sizes are compared as QString units; in UTF-8 bytes an accented letter would be longer
    // than its replacement.
    EXPECT_EQ(TiraAcento(u(c.in)).size(), u(c.in).size()) << c.in;
  }
}

TEST(ValorPorExtenso, ExamplesOfTheReceipts) {
  const struct {
    double v;
    const char* words;
  } cases[] = {
      {0, "zero"},
      {1, "um real"},
      {2, "dois reais"},
      {100, "cem reais"},
      {101, "cento e um reais"},
      {110, "cento e dez reais"},
      {115.50, "cento e quinze reais e cinquenta centavos"},
      {1000, "um mil reais"},
      {1001, "um mil, um real"},
      {1100, "um mil, cem reais"},
      {21000, "vinte e um mil reais"},
      {1000000, "um milhão de reais"},
      {2000000, "dois milhões de reais"},
      {1234567.89,
       "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e oitenta e nove centavos"},
      {0.01, "um centavo"},
      {0.50, "cinquenta centavos"},
      {1e15, "Erro: valor superior a 999 trilhões."},
      {999999999999999,
       "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, novecentos e noventa e nove "
       "milhões, novecentos e noventa e nove mil, novecentos e noventa e nove reais"},
      {1000000001, "um bilhão, um real"},
      {3000000.15, "três milhões de reais e quinze centavos"},
      {0.995, "um real"},
      {-2, "menos dois reais"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValorPorExtenso(c.v), u(c.words)) << c.v;
}

// Cuts go toward zero, so -2.789 becomes -2.78 and not -2.79. A currency mark and thousand dots
// are accepted when reading a value, but text without a number throws.
TEST(Numeros, ConversionsAndCuts) {
  EXPECT_DOUBLE_EQ(TextoParaValor(u("R$ 1.234,56")), 1234.56);
  EXPECT_DOUBLE_EQ(TextoParaValor(u("R$ 12,5")), 12.5);
  EXPECT_THROW(TextoParaValor(u("R$ abc")), ErroConversao);
  EXPECT_DOUBLE_EQ(TruncaDecimais(2.789, 2), 2.78);
  EXPECT_DOUBLE_EQ(TruncaDecimais(-2.789, 2), -2.78);
  EXPECT_DOUBLE_EQ(SemFracao(-3.7), -3);
  EXPECT_DOUBLE_EQ(ParteInteira(3.7), 3);
  EXPECT_TRUE(EhInteiro(QVariant(u("123"))));
  EXPECT_FALSE(EhInteiro(QVariant(u("12,5"))));
  // All digits, but above 2147483647, so it does not fit a 32-bit integer.
  EXPECT_FALSE(EhInteiro(QVariant(u("9999999999"))));
  EXPECT_EQ(IfThenVariant(true, 1, 2).toInt(), 1);
  // The condition may be text: False written as a string chooses the second value.
  EXPECT_EQ(IfThenVariant(u("False"), 1, 2).toInt(), 2);
}

TEST(Texto, FillsCutsAndCleans) {
  EXPECT_EQ(CompletaZeros(u("123"), 6), u("000123"));
  // Text that is not a number comes back unchanged, without zeros in front.
  EXPECT_EQ(CompletaZeros(u("12a"), 6), u("12a"));
  EXPECT_EQ(CompletaZeros(u("   "), 6), u("   "));
  // The second argument selects the filling: 0 puts zeros on the left, D blanks on the right and E
  // blanks on the left. An unknown letter changes nothing, and a text already longer than the
  // width is not cut.
  EXPECT_EQ(Preenche(u("12"), u("0"), 5), u("00012"));
  EXPECT_EQ(Preenche(u("12"), u("D"), 5), u("12   "));
  EXPECT_EQ(Preenche(u("12"), u("E"), 5), u("   12"));
  EXPECT_EQ(Preenche(u("123456"), u("0"), 5), u("123456"));
  EXPECT_EQ(Preenche(u("12"), u("X"), 5), u("12"));
  EXPECT_EQ(RemoveVirgulaFinal(u("a,b,")), u("a,b"));
  // Accented letters are dropped, not converted: ç and ã vanish from the first word, while blanks
  // stay.
  EXPECT_EQ(SomenteLetras(u("Ação 12-B!")), u("Ao B"));
  EXPECT_EQ(RemoveAcentos(u("Açúcar Ñandú, São-Paulo."), false), u("Acucar Nandu, Sao-Paulo."));
  EXPECT_EQ(RemoveAcentos(u("Açúcar Ñandú, São-Paulo."), true), u("Acucar Nandu SaoPaulo"));
  // The two cuts differ when the separator is missing: TextoAntesDe returns the whole text and
  // TextoAteUltimo an empty one.
  EXPECT_EQ(TextoAntesDe(u("abc=def"), u'='), u("abc"));
  EXPECT_EQ(TextoAntesDe(u("abc"), u'='), u("abc"));
  EXPECT_EQ(TextoAteUltimo(u("C:\\a\\b.txt"), u'\\'), u("C:\\a\\"));
  EXPECT_EQ(TextoAteUltimo(u("arquivo.txt"), u'\\'), QString());
  EXPECT_EQ(ContaPontos(u("1.2.3")), 2);
  EXPECT_EQ(ContaPontos(u("")), 0);
  EXPECT_EQ(ByteParaHex(0x0A), u("0A"));
  EXPECT_EQ(ByteParaHex(255), u("FF"));
  // The input is read as characters, not as hexadecimal digits: C has code 67, and AB joins 0x41
  // and 0x42 into 0x4142. Empty text gives no value.
  EXPECT_EQ(TextoHexParaInteiro(u("C")), 67);
  EXPECT_EQ(TextoHexParaInteiro(u("AB")), 0x4142);
  EXPECT_FALSE(TextoHexParaInteiro(u("")).has_value());
}

// An empty field counts as valid, also when only the mask's punctuation is there. A wrong check
// digit and a number typed with punctuation are both refused, each with its own message.
TEST(Documentos, CpfCheckDigitsAndMessages) {
  sharedtest::ScriptedDialogs script;
  EXPECT_TRUE(ValidaCPF(u("52998224725")));
  EXPECT_TRUE(ValidaCPF(u("")));
  EXPECT_TRUE(ValidaCPF(u("   .   .   -  ")));
  script->expect(u("Atenção!"), u("C.P.F. Inválido !")).press(u("OK"));
  EXPECT_FALSE(ValidaCPF(u("52998224724")));
  script->expect(u("Atenção!"), u("Valor informado não é válido!")).press(u("OK"));
  EXPECT_FALSE(ValidaCPF(u("529.982.247-25")));
}

// With no kind given, the digit count decides: 11 make a CPF and 14 a CNPJ. A text that fits
// neither gives an empty result, while a phone of unsuitable length comes back unchanged.
TEST(Documentos, Layouts) {
  const struct {
    const char* in;
    const char* kind;
    const char* out;
  } docs[] = {
      {"52998224725", "", "529.982.247-25"},
      {"529.982.247-25", "F", "529.982.247-25"},
      {"11222333000181", "", "11.222.333/0001-81"},
      {"11.222.333/0001-81", "J", "11.222.333/0001-81"},
      {"529982247251", "", ""},
      {"123", "X", ""},
  };
  for (const auto& d : docs) EXPECT_EQ(FormataCpfCnpj(u(d.in), u(d.kind)), u(d.out)) << d.in;
  EXPECT_EQ(FormataCEP(u("87020-000")), u("87020-000"));
  EXPECT_EQ(FormataCEP(u("87020000")), u("87020-000"));
  const struct {
    const char* in;
    const char* out;
  } fones[] = {
      {"04433334444", "(044)3333-4444"}, {"4433334444", "(44)3333-4444"},    {"044999998888", "(044)99999-8888"},
      {"333344445", "333344445"},        {"(44)3333-4444", "(44)3333-4444"},
  };
  for (const auto& f : fones) EXPECT_EQ(FormataTelefone(u(f.in)), u(f.out)) << f.in;
  // Eleven digits can mean two things, and the first digit settles it. A leading 0 means a
  // three-digit area code and an eight-digit number; otherwise the area code has two digits and
  // the number nine.
  const struct {
    const char* in;
    const char* out;
  } mascaras[] = {
      {"4433334444", "(44)3333-4444"},
      {"44999998888", "(44)99999-8888"},
      {"04433334444", "(044)3333-4444"},
      {"044999998888", "(044)99999-8888"},
      {"  ", ""},
  };
  for (const auto& m : mascaras) EXPECT_EQ(MascaraTelefone(u(m.in)), u(m.out)) << m.in;
}

// Digits are weighted 1 and 3 in turn. For 789100031550 the sum is 73, so the check digit is 7,
// which completes it to 80. A text one digit short is merely invalid, but a letter among thirteen
// characters throws.
TEST(Documentos, Ean13) {
  EXPECT_TRUE(ValidaEAN13(u("7891000315507")));
  EXPECT_TRUE(ValidaEAN13(u("4006381333931")));
  EXPECT_FALSE(ValidaEAN13(u("7891000315508")));
  EXPECT_FALSE(ValidaEAN13(u("789100031550")));
  EXPECT_THROW(ValidaEAN13(u("78910A0315507")), ErroConversao);
}

// Only controls with tag 100 are touched when the whole form is adjusted. F fits the mask to the
// number held, and E gives a loose mask for typing.
TEST(Documentos, PhoneMasksOfTheForm) {
  QWidget form;
  auto* tagged = new vd::MaskEdit(&form);
  tagged->setProperty("tag", 100);
  tagged->setMaskedText(u("04433334444"));
  auto* other = new vd::MaskEdit(&form);
  AjustaMascarasTelefone(&form, u("F"));
  EXPECT_EQ(tagged->editMask(), u("(999)9999-9999;0;_"));
  EXPECT_EQ(other->editMask(), QString());
  AjustaMascarasTelefone(&form, u("E"));
  EXPECT_EQ(tagged->editMask(), u("(99)999999999;0;_"));
  // Empty text gets the typing mask even with F, as there is no length to judge by. A leading 0
  // chooses the three-digit area code, even for an incomplete number.
  const struct {
    const char* text;
    const char* mask;
  } cases[] = {{"", "(99)999999999;0;_"},
               {"0443333", "(999)9999-9999;0;_"},
               {"4433334444", "(99)9999-9999;0;_"},
               {"44999998888", "(99)99999-9999;0;_"}};
  for (const auto& c : cases) {
    AjustaMascaraTelefone(u(c.text), other, u("F"));
    EXPECT_EQ(other->editMask(), u(c.mask)) << c.text;
  }
}

// Each character is combined with the key by XOR, so applying the same function twice restores the
// text. With key 32, a (97) becomes A (65).
TEST(Embaralha, ReversibleWholeAndConfigurable) {
  vd::test::TempProgramFolder pasta;
  DefineChaveEmbaralhamento(std::nullopt);
  EXPECT_EQ(ChaveEmbaralhamento(), kChaveEmbaralhamentoPadrao);
  // The last text starts with the key's own character, which turns into a zero character. QString
  // keeps its length apart from the content, so nothing is lost there.
  const QString senhas[] = {u("abc123"), u("Çédula"), QString(150, u'x'), u(""),
                            QString(QChar(kChaveEmbaralhamentoPadrao)) + u("z")};
  for (const QString& s : senhas) {
    const QString e = EmbaralhaTexto(s);
    EXPECT_EQ(e.size(), s.size());
    if (!s.isEmpty()) {
      EXPECT_NE(e, s);
    }
    EXPECT_EQ(EmbaralhaTexto(e), s);
  }
  EXPECT_EQ(EmbaralhaTexto(u("abc")), u("~}|"));  // the stored form the other programs write
  // The buffer is changed in place, so it has to be a writable array and not a pointer to a
  // literal.
  char buf[] = "abc";
  EXPECT_STREQ(EmbaralhaPChar(buf), "~}|");
  EXPECT_STREQ(EmbaralhaPChar(buf), "abc");

  pasta.write("ConfigBanco.ini", "[SEGURANCA]\r\nChaveSenha=32\r\n");
  // Passing no value drops the key in use, so the next request reads the file just written.
  DefineChaveEmbaralhamento(std::nullopt);
  EXPECT_EQ(ChaveEmbaralhamento(), 32);
  EXPECT_EQ(EmbaralhaTexto(u("abc")), u("ABC"));
  // A key of 0 would leave the text readable, so it is treated as not set and the default applies.
  pasta.write("ConfigBanco.ini", "[SEGURANCA]\r\nChaveSenha=0\r\n");
  DefineChaveEmbaralhamento(std::nullopt);
  EXPECT_EQ(ChaveEmbaralhamento(), kChaveEmbaralhamentoPadrao);
  DefineChaveEmbaralhamento(std::nullopt);
}

}  // namespace
