// The CF-e SAT receipt on the receipt printers of the SAT settings: golden bytes per model for the
// sale in full, in summary and for a cancellation.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "nfe/document/sat/extratoescpos.h"
#include "platform/core/cp1252.h"
#include "platform/report/tests/reporttest.h"

namespace vd::nfe {
namespace {

// The amounts agree with each other: 1.25 at 12.00 is 15.00, less 1.00 of discount, plus 10 at
// 5.499, which is 54.99, gives 68.99. Payments of 50.00 and 20.00 leave 1.01 of change. The
// expected receipt lines below depend on these numbers.
const QString kCFe =
    uR"(<CFe><infCFe Id="CFe35261211222333000181599000040190000121234561" versao="0.07"><ide><cUF>35</cUF><cNF>123456</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>000012</nCFe><dEmi>20261216</dEmi><hEmi>103015</hEmi><cDV>1</cDV><tpAmb>2</tpAmb><CNPJ>16716114000172</CNPJ><signAC>SGR</signAC><assinaturaQRCODE>QRASSINADO==</assinaturaQRCODE><numeroCaixa>002</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ><xNome>PADARIA PÃO QUENTE LTDA</xNome><xFant>PÃO QUENTE</xFant><enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><xMun>SAO PAULO</xMun><CEP>01001000</CEP></enderEmit><IE>111111111111</IE></emit><dest><CPF>12345678909</CPF><xNome>MARIA DA SILVA</xNome></dest><det nItem="1"><prod><cProd>001</cProd><xProd>Pão francês</xProd><uCom>KG</uCom><qCom>1.2500</qCom><vUnCom>12.00</vUnCom><vProd>15.00</vProd><indRegra>A</indRegra><vDesc>1.00</vDesc></prod></det><det nItem="2"><prod><cProd>002</cProd><xProd>GASOLINA COMUM</xProd><uCom>L</uCom><qCom>10.0000</qCom><vUnCom>5.499</vUnCom><vProd>54.99</vProd><indRegra>T</indRegra></prod></det><total><vCFe>68.99</vCFe></total><pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>03</cMP><vMP>20.00</vMP></MP><vTroco>1.01</vTroco></pgto><infAdic><infCpl>Volte sempre;Obrigado</infCpl></infAdic></infCFe></CFe>)"_qs;
// Has a key, number, time and QR signature of its own, and names the sale above in chCanc. The
// differing values let the cancellation receipt show which document each printed line was taken
// from.
const QString kCanc =
    uR"(<CFeCanc><infCFe Id="CFe35261211222333000181599000040190000131234567" chCanc="CFe35261211222333000181599000040190000121234561" versao="0.07"><ide><cUF>35</cUF><mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>000013</nCFe><dEmi>20261216</dEmi><hEmi>104500</hEmi><CNPJ>16716114000172</CNPJ><signAC>SGR</signAC><assinaturaQRCODE>QRCANC==</assinaturaQRCODE><numeroCaixa>002</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ></emit><dest><CPF>12345678909</CPF></dest><total><vCFe>68.99</vCFe></total></infCFe></CFeCanc>)"_qs;

// With the variable set, the current output is stored and handed back, so the caller's comparison
// passes whatever was printed; such a run only records. Without it the stored file is read, and a
// missing file fails here and again in the comparison, because it yields no bytes.
QByteArray golden(const QString& nome, const QByteArray& atual) {
  QFile f(QStringLiteral(VD_SAT_GOLDEN "/") + nome);
  if (qEnvironmentVariableIsSet("VD_GRAVAR_GOLDEN")) {
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(atual);
    return atual;
  }
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return f.readAll();
}

// A component holding the sale and its cancellation, its receipt printer capturing the bytes.
struct Extrato {
  // The receipt holds pointers to the two members before it, and the printer's handler captures
  // this object, so an Extrato must stay where it was built and not be copied or moved.
  TOrbeSAT sat;
  TOrbePosPrinter impressora;
  TOrbeSATExtratoESCPOS extrato;
  QList<QByteArray> enviados;
  explicit Extrato(TSATModeloImpressora modelo) {
    dfeCFe::LerTextoXML(sat.CFe, kCFe);
    dfeCFeCanc::LerTextoXML(sat.CFeCanc, kCanc);
    TImpressaoSAT conf;
    conf.ModeloImpressora = modelo;
    conf.PortaEscPos = u"/dev/null"_qs;
    // Model and port come from the settings, as in the program. The handler set next collects each
    // block of bytes the printer sends, which lets the tests count the blocks as well as compare
    // them.
    TOrbeSATExtratoESCPOS::ConfigurarImpressora(conf, impressora);
    impressora.Enviar = [this](const QByteArray& b) { enviados << b; };
    extrato.OrbeSAT = &sat;
    extrato.PosPrinter = &impressora;
    extrato.SoftwareHouse = u"Vendrino"_qs;
  }
};

TEST(SATExtrato, SaleSummaryAndCancellationOnEachPrinterModelGetTheirGoldenBytes) {
  enum Tipo { completo, resumido, cancelamento };
  // Texts in emOrdem must appear in the listed order and naoTem must not appear. The first case
  // spells out the whole receipt; the others check what sets them apart. The summary has the item
  // count and no item lines, and the cancellation shows the sale's key and QR text before its own.
  // The QR text joins key, date and time, total, consumer document and signature with bars.
  const struct {
    TSATModeloImpressora modelo;
    Tipo tipo;
    const char* arquivo;
    QStringList emOrdem;
    QString naoTem;
  } casos[] = {
      {Epson,
       completo,
       "extrato-epson.bin",
       {u"PADARIA PÃO QUENTE LTDA"_qs,
        u"CNPJ: 11.222.333/0001-81"_qs,
        u"Extrato No. 000012"_qs,
        u"CUPOM FISCAL ELETRÔNICO - SAT"_qs,
        u"= T E S T E ="_qs,
        u"CPF/CNPJ do Consumidor: 123.456.789-09"_qs,
        u"001 001 Pão francês"_qs,
        u"1,2500 KG X 12,000"_qs,
        u"15,00"_qs,
        u"desconto sobre item"_qs,
        u"-1,00"_qs,
        u"002 002 GASOLINA COMUM"_qs,
        u"10,0000 L X 5,499"_qs,
        u"TOTAL R$"_qs,
        u"68,99"_qs,
        u"Dinheiro"_qs,
        u"Cartão de Crédito"_qs,
        u"Troco R$"_qs,
        u"1,01"_qs,
        u"Volte sempre\r\nObrigado"_qs,
        u"SAT No. 900004019"_qs,
        u"16/12/2026 - 10:30:15"_qs,
        u"3526 1211 2223 3300 0181 5990 0004 0190 0001 2123 4561"_qs,
        u"35261211222333000181599000040190000121234561|20261216103015|68.99|12345678909|QRASSINADO=="_qs,
        u"Vendrino"_qs},
       u"QTD. TOTAL DE ITENS"_qs},
      {Bematech, completo, "extrato-bematech.bin", {u"Pão francês"_qs, u"TOTAL R$"_qs}, {}},
      {Daruma, completo, "extrato-daruma.bin", {u"Pão francês"_qs, u"TOTAL R$"_qs}, {}},
      {Epson,
       resumido,
       "extrato-resumido-epson.bin",
       {u"Extrato No. 000012"_qs, u"QTD. TOTAL DE ITENS"_qs, u"002"_qs, u"TOTAL R$"_qs, u"68,99"_qs},
       u"Pão francês"_qs},
      {Epson,
       cancelamento,
       "extrato-cancelamento-epson.bin",
       {u"Extrato No. 000012"_qs, u"CANCELAMENTO"_qs, u"DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"_qs, u"68,99"_qs,
        u"3526 1211 2223 3300 0181 5990 0004 0190 0001 2123 4561"_qs, u"|QRASSINADO=="_qs,
        u"DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"_qs, u"16/12/2026 - 10:45:00"_qs,
        u"3526 1211 2223 3300 0181 5990 0004 0190 0001 3123 4567"_qs,
        u"35261211222333000181599000040190000131234567|20261216104500|68.99|12345678909|QRCANC=="_qs},
       u"Pão francês"_qs},
      {Daruma, cancelamento, "extrato-cancelamento-daruma.bin", {u"CANCELAMENTO"_qs}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    Extrato e(c.modelo);
    if (c.tipo == completo)
      e.extrato.ImprimirExtrato();
    else if (c.tipo == resumido)
      e.extrato.ImprimirExtratoResumido();
    else
      e.extrato.ImprimirExtratoCancelamento();
    // A receipt leaves in a single block. It is an ASSERT because the lines below index that
    // block.
    ASSERT_EQ(e.enviados.size(), 1);
    EXPECT_EQ(e.enviados[0], golden(QString::fromLatin1(c.arquivo), e.enviados[0]));
    // The printed text is Windows-1252, so accented words can be searched for only after decoding.
    // The printer's control bytes stay in the string between them.
    const QString texto = vd::cp1252::decode(e.enviados[0]);
    qsizetype ultimo = -1;
    for (const QString& t : c.emOrdem) {
      // The search starts one character after the start of the previous match, which forces the
      // order and lets repeated texts be found in turn. A missing text gives -1, which fails the
      // check even for the first entry, where ultimo is still -1.
      const qsizetype em = texto.indexOf(t, ultimo + 1);
      ASSERT_GT(em, ultimo) << t.toStdString() << "\n" << texto.toStdString();
      ultimo = em;
    }
    // An empty string is contained in any text, so a case with nothing to forbid has to skip this
    // check.
    if (!c.naoTem.isEmpty()) EXPECT_FALSE(texto.contains(c.naoTem));
  }
}

TEST(SATExtrato, ThePrinterModelComesFromTheSettingsAndMissingLinksAreNamed) {
  // Diebold and Outras have no printer model of their own here and are driven as Epson.
  const std::pair<TSATModeloImpressora, TPosPrinterModelo> modelos[] = {{Epson, ppEpson},   {Bematech, ppBematech},
                                                                        {Daruma, ppDaruma}, {Diebold, ppEpson},
                                                                        {Elgin, ppElgin},   {Outras, ppEpson}};
  for (const auto& [sat, pos] : modelos) {
    TImpressaoSAT conf;
    conf.ModeloImpressora = sat;
    conf.PortaEscPos = u"COM3"_qs;
    TOrbePosPrinter p;
    TOrbeSATExtratoESCPOS::ConfigurarImpressora(conf, p);
    EXPECT_EQ(p.Modelo, pos);
    EXPECT_EQ(p.Porta, u"COM3"_qs);
  }
  TOrbeSATExtratoESCPOS semNada;
  dfeCFe::TCFe cfe;
  // Shows which link is looked at first. Without a component the error names OrbeSAT, for the
  // cancellation even when a sale is passed in. Printing a sale that is passed in gets past that
  // point and then fails for want of the printer.
  for (const auto& [chamar, msg] : std::initializer_list<std::pair<std::function<void()>, QString>>{
           {[&] { semNada.ImprimirExtrato(); }, u"Componente OrbeSAT não atribuído"_qs},
           {[&] { semNada.ImprimirExtratoCancelamento(&cfe); }, u"Componente OrbeSAT não atribuído"_qs},
           {[&] { semNada.ImprimirExtrato(&cfe); }, u"Componente PosPrinter não associado"_qs}}) {
    try {
      chamar();
      // Reached only when the call did not throw; without it a receipt that printed with no links
      // would pass unnoticed.
      ADD_FAILURE() << msg.toStdString();
    } catch (const EOrbeSATErro& e) {
      EXPECT_EQ(e.Message(), msg);
    }
  }
}

// The bar codes a receipt's bytes carry, read back: a code the printer draws (GS k, set C pairs or
// set B text) from its data; one sent as a raster image (GS v 0) drawn into a picture and read by
// zbarimg, as a scanner would read the paper.
QStringList codigosImpressos(const QByteArray& bytes, const QTemporaryDir& pasta) {
  // Walks the bytes one at a time looking for the two commands, and returns the codes in the order
  // they were printed. Both kinds come back in the same form, CODE-128: followed by the content,
  // so a caller need not know how a model prints its codes.
  QStringList lidos;
  for (qsizetype i = 0; i + 4 < bytes.size(); ++i) {
    if (bytes.mid(i, 3) == QByteArray("\x1d\x6b\x49", 3)) {
      // The fourth byte is the length of the data. It goes through quint8 because char may be
      // signed, and a length above 127 would then turn negative.
      const QByteArray d = bytes.mid(i + 4, quint8(bytes[i + 3]));
      QString texto;
      if (d.startsWith("{C"))
        for (char par : d.mid(2)) texto += QStringLiteral("%1").arg(int(quint8(par)), 2, 10, QChar(u'0'));
      else
        texto = QString::fromLatin1(d.mid(2));
      lidos << u"CODE-128:"_qs + texto;
    } else if (bytes.mid(i, 4) == QByteArray("\x1d\x76\x30\x00", 4)) {
      // Width is counted in bytes of eight dots and height in dots, each sent low byte first: the
      // bytes 44 and 1 mean 44 + 256 = 300.
      const int largura = quint8(bytes[i + 4]) | quint8(bytes[i + 5]) << 8;
      const int altura = quint8(bytes[i + 6]) | quint8(bytes[i + 7]) << 8;
      // The paper's margins around the printed dots, as the scanner sees them.
      QImage img(largura * 8 + 80, altura + 40, QImage::Format_Grayscale8);
      img.fill(255);
      // The highest bit of a byte is its leftmost dot. For x = 9 the byte is the second of the row
      // and the mask is 0x40. The offsets of 40 and 20 centre the dots inside the white margins.
      for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura * 8; ++x)
          if (quint8(bytes[i + 8 + y * largura + x / 8]) & (0x80 >> (x % 8)))
            img.setPixel(x + 40, y + 20, qRgb(0, 0, 0));
      const QString png = pasta.filePath(QStringLiteral("codigo%1.png").arg(lidos.size()));
      EXPECT_TRUE(img.save(png));
      lidos += vd::report::test::decodeImage(png);
      // Jumps over the eight header bytes and the picture, so that dots which happen to look like
      // a command are not read as one. The loop's own increment supplies the byte subtracted here.
      // The product is widened first because two 16-bit sizes can overflow an int.
      i += 8 + qsizetype(largura) * altura - 1;
    }
  }
  return lidos;
}

// The golden files only show that the bytes did not change; this shows that the code can be read
// and holds the right key. A cancellation carries two codes, the cancelled sale first and then the
// cancellation itself.
TEST(SATExtrato, TheKeysBarCodeOnEachPrinterModelReadsBackToTheKey) {
  const QString venda = u"CODE-128:35261211222333000181599000040190000121234561"_qs;
  const QString cancelamento = u"CODE-128:35261211222333000181599000040190000131234567"_qs;
  const struct {
    TSATModeloImpressora modelo;
    bool cancelar;
    QStringList codigos;
  } casos[] = {
      {Epson, false, {venda}},
      {Elgin, false, {venda}},
      {Bematech, false, {venda}},
      {Daruma, false, {venda}},
      {Epson, true, {venda, cancelamento}},
      {Bematech, true, {venda, cancelamento}},
  };
  QTemporaryDir pasta;
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.modelo));
    Extrato e(c.modelo);
    if (c.cancelar)
      e.extrato.ImprimirExtratoCancelamento();
    else
      e.extrato.ImprimirExtrato();
    ASSERT_EQ(e.enviados.size(), 1);
    EXPECT_EQ(codigosImpressos(e.enviados[0], pasta), c.codigos);
  }
}

