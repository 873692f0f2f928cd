// Writer decisions and the faults it mends, reader quirks, signature block and nfeProc builder.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/tests/xsd.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"

namespace vd::nfe {
namespace {

using teste::dataHora;
// Turns a decimal literal into a Currency without going through a double. The parse result is
// dereferenced directly, so the literal must be a well-formed number.
Currency C(const char* s) {
  return *Currency::parse(QString::fromLatin1(s));
}

// Shared base for the writer tests. Each test starts from comItem, changes a few fields, passes
// the model to escrever and checks the returned text, often against the schema through valido as
// well.
class Escritor : public ::testing::Test {
 protected:
  void SetUp() override { teste::fixarRelogio(); }
  // Builds a document with a single item, where 1 unit at 10 gives a vProd of 10.00. The signature
  // fields are filled last because, with the default options, a partly signed document gets no
  // Signature block.
  static TNFe comItem(int modelo = 55) {
    TNFe n = teste::nfeBase(modelo);
    auto& it = n.Det.Add();
    it.Prod.nItem = 1;
    it.Prod.cProd = QStringLiteral("1");
    it.Prod.xProd = QStringLiteral("PRODUTO");
    it.Prod.NCM = QStringLiteral("61091000");
    it.Prod.CFOP = QStringLiteral("5102");
    it.Prod.uCom = it.Prod.uTrib = QStringLiteral("UN");
    it.Prod.qCom = it.Prod.qTrib = C("1");
    it.Prod.vUnCom = it.Prod.vUnTrib = 10;
    it.Prod.vProd = C("10");
    teste::assinar(n);
    return n;
  }
  // Takes the model by non-const reference because writing also updates it: cNF, cDV and some CST
  // values are read back by the tests. A new writer per call keeps the alerts of one call out of
  // the next, and semAlertas is the result expected from GerarXML.
  static QString escrever(TNFe& n, bool semAlertas = true) {
    TNFeW w(n);
    bool ok = w.GerarXML();
    EXPECT_EQ(ok, semAlertas) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    return w.Gerador.ArquivoFormatoXML;
  }
  // Checks against the 3.10 layout only, so text written for another version must not be passed
  // here.
  static void valido(const QString& xml) {
    const QString erros = teste::validar(xml, QStringLiteral("PL_008i2/nfe_v3.10.xsd"));
    EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
  }
};

TEST_F(Escritor, Icms40WithoutReliefKeepsTheSchemaShape) {
  TNFe n = comItem();
  // A reference into the model, so later changes through it show up in the next call of escrever.
  TICMS& i = n.Det[0].Imposto.ICMS;
  i.CST = cst40;
  // In the 3.10 layout the relieved amount is held in vICMS but written as vICMSDeson, next to the
  // reason code.
  i.vICMS = C("3.50");
  i.motDesICMS = mdiSuframa;
  const QString xml = escrever(n);
  EXPECT_TRUE(
      xml.contains(QStringLiteral("<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>3.50</vICMSDeson>"
                                  "<motDesICMS>7</motDesICMS></ICMS40>")));
  valido(xml);
  // Nothing to relieve: only origin and CST.
  i.vICMS = Currency();
  // The reason is still set in the model, but with a zero amount both the value and the reason are
  // left out.
  EXPECT_TRUE(escrever(n).contains(QStringLiteral("<ICMS40><orig>0</orig><CST>40</CST></ICMS40>")));
  // The 3.00 form still carries vICMS and the reason.
  n.infNFe.setVersao(3.0);
  i.vICMS = C("3.50");
  EXPECT_TRUE(escrever(n).contains(QStringLiteral("<vICMS>3.50</vICMS><motDesICMS>7</motDesICMS>")));
}

TEST_F(Escritor, OneReferenceKindPerNFrefGroup) {
  TNFe n = comItem();
  // One list entry carries both an NF-e key and an ECF coupon. The writer splits it into two NFref
  // groups, since the schema allows a single kind of reference in each.
  auto& r = n.Ide.NFref.Add();
  r.refNFe = QStringLiteral("35161211222333000181550010000001231000000012");
  r.RefECF.modelo = ECFModRef2C;
  // Both numbers are padded with zeros on output: "2" becomes 002 and "55" becomes 000055.
  r.RefECF.nECF = QStringLiteral("2");
  r.RefECF.nCOO = QStringLiteral("55");
  const QString xml = escrever(n);
  EXPECT_EQ(xml.count(QStringLiteral("<NFref>")), 2);
  EXPECT_TRUE(
      xml.contains(QStringLiteral("<NFref><refECF><mod>2C</mod><nECF>002</nECF><nCOO>000055</nCOO></refECF></NFref>")));
  valido(xml);
}

TEST_F(Escritor, AttributeValuesAreEscaped) {
  TNFe n = comItem();
  auto& o = n.InfAdic.obsCont.Add();
  // Holds the three characters that would break a double-quoted attribute or the markup around it.
  // The test then reads the text back to show that the reader undoes the escaping.
  o.xCampo = QStringLiteral("A\"B&C<D");
  o.xTexto = QStringLiteral("TEXTO");
  const QString xml = escrever(n);
  EXPECT_TRUE(xml.contains(QStringLiteral("<obsCont xCampo=\"A&quot;B&amp;C&lt;D\">")));
  valido(xml);
  TNFe lido;
  TNFeR r(lido);
  r.Leitor.setArquivo(xml);
  r.LerXML();
  EXPECT_EQ(lido.InfAdic.obsCont[0].xCampo, o.xCampo);
  // The taxpayer's field name keeps its blanks; the tax authority's is trimmed.
  o.xCampo = QStringLiteral(" Campo ");
  auto& f = n.InfAdic.obsFisco.Add();
  f.xCampo = QStringLiteral(" Fisco ");
  f.xTexto = QStringLiteral("T");
  const QString x2 = escrever(n, true);
  EXPECT_TRUE(x2.contains(QStringLiteral("<obsCont xCampo=\" Campo \">")));
  EXPECT_TRUE(x2.contains(QStringLiteral("<obsFisco xCampo=\"Fisco\">")));
}

TEST_F(Escritor, FrameProtocolAndKey) {
  TNFe n = comItem();
  // Zero asks the writer to choose a code. It stores the choice in the model, which is why the
  // second call below finds it and keeps it; a new code each time would change the access key.
  n.Ide.cNF = 0;
  QString xml = escrever(n);
  EXPECT_TRUE(xml.startsWith(
      QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"3.10\" Id=\"NFe")));
  EXPECT_NE(n.Ide.cNF, 0);
  const int codigo = n.Ide.cNF;
  // The code is written with eight digits, padded with zeros on the left.
  EXPECT_TRUE(xml.contains(QStringLiteral("<cNF>") + IntToStrZero(codigo, 8) + QStringLiteral("</cNF>")));
  // The check digit in the model has to agree with the one in the key that the writer put in
  // infNFe.ID.
  EXPECT_EQ(n.Ide.cDV, ExtrairDigitoChave(n.infNFe.ID));
  escrever(n);
  EXPECT_EQ(n.Ide.cNF, codigo);  // the second call keeps the first call's code
  // A protocol number is enough to switch the output from a bare NFe to an nfeProc with its own
  // XML declaration and the protocol after the document.
  n.procNFe.nProt = QStringLiteral("135160000000001");
  xml = escrever(n);
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"3.10\"")));
  EXPECT_TRUE(xml.endsWith(QStringLiteral("</infProt></protNFe></nfeProc>")));
}

