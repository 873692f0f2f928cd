// The invoice's TXT file read back into the NF-e document: every record into its group, the file the
// generation writes from stored rows read and written as XML that the official schema accepts, the faults
// of the reading mended, and bad lines refused with their line number.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "nfe/document/tests/xsd.h"
#include "nfe/document/xml/nfew.h"
#include "nfevendrino/geracaoxml.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/leitortxt.h"
#include "nfevendrino/tests/banconfe.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "shared/contexto.h"
#include "shared/tests/sharedtest.h"
#include "tests/support/fixtures.h"

using namespace nfevendrino;
using namespace vd::nfe;

namespace {

using sharedtest::u;
using vd::Currency;

// The parse result is dereferenced without a check, so the literal has to be a well-formed amount.
Currency C(const char* s) {
  return *Currency::parse(QString::fromLatin1(s));
}

// Builds the bytes as the reader gets them: a UTF-8 byte order mark, then lines that are
// nevertheless in Windows-1252, each closed by CR LF, the last one too. Accented text such as
// "Operação" therefore takes one byte per letter after a mark that announces UTF-8.
QByteArray arquivo(const QStringList& linhas) {
  QByteArray b("\xEF\xBB\xBF");
  for (const QString& l : linhas) b += vd::cp1252::encode(l) + "\r\n";
  return b;
}

// An NF-e of one item as the generation writes it; each test changes or adds the lines it is about.
QStringList nota() {
  return {u("NOTAFISCAL|1"),
          u("A|3.10|NFe35160312345678000195550010000000771000000771|"),
          u("B|35|00000077|VENDA DE MERCADORIA|0|55|1|77|2016-03-05|2016-03-06|10:30:00|1|3550308|1|1|1|1|1|3|3.10||"
            "||Operação presencial|2|0"),
          u("C|Loja Centro Comercio Ltda|LOJA CENTRO|111222333444||1234|4711302|3||"),
          u("C02|12345678000195"),
          u("C05|Rua Sao Bento|100||Centro|3550308|SAO PAULO|SP|01010000|||1133334444"),
          u("E|Mercado Bom Preco Ltda|ISENTO||9|"),
          u("E02|98765432000110"),
          u("E05|Rua das Flores|120|Sala 2|Jardim Botanico|3304557|RIO DE JANEIRO|RJ|20000000|1058|Brasil|2122223333"),
          u("H|1|lote 7"),
          u("I|FAB-1|7891000100103|ARROZ|10063021||5102|UN|2.000|10.555|21.11|7891000100103|UN|2.000|10.555||||"
            "|1|||||||||||"),
          u("M"),
          u("N"),
          u("N02|0|00|3|21.11|12.0000|2.53|"),
          u("W"),
          u("W02|21.11|2.53|0.00|0.00|21.11|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|21.11|0.00")};
}

// Holds the reading's two inputs besides the file: a frozen clock and the context. A test changes
// contexto first and then calls ler or erro, which read it at the moment of the call. GoogleTest
// builds a new fixture for each test, so no setting passes from one to the next.
class LeituraTXT : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file has only the day of issue and the reading adds the time, so the expected timestamp
    // is exact only with the clock stopped at 14:15:16.
    relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2016, 3, 5), QTime(14, 15, 16)));
    vd::setClock(relogio);
  }
  // The clock is global to the process; left in place it would freeze the time for the tests that
  // run afterwards.
  void TearDown() override { vd::setClock(nullptr); }
  // Goes through the encoded bytes, not the strings, so the byte order mark, the character set and
  // the line ends are exercised by every test that uses it.
  TNFe ler(const QStringList& linhas) { return LeTXT(arquivo(linhas), contexto); }
  // The reading's error for the lines: its line number and its text.
  std::pair<int, QString> erro(const QStringList& linhas) {
    try {
      ler(linhas);
    } catch (const ErroLeituraTXT& e) {
      return {e.linha, e.texto};
    }
    // A reading that succeeds gives -1 and no text, which no case expects, so a bad line that is
    // accepted fails the comparison.
    return {-1, QString()};
  }

  std::shared_ptr<vd::FixedClock> relogio;
  ContextoLeitura contexto;
};

TEST_F(LeituraTXT, TheHeaderRecordsFillIdentificationIssuerAndRecipient) {
  contexto.verProc = u("Vendrino 5.1");
  auto& ref = contexto.referencias.Add();
  // The referenced key reaches the document through the context. No line of the file carries it,
  // and the verProc set above comes the same way.
  ref.refNFe = u("35160311222333000181650010000001231000000012");
  const TNFe n = ler(nota());
  // One key in three forms: the ID keeps its "NFe" prefix, ChaveAcesso drops it, and the file name
  // is the bare key followed by "-NFe.xml".
  EXPECT_EQ(n.infNFe.ID, u("NFe35160312345678000195550010000000771000000771"));
  EXPECT_EQ(ChaveAcesso(n), u("35160312345678000195550010000000771000000771"));
  EXPECT_EQ(NomeArquivoXML(n), u("35160312345678000195550010000000771000000771-NFe.xml"));
  const TIde& ide = n.Ide;
  EXPECT_EQ(ide.cUF, 35);
  EXPECT_EQ(ide.cNF, 77);
  EXPECT_EQ(ide.natOp, u("VENDA DE MERCADORIA"));
  EXPECT_EQ(ide.indPag, ipVista);
  EXPECT_EQ(ide.modelo, 55);
  EXPECT_EQ(ide.serie, 1);
  EXPECT_EQ(ide.nNF, 77);
  // The day of the file with the time of the reading; the exit time as the file carries it.
  EXPECT_EQ(ide.dEmi.toDateTime(), QDateTime(QDate(2016, 3, 5), QTime(14, 15, 16)));
  EXPECT_EQ(ide.dSaiEnt.toDate(), QDate(2016, 3, 6));
  EXPECT_EQ(ide.hSaiEnt.toTime(), QTime(10, 30));
  EXPECT_EQ(ide.tpNF, tnSaida);
  EXPECT_EQ(ide.cMunFG, 3550308);
  EXPECT_EQ(ide.cDV, 1);
  EXPECT_EQ(ide.tpAmb, taProducao);
  EXPECT_EQ(ide.finNFe, fnNormal);
  // The file carries the presence as a text, "Operação presencial", and the reading turns it into
  // the enumerated value.
  EXPECT_EQ(ide.indPres, pcPresencial);
  EXPECT_EQ(ide.idDest, doInterestadual);
  EXPECT_EQ(ide.indFinal, cfNao);
  EXPECT_EQ(ide.tpImp, tiRetrato);
  EXPECT_EQ(ide.verProc, u("Vendrino 5.1"));
  ASSERT_EQ(ide.NFref.Count(), 1);
  EXPECT_EQ(ide.NFref[0].refNFe, ref.refNFe);

  EXPECT_EQ(n.Emit.xNome, u("Loja Centro Comercio Ltda"));
  EXPECT_EQ(n.Emit.CNPJCPF, u("12345678000195"));
  EXPECT_EQ(n.Emit.IE, u("111222333444"));
  EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(n.Emit.EnderEmit.cMun, 3550308);
  // The postal code is held as a number, so "01010000" loses its leading zero here.
  EXPECT_EQ(n.Emit.EnderEmit.CEP, 1010000);
  // C05 leaves the country code empty for the issuer, and 1058 is filled in. The recipient's E05
  // states it.
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(n.Emit.EnderEmit.fone, u("1133334444"));
  // "ISENTO" is no registration number.
  EXPECT_EQ(n.Dest.IE, QString());
  EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);
  EXPECT_EQ(n.Dest.CNPJCPF, u("98765432000110"));
  EXPECT_EQ(n.Dest.EnderDest.xCpl, u("Sala 2"));
  EXPECT_EQ(n.Dest.EnderDest.cMun, 3304557);
  EXPECT_EQ(n.Dest.EnderDest.UF, u("RJ"));
}