TEST(SATExtrato, ACodeThePrinterCannotTakeIsRefusedBeforeAnythingIsSent) {
  // The third case has 254 digits and a letter, 255 characters; with the two of the set selector
  // they no longer fit the single length byte of the command. The accented word has letters that
  // the plain text of set B cannot carry, and it is refused on both models.
  const struct {
    TPosPrinterModelo modelo;
    QString dados;
    QString lido;  // empty: refused
  } casos[] = {
      {ppEpson, u"PED-123"_qs, u"CODE-128:PED-123"_qs},
      {ppEpson, u"12345"_qs, u"CODE-128:12345"_qs},  // an odd run of digits goes as text
      {ppEpson, QString(254, u'7') + u'x', {}},
      {ppDaruma, u"PED-123"_qs, u"CODE-128:PED-123"_qs},
      {ppEpson, u"Ação"_qs, {}},
      {ppDaruma, u"Ação"_qs, {}},
  };
  QTemporaryDir pasta;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dados.toStdString());
    TOrbePosPrinter p;
    p.Modelo = c.modelo;
    QList<QByteArray> enviados;
    p.Enviar = [&](const QByteArray& b) { enviados << b; };
    p.Ativar();
    p.Buffer << u"</ce><code128>"_qs + c.dados + u"</code128>"_qs;
    if (c.lido.isEmpty()) {
      // The error must come before any output: a refusal halfway would leave part of a job at the
      // printer.
      EXPECT_THROW(p.Imprimir(), EPosPrinter);
      EXPECT_TRUE(enviados.isEmpty());
    } else {
      p.Imprimir();
      ASSERT_EQ(enviados.size(), 1);
      EXPECT_EQ(codigosImpressos(enviados[0], pasta), QStringList{c.lido});
    }
  }
}

}  // namespace
}  // namespace vd::nfe