TEST_F(Escritor, RecipientRulesByModelAndEnvironment) {
  // For this model 65 document the recipient group is left out and no alert is raised, unlike the
  // model 55 case that follows.
  TNFe c = comItem(65);
  c.Emit.CRT = crtSimplesNacional;
  EXPECT_FALSE(escrever(c).contains(QStringLiteral("<dest>")));
  TNFe n = comItem();
  n.Dest.CNPJCPF.clear();
  // The element the layout requires is written, zero-filled, and said to be no one's CNPJ.
  EXPECT_TRUE(escrever(n, false).contains(QStringLiteral("<dest><CNPJ>00000000000000</CNPJ>")));
  TNFe h = comItem();
  // In the test environment the recipient's name is replaced in the text by a fixed notice that
  // the document has no fiscal value.
  h.Ide.tpAmb = taHomologacao;
  EXPECT_TRUE(escrever(h).contains(
      QStringLiteral("<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>")));
  // Address numbers shorter than three characters are padded, so "7" is written as 007.
  h.Emit.EnderEmit.nro = QStringLiteral("7");
  EXPECT_TRUE(escrever(h).contains(QStringLiteral("<nro>007</nro>")));
}

TEST_F(Escritor, TaxSituationsRefinedInTheModel) {
  TNFe n = comItem();
  TICMS& i = n.Det[0].Imposto.ICMS;
  i.CST = cst41;
  // A retained substitution base next to CST 41 makes the writer move the model to cstRep41. The
  // CST in the text stays 41, but the group changes from ICMS40 to ICMSST.
  i.vBCSTRet = C("10");
  QString xml = escrever(n);
  EXPECT_EQ(i.CST, cstRep41);
  EXPECT_TRUE(xml.contains(QStringLiteral("<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>10.00</vBCSTRet>")));
  valido(xml);
  TNFe p = comItem();
  TICMS& k = p.Det[0].Imposto.ICMS;
  k.CST = cst10;
  // With the substitution state and the own-operation percentage filled, CST 10 becomes cstPart10
  // and goes out as ICMSPart, still with CST 10. Decimals depend on the field: pRedBC has two and
  // pBCOp has four.
  k.UFST = QStringLiteral("PR");
  k.pRedBC = C("10");
  k.pBCOp = C("100");
  k.vBC = C("10");
  xml = escrever(p);
  EXPECT_EQ(k.CST, cstPart10);
  EXPECT_TRUE(xml.contains(QStringLiteral("<ICMSPart><orig>0</orig><CST>10</CST>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<pRedBC>10.00</pRedBC>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<pBCOp>100.0000</pBCOp><UFST>PR</UFST>")));
  valido(xml);
}