// Header values that depend on the document type, on other records or on texts of their own.
TEST_F(LeituraTXT, HeaderCasesByTypeAndText) {
  struct Caso {
    const char* caso;
    // The document type comes from the context, not from the file: the B line keeps its model 55
    // even in the NFC-e case.
    bool nfce;
    std::function<void(QStringList&)> muda;
    std::function<void(const TNFe&)> confere;
  };
  // Replaces one field of the B line. Splitting leaves the record name at index 0, so campo counts
  // from 1 as the reader's error messages do: 9 is the exit date, 16 the environment, 23 the
  // presence and 24 the destination.
  auto linhaB = [](QStringList& l, int campo, const QString& valor) {
    QStringList c = l[2].split(u'|');
    c[campo] = valor;
    l[2] = c.join(u'|');
  };
  // Each case edits a fresh copy of the note and checks only what that edit changes. Several go in
  // pairs that differ in a single input, such as the same E line read as NFC-e and as NF-e, so
  // that the deciding input is plain.
  const Caso casos[] = {
      {"presence in capitals", false, [&](QStringList& l) { linhaB(l, 23, u("OPERAÇÃO PRESENCIAL")); },
       [](const TNFe& n) { EXPECT_EQ(n.Ide.indPres, pcPresencial); }},
      {"presence not in the list", false, [&](QStringList& l) { linhaB(l, 23, QString()); },
       [](const TNFe& n) { EXPECT_EQ(n.Ide.indPres, pcOutros); }},
      {"environment other than 1", false, [&](QStringList& l) { linhaB(l, 16, u("2")); },
       [](const TNFe& n) { EXPECT_EQ(n.Ide.tpAmb, taHomologacao); }},
      {"no exit date", false, [&](QStringList& l) { linhaB(l, 9, QString()); },
       [](const TNFe& n) { EXPECT_TRUE(n.Ide.dSaiEnt.isEmpty()); }},
      {"an NFC-e keeps the recipient's registration out and is issued now", true,
       [](QStringList& l) { l[6] = u("E|Mercado Bom Preco Ltda|123456789012||1|"); },
       [](const TNFe& n) {
         // For an NFC-e three values of the file give way: the registration is left out, the print
         // format becomes the NFC-e one although B says 1, and the exit time is the clock's
         // 14:15:16 in place of B's 10:30:00.
         EXPECT_EQ(n.Dest.IE, QString());
         EXPECT_EQ(n.Ide.tpImp, tiNFCe);
         EXPECT_EQ(n.Ide.hSaiEnt.toTime(), QTime(14, 15, 16));
       }},
      {"an NF-e takes the registration", false,
       [](QStringList& l) { l[6] = u("E|Mercado Bom Preco Ltda|123456789012||1|"); },
       [](const TNFe& n) { EXPECT_EQ(n.Dest.IE, u("123456789012")); }},
      {"a foreign id of an interstate operation is dropped", false,
       [](QStringList& l) { l[6] = u("E|Mercado|ISENTO||9|AB-123 "); },
       [](const TNFe& n) { EXPECT_EQ(n.Dest.idEstrangeiro, QString()); }},
      {"a foreign id of an export is kept trimmed", false,
       [&](QStringList& l) {
         // The foreign id is kept or dropped by B's field 24, on another line. The note has 2
         // there, which drops it in the case above; 3 keeps it, without its trailing space.
         linhaB(l, 24, u("3"));
         l[6] = u("E|Mercado|ISENTO||9|AB-123 ");
       },
       [](const TNFe& n) { EXPECT_EQ(n.Dest.idEstrangeiro, u("AB-123")); }},
      {"pick-up, delivery and those allowed the XML", false,
       [](QStringList& l) {
         // Index 9 is right after the recipient's address and before H. Each insertion moves the
         // rest down one place, so 9 to 12 keep the four records in the order written.
         l.insert(9, u("F|11222333000181|Rua A|1||Centro|3550308|SAO PAULO|SP"));
         l.insert(10, u("G|12345678909|Rua B|2|Fundos|Lapa|3550308|SAO PAULO|SP"));
         l.insert(11, u("GA|11222333000181"));
         l.insert(12, u("GA|12345678909"));
       },
       [](const TNFe& n) {
         EXPECT_EQ(n.Retirada.cMun, 3550308);
         EXPECT_EQ(n.Entrega.xCpl, u("Fundos"));
         // Each GA adds one entry, and both a CNPJ of 14 digits and a CPF of 11 go into the same
         // field.
         ASSERT_EQ(n.autXML.Count(), 2);
         EXPECT_EQ(n.autXML[1].CNPJCPF, u("12345678909"));
       }},
      {"an issuer CNPJ written as C02a", false, [](QStringList& l) { l[4] = u("C02a|11222333000181"); },
       [](const TNFe& n) { EXPECT_EQ(n.Emit.CNPJCPF, u("11222333000181")); }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    // Set on every pass, so the one NFC-e case does not turn those after it into NFC-e readings.
    contexto.nfce = k.nfce;
    QStringList l = nota();
    k.muda(l);
    k.confere(ler(l));
  }
}

// The unit values with the decimals of the DANFE settings, halves away from zero.
TEST_F(LeituraTXT, UnitValuesByTheDecimalsSetting) {
  // The value read is 12.345678. Two decimals give 12.35 and three give 12.346; six keep it whole,
  // and nine add nothing because the file has no more digits.
  const std::pair<int, double> casos[] = {{2, 12.35}, {3, 12.346}, {6, 12.345678}, {9, 12.345678}};
  QStringList l = nota();
  // The unit value for taxation, field 14, is empty here and has to read as 0 instead of being
  // refused or copied from the commercial one.
  l[10] = u("I|FAB-1||ARROZ|10063021||5102|UN|1|12.345678|12.35||UN|1||||||1|||||||||||");
  for (const auto& [decimais, esperado] : casos) {
    SCOPED_TRACE(decimais);
    contexto.decimaisUnitario = decimais;
    const TProd& p = ler(l).Det[0].Prod;
    EXPECT_DOUBLE_EQ(p.vUnCom, esperado);
    EXPECT_DOUBLE_EQ(p.vUnTrib, 0);
  }
}

TEST_F(LeituraTXT, TheItemRecordsMakeTheItemsWithTheirDetail) {
  contexto.decimaisUnitario = 2;
  // Stands for the lookup of a CEST by NCM. It knows a single code, so the first item's CEST shows
  // that the reading asks with the item's NCM.
  contexto.cest = [](const QString& ncm) { return ncm == u"10063021" ? u("1709500") : QString(); };
  QStringList l = nota();
  l.insert(l.indexOf(u("M")),
           u("J|1|9BWZZZ377VT004251|01|PRATA|75|1600|1100|1500|123|01|AP123|3.5|2500|123456789|2016|2015|M|06|01|1|"
             "1|123456|"));
  l.insert(l.indexOf(u("M")), u("K|L-77|10.000|2016-01-10|2018-01-10|35.90"));
  l.insert(l.indexOf(u("M")), u("K|L-78|5.000|2016-02-10|2018-02-10|35.90"));
  l.insert(l.indexOf(u("M")), u("L|1|SN-1||Pistola"));
  // The second item comes before W and so after the first one's tax records. Its H has no text,
  // which shows that "lote 7" is not carried over.
  l.insert(l.indexOf(u("W")), u("H|2|"));
  l.insert(l.indexOf(u("W")),
           u("I|FAB-2||AGUA DE COCO|||5102|UN|1.000|3.00|3.00||UN|1.000|3.00|||0.50||1|123|05/02/2016|Santos|SP|"
             "06/02/2016|EXP-9|1|2|FAB|1,25|PED-7|3"));
  const TNFe n = ler(l);
  ASSERT_EQ(n.Det.Count(), 2);
  const TProd& p = n.Det[0].Prod;
  EXPECT_EQ(p.nItem, 1);
  EXPECT_EQ(p.NCM, u("10063021"));
  EXPECT_EQ(p.CEST, u("1709500"));
  EXPECT_EQ(p.qCom, C("2"));
  // 10.555 with two decimals rounds up to 10.56. The product's total below stays 21.11 as in the
  // file; worked out again from the rounded price it would be 21.12.
  EXPECT_DOUBLE_EQ(p.vUnCom, 10.56);
  EXPECT_EQ(p.vProd, C("21.11"));
  EXPECT_EQ(p.IndTot, itSomaTotalNFe);
  EXPECT_EQ(n.Det[0].infAdProd, u("lote 7"));
  EXPECT_EQ(p.veicProd.chassi, u("9BWZZZ377VT004251"));
  EXPECT_EQ(p.veicProd.Cilin, u("1600"));
  EXPECT_EQ(p.veicProd.nMotor, u("AP123"));
  EXPECT_EQ(p.veicProd.CMT, u("3.5"));
  EXPECT_EQ(p.veicProd.anoMod, 2016);
  EXPECT_EQ(p.veicProd.condVeic, cvAcabado);
  EXPECT_EQ(p.veicProd.cMod, u("123456"));
  // Each K record adds a batch to the same item, so two lines give two entries in file order.
  ASSERT_EQ(p.med.Count(), 2);
  EXPECT_EQ(p.med[1].nLote, u("L-78"));
  EXPECT_EQ(p.med[1].dVal.toDate(), QDate(2018, 2, 10));
  ASSERT_EQ(p.arma.Count(), 1);
  EXPECT_EQ(p.arma[0].tpArma, taUsoRestrito);
  // The barrel number was left empty in the L record and reads as "0".
  EXPECT_EQ(p.arma[0].nCano, u("0"));

  const TProd& q = n.Det[1].Prod;
  EXPECT_EQ(q.nItem, 2);
  // An item without NCM gets 99999999 instead of an empty code.
  EXPECT_EQ(q.NCM, u("99999999"));
  EXPECT_EQ(q.vDesc, C("0.50"));
  EXPECT_EQ(n.Det[1].infAdProd, QString());
  ASSERT_EQ(q.DI.Count(), 1);
  // 05/02/2016 is 5 February; read month first it would be 2 May.
  EXPECT_EQ(q.DI[0].dDi.toDate(), QDate(2016, 2, 5));
  EXPECT_EQ(q.DI[0].cExportador, u("EXP-9"));
  EXPECT_EQ(q.DI[0].adi[0].nSeqAdi, 2);
  EXPECT_EQ(q.DI[0].adi[0].vDescDI, C("1.25"));
  EXPECT_EQ(q.xPed, u("PED-7"));
  EXPECT_EQ(q.nItemPed, u("3"));
  // The W02 discount left empty is the items' discounts.
  QStringList semDesconto = l;
  // With the discount empty the reading has to add up the items. Only the second has one, so the
  // result is 0.50, and the invoice total fits: 21.11 + 3.00 - 0.50 = 23.61.
  semDesconto.last() = u("W02|21.11|2.53|0.00|0.00|24.11|0.00|0.00||0.00|0.00|0.00|0.00|0.00|23.61|0.00");
  EXPECT_EQ(ler(semDesconto).Total.ICMSTot.vDesc, C("0.50"));
}

TEST_F(LeituraTXT, TheTaxRecordsFillTheCurrentItemsGroups) {
  struct Caso {
    const char* caso;
    QStringList linhas;
    std::function<void(const TDetCollectionItem&)> confere;
  };
  // Each case gives only the tax lines of one item, in the order they stand in the file. Where a
  // group is split over several records, as with IPI, PIS and COFINS, the later lines complete
  // what the earlier ones started.
  const Caso casos[] = {
      {"CST 10 with its substitution",
       {u("N03|2|10|0|100.00|18.0000|18.00|4|40.0000|10.0000|126.00|18.0000|4.68|")},
       [](const TDetCollectionItem& i) {
         // The amounts hang together: 100.00 with 40% added and 10% taken off is a base of 126.00;
         // 18% of it is 22.68, less the 18.00 of the own tax leaves 4.68.
         EXPECT_EQ(i.Imposto.ICMS.CST, cst10);
         EXPECT_EQ(i.Imposto.ICMS.orig, oeEstrangeiraAdquiridaBrasil);
         EXPECT_EQ(i.Imposto.ICMS.modBC, dbiMargemValorAgregado);
         EXPECT_EQ(i.Imposto.ICMS.modBCST, dbisMargemValorAgregado);
         EXPECT_EQ(i.Imposto.ICMS.pRedBCST, C("10"));
         EXPECT_EQ(i.Imposto.ICMS.vICMSST, C("4.68"));
       }},
      {"CST 41 relieved for SUFRAMA",
       {u("N06|0|41|3.50|7")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.Imposto.ICMS.CST, cst41);
         // Reason 7 keeps the relieved amount and its reason. The next case has the same 3.50 with
         // reason 9, and there the amount is dropped.
         EXPECT_EQ(i.Imposto.ICMS.vICMSDeson, C("3.50"));
         EXPECT_EQ(i.Imposto.ICMS.motDesICMS, mdiSuframa);
       }},
      {"CST 40 relieved for another reason keeps no relief",
       {u("N06|0|40|3.50|9")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.Imposto.ICMS.CST, cst40);
         EXPECT_EQ(i.Imposto.ICMS.vICMSDeson, Currency());
       }},
      {"CSOSN 201: rates of the simple regime to the cent",
       {u("N10e|0|201|4||0.00|10.006|18.00|13,20|2.56|2.56|")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.Imposto.ICMS.CSOSN, csosn201);
         // The file's 10.006 is held to the cent, giving 10.01. The substitution amount on the
         // same line has a decimal comma, so both separators are read within one record.
         EXPECT_EQ(i.Imposto.ICMS.vBCST, C("10.01"));
         EXPECT_EQ(i.Imposto.ICMS.vICMSST, C("13.20"));
         EXPECT_EQ(i.Imposto.ICMS.vCredICMSSN, C("2.56"));
       }},
      {"IPI taxed with its base and rate",
       {u("O|||||999"), u("O07|50|2.11"), u("O10|21.11|10.0000")},
       [](const TDetCollectionItem& i) {
         // Three records fill one group: O gives the framing code, O07 the situation and the
         // amount, O10 the base and the rate. 10% of 21.11 is the 2.11 already given in O07.
         EXPECT_EQ(i.Imposto.IPI.cEnq, u("999"));
         EXPECT_EQ(i.Imposto.IPI.CST, ipi50);
         EXPECT_EQ(i.Imposto.IPI.vBC, C("21.11"));
         EXPECT_EQ(i.Imposto.IPI.pIPI, C("10"));
       }},
      {"IPI not taxed",
       {u("O|||||999"), u("O08|53")},
       [](const TDetCollectionItem& i) { EXPECT_EQ(i.Imposto.IPI.CST, ipi53); }},
      {"import tax with an empty IOF",
       {u("P|100.00|5.00|12.00|")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.Imposto.II.vII, C("12"));
         // An empty last field counts as zero, not as a missing value.
         EXPECT_EQ(i.Imposto.II.vIOF, Currency());
       }},
      {"PIS of another situation, with its substitution apart",
       {u("Q"), u("Q05|99|0.35"), u("Q07|21.11|1.6500"), u("R02|10.00|0.6500")},
       [](const TDetCollectionItem& i) {
         // Q05 gives the situation and amount, Q07 the base and rate. R02 goes to a group of its
         // own, so its 10.00 and 0.65 leave the 21.11 and 1.65 of the item's own PIS untouched.
         EXPECT_EQ(i.Imposto.PIS.CST, pis99);
         EXPECT_EQ(i.Imposto.PIS.vPIS, C("0.35"));
         EXPECT_EQ(i.Imposto.PIS.pPIS, C("1.65"));
         EXPECT_EQ(i.Imposto.PISST.pPis, C("0.65"));
         EXPECT_EQ(i.Imposto.PISST.vBc, C("10"));
       }},
      {"COFINS 99 in the writer's order keeps its base",
       {u("S"), u("S05|99|1.60"), u("S07|21.11|7.6000")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.Imposto.COFINS.CST, cof99);
         EXPECT_EQ(i.Imposto.COFINS.vBC, C("21.11"));
         EXPECT_EQ(i.Imposto.COFINS.pCOFINS, C("7.6"));
       }},
      {"COFINS base before the situation is cleared by it",
       {u("S"), u("S07|21.11|7.6000"), u("S05|99|1.60")},
       [](const TDetCollectionItem& i) {
         // The situation record clears the group before filling it, so a base read earlier is lost
         // and only the amount 1.60 remains. The order S05 then S07 is therefore part of the
         // format.
         EXPECT_EQ(i.Imposto.COFINS.vBC, Currency());
         EXPECT_EQ(i.Imposto.COFINS.vCOFINS, C("1.60"));
       }},
      {"COFINS not taxed",
       {u("S"), u("S04|06")},
       [](const TDetCollectionItem& i) { EXPECT_EQ(i.Imposto.COFINS.CST, cof06); }},
      {"a service clears the ICMS and pads its list code",
       {u("U|21.11|5.00|1.06|3550308|1401|RETIDA")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.Imposto.ICMS.CST, cstVazio);
         // The code 1401 gains a leading zero, while the next case leaves 14.01, written with its
         // point, as it is.
         EXPECT_EQ(i.Imposto.ISSQN.cListServ, u("01401"));
         EXPECT_EQ(i.Imposto.ISSQN.cSitTrib, ISSQNcSitTribRETIDA);
         EXPECT_EQ(i.Imposto.ISSQN.cMunFG, 3550308);
       }},
      {"a service list code with its point stays",
       {u("U|21.11|5.00|1.06||14.01|")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.Imposto.ISSQN.cListServ, u("14.01"));
         // An empty situation reads as exempt.
         EXPECT_EQ(i.Imposto.ISSQN.cSitTrib, ISSQNcSitTribISENTA);
       }},
      {"returned IPI",
       {u("UA||50.00|1.05|")},
       [](const TDetCollectionItem& i) {
         EXPECT_EQ(i.pDevol, C("50"));
         EXPECT_EQ(i.vIPIDevol, C("1.05"));
       }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    QStringList l = nota();
    // Takes out the ICMS line the note brings, so that a case which adds none is not checked
    // against the values of that line.
    l.removeAt(l.indexOf(u("N02|0|00|3|21.11|12.0000|2.53|")));
    // W is looked up again for every line, so they end up before the totals in their written order
    // and belong to the one item of the note.
    for (int i = 0; i < k.linhas.size(); ++i) l.insert(l.indexOf(u("W")), k.linhas[i]);
    const TNFe n = ler(l);
    ASSERT_EQ(n.Det.Count(), 1);
    k.confere(n.Det[0]);
  }
}

