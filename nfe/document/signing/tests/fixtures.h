/*
 * Builds fiscal documents as text and puts signed output before command-line tools that share no
 * code with the layer. A document starts from its access key: nfe() gets it from chave(), which
 * closes it with the digit of dvChave(), and the same model, number and digit are then repeated in
 * the body so that key and fields agree. The tool checks write the text into a temporary folder
 * that lives as long as the call. The schema folder is the one piece of state kept for the whole
 * process.
 */
#pragma once
// Documents and helpers of the document-layer tests: schema-valid NF-e / NFC-e of layout 3.10
// built as text, and the xmlsec1 command-line check of a signature.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "nfe/document/signing/dfeutil.h"

namespace fixtures {

// The message of the layer's exception raised by f, or empty when it raised none.
template <class F>
QString erroDe(F&& f) {
  // Exceptions of other types pass through to the caller. An exception with an empty message looks
  // the same as no exception, so compare against the expected text.
  try {
    f();
  } catch (const vd::nfe::EOrbeDFeException& e) {
    return e.Message();
  }
  return {};
}

// Check digit modulo 11: digits are weighted 2 to 9 from the right, starting again at 2 after 9.
// For "12" the sum is 2*2 + 1*3 = 7 and the digit is 11 - 7 = 4.
inline int dvChave(const QString& d43) {
  int soma = 0, peso = 2;
  for (qsizetype i = d43.size() - 1; i >= 0; --i) {
    soma += d43[i].digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0. The
  // key of chave(55, 1) sums to 629; 629 % 11 is 2 and the digit is 9.
  const int r = soma % 11;
  return r <= 1 ? 0 : 11 - r;
}

// The zero-padded widths 2, 4, 14, 2, 3, 9, 1 and 8 add up to 43 digits, and the check digit makes
// 44. The fixed parts (2612, series 1, 1 and 12345678) must stay equal to dhEmi, serie, tpEmis and
// cNF in nfe().
inline QString chave(int modelo, int nNF, const QString& cnpj = "12345678000195", int cUF = 35) {
  const QString base = QStringLiteral("%1%2%3%4%5%6%7%8")
                           .arg(cUF, 2, 10, QChar('0'))
                           .arg("2612")
                           .arg(cnpj)
                           .arg(modelo, 2, 10, QChar('0'))
                           .arg(1, 3, 10, QChar('0'))
                           .arg(nNF, 9, 10, QChar('0'))
                           .arg(1)
                           .arg(12345678, 8, 10, QChar('0'));
  return base + QString::number(dvChave(base));
}

// An unsigned NFe element (no declaration) with the given number of items.
inline QString nfe(int itens, bool nfce, int nNF = 1, const QString& tpAmb = "2", int cUF = 35) {
  // The model decides more than the number: an NFC-e has no dhSaiEnt and no dest, prints with
  // tpImp 4 instead of 1, and carries a pag group.
  const int modelo = nfce ? 65 : 55;
  const QString key = chave(modelo, nNF, "12345678000195", cUF);
  QString x = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"3.10\" Id=\"NFe%1\">")
                  .arg(key);
  x += QStringLiteral(
           "<ide><cUF>%1</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag><mod>%2</mod>"
           "<serie>1</serie><nNF>%3</nNF><dhEmi>2026-12-16T10:00:00-03:00</dhEmi>%4<tpNF>1</tpNF><idDest>1</idDest>"
           "<cMunFG>3550308</cMunFG><tpImp>%5</tpImp><tpEmis>1</tpEmis><cDV>%6</cDV><tpAmb>%7</tpAmb><finNFe>1</finNFe>"
           "<indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>OrbeNFe2</verProc></ide>")
           .arg(cUF)
           .arg(modelo)
           .arg(nNF)
           .arg(nfce ? QString() : QStringLiteral("<dhSaiEnt>2026-12-16T10:00:00-03:00</dhSaiEnt>"))
           .arg(nfce ? 4 : 1)
           .arg(key.right(1))
           .arg(tpAmb);
  x += QStringLiteral(
      "<emit><CNPJ>12345678000195</CNPJ><xNome>EMPRESA TESTE LTDA</xNome><enderEmit><xLgr>RUA DAS FLORES</xLgr>"
      "<nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP>"
      "<cPais>1058</cPais><xPais>BRASIL</xPais></enderEmit><IE>111111111111</IE><CRT>3</CRT></emit>");
  if (!nfce) {
    x += QStringLiteral(
        "<dest><CNPJ>98765432000110</CNPJ><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
        "<enderDest><xLgr>AV BRASIL</xLgr><nro>1</nro><xBairro>JARDIM</xBairro><cMun>3550308</cMun><xMun>SAO "
        "PAULO</xMun>"
        "<UF>SP</UF><CEP>01002000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderDest><indIEDest>9</indIEDest></"
        "dest>");
  }
  // Each item is worth 10.00 with the same taxes, so the totals below are plain multiples of the
  // item count. With no items the loop adds nothing and the totals are 0.00.
  for (int i = 1; i <= itens; ++i) {
    x +=
        QStringLiteral(
            "<det nItem=\"%1\"><prod><cProd>%1</cProd><cEAN></cEAN><xProd>Açúcar refinado %1</xProd><NCM>17019900</NCM>"
            "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd><cEANTrib></"
            "cEANTrib>"
            "<uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>10.00</vUnTrib><indTot>1</indTot></prod><imposto>"
            "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS><vICMS>1.80</"
            "vICMS></ICMS00></ICMS>"
            "<PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq></PIS>"
            "<COFINS><COFINSAliq><CST>01</CST><vBC>10.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></"
            "COFINSAliq></COFINS>"
            "</imposto></det>")
            .arg(i);
  }
  // Amounts are kept in whole cents to avoid floating-point rounding; the padding turns 5 cents
  // into "0.05". Three items give 30.00, ICMS 5.40, PIS 0.51 and COFINS 2.28. PIS sums the rounded
  // 0.17 of each item, not 1.65% of the total.
  auto money = [](int cents) { return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar('0')); };
  x += QStringLiteral(
           "<total><ICMSTot><vBC>%1</vBC><vICMS>%2</vICMS><vICMSDeson>0.00</vICMSDeson><vBCST>0.00</vBCST><vST>0.00</"
           "vST>"
           "<vProd>%1</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
           "<vPIS>%3</vPIS><vCOFINS>%4</vCOFINS><vOutro>0.00</vOutro><vNF>%1</vNF></ICMSTot></total>")
           .arg(money(1000 * itens), money(180 * itens), money(17 * itens), money(76 * itens));
  x += QStringLiteral("<transp><modFrete>9</modFrete></transp>");
  if (nfce) x += QStringLiteral("<pag><tPag>01</tPag><vPag>%1</vPag></pag>").arg(money(1000 * itens));
  x += QStringLiteral("</infNFe></NFe>");
  return x;
}