TEST_F(Escritor, SubstitutionPisAndCofinsByRateOrByQuantity) {
  TNFe n = comItem();
  TImposto& imp = n.Det[0].Imposto;
  // PIS goes by rate, where 10.00 at 1.65% is 0.165, rounded to 0.17. COFINS goes by quantity,
  // where 2 units at 0.50 give 1.00. Each must write only the elements of its own form.
  imp.PISST.vBc = C("10");
  imp.PISST.pPis = C("1.65");
  imp.PISST.vPIS = C("0.17");
  imp.COFINSST.qBCProd = C("2");
  imp.COFINSST.vAliqProd = C("0.5");
  imp.COFINSST.vCOFINS = C("1");
  const QString xml = escrever(n);
  EXPECT_TRUE(xml.contains(QStringLiteral("<PISST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>0.17</vPIS></PISST>")))
      << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral(
      "<COFINSST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vCOFINS>1.00</vCOFINS></COFINSST>")));
  valido(xml);
  TNFe lido;
  TNFeR r(lido);
  r.Leitor.setArquivo(xml);
  ASSERT_TRUE(r.LerXML());
  // Asserted and not merely expected, because the next checks index the first item.
  ASSERT_EQ(lido.Det.Count(), 1);
  EXPECT_EQ(lido.Det[0].Imposto.PISST.pPis, C("1.65"));
  EXPECT_EQ(lido.Det[0].Imposto.COFINSST.vAliqProd, C("0.5"));
  // Both forms at once: each group is written and the mix is reported.
  imp.COFINSST.vBC = C("10");
  imp.COFINSST.pCOFINS = C("7.6");
  TNFeW w(n);
  EXPECT_FALSE(w.GerarXML());
  EXPECT_EQ(w.Gerador.ArquivoFormatoXML.count(QStringLiteral("<COFINSST>")), 2);
  EXPECT_TRUE(w.Gerador.ListaDeAlertas.join(u'\n').contains(QStringLiteral(
      "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>")));
}