TEST_F(LeituraTXT, TheRecordsAfterTheItemsFillTotalsTransportBillingAndPayments) {
  // The note on references comes from the context and is joined to the end of the text in Z. Its
  // line break and its trailing comma and space are there to show that nothing is trimmed.
  contexto.notaReferencias = u("Emitida nos termos da Portaria CAT 106/2015. NFC-e N. - \r\n15, ");
  QStringList l = nota();
  // A CST 60 item: the substitution retained earlier leaves the invoice's own.
  l.replace(l.indexOf(u("N02|0|00|3|21.11|12.0000|2.53|")), u("N08|0|60|50.00|9.00|"));
  l.last() = u("W02|21.11|2.53|80.00|14.40|21.11|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|209.00|0.00");
  // Appended after W02 in the order of the layout: service and withholding totals, transport,
  // billing, payments, additional information, export and purchase. X and Y open their groups and
  // the numbered records after them fill the parts.
  l << u("W17|100.00|100.00|5.00|0.65|3.00") << u("W23|1.00|2.00|3.00|4.00|5.00|6.00|7.00") << u("X|1")
    << u("X03|Transportes Ltda|123456|Rua A, 1|SP|SAO PAULO") << u("X04|11222333000181")
    << u("X11|100.00|100.00|12.0000|12.00|5352|3550308") << u("X18|ABC1234|SP|RNTC1") << u("X22|DEF5678|RJ|")
    << u("X26|3|CAIXA|ACME|1-3|10.500|11.250") << u("Y") << u("Y02|FAT-1|209.00|0.00|209.00")
    << u("Y07|001|2016-04-05|104.50") << u("Y07|002|2016-05-05|104.50") << u("Y10|100.00|CARTAO DEBITO|AUT-55|ELO")
    << u("Y10|109.00|DINHEIRO||") << u("Z|Fisco: |Obrigado") << u("Z04|Pedido|77") << u("Z10|PROC-1|1")
    << u("ZA|SP|Santos|Porto") << u("ZB|EMP-1|PED-1|CONT-1");
  const TNFe n = ler(l);
  const TICMSTot& t = n.Total.ICMSTot;
  // The N08 of the item has a base of 50.00 and a tax of 9.00 retained earlier, and both leave the
  // totals: 80.00 - 50.00 = 30.00 and 14.40 - 9.00 = 5.40. The invoice total falls by the same
  // 9.00, from 209.00 to 200.
  EXPECT_EQ(t.vBCST, C("30"));
  EXPECT_EQ(t.vST, C("5.40"));
  EXPECT_EQ(t.vNF, C("200"));
  EXPECT_EQ(n.Total.ISSQNtot.vISS, C("5"));
  // W17 has no date of its own; the day expected is that of the note's issue.
  EXPECT_EQ(n.Total.ISSQNtot.dCompet.toDate(), QDate(2016, 3, 5));
  EXPECT_EQ(n.Total.retTrib.vRetPrev, C("7"));
  EXPECT_EQ(n.Transp.modFrete, mfContaDestinatario);
  EXPECT_EQ(n.Transp.Transporta.CNPJCPF, u("11222333000181"));
  EXPECT_EQ(n.Transp.Transporta.xMun, u("SAO PAULO"));
  EXPECT_EQ(n.Transp.retTransp.CFOP, u("5352"));
  EXPECT_EQ(n.Transp.veicTransp.placa, u("ABC1234"));
  ASSERT_EQ(n.Transp.Reboque.Count(), 1);
  ASSERT_EQ(n.Transp.Vol.Count(), 1);
  EXPECT_EQ(n.Transp.Vol[0].qVol, 3);
  EXPECT_EQ(n.Transp.Vol[0].pesoB, C("11.25"));
  EXPECT_EQ(n.Cobr.Fat.vLiq, C("209"));
  ASSERT_EQ(n.Cobr.Dup.Count(), 2);
  EXPECT_EQ(n.Cobr.Dup[1].dVenc.toDate(), QDate(2016, 5, 5));
  ASSERT_EQ(n.pag.Count(), 2);
  EXPECT_EQ(n.pag[0].tPag, fpCartaoDebito);
  EXPECT_EQ(n.pag[0].cAut, u("AUT-55"));
  // ELO is read as the "others" brand, whereas VISA in the voucher test has a value of its own.
  EXPECT_EQ(n.pag[0].tBand, bcOutros);
  EXPECT_EQ(n.pag[1].tPag, fpDinheiro);
  // Cash has its card fields empty, and the AUT-55 of the payment before it must not show up here.
  EXPECT_EQ(n.pag[1].cAut, QString());
  EXPECT_EQ(n.InfAdic.infAdFisco, u("Fisco: Emitida nos termos da Portaria CAT 106/2015. NFC-e N. - \r\n15, "));
  EXPECT_EQ(n.InfAdic.infCpl, u("Obrigado"));
  EXPECT_EQ(n.InfAdic.obsCont[0].xTexto, u("77"));
  EXPECT_EQ(n.InfAdic.procRef[0].indProc, ipJusticaFederal);
  EXPECT_EQ(n.exporta.xLocDespacho, u("Porto"));
  EXPECT_EQ(n.compra.xCont, u("CONT-1"));

  // An NFC-e carries no freight whatever its X says.
  contexto.nfce = true;
  // The same lines are read again with only the document type changed, so the X that gave the
  // recipient's freight above now gives none.
  EXPECT_EQ(ler(l).Transp.modFrete, mfSemFrete);
}

