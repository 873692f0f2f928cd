// Access key, code validations, text cleaning, decimals and compressed documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/xml/auxiliar.h"

namespace vd::nfe {
namespace {

TEST(ChaveAcesso, CheckDigitMatchesIndependentVectors) {
  // Vectors computed apart with modulo 11, weights 2 to 9 from the right.
  const std::pair<const char*, int> casos[] = {
      {"3516121122233300018155001000000123100000001", 2},
      {"4316111122233300018165001000004567190000000", 6},
      {"5206050853052800018455000000015430100055378", 0},
  };
  // For the first base the weighted sum is 339; 339 mod 11 = 9, and 11 - 9 = 2. The third gives
  // 606 with remainder 1, and as 11 - 1 = 10 is not a single digit, its check digit is 0.
  for (const auto& [base, dv] : casos) {
    // Starts at a value no check digit can have, so a call that leaves it untouched fails the
    // comparison.
    int d = -1;
    EXPECT_TRUE(CalcularDigitoChave(d, QString::fromLatin1(base)));
    EXPECT_EQ(d, dv) << base;
  }
  // One digit short of the 43 needed. Starting from 7 shows that a refused call also resets the
  // output to 0.
  int d = 7;
  EXPECT_FALSE(CalcularDigitoChave(d, QString(42, u'1')));
  EXPECT_EQ(d, 0);
}

TEST(ChaveAcesso, BuildsKeysFromTheirParts) {
  QString chave;
  ASSERT_TRUE(
      MontarChaveNFe(chave, 35, 12345678, QStringLiteral("11.222.333/0001-81"), QDate(2016, 12, 10), 1, 1234, 1, 55));
  // The 46 characters are the prefix NFe, state 35, year and month 1612, the 14 digits of the
  // CNPJ, model 55, series 001, number 000001234, emission type 1 and code 12345678. The check
  // digit that follows is left to ValidarChaveAcesso, which accepts the prefix.
  EXPECT_EQ(chave.left(46), QStringLiteral("NFe3516121122233300018155001000001234112345678"));
  EXPECT_TRUE(ValidarChaveAcesso(chave));
  // An issuer with a CPF: its 11 digits followed by three zeros.
  ASSERT_TRUE(MontarChaveNFe(chave, 35, 1, QStringLiteral("111.444.777-35"), QDate(2016, 1, 5), 1, 1, 1, 55));
  // Offset 9 skips the prefix (3), the state (2) and the year and month (4).
  EXPECT_EQ(chave.mid(9, 14), QStringLiteral("11144477735000"));
  // -1 derives the code from the number, always the same; -2 is the code 0.
  QString a, b;
  MontarChaveNFe(a, 35, -1, QStringLiteral("11222333000181"), QDate(2016, 1, 5), 1, 42, 1, 55);
  MontarChaveNFe(b, 35, -1, QStringLiteral("11222333000181"), QDate(2016, 1, 5), 1, 42, 1, 55);
  EXPECT_EQ(a, b);
  // The numeric code starts at 38: 3 + 2 + 4 + 14 + 2 + 3 + 9 + 1 characters come before it.
  EXPECT_EQ(a.mid(38, 8).toInt(), DerivarCodigoNumerico(42));
  MontarChaveNFe(a, 35, -2, QStringLiteral("11222333000181"), QDate(2016, 1, 5), 1, 42, 1, 55);
  EXPECT_EQ(a.mid(38, 8), QStringLiteral("00000000"));
  // 0 draws a random code that is never 0.
  std::set<QString> vistos;
  for (int i = 0; i < 20; ++i) {
    MontarChaveNFe(a, 35, 0, QStringLiteral("11222333000181"), QDate(2016, 1, 5), 1, 42, 1, 55);
    EXPECT_NE(a.mid(38, 8).toInt(), 0);
    vistos.insert(a);
  }
  // A single draw proves nothing about randomness, so it is enough that twenty draws do not all
  // coincide.
  EXPECT_GT(vistos.size(), 1u);
  // The string still holds the last key from the loop, so the empty result shows that a failed
  // build clears it.
  EXPECT_FALSE(MontarChaveNFe(a, 35, 1, QStringLiteral("1"), QDate(), 1, 1, 1, 55));
  EXPECT_TRUE(a.isEmpty());
}

TEST(ChaveAcesso, ValidationAndExtraction) {
  const QString ok = QStringLiteral("35161211222333000181550010000001231000000012");
  EXPECT_TRUE(ValidarChaveAcesso(ok));
  // Spaces between the groups, as keys are often printed, are ignored.
  EXPECT_TRUE(ValidarChaveAcesso(QStringLiteral("3516 1211 2223 3300 0181 5500 1000 0001 2310 0000 0012")));
  // The right check digit is 2; the first 43 digits are kept and just the last one is made wrong.
  EXPECT_FALSE(ValidarChaveAcesso(ok.left(43) + u'3'));
  EXPECT_FALSE(ValidarChaveAcesso(ok.left(43)));
  // The code is the eight digits before the check digit, here 00000001.
  EXPECT_EQ(ExtrairCodigoNumericoChave(ok, 3.10), 1);
  EXPECT_EQ(ExtrairDigitoChave(ok), 2);
  EXPECT_THROW(ExtrairDigitoChave(QStringLiteral("NFeX")), EConvertError);
}

TEST(Validacoes, DocumentsAndCodes) {
  EXPECT_TRUE(ValidarCNPJ(QStringLiteral("11.222.333/0001-81")));
  EXPECT_FALSE(ValidarCNPJ(QStringLiteral("11222333000182")));
  EXPECT_TRUE(ValidarCPF(QStringLiteral("111.444.777-35")));
  EXPECT_FALSE(ValidarCPF(QStringLiteral("11144477736")));
  EXPECT_EQ(CodigoUFParaSigla(35), QStringLiteral("SP"));
  // The regular code of DF is 53, yet 91 must resolve to it as well.
  EXPECT_EQ(CodigoUFParaSigla(91), QStringLiteral("DF"));
  EXPECT_EQ(CodigoUFParaSigla(99), QString());
  // 0 means that there is no code. EX gets it although ValidarUF accepts EX as a state, and lower
  // case gets it because the lookup is case sensitive.
  EXPECT_EQ(SiglaUFParaCodigo(QStringLiteral("EX")), 0);
  EXPECT_EQ(SiglaUFParaCodigo(QStringLiteral("sp")), 0);
  EXPECT_EQ(SiglaUFParaCodigo(QStringLiteral("RS")), 43);
  EXPECT_TRUE(ValidarUF(QStringLiteral("EX")));
  EXPECT_FALSE(ValidarUF(QStringLiteral("XX")));
  EXPECT_EQ(ValidarCodigoPais(1058), 1);
  EXPECT_EQ(ValidarCodigoPais(132), 1);  // read as 0132
  // The result is a number, not a flag: 1 for a known country and -1 for this unknown one, so
  // using it as a condition would accept both.
  EXPECT_EQ(ValidarCodigoPais(9999), -1);
  EXPECT_TRUE(ValidarCodigoMunicipio(9999999));
  // The last digit is a modulo 10 check: 355030 with weights 1 and 2 in turn gives 3 + 1 + 5 + 0 +
  // 3 + 0 = 12, hence 8. 9999999 and 2201919 do not satisfy that rule and are accepted as
  // exceptions.
  EXPECT_TRUE(ValidarCodigoMunicipio(3550308));
  EXPECT_FALSE(ValidarCodigoMunicipio(3550309));
  EXPECT_FALSE(ValidarCodigoMunicipio(355030));
  EXPECT_TRUE(ValidarCodigoMunicipio(2201919));
  EXPECT_FALSE(ValidarCodigoMunicipio(2201918));  // shares the first six digits of an accepted code
  // The text is year then month, so 1513 asks for month 13.
  EXPECT_FALSE(ValidarAnoMes(QStringLiteral("1513")));
  EXPECT_TRUE(ValidarAnoMes(QStringLiteral("1512")));
  // The item is passed as a number without its point: 107 is 1.07, while 714 would be 7.14, which
  // is not accepted.
  EXPECT_TRUE(ValidarItemListaServico(107));
  EXPECT_FALSE(ValidarItemListaServico(714));
  EXPECT_TRUE(ValidarInscricaoSuframa(QStringLiteral("161234569")));
  EXPECT_FALSE(ValidarInscricaoSuframa(QStringLiteral("16123456")));
}

// These checks compare the year inside a number with the current one, so the clock is fixed first;
// with the real clock the accepted numbers would age and the test would start to fail.
TEST(Validacoes, ForeignTradeNumbersFollowTheClock) {
  teste::fixarRelogio();  // 2016
  EXPECT_TRUE(ValidaNumeroDI(QStringLiteral("21612345672")));
  EXPECT_FALSE(ValidaNumeroDI(QStringLiteral("21612345673")));
  // The year is the second and third digits: 16 in the accepted number, 12 here.
  EXPECT_FALSE(ValidaNumeroDI(QStringLiteral("21212345672")));  // year 12 is too old
  EXPECT_TRUE(ValidaNumeroRE(QStringLiteral("161234567001")));
  EXPECT_FALSE(ValidaNumeroRE(QStringLiteral("161234567000")));
  EXPECT_TRUE(ValidaNumeroDrawback(QStringLiteral("161234569")));
  // The longer form is the nine-digit number with two more digits in front.
  EXPECT_TRUE(ValidaNumeroDrawback(QStringLiteral("99161234569")));
  EXPECT_TRUE(ValidaRECOPI(QStringLiteral("20161210123456789030")));
  EXPECT_FALSE(ValidaRECOPI(QStringLiteral("20161210123456789031")));
}

TEST(Texto, PreparationAndDecoding) {
  // One input covers several steps: accents are removed, repeated spaces collapse, the line break
  // becomes a semicolon, the ends are trimmed and the five XML characters are escaped.
  EXPECT_EQ(PrepararTextoXML(true, QStringLiteral("  Ação  <b> & \"x\"  'y'\r\nfim "), true, true),
            QStringLiteral("Acao &lt;b&gt; &amp; &quot;x&quot; &#39;y&#39;;fim"));
  // The cedilla has a plain counterpart and becomes c; å is dropped, and the space left before it
  // is trimmed.
  EXPECT_EQ(PrepararTextoXML(false, QStringLiteral("ç å"), true, false), QStringLiteral("c"));
  EXPECT_EQ(PrepararTextoXML(false, QStringLiteral("ção"), false, false), QStringLiteral("ção"));
  // Decoding goes through the text once. A second pass would turn the result into a bare < and
  // change what the author of the text had escaped.
  EXPECT_EQ(DecodificarEntidadesXML(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
  EXPECT_EQ(DecodificarEntidadesXML(QStringLiteral("&#x41;&quot;")), QStringLiteral("A\""));
  EXPECT_THROW(DecodificarEntidadesXML(QStringLiteral("&#xZZ;")), EConvertError);
  // With the flag set, purely numeric house numbers are padded to three digits; other text is
  // kept, and without the flag the value is just trimmed.
  EXPECT_EQ(AjustarNumeroEndereco(true, QStringLiteral("7")), QStringLiteral("007"));
  EXPECT_EQ(AjustarNumeroEndereco(true, QStringLiteral("12")), QStringLiteral("012"));
  EXPECT_EQ(AjustarNumeroEndereco(true, QStringLiteral("S/N")), QStringLiteral("S/N"));
  EXPECT_EQ(AjustarNumeroEndereco(false, QStringLiteral(" 7 ")), QStringLiteral("7"));
  EXPECT_EQ(ExtrairEntre(QStringLiteral("a<x>b</x>"), QStringLiteral("<x>"), QStringLiteral("</x>")),
            QStringLiteral("b"));
  EXPECT_EQ(ExtrairEntre(QStringLiteral("abc"), QStringLiteral("<x>"), QStringLiteral("</x>")), QString());
  // Too long a number keeps its rightmost digits, so the width is a hard limit and not a minimum.
  EXPECT_EQ(IntToStrZero(12345, 3), QStringLiteral("345"));
  EXPECT_TRUE(TextoEmLista(QStringLiteral("obsCont xCampo=\"a\""), QStringLiteral("|obsCont|obsFisco|")));
  EXPECT_FALSE(TextoEmLista(QStringLiteral("obs"), QStringLiteral("|obsCont|")));
}

TEST(Texto, ATagIsInAListWhenItStartsWithOneOfItsEntries) {
  const struct {
    const char *tag, *lista;
    bool esta;
  } casos[] = {
      {"obsFisco xCampo=\"b\"", "|obsCont|obsFisco|", true},  // the second entry
      {"infNFe versao=\"3.10\"", "infNFe versao", true},      // an entry without bars
      {"det nItem=\"1\"", "|obsCont|det", true},              // the last entry without its bar
      {"?xml version", "||?xml version||", true},             // empty entries skipped
      {"Obscont", "|obsCont|", false},                        // case counts
      {"det", "|detExport|", false},                          // an entry longer than the tag
      {"", "|a|", false},
      {"a", "", false},
      {"a", "|||", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TextoEmLista(QString::fromUtf8(c.tag), QString::fromUtf8(c.lista)), c.esta) << c.tag << " / " << c.lista;
}

// 1.005 has no exact binary form and is stored slightly below, so rounding the raw double would
// give 1.00. Expecting 1.01 means the decimal text of the value is what gets rounded. 0.125 is an
// exact tie and must go up, and a negative that rounds to zero loses its sign.
TEST(Decimais, FixedPlacesRoundHalfAwayFromZero) {
  const std::tuple<double, int, const char*> casos[] = {
      {10, 2, "10.00"},
      {1.005, 2, "1.01"},
      {-1.005, 2, "-1.01"},
      {0.125, 2, "0.13"},
      {12.5, 10, "12.5000000000"},
      {0, 2, "0.00"},
      {-0.001, 2, "0.00"},
      {999.995, 2, "1000.00"},
      {1e15, 2, "1000000000000000.00"},
      {0.0000001, 4, "0.0000"},
      {123456.789, 3, "123456.789"},
      {0.5, 0, "1"},
  };
  for (const auto& [v, casas, esperado] : casos)
    EXPECT_EQ(FormatarDecimal(v, casas), QString::fromLatin1(esperado)) << v;
  EXPECT_EQ(FormatarDecimal(*Currency::parse(u"1.2345"), 2), QStringLiteral("1.23"));
  EXPECT_EQ(FormatarDecimal(*Currency::parse(u"1.2345"), 10), QStringLiteral("1.2345000000"));
  // Amounts: rounded half away from zero, sign only when something is left, zeros past four places.
  const struct {
    const char16_t* valor;
    int casas;
    const char* esperado;
  } montantes[] = {{u"0", 2, "0.00"},
                   {u"-0.004", 2, "0.00"},
                   {u"-0.005", 2, "-0.01"},
                   {u"0.005", 2, "0.01"},
                   {u"-12.3456", 3, "-12.346"},
                   {u"19.9", 0, "20"},
                   {u"-0.4", 0, "0"},
                   {u"7", 6, "7.000000"},
                   {u"-1.5", 10, "-1.5000000000"},
                   {u"922337203685477.5807", 4, "922337203685477.5807"},
                   {u"-922337203685477.5807", 2, "-922337203685477.58"}};
  // The last two rows sit at the edge of a 64-bit integer holding four decimals, where adding a
  // rounding half before the division would overflow.
  for (const auto& m : montantes)
    EXPECT_EQ(FormatarDecimal(*Currency::parse(QStringView(m.valor)), m.casas), QString::fromLatin1(m.esperado))
        << QString::fromUtf16(m.valor).toStdString() << " " << m.casas;
  // raw counts ten-thousandths, so 1.5 is 15000. A comma works as the decimal mark, but the next
  // text mixes a thousands point with it and is refused.
  EXPECT_EQ(LerCurrency(QStringLiteral("1,5"))->raw(), 15000);
  EXPECT_FALSE(LerDouble(QStringLiteral("1.000,50")).has_value());
  // Every text reads as Qt's own conversion reads it, the amounts of the layouts and the odd forms alike.
  for (const char* texto : {"18.5500000000", "0.1", "-0.3", "37.10", "0", "-0", "007.50", "1,5", " 2.25 ",
                            "922337203685477.5807", "0.30000000000000004", "123456789012345678901234567890",
                            "1e400", "+1.5", "1.", ".5", "-.5", "1-2", "--1", "-", ".", "1.2.3", "١٢"}) {
    SCOPED_TRACE(texto);
    QString t = QString::fromUtf8(texto).trimmed();
    // Repeats the trimming and the comma rule on the Qt side, so both conversions see the same
    // text.
    t.replace(u',', u'.');
    bool ok = false;
    const double esperado = t.toDouble(&ok);
    const auto lido = LerDouble(QString::fromUtf8(texto));
    // Qt accepts more forms than LerDouble should, such as exponents, so the expectation narrows
    // its verdict to digits, signs and at most one point.
    const bool aceito = ok && t.count(u'.') <= 1 && !t.isEmpty() &&
                        std::all_of(t.begin(), t.end(), [](QChar c) {
                          return c.isDigit() || c == u'.' || c == u'-' || c == u'+';
                        });
    ASSERT_EQ(lido.has_value(), aceito);
    // Comparing bytes is stricter than ==: it tells -0 from 0 and catches a difference in the last
    // bit.
    if (lido) EXPECT_EQ(std::memcmp(&*lido, &esperado, sizeof esperado), 0) << *lido << " " << esperado;
  }
}

TEST(Datas, OffsetOfTheConfiguredZone) {
  teste::fixarRelogio();
  EXPECT_EQ(GetUTC(), QStringLiteral("-03:00"));
  EXPECT_EQ(DateTimeTodhUTC(teste::dataHora(2016, 5, 10, 10, 20, 30)), QStringLiteral("2016-05-10T10:20:30-03:00"));
  // 5 * 3600 + 1800 = 19800 seconds, a positive offset with a half hour, so sign and minutes are
  // both checked.
  setFusoHorario(QTimeZone(5 * 3600 + 1800));
  EXPECT_EQ(GetUTC(), QStringLiteral("+05:30"));
  // The zone is shared by the process; without this, tests that run later would see +05:30.
  teste::fixarRelogio();
}

TEST(Compactacao, InflatesBase64GzipWithinTheCap) {
  const QByteArray doc = QByteArrayLiteral("<resNFe><chNFe>1</chNFe></resNFe>");
  const QString b64 = CompactarGzipBase64(doc);
  EXPECT_EQ(DescompactarBase64Gzip(b64), doc);
  // Cutting the text in half leaves an incomplete stream. Together with the next two lines it
  // covers three failures, which all raise the same exception: truncated data, characters outside
  // Base64, and valid Base64 that is not gzip.
  EXPECT_THROW(DescompactarBase64Gzip(b64.left(b64.size() / 2)), EConvertError);
  EXPECT_THROW(DescompactarBase64Gzip(QStringLiteral("@@@@")), EConvertError);
  EXPECT_THROW(DescompactarBase64Gzip(QString::fromLatin1(QByteArrayLiteral("not gzip").toBase64())), EConvertError);
  // A small member that inflates past the cap is refused instead of filling memory.
  const QString bomba = CompactarGzipBase64(QByteArray(1 << 20, 'A'));
  // A mebibyte of one repeated letter packs into under 10000 characters, so the input size says
  // little about the output size.
  EXPECT_LT(bomba.size(), 10000);
  // The cap of 65536 bytes lies below the 1048576 that would come out. With 2097152 allowed, the
  // same text inflates in full, so it is the cap and not the data that causes the refusal.
  EXPECT_THROW(DescompactarBase64Gzip(bomba, 64 * 1024), EConvertError);
  EXPECT_EQ(DescompactarBase64Gzip(bomba, 2 << 20).size(), 1 << 20);
}

}  // namespace
}  // namespace vd::nfe