// The file is flushed and closed when f goes out of scope, so another program can read the path at
// once. The caller's folder must outlive that use.
inline QString writeTemp(const QTemporaryDir& dir, const QString& name, const QString& text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text.toUtf8());
  return path;
}

// xmlsec1 --verify of the first signature, trusting the test CA.
inline bool xmlsecVerify(const QString& xml, const QString& caFile, const QString& idNode = "infNFe") {
  // The document has no DTD to say that Id is an identifier, so --id-attr names the attribute and
  // its element; without it the signature's reference could not be resolved. Pass another idNode
  // when a different element is signed.
  QTemporaryDir dir;
  const QString path = writeTemp(dir, "doc.xml", xml);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("xmlsec1",
          {"--verify", "--trusted-pem", caFile, "--id-attr:Id", "http://www.portalfiscal.inf.br/nfe:" + idNode, path});
  p.waitForFinished(60000);
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// xmllint --schema, as an outside check of what the layer validates.
inline bool xmllintValid(const QString& xml, const QString& schema) {
  QTemporaryDir dir;
  const QString path = writeTemp(dir, "doc.xml", xml);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("xmllint", {"--noout", "--nonet", "--schema", schema, path});
  p.waitForFinished(60000);
  return p.exitCode() == 0;
}

// One folder with every schema of the document layer (layout 3.10 and events 1.00).
inline QString schemaFolder() {
  // Both statics are initialised once per process, so later calls return the same folder without
  // copying again, and it is removed at exit.
  static QTemporaryDir dir;
  static const bool copied = [] {
    // The files land flat in one folder, where includes by bare file name resolve. QFile::copy
    // does not overwrite, so for a name present in both sources the first one stays.
    for (const char* sub : {"PL_008i2", "events_v1.00"}) {
      const QDir src(QStringLiteral(VD_SCHEMA_DIR) + "/" + QLatin1String(sub));
      for (const QString& f : src.entryList({"*.xsd"}, QDir::Files)) QFile::copy(src.filePath(f), dir.filePath(f));
    }
    // The events layout includes the basic types of revision 1.03, which are not shipped with it;
    // every type it names is defined alike in the 3.10 basic types.
    QFile::copy(QStringLiteral(VD_SCHEMA_DIR) + "/PL_008i2/tiposBasico_v3.10.xsd",
                dir.filePath("tiposBasico_v1.03.xsd"));
    return true;
  }();
  (void)copied;
  return dir.path();
}

}  // namespace fixtures