// Each line the ICMS generation writes (with point or comma decimals, with or without its optional fields) reads.
TEST_F(LeituraTXT, EveryIcmsLineTheGenerationWritesReads) {
  // The lines differ on purpose in how they end and how they write decimals: N10c comes with and
  // without its credit, the two N10h mix point and comma, and N06 stops after the situation. A
  // reader that insists on one form refuses some of them.
  const QStringList linhas{
      u("N10c|0|101|2.56|2.30|"),
      u("N10c|0|101|"),
      u("N10d|1|103|"),
      u("N10e|0|201|4|40.00|10.00|126.00|18.00|22.68|2.56|2.56|"),
      u("N10f|0|203|4||0.00|154,00|18.00|15,72|"),
      u("N10g|0|500|4|140,00|13,20"),
      u("N10h|0|900|3|0.0000|0.0000|12.0000|0.0000|4|40.0000|10.0000|126,00|18.0000|22,68|2.5600|2.5600|"),
      u("N10h|0|900|3|100,00|20.00|12.00|12.00|4||0.00|112,00|18.00|8,16|"),
      u("N04|0|20|3|10.0000|90.00|12.0000|10.80|"),
      u("N05|0|30|4|40.0000|0.0000|140.00|18|"),
      u("N06|0|40"),
      u("N07|0|51|3|0.0000|100.00|12.0000|12.34|"),
      u("N09|0|70|3|10.0000|90.00|12.0000|10.80|4|40.0000|0.0000|126.00|18.0000|11.88|"),
      u("N10|0|90|3|0.0000|100.00|12.0000|12.00|4|40.0000|0.0000|140.00|18.0000|13.20|"),
  };
  for (const QString& linha : linhas) {
    SCOPED_TRACE(linha.toStdString());
    QStringList l = nota();
    l.replace(l.indexOf(u("N02|0|00|3|21.11|12.0000|2.53|")), linha);
    // For most lines this call is the check itself: a refused line throws and fails the test. The
    // conditions below add the values of three records.
    const TNFe n = ler(l);
    if (linha.startsWith(u"N10h|0|900|3|100,00")) {
      EXPECT_EQ(n.Det[0].Imposto.ICMS.vBC, C("100"));
    }
    if (linha.startsWith(u"N07")) {
      // The amount is the file's own: 12% of 100.00 would be 12.00, so 12.34 shows that it is read
      // and not worked out.
      EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMS, C("12.34"));
    }
    if (linha.startsWith(u"N05")) {
      EXPECT_EQ(n.Det[0].Imposto.ICMS.pICMSST, C("18"));
      // This N05 ends after the 18 with an empty amount, which reads as zero although the rate is
      // there.
      EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMSST, Currency());
    }
  }
}