TEST_F(Escritor, CountsAboveTheMaximumAreReportedNotCut) {
  TNFe n = comItem();
  // Nine NVE codes are one above the limit of 8, and six trailers are one above the limit of 5.
  // Every entry must still be written, with one message for each limit.
  for (int i = 0; i < 9; ++i) n.Det[0].Prod.NVE.Add().NVE = QStringLiteral("AA0001");
  for (int i = 0; i < 6; ++i) {
    auto& r = n.Transp.Reboque.Add();
    r.placa = QStringLiteral("ABC1234");
    r.UF = QStringLiteral("SP");
  }
  TNFeW w(n);
  EXPECT_FALSE(w.GerarXML());
  EXPECT_EQ(w.Gerador.ArquivoFormatoXML.count(QStringLiteral("<NVE>")), 9);
  EXPECT_EQ(w.Gerador.ArquivoFormatoXML.count(QStringLiteral("<reboque>")), 6);
  const QString alertas = w.Gerador.ListaDeAlertas.join(u'\n');
  EXPECT_TRUE(alertas.contains(QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 8")));
  EXPECT_TRUE(alertas.contains(QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 5")));
  // The alert list is never emptied by the writer: a second clean call still reports false.
  n.Det[0].Prod.NVE.Clear();
  n.Transp.Reboque.Clear();
  EXPECT_FALSE(w.GerarXML());
}

TEST_F(Escritor, SignatureBlockAcceptsRealCertificates) {
  TSignature s;
  // The key is given bare; the block adds the #NFe prefix so that the reference points to the Id
  // of infNFe.
  s.URI = QStringLiteral("3516");
  s.DigestValue = QStringLiteral("abc=");
  // 344 characters is the Base64 length of a 256-byte RSA signature: 86 groups of 4. The 2400
  // characters of the certificate stand for 1800 bytes, so length limits in the writer must leave
  // room for both.
  s.SignatureValue = QString(344, u'S');
  s.X509Certificate = QString(2400, u'C');
  EXPECT_TRUE(s.GerarXML()) << s.Gerador.ListaDeAlertas.join(u'\n').toStdString();
  const QString x = s.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(x.contains(QStringLiteral("<Reference URI=\"#NFe3516\">")));
  EXPECT_TRUE(x.contains(QString(2400, u'C')));
  // An empty signature is no error when generated on its own: the elements are written with no
  // content.
  TSignature vazia;
  EXPECT_TRUE(vazia.GerarXML());
  EXPECT_TRUE(vazia.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<DigestValue></DigestValue>")));
  // Only partly signed: with the default option no block is written.
  TNFe n = comItem();
  // Clearing one of the fields that comItem filled is enough to make the signature incomplete.
  n.signature.SignatureValue.clear();
  TNFeW w(n);
  w.GerarXML();
  EXPECT_FALSE(w.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<Signature")));
}

// Reuses the helpers of the writer fixture under a separate suite name for the reader tests.
class Leitura : public Escritor {};

TEST_F(Leitura, ItemsAreRenumberedAndCutBeforeTotal) {
  // The item numbers 5, 7 and 9 have gaps on purpose, the attributes use single quotes and a line
  // break separates two items, so the reader has to cope with all three.
  const QString xml = QStringLiteral(
      "<NFe xmlns='http://www.portalfiscal.inf.br/nfe'><infNFe versao='3.10' Id='NFe35'><ide><tpNF>1</tpNF></ide>"
      "<det nItem='5'><prod><xProd>A &amp; "
      "B</xProd><CFOP>5&amp;1</CFOP></prod><imposto><IPI><cEnq>999</cEnq></IPI></imposto></det>\r\n"
      "<det nItem='7'><prod><xProd>B</xProd></prod><imposto><IPI><IPINT><CST>53</CST></IPINT></IPI></imposto></det>"
      "<det nItem='9'><prod><xProd>C</xProd></prod></det><total></total></infNFe></NFe>");
  TNFe n;
  TNFeR r(n);
  r.Leitor.setArquivo(xml);
  ASSERT_TRUE(r.LerXML());
  ASSERT_EQ(n.Det.Count(), 3);
  EXPECT_EQ(n.Det[0].Prod.nItem, 1);
  EXPECT_EQ(n.Det[2].Prod.nItem, 3);
  EXPECT_EQ(n.Det[0].Prod.xProd, QStringLiteral("A & B"));
  // Only some fields are unescaped on reading: xProd turns the entity into a plain ampersand,
  // while CFOP keeps it as it stands in the text.
  EXPECT_EQ(n.Det[0].Prod.CFOP, QStringLiteral("5&amp;1"));
  EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi03);  // exit document without a child group
  EXPECT_EQ(n.Det[1].Imposto.IPI.CST, ipi53);
  EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);  // no dest group
  TNFe semTotal;
  TNFeR r2(semTotal);
  // The item list is delimited by the total group that follows it. With that group removed the
  // count drops from 3 to 0, although the items themselves are unchanged.
  r2.Leitor.setArquivo(QString(xml).remove(QStringLiteral("<total></total>")));
  r2.LerXML();
  EXPECT_EQ(semTotal.Det.Count(), 0);
}

TEST_F(Leitura, BadTextLeavesTheModelUntouched) {
  TNFe n = comItem();
  // Snapshot for the comparison at the end, which covers all three failed reads.
  const TNFe antes = n;
  TNFeR r(n);
  const QString ns = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
  // The Id has the NFe prefix but no key after it. The next text has a key but lacks the version,
  // and both are refused as unreadable documents.
  r.Leitor.setArquivo(ns + QStringLiteral("<infNFe versao=\"3.10\" Id=\"NFe\"></infNFe></NFe>"));
  EXPECT_THROW(r.LerXML(), ELeituraDocumento);
  r.Leitor.setArquivo(ns + QStringLiteral("<infNFe Id=\"NFe1\"></infNFe></NFe>"));
  EXPECT_THROW(r.LerXML(), ELeituraDocumento);
  r.Leitor.setArquivo(ns + QStringLiteral("<infNFe versao=\"3.10\" Id=\"NFe1\"><ide><cUF>35</cUF>"
                                          "<dhEmi>2016-99-01T00:00:00</dhEmi></ide></infNFe></NFe>"));
  // The frame is valid here, so the failure comes later, from month 99, and as a conversion error.
  // Since cUF precedes the bad date, the model stays equal to its snapshot only if nothing is
  // stored before the whole text has been read.
  EXPECT_THROW(r.LerXML(), EConvertError);
  EXPECT_TRUE(n == antes);
}

TEST(ProcNFe, BuildsTheAuthorisedDocumentFromEachSource) {
  teste::fixarRelogio();
  const QString nfe = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe versao=\"3.10\" Id=\"NFe3516\"></infNFe></NFe>");
  TProcNFe p;
  p.Versao = QStringLiteral("3.10");
  p.chNFe = QStringLiteral("3516");
  p.nProt = QStringLiteral("135160000000001");
  p.dhRecbto = dataHora(2016, 12, 10, 9, 0, 0);
  p.cStat = 100;
  // With no NF-e text given, the builder has to load it from PathNFe.
  p.XML_NFe.clear();
  // Given fields with the NF-e as a file.
  QTemporaryDir dir;
  const QString arq = dir.filePath(QStringLiteral("nfe.xml"));
  QFile f(arq);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(nfe.toUtf8());
  f.close();
  p.PathNFe = arq;
  ASSERT_TRUE(p.GerarXML()) << p.Gerador.ListaDeAlertas.join(u'\n').toStdString();
  const QString x = p.Gerador.ArquivoFormatoXML;
  // The NF-e file brings its own XML declaration, which must be dropped when it is embedded, or
  // the result would not be well formed.
  EXPECT_EQ(x.count(QStringLiteral("<?xml")), 1);
  // The Id is the text ID followed by the protocol number, and the receipt time gets its UTC
  // offset on output.
  EXPECT_TRUE(x.contains(QStringLiteral("<infProt Id=\"ID135160000000001\">")));
  EXPECT_TRUE(x.contains(QStringLiteral("<dhRecbto>2016-12-10T09:00:00-03:00</dhRecbto>")));
  EXPECT_TRUE(x.endsWith(QStringLiteral("</protNFe></nfeProc>")));
  // Receipt mode: the second of three protocols matches.
  TProcNFe r;
  r.Versao = QStringLiteral("3.10");
  // No key is set on this object, so the one to look for comes from the NF-e file: Id NFe3516
  // gives 3516. The matching protocol is neither first nor last, so taking either end of the
  // receipt would yield 1 or 3 instead of 222.
  r.PathNFe = arq;
  const QString recibo = dir.filePath(QStringLiteral("rec.xml"));
  QFile fr(recibo);
  ASSERT_TRUE(fr.open(QIODevice::WriteOnly));
  fr.write(
      "<retConsReciNFe><protNFe><infProt><chNFe>1</chNFe><nProt>1</nProt></infProt></protNFe>"
      "<protNFe><infProt><chNFe>3516</chNFe><nProt>222</nProt></infProt></protNFe>"
      "<protNFe><infProt><chNFe>9</chNFe><nProt>3</nProt></infProt></protNFe></retConsReciNFe>");
  fr.close();
  r.PathRetConsReciNFe = recibo;
  EXPECT_TRUE(r.GerarXML());
  EXPECT_EQ(r.nProt, QStringLiteral("222"));
  EXPECT_TRUE(r.XML_prot.contains(QStringLiteral("<nProt>222</nProt>")));
  // Missing files become alerts, not errors.
  TProcNFe m;
  m.PathNFe = dir.filePath(QStringLiteral("nada.xml"));
  m.PathRetConsSitNFe = dir.filePath(QStringLiteral("nada2.xml"));
  EXPECT_FALSE(m.GerarXML());
  // One alert for each of the two paths, so the first missing file does not stop the check of the
  // second, and no partial document is left behind.
  EXPECT_EQ(m.Gerador.ListaDeAlertas.size(), 2);
  EXPECT_TRUE(m.Gerador.ArquivoFormatoXML.isEmpty());
}

}  // namespace
}  // namespace vd::nfe