// Each bad line stops the reading with its line number and what is wrong; no document comes back.
TEST_F(LeituraTXT, BadLinesAreRefusedWithTheirLineNumber) {
  struct Caso {
    const char* caso;
    std::function<void(QStringList&)> muda;
    int linha;
    const char* texto;
  };
  // Builds an edit that swaps one whole line for another. The first text has to match a line of
  // the note exactly, or there is no index to replace. The returned function copies only the
  // pointers, which is enough because they come from literals.
  auto troca = [](const char* de, const char* para) {
    return [de, para](QStringList& l) { l.replace(l.indexOf(u(de)), u(para)); };
  };
  const Caso casos[] = {
      {"an unknown record", [](QStringList& l) { l.insert(4, u("C99|x")); }, 5,
       "Arquivo TXT da NFe, linha 5: registro desconhecido \"C99\""},
      {"a record name in other case", [](QStringList& l) { l.insert(4, u("c02|1")); }, 5,
       "Arquivo TXT da NFe, linha 5: registro desconhecido \"c02\""},
      {"more fields than the record has", troca("C02|12345678000195", "C02|12345678000195|x|"), 5,
       "Arquivo TXT da NFe, linha 5 (registro C02): 3 campos, mais que os 1 do layout"},
      {"a malformed amount", troca("N02|0|00|3|21.11|12.0000|2.53|", "N02|0|00|3|21.11|12.0000|2,5,3|"), 14,
       "Arquivo TXT da NFe, linha 14 (registro N02): campo 6 não é um número: \"2,5,3\""},
      {"an amount with thousands grouped", troca("N02|0|00|3|21.11|12.0000|2.53|", "N02|0|00|3|1.021,11|12|2.53|"), 14,
       "Arquivo TXT da NFe, linha 14 (registro N02): campo 4 não é um número: \"1.021,11\""},
      {"a state code with a letter", [](QStringList& l) { l[2].replace(0, 5, u("B|3X|")); }, 3,
       "Arquivo TXT da NFe, linha 3 (registro B): campo 1 não é um número inteiro: \"3X\""},
      {"an issue date that is no date", [](QStringList& l) { l[2].replace(u("2016-03-05"), u("2016-02-30")); }, 3,
       "Arquivo TXT da NFe, linha 3 (registro B): campo 8 não é uma data (AAAA-MM-DD): \"2016-02-30\""},
      {"no issue date", [](QStringList& l) { l[2].replace(u("2016-03-05"), QString()); }, 3,
       "Arquivo TXT da NFe, linha 3 (registro B): campo 8 não informado"},
      {"a delivery place without its municipality",
       [](QStringList& l) { l.insert(9, u("G|12345678000195|Rua A|1||Centro||SAO PAULO|SP")); }, 10,
       "Arquivo TXT da NFe, linha 10 (registro G): campo 6 não informado"},
      {"a tax record before the first item", [](QStringList& l) { l.insert(9, u("O08|53")); }, 10,
       "Arquivo TXT da NFe, linha 10 (registro O08): registro de item antes do primeiro registro I"},
      {"an item without its total indicator",
       [](QStringList& l) { l[10].replace(u("|1|||||||||||"), u("||||||||||||")); }, 11,
       "Arquivo TXT da NFe, linha 11 (registro I): campo 19 não informado"},
      {"an import declaration date in the wrong form",
       [](QStringList& l) { l[10].replace(u("|1|||||||||||"), u("|1|123|2016-02-05|Santos|SP|06/02/2016||1|1||0||")); },
       11, "Arquivo TXT da NFe, linha 11 (registro I): campo 21 não é uma data (DD/MM/AAAA): \"2016-02-05\""},
      {"an import addition number with a letter",
       [](QStringList& l) {
         // The text replaced begins at field 19, the total indicator. In the new one 20 is the
         // declaration's number, 21 its date, 25 the empty exporter and 26 the "1a" that is
         // refused.
         l[10].replace(u("|1|||||||||||"), u("|1|123|05/02/2016|Santos|SP|06/02/2016||1a|1||0||"));
       },
       11, "Arquivo TXT da NFe, linha 11 (registro I): campo 26 não é um número inteiro: \"1a\""},
      {"a due date that is no date", [](QStringList& l) { l << u("Y07|001|05/04/2016|10.00"); }, 17,
       "Arquivo TXT da NFe, linha 17 (registro Y07): campo 2 não é uma data (AAAA-MM-DD): \"05/04/2016\""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    // A fresh note for each case, so the only thing wrong in it is what that case changed.
    QStringList l = nota();
    k.muda(l);
    const auto [linha, texto] = erro(l);
    EXPECT_EQ(linha, k.linha);
    EXPECT_EQ(texto, u(k.texto));
  }
  // Blank lines count as lines of the file; line ends of any kind.
  QByteArray b = arquivo(nota());
  b.replace("C02|12345678000195\r\n", "\nC02|12345678000195\rC99|\n");
  try {
    LeTXT(b, contexto);
    // Reached only if the reading accepts the file; without it a reader that refuses nothing would
    // pass.
    ADD_FAILURE() << "read";
  } catch (const ErroLeituraTXT& e) {
    EXPECT_EQ(e.linha, 7);
  }
  try {
    LeArquivoTXT(u("/nao/existe/NFe1.txt"), contexto);
    ADD_FAILURE() << "read";
  } catch (const ErroLeituraTXT& e) {
    EXPECT_EQ(e.linha, 0);
    EXPECT_EQ(e.texto, u("Arquivo TXT da NFe não pode ser lido: /nao/existe/NFe1.txt"));
  }
}

// The readings that were wrong: decimals that only a comma could carry, rates cut to the cent, a payment kind
// taken for another, an invoice total changed without asking, an item overwritten by the next.
TEST_F(LeituraTXT, MendedReadings) {
  struct Caso {
    const char* caso;
    QStringList linhas;
    std::function<void(const TNFe&)> confere;
  };
  const Caso casos[] = {
      {"IPI per unit with a decimal point",
       {u("O|||||999"), u("O07|00|0.56"), u("O11|1.2345|0.4500")},
       [](const TNFe& n) {
         // The unit value of IPI is held to the cent, so 1.2345 becomes 1.23. The PIS cases below
         // keep their four decimals.
         EXPECT_EQ(n.Det[0].Imposto.IPI.vUnid, C("1.23"));
         EXPECT_EQ(n.Det[0].Imposto.IPI.qUnid, C("0.45"));
       }},
      {"IPI per unit with a decimal comma",
       {u("O|||||999"), u("O11|1,2345|0,4500")},
       [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.vUnid, C("1.23")); }},
      {"PIS rate with four decimals",
       {u("Q"), u("Q02|01|21.11|1.6525|0.35")},
       [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.PIS.pPIS, C("1.6525")); }},
      {"PIS quantity with four decimals",
       {u("Q"), u("Q03|03|2.1234|0.50|1.06")},
       [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.PIS.qBCProd, C("2.1234")); }},
      {"meal voucher",
       {u("Y10|21.11|VALE REFEICAO|AUT-1|VISA")},
       [](const TNFe& n) {
         // Both halves of the payment count: the kind has to be the meal voucher, and its
         // authorisation and brand are kept when the line has them. The next case has the same
         // kind with those fields empty.
         EXPECT_EQ(n.pag[0].tPag, fpValeRefeicao);
         EXPECT_EQ(n.pag[0].cAut, u("AUT-1"));
         EXPECT_EQ(n.pag[0].tBand, bcVisa);
       }},
      {"meal voucher without card data",
       {u("Y10|21.11|VALE REFEICAO||")},
       [](const TNFe& n) {
         EXPECT_EQ(n.pag[0].tPag, fpValeRefeicao);
         EXPECT_EQ(n.pag[0].cAut, QString());
       }},
      {"food voucher",
       {u("Y10|21.11|VALE ALIMENTACAO||")},
       [](const TNFe& n) { EXPECT_EQ(n.pag[0].tPag, fpValeAlimentacao); }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    QStringList l = nota();
    // A payment belongs after the totals and goes to the end; a tax record belongs to the item and
    // goes before W. The place is worked out for each line, which keeps their order.
    for (const QString& linha : k.linhas) l.insert(linha.startsWith(u'Y') ? l.size() : l.indexOf(u("W")), linha);
    k.confere(ler(l));
  }
  // The import declaration's discount with a point, as with a comma.
  QStringList l = nota();
  l[10].replace(u("|1|||||||||||"), u("|1|123|05/02/2016|Santos|SP|06/02/2016||1|1||0.75||"));
  EXPECT_EQ(ler(l).Det[0].Prod.DI[0].adi[0].vDescDI, C("0.75"));

  // Two I records after one H are two items, each filled with its own record.
  l = nota();
  l.insert(l.indexOf(u("W")), u("I|FAB-2||FEIJAO|||5102|UN|1|5.00|5.00||UN|1|5.00|||||1|||||||||||"));
  l.insert(l.indexOf(u("W")), u("N02|0|00|3|5.00|12.0000|0.60|"));
  const TNFe n = ler(l);
  ASSERT_EQ(n.Det.Count(), 2);
  EXPECT_EQ(n.Det[0].Prod.xProd, u("ARROZ"));
  // Checked on both items: 2.53 is still the first one's tax and 0.60, 12% of 5.00, went to the
  // second.
  EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMS, C("2.53"));
  EXPECT_EQ(n.Det[1].Prod.xProd, u("FEIJAO"));
  EXPECT_EQ(n.Det[1].Prod.nItem, 2);
  EXPECT_EQ(n.Det[1].Imposto.ICMS.vICMS, C("0.60"));
}

// With the totals checked, a total that differs from the sum of its parts either way is asked about; the
// answer decides, and nothing changes it without the question.
TEST_F(LeituraTXT, TheCheckedTotalIsChangedOnlyWhenTheUserTakesTheSum) {
  struct Caso {
    const char* caso;
    const char* total;
    std::optional<bool> resposta;  // nullopt: no question expected
    const char* vNF;
  };
  // The parts add up to 21.11 in every case and only the stated total moves: 21.21 puts the sum
  // below it, 21.01 above. Both directions come with both answers, since only a yes may replace
  // the file's total.
  const Caso casos[] = {
      {"equal: no question", "21.11", std::nullopt, "21.11"},
      {"sum below, taken", "21.21", true, "21.11"},
      {"sum below, refused", "21.21", false, "21.21"},
      {"sum above, taken", "21.01", true, "21.11"},
      {"sum above, refused: the file's total stays", "21.01", false, "21.01"},
  };
  contexto.validaTotais = true;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    std::vector<std::pair<Currency, Currency>> perguntas;
    // The callback holds references to this pass's list and case, so it is set again on each pass
    // and replaced after the loop before anything else is read.
    contexto.confirmaTotal = [&](Currency soma, Currency total) {
      perguntas.emplace_back(soma, total);
      return k.resposta.value_or(false);
    };
    QStringList l = nota();
    l.last() = u("W02|21.11|2.53|0.00|0.00|21.11|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|") + u(k.total) + u("|0.00");
    EXPECT_EQ(ler(l).Total.ICMSTot.vNF, C(k.vNF));
    // The whole list is compared, so a question asked twice fails as well. The sum is the first
    // argument and the file's total the second.
    if (k.resposta)
      EXPECT_EQ(perguntas, (std::vector<std::pair<Currency, Currency>>{{C("21.11"), C(k.total)}}));
    else
      EXPECT_TRUE(perguntas.empty());
  }
  // Without anyone to ask, and with the check off, the file's total stays.
  QStringList l = nota();
  l.last() = u("W02|21.11|2.53|0.00|0.00|21.11|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|21.01|0.00");
  // The check is still on here and the totals differ; with no callback there is no answer, and the
  // file's 21.01 is kept.
  contexto.confirmaTotal = nullptr;
  EXPECT_EQ(ler(l).Total.ICMSTot.vNF, C("21.01"));
  contexto.validaTotais = false;
  // Throws if it is called, so a question asked with the check off breaks the test even if the
  // total came out right.
  contexto.confirmaTotal = [](Currency, Currency) -> bool { throw std::logic_error("asked"); };
  EXPECT_EQ(ler(l).Total.ICMSTot.vNF, C("21.01"));
}

// A stored NF-e of two goods items (one with ICMS of CST 00, one with the substitution retained earlier) in a
// database of the suite's schema: the file the generation writes from its rows reads back into the
// document, which the writer turns into XML that the official 3.10 schema accepts.
class IdaEVolta : public nfetest::BancoNFe {
 protected:
  void SetUp() override {
    // The base goes first because the statements below need the connection it opens.
    BancoNFe::SetUp();
    relogio = std::make_shared<vd::FixedClock>(QDateTime(QDate(2016, 3, 5), QTime(9, 0)));
    vd::setClock(relogio);
    param("4.18.462", "Sim");
    // The rows have to agree for the invoice to be generated. The items are 2 × 18.55 = 37.10 and
    // 4 × 5 = 20, together the 57.10 of NF_VALOR. Both reach the NCM 10063021 through the
    // classification A1. The city names of company and client must match rows of CIDADE, which is
    // where the municipality codes stand.
    for (const char* sql :
         {"INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ENDERECO, EMP_NUMERO, EMP_BAIRRO, "
          "EMP_CIDADE, EMP_ESTADO, EMP_CEP, EMP_CGC, EMP_INSCRICAO, EMP_CNAE, EMP_CRT, EMP_TELEFONE, "
          "EMP_SERIENF, EMP_OCULTARICMS) VALUES ('01', 'CASA DO ARROZ', 'Casa do Arroz Ltda', 'Av. Paulista', "
          "'900', 'Bela Vista', 'SAO PAULO', 'SP', '01310100', '11222333000181', '110042490114', '4711302', "
          "'3', '1132845566', '1', 'False')",
          "INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('SAO PAULO', '35', '3550308')",
          "INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('CAMPINAS', '35', '3509502')",
          "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_UTILCFOP_PRODUTO) VALUES ('5102', "
          "'VENDA DE MERCADORIA', 'S', 'True')",
          "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_NUMERO, CLI_ESTADO, CLI_TIPOCGCCPF, CLI_INDIEDEST) "
          "VALUES ('000321', 'Padaria Trigo Bom Ltda', '45', 'SP', 'J', 1)",
          "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_CODIGOFABRICA, PRO_STPIS, "
          "PRO_STCOFINS, PRO_MODBCICMS) VALUES ('01', '0000001', 'ARROZ TIPO 1', 'False', 'ARZ-1', '07', '07', '3')",
          "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_CODIGOFABRICA, PRO_STPIS, "
          "PRO_STCOFINS) VALUES ('01', '0000002', 'OLEO DE SOJA', 'False', 'OLE-2', '07', '07')",
          // What the item checks ask of a goods item: its situation and classification registered.
          "UPDATE OR INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('000') MATCHING (STRI_CODIGO)",
          "UPDATE OR INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('060') MATCHING (STRI_CODIGO)",
          "UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO) VALUES ('A1', '10063021') MATCHING (CFIS_CODIGO)",
          "UPDATE OR INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO) VALUES (9001, '10063021') MATCHING (NCM_ID)",
          "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_DATASAIDA, NF_HORAEMISSAO, "
          "NF_NATUREZA, NF_CLIENTE, NF_CLIRAZAO, NF_CLIENDERECO, NF_CLIBAIRRO, NF_CLICEP, NF_CLICIDADE, NF_CLIUF, "
          "NF_CLIIE, NF_CLICGC, NF_CLITELEFONE, NF_NUMNFE, NF_INDPAG, NF_INDPRES, NF_VALOR, NF_TIPOFRETE, "
          "NF_CHAVEACESSONFE) VALUES ('01', '000088', 'NF', '2016-03-05', '2016-03-05', '08:45:00', '5102', "
          "'000321', 'Padaria Trigo Bom Ltda', 'Rua Barao de Jaguara, 45', 'Centro', '13015000', 'CAMPINAS', "
          "'SP', '244009180116', '60701190000104', '1932334455', 88, '0', 'Operação presencial', 57.10, '9', "
          "'35160311222333000181550010000000881000000888')",
          "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
          "NFI_QTDE, NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, "
          "NFI_CODIGOBARRA, NFI_SITUACAO, NFI_ALIQUOTAICMS, NFI_CLASFIS) VALUES ('01', '000088', 'NF', 1, "
          "'0000001', 'ARROZ TIPO 1', 2, 18.55, 37.10, '5102', 'P', 'PC', '7891000100103', '000', 18, 'A1')",
          "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
          "NFI_QTDE, NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, "
          "NFI_CODIGOBARRA, NFI_SITUACAO, NFI_CLASFIS) VALUES ('01', '000088', 'NF', 2, '0000002', 'OLEO DE SOJA', "
          "4, 5, 20, '5102', 'P', 'UN', '7891000200209', '060', 'A1')"})
      c->execSQL(u(sql));
  }
  void TearDown() override {
    vd::setClock(nullptr);
    BancoNFe::TearDown();
  }

  // The invoice generated as its TXT file (a finding is told, not waited for) and read back; nullopt when the
  // generation refused it.
  std::optional<TNFe> geradaELida() {
    // The folder is created before the generator runs and handed to it as an option; both options
    // have to be set before GerarNFe.
    const QString pastaTXT = pasta.filePath(u("NFE"));
    QDir().mkpath(pastaTXT);
    GeradorTXT g(*c, Argumentos::deLista({"01", "000088", "NF", "1", "CAIXA01"}), funcoes::kBancoFirebird,
                 pasta.path());
    g.opcoes.pastaTXT = pastaTXT;
    g.opcoes.versao = u("3.10");
    {
      // Covers only the generation, so what it has to tell is taken here and the script is gone
      // before the file is read.
      sharedtest::ScriptedDialogs falhas;
      g.GerarNFe();
    }
    // Reports the generator's own messages and then returns nothing, so a refused invoice fails
    // with its reason and the caller stops at its ASSERT_TRUE.
    EXPECT_EQ(g.QtdeErrosValidacao, 0) << g.Merros.join(u'\n').toStdString();
    if (g.QtdeErrosValidacao != 0) return std::nullopt;
    ContextoLeitura contexto;
    contexto.verProc = u("3.10");
    // The generator gives its path in Windows form, which is mapped to the local one before it is
    // opened.
    return LeArquivoTXT(vd::mapWindowsPath(g.CaminhoArquivoTXT), contexto);
  }
  // What the official schema finds wrong in the document's XML, its signature filled with stand-ins.
  static QString errosSchema(TNFe& n) {
    // The schema asks for a signature, so the three values are written into the caller's own
    // document. That is why it is taken by non-const reference and why both tests call this last.
    n.signature.DigestValue = u("nGiR0vBLMSmIfRl4LjQYhwvVNW8=");
    n.signature.SignatureValue = QString(344, u'A');
    n.signature.X509Certificate = u("MIIH") + QString(1996, u'B');
    TNFeW w(n);
    w.GerarXML();
    const QString erros = vd::nfe::teste::validar(w.Gerador.ArquivoFormatoXML, u("PL_008i2/nfe_v3.10.xsd"));
    // No errors gives an empty string, which the tests compare with. Otherwise the whole XML
    // follows the errors, so that a failure shows the element complained of.
    return erros.isEmpty() ? erros : erros + u'\n' + w.Gerador.ArquivoFormatoXML;
  }

  std::shared_ptr<vd::FixedClock> relogio;
  vd::test::TempProgramFolder pasta;
};

TEST_F(IdaEVolta, TheGeneratedFileReadsIntoADocumentTheSchemaAccepts) {
  param("4.18.381", "Não");
  std::optional<TNFe> lida = geradaELida();
  ASSERT_TRUE(lida);
  TNFe& n = *lida;
  EXPECT_EQ(ChaveAcesso(n), u("35160311222333000181550010000000881000000888"));
  EXPECT_EQ(n.infNFe.Versao(), 3.10);
  EXPECT_EQ(n.Ide.nNF, 88);
  // The numeric code the file leaves out is the key's, so the XML keeps the key.
  EXPECT_EQ(n.Ide.cNF, 88);
  EXPECT_EQ(n.Ide.cDV, 8);
  EXPECT_EQ(n.Ide.cMunFG, 3550308);
  // Company and client are both in SP, so the operation is an internal one.
  EXPECT_EQ(n.Ide.idDest, doInterna);
  // This is the 08:45 stored with the invoice; the clock stands at 9:00, so a time taken from the
  // reading would show.
  EXPECT_EQ(n.Ide.hSaiEnt.toTime(), QTime(8, 45));
  EXPECT_EQ(n.Emit.CNPJCPF, u("11222333000181"));
  EXPECT_EQ(n.Dest.CNPJCPF, u("60701190000104"));
  // The invoice row has only the city name; the code is the one CIDADE holds for CAMPINAS.
  EXPECT_EQ(n.Dest.EnderDest.cMun, 3509502);
  ASSERT_EQ(n.Det.Count(), 2);
  EXPECT_EQ(n.Det[0].Prod.cProd, u("0000001"));
  EXPECT_EQ(n.Det[0].Prod.qCom, C("2"));
  EXPECT_DOUBLE_EQ(n.Det[0].Prod.vUnCom, 18.55);
  EXPECT_EQ(n.Det[0].Prod.vProd, C("37.10"));
  EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cst00);
  EXPECT_EQ(n.Det[1].Prod.xProd, u("OLEO DE SOJA"));
  EXPECT_EQ(n.Det[1].Imposto.ICMS.CST, cst60);
  EXPECT_EQ(n.Total.ICMSTot.vProd, C("57.10"));
  EXPECT_EQ(n.Total.ICMSTot.vNF, C("57.10"));
  Currency icms;
  for (const auto& item : n.Det) icms += item.Imposto.ICMS.vICMS;
  // The total is compared with the sum of the items as they were read, so the two parts of the
  // file are checked against each other and not against a fixed number.
  EXPECT_EQ(n.Total.ICMSTot.vICMS, icms);

  EXPECT_EQ(errosSchema(n), QString());
}

// The records after the totals read back: carrier, vehicle and volumes, the bill with instalments numbered
// as the invoice ("Y07 "), the additional information; the XML the schema accepts.
TEST_F(IdaEVolta, TheClosingRecordsReadIntoADocumentTheSchemaAccepts) {
  param("4.18.381", "Não");
  param("4.18.229", "Sim");
  param("4.18.319", "Não");
  param("4.18.201", "Não");
  // The update has no condition because the fixture stores a single invoice. Its instalments are
  // 30 and 27.10, which add up to the invoice's 57.10.
  for (const char* sql :
       {"INSERT INTO TRANSP (TRA_CODIGO, TRA_RAZAO, TRA_IE, TRA_ENDERECO, TRA_NUMERO, TRA_BAIRRO, TRA_ESTADO, "
        "TRA_CIDADE, TRA_CGC, TRA_TIPOPESSOA, TRA_CODIGOANTT) VALUES ('0001', 'Transportes Ágil Ltda', "
        "'633170290113', 'Rua do Porto', '10', 'Centro', 'SP', 'SANTOS', '60701190000104', 'J', '123456')",
        "UPDATE NFISCAL SET NF_TIPOFRETE = '0', NF_TRANSPORTADORA = '0001', NF_PLACA = 'ABC-1234', NF_ESTADO = "
        "'SP', NF_QTDE = 3, NF_ESPECIE = 'Caixa', NF_MARCA = 'Trigo', NF_PESOLIQUIDO = 10.5, NF_PESOBRUTO = 12.25, "
        "NF_INDPAG = '1', NF_ADICIONAIS = 'Pedido 55', NF_ADICIONAISCORPO = 'Obrigado pela preferencia'",
        "INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR) VALUES ('01', "
        "'000088', 'NF', '88/1', '2016-04-05', 30)",
        "INSERT INTO NFVENCS (NFV_EMPRESA, NFV_NF, NFV_TIPO, NFV_DOCTO, NFV_VENCDATA, NFV_VALOR) VALUES ('01', "
        "'000088', 'NF', '88/2', '2016-05-05', 27.10)"})
    c->execSQL(u(sql));
  std::optional<TNFe> lida = geradaELida();
  ASSERT_TRUE(lida);
  TNFe& n = *lida;
  EXPECT_EQ(n.Transp.modFrete, mfContaEmitente);
  // "Ágil" was stored with its accent and comes back without it.
  EXPECT_EQ(n.Transp.Transporta.xNome, u("Transportes Agil Ltda"));
  EXPECT_EQ(n.Transp.Transporta.CNPJCPF, u("60701190000104"));
  // The address is one text made of three columns: street, number and district.
  EXPECT_EQ(n.Transp.Transporta.xEnder, u("Rua do Porto 10 Centro"));
  // The plate was stored as ABC-1234; the hyphen is gone by the time it is read.
  EXPECT_EQ(n.Transp.veicTransp.placa, u("ABC1234"));
  EXPECT_EQ(n.Transp.veicTransp.RNTC, u("123456"));
  ASSERT_EQ(n.Transp.Vol.Count(), 1);
  EXPECT_EQ(n.Transp.Vol[0].qVol, 3);
  EXPECT_EQ(n.Transp.Vol[0].pesoB, C("12.25"));
  ASSERT_EQ(n.Cobr.Dup.Count(), 2);
  EXPECT_EQ(n.Cobr.Dup[0].nDup, u("88/1"));
  EXPECT_EQ(n.Cobr.Dup[1].dVenc, vd::TDateTime::fromDate(QDate(2016, 5, 5)));
  EXPECT_EQ(n.Cobr.Dup[1].vDup, C("27.10"));
  // Looks for the text inside the field instead of comparing it whole, as other text may stand
  // around it.
  EXPECT_TRUE(n.InfAdic.infAdFisco.contains(u("Pedido 55")));
  EXPECT_TRUE(n.InfAdic.infCpl.contains(u("Obrigado pela preferencia")));

  EXPECT_EQ(errosSchema(n), QString());
}

// "Gerar XML": the context from the invoice's rows, the document in the component and the XML file named by
// its key in the document folder; a bad file leaves neither.
TEST_F(IdaEVolta, GeraXMLWritesTheFileNamedByTheKeyOrNothing) {
  param("4.18.376", "Sim");
  c->execSQL(
      u("INSERT INTO NFISCALREF (NFR_EMPRESA, NFR_NUMERO, NFR_TIPO, NFR_ID, NFR_REFNFE) VALUES ('01', "
        "'000088', 'NF', 1, '35160311222333000181550010000000121000000129')"));
  const Argumentos a = Argumentos::deLista({"01", "000088", "NF", "1", "CAIXA01"});
  const ContextoLeitura contexto = ContextoDaNota(*c, a, 3);
  EXPECT_FALSE(contexto.nfce);
  EXPECT_TRUE(contexto.validaTotais);
  EXPECT_EQ(contexto.decimaisUnitario, 3);
  ASSERT_EQ(contexto.referencias.Count(), 1);
  // The type argument "NC" decides this; the fixture stores no NFC-e under that number.
  EXPECT_TRUE(ContextoDaNota(*c, Argumentos::deLista({"01", "000088", "NC", "1", "CAIXA01"}), 2).nfce);

  const QString pastaTXT = pasta.filePath(u("NFE"));
  const QString pastaXML = pasta.filePath(u("XMLs"));
  // Only the TXT folder is made here; the folder for the XML is left to GeraXML.
  QDir().mkpath(pastaTXT);
  GeradorTXT g(*c, a, funcoes::kBancoFirebird, pasta.path());
  g.opcoes.pastaTXT = pastaTXT;
  g.opcoes.versao = u("3.10");
  g.GerarNFe();
  TOrbeNFe componente;
  const XMLGerado x = GeraXML(componente, vd::mapWindowsPath(g.CaminhoArquivoTXT), contexto, pastaXML);
  EXPECT_EQ(x.chave, u("35160311222333000181550010000000881000000888"));
  EXPECT_EQ(x.caminho, pastaXML + u("/35160311222333000181550010000000881000000888-NFe.xml"));
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  // Follows the reference along its whole way: from the row of NFISCALREF into the context, from
  // there into the document and, further down, into the XML.
  EXPECT_EQ(componente.NotasFiscais()[0].NFe.Ide.NFref[0].refNFe, contexto.referencias[0].refNFe);
  QFile f(x.caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(xml.startsWith(u("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
  EXPECT_TRUE(xml.contains(u("<infNFe versao=\"3.10\" Id=\"NFe35160311222333000181550010000000881000000888\">")));
  EXPECT_TRUE(xml.contains(u("<refNFe>35160311222333000181550010000000121000000129</refNFe>")));
  f.close();
  // The good file is removed so that the empty folder at the end proves that the bad reading wrote
  // nothing.
  QFile::remove(x.caminho);

  // A bad line: an error that names it, no document left in the component, no file written.
  const QString ruim = pasta.filePath(u("NFE/ruim.txt"));
  QFile t(ruim);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("NOTAFISCAL|1\r\nA|3.10|NFe35160311222333000181550010000000881000000888|\r\nB|35|x|\r\n");
  // Closed before the reading so that the buffered bytes are in the file.
  t.close();
  EXPECT_THROW(GeraXML(componente, ruim, contexto, pastaXML), ErroLeituraTXT);
  // The component still held the invoice of the first reading, so zero means that it was emptied
  // and not merely that nothing was added.
  EXPECT_EQ(componente.NotasFiscais().Count(), 0);
  EXPECT_TRUE(QDir(pastaXML).entryList(QDir::Files).isEmpty());
}

// The totals question as the user sees it; the answer decides.
TEST_F(LeituraTXT, TheTotalsQuestionShowsBothTotals) {
  const struct {
    const char* soma;
    const char* total;
    vd::MsgDlgBtn resposta;
    const char* texto;
  } casos[] = {
      {"99.90", "100", vd::MsgDlgBtn::Yes,
       "Atenção!\rTotal das Somatória dos Itens R$99,90, difere do valor total da NFe R$100,00. Deseja alterar para "
       "o valor correto?"},
      {"1234.5", "1234.4", vd::MsgDlgBtn::No,
       "Atenção!\rTotal das Somatória dos Itens R$1.234,50, difere do valor total da NFe R$1.234,40. Deseja alterar "
       "para o valor correto?"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.texto);
    sharedtest::ScriptedDialogs s;
    s->expect(std::nullopt, u(k.texto)).answer(k.resposta);
    // The answer comes back as a bool, true for Yes and false for No, the form in which the
    // reading's own total callback gives it.
    EXPECT_EQ(PerguntaTotalNota(C(k.soma), C(k.total)), k.resposta == vd::MsgDlgBtn::Yes);
  }
}

}  // namespace
