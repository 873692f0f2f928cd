/*
 * Checks the ESC/POS receipts by the bytes they would send to a printer. Recibo links a document
 * component, a printer and the DANFE, loads a corpus NFC-e and catches each send through the
 * printer's Enviar callback. A test alters the note, the event or the settings, calls a print
 * method, then compares the caught bytes with a golden file or searches the text. Setting
 * VD_GRAVAR_GOLDEN rewrites the golden files instead. The last test of each group expects an
 * exception and no bytes at all.
 */
#include "nfe/document/danfe/danfeescpos.h"
#include "nfe/document/danfe/tests/danfetest.h"
#include "platform/core/cp1252.h"

namespace vd::nfe::teste {
namespace {

// The receipt DANFE linked to a component holding one corpus NFC-e; the bytes sent are kept.
struct Recibo {
  TOrbeNFe nfe;
  TOrbePosPrinter impressora;
  // Declared last, so destroyed first: it is given the addresses of nfe and impressora.
  TOrbeNFeDANFeESCPOS danfe;
  QList<QByteArray> enviados;
  explicit Recibo(const QString& arquivo = u"nfce65.xml"_qs) {
    danfe.SetOrbeNFe(&nfe);
    danfe.PosPrinter = &impressora;
    danfe.Sistema = u"Vendrino"_qs;
    // The callback captures this, so a Recibo has to stay where it was built. Two tests put their
    // own callback here, and enviados then stays empty.
    impressora.Enviar = [this](const QByteArray& b) { enviados << b; };
    EXPECT_TRUE(nfe.NotasFiscais().CarregarArquivo(documentoCorpus(arquivo)));
  }
  TNFe& doc() { return nfe.NotasFiscais()[0].NFe; }
};

// With VD_GRAVAR_GOLDEN set, atual becomes the file and is returned as its own expectation, so the
// caller's comparison passes and such a run proves nothing about the bytes. Otherwise a file that
// cannot be opened gives an empty array, and the comparison fails along with the open.
QByteArray golden(const QString& nome, const QByteArray& atual) {
  const QString caminho = QStringLiteral(VD_DANFE_GOLDEN "/") + nome;
  QFile f(caminho);
  if (qEnvironmentVariableIsSet("VD_GRAVAR_GOLDEN")) {
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(atual);
    return atual;
  }
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
  return f.readAll();
}

// Epson and Elgin share one golden file, so their bytes must be identical. In a recording run the
// later Elgin row overwrites what the Epson row wrote.
TEST(DanfeEscPos, EachPrinterModelGetsItsGoldenBytes) {
  const struct {
    TPosPrinterModelo modelo;
    const char* arquivo;
    QByteArray qr;  // the start of the model's own QR command
    // The rows pass explicit lengths because some commands contain a zero byte, at which
    // QByteArray would otherwise end the literal.
    QByteArray corte;
  } casos[] = {
      {ppEpson, "nfce-epson.bin", QByteArray("\x1d\x28\x6b\x03\x00\x31\x45\x30", 8), QByteArray("\x1d\x56\x41\x00", 4)},
      {ppElgin, "nfce-epson.bin", QByteArray("\x1d\x28\x6b\x03\x00\x31\x45\x30", 8), QByteArray("\x1d\x56\x41\x00", 4)},
      {ppBematech, "nfce-bematech.bin", QByteArray("\x1d\x6b\x51\x00\x04", 5), QByteArray("\x1b\x77", 2)},
      {ppDaruma, "nfce-daruma.bin", QByteArray("\x1b\x81", 2), QByteArray("\x1b\x6d", 2)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    Recibo r;
    r.impressora.Modelo = c.modelo;
    r.impressora.ErrorLevelQRCode = 2;
    r.danfe.Imprimir(nullptr);
    ASSERT_EQ(r.enviados.size(), 1);
    const QByteArray& b = r.enviados[0];
    EXPECT_EQ(b, golden(QString::fromLatin1(c.arquivo), b));
    const QByteArray url = r.doc().infNFeSupl.qrCode.toUtf8();
    const qsizetype qr = b.indexOf(c.qr);
    // Fatal, since a negative start makes indexOf count from the end. The strict comparison below
    // then rejects both a missing URL (-1) and an empty one, which is found at qr itself.
    ASSERT_GE(qr, 0);
    EXPECT_GT(b.indexOf(url, qr), qr);  // the QR command carries the document's URL
    EXPECT_TRUE(b.endsWith(c.corte));
    EXPECT_TRUE(b.contains("Consulta via leitor de QR Code"));
    // The literal is split because a hex escape takes every hex digit after it: unsplit, \xfa
    // would absorb the "ca" of "car".
    EXPECT_TRUE(
        b.contains(QByteArray("A\xe7\xfa"
                              "car refinado 1")));  // Windows-1252 text
    EXPECT_TRUE(r.impressora.Buffer.isEmpty());
  }
}

// Each preparar runs on a fresh Recibo, so no change reaches the next row. The expected amounts
// include their padding, so a change of column width fails here too.
TEST(DanfeEscPos, ReceiptSectionsFollowTheDocument) {
  const struct {
    const char* caso;
    std::function<void(Recibo&)> preparar;
    QStringList tem, naoTem;
  } casos[] = {
      {"CPF",
       [](Recibo& r) { r.doc().Dest.CNPJCPF = u"12345678909"_qs; },
       {u"CPF: 123.456.789-09"_qs},
       {u"CONSUMIDOR NÃO IDENTIFICADO"_qs}},
      {"CNPJ", [](Recibo& r) { r.doc().Dest.CNPJCPF = u"11222333000181"_qs; }, {u"CNPJ: 11.222.333/0001-81"_qs}, {}},
      {"anonimo", [](Recibo&) {}, {u"CONSUMIDOR NÃO IDENTIFICADO"_qs, u"Protocolo de Autorização"_qs}, {}},
      {"offline",
       [](Recibo& r) { r.doc().Ide.tpEmis = teOffLine; },
       {u"EMITIDA EM CONTINGÊNCIA"_qs},
       {u"Protocolo de Autorização"_qs}},
      {"resumido",
       [](Recibo& r) { r.danfe.ImprimirItens = false; },
       {u"QTD. TOTAL DE ITENS"_qs, u"VALOR TOTAL R$"_qs},
       {u"refinado"_qs}},
      {"desconto e acrescimo",
       [](Recibo& r) {
         // The item costs 10,00; less the 1,00 discount and plus the 2,00 surcharge it gives the
         // 11,00 expected below.
         TProd& p = r.doc().Det[0].Prod;
         p.vDesc = Currency::fromUnits(1);
         p.vOutro = Currency::fromUnits(2);
         r.doc().Total.ICMSTot.vDesc = Currency::fromUnits(1);
       },
       {u"desconto           -1,00"_qs, u"acréscimo           +2,00"_qs, u"11,00"_qs, u"Subtotal"_qs, u"Descontos"_qs},
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Recibo r;
    r.impressora.Modelo = ppEpson;
    c.preparar(r);
    QStringList buffer;
    r.impressora.Enviar = [&](const QByteArray& b) { buffer << vd::cp1252::decode(b); };
    r.danfe.Imprimir(nullptr);
    const QString texto = buffer.join(u'\n');
    for (const QString& t : c.tem) EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    for (const QString& t : c.naoTem) EXPECT_FALSE(texto.contains(t)) << t.toStdString();
  }
}

TEST(DanfeEscPos, OneLineItemsFillTheCondensedWidthAndTheSummaryRestoresItsSetting) {
  Recibo r;
  r.doc().Det[0].Prod.xProd = QString(200, u'X');
  QStringList itens;
  // Keeps only the lines holding the description. Finding just one shows that the 200 characters
  // were cut, not wrapped onto further lines.
  r.impressora.Enviar = [&](const QByteArray& b) {
    for (const QByteArray& l : b.split('\n'))
      if (l.contains("XXXX")) itens << vd::cp1252::decode(l).trimmed();
  };
  r.danfe.Imprimir(nullptr);
  ASSERT_EQ(itens.size(), 1);
  // A description too long for the line is cut so that the whole line is the condensed width.
  const QString item = itens[0].mid(itens[0].indexOf(u"001 1 XXXX"_qs));
  // The cut falls on the description, and the quantity and prices after it stay whole. The item
  // text starts at 001, past any printer commands on the same line, so its size counts printed
  // characters.
  EXPECT_TRUE(item.endsWith(u" 1 UN X 10,00 10,00"_qs)) << item.toStdString();
  EXPECT_EQ(item.size(), r.impressora.ColunasFonteCondensada());

  r.danfe.ImprimirResumido(nullptr);
  // The summary must leave this true, or the next full receipt would lose its items.
  EXPECT_TRUE(r.danfe.ImprimirItens);
  r.impressora.CortaPapel = false;
  QByteArray ultimo;
  r.impressora.Enviar = [&](const QByteArray& b) { ultimo = b; };
  r.danfe.Imprimir(nullptr);
  EXPECT_TRUE(ultimo.endsWith(QByteArray("\x1b\x64\x05", 3)));  // the feed, no cut
}

TEST(DanfeEscPos, MissingLinksAndPdfAreRefusedBeforeAnythingIsSent) {
  Recibo r;
  // Linked to nothing at first, and shared by the first two rows, whose order matters: the first
  // shows that a missing printer is reported before a missing component, the second links the
  // printer to get past that check.
  TOrbeNFeDANFeESCPOS sem;
  const struct {
    std::function<void()> chamar;
    QString mensagem;
  } casos[] = {
      {[&] { sem.Imprimir(nullptr); }, u"Componente PosPrinter não associado"_qs},
      {[&] {
         sem.PosPrinter = &r.impressora;
         sem.Imprimir(nullptr);
       },
       u"Componente OrbeNFe não atribuído"_qs},
      {[&] { r.danfe.ImprimirDANFEPDF(nullptr); }, u"ImprimirDANFEPDF não implementado em: TOrbeNFeDANFeESCPOS"_qs},
  };
  for (const auto& c : casos) {
    try {
      c.chamar();
      ADD_FAILURE() << c.mensagem.toStdString();
    } catch (const EOrbeNFeException& e) {
      EXPECT_EQ(e.Message(), c.mensagem);
    }
  }
  EXPECT_TRUE(r.enviados.isEmpty());
}

}  // namespace
}  // namespace vd::nfe::teste

namespace vd::nfe::teste {
namespace {

// The corpus NFC-e with a cancellation or a correction letter as the component's first event.
void comEvento(Recibo& r, TdfeTpEvento tipo) {
  const QString chave = OrbeDFeUtil::SoNumeros(r.doc().infNFe.ID);
  auto& e = r.nfe.EventoNFe.Evento.Add();
  e.InfEvento.chNFe = chave;
  e.InfEvento.cOrgao = 35;
  e.InfEvento.tpEvento = tipo;
  e.InfEvento.nSeqEvento = 1;
  // Fixed times keep the golden bytes stable. Registration is five seconds after the event, so the
  // expected 10:30:05 can only come from dhRegEvento.
  e.InfEvento.dhEvento = TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 16), QTime(10, 30, 0)));
  if (tipo == teCancelamento)
    e.InfEvento.detEvento.xJust = u"Venda desfeita a pedido do cliente"_qs;
  else
    e.InfEvento.detEvento.xCorrecao = u"Nome do produto: Açúcar cristal"_qs;
  e.RetInfEvento.tpAmb = taHomologacao;
  e.RetInfEvento.cStat = 135;
  e.RetInfEvento.xMotivo = u"Evento registrado e vinculado a NFC-e"_qs;
  e.RetInfEvento.nProt = u"135260000000888"_qs;
  e.RetInfEvento.dhRegEvento = TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 16), QTime(10, 30, 5)));
}

TEST(DanfeEscPosEvento, CancellationAndCorrectionLetterPrintTheirBlockWithGoldenBytes) {
  const struct {
    TdfeTpEvento tipo;
    TPosPrinterModelo modelo;
    const char* arquivo;
    QStringList emOrdem;
    QString naoTem;
  } casos[] = {
      {teCancelamento,
       ppEpson,
       "evento-cancelamento-epson.bin",
       {u"EMPRESA TESTE & CIA LTDA"_qs, u"Nota Fiscal para Consumidor Final"_qs, u"Número: 000000002 Série: 001"_qs,
        u"CHAVE ACESSO"_qs, u"3526 1212 3456 7800 0195 6500 1000 0000 0211 2345 6789"_qs, u"EVENTO"_qs,
        u"Evento:    110111"_qs, u"Descrição: Cancelamento"_qs, u"Orgão:     35"_qs,
        u"Ambiente:  HOMOLOGAÇÃO - SEM VALOR FISCAL"_qs, u"Sequencia: 1"_qs, u"Versão:    1.00"_qs,
        u"Status:    Evento registrado e vinculado a NFC-e"_qs, u"Protocolo: 135260000000888"_qs,
        u"Registro:  16/12/2026 10:30:05"_qs, u"CONSUMIDOR NÃO IDENTIFICADO"_qs, u"JUSTIFICATIVA"_qs,
        u"Venda desfeita a pedido do cliente"_qs, u"Consulta via leitor de QR Code"_qs},
       u"CORREÇÃO"_qs},
      {teCCe,
       ppBematech,
       "evento-cce-bematech.bin",
       {u"EVENTO"_qs, u"Evento:    110110"_qs, u"Descrição: Carta de Correcao"_qs, u"CONSUMIDOR"_qs, u"CORREÇÃO"_qs,
        u"Nome do produto: Açúcar cristal"_qs},
       u"JUSTIFICATIVA"_qs},
      {teCancelamento, ppDaruma, "evento-cancelamento-daruma.bin", {u"JUSTIFICATIVA"_qs}, u"DANFE NFC-e"_qs},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    Recibo r;
    r.impressora.Modelo = c.modelo;
    r.danfe.NumCopias = 2;  // the event receipt is printed once
    comEvento(r, c.tipo);
    r.danfe.ImprimirEvento(nullptr);
    ASSERT_EQ(r.enviados.size(), 1);
    EXPECT_EQ(r.enviados[0], golden(QString::fromLatin1(c.arquivo), r.enviados[0]));
    // The text checks still count in a recording run, when the golden comparison cannot fail.
    const QString texto = vd::cp1252::decode(r.enviados[0]);
    emOrdem(texto, c.emOrdem);
    EXPECT_FALSE(texto.contains(c.naoTem)) << c.naoTem.toStdString();
    EXPECT_FALSE(texto.contains(u"DANFE NFC-e"_qs));
  }
}

// A loaded note is not enough: comEvento is not called here, so there is no event to print.
TEST(DanfeEscPosEvento, WithoutAnEventNothingIsSent) {
  Recibo r;
  try {
    r.danfe.ImprimirEvento(nullptr);
    ADD_FAILURE();
  } catch (const EOrbeNFeException& e) {
    EXPECT_EQ(e.Message(), u"Evento não foi assinalado!"_qs);
  }
  EXPECT_TRUE(r.enviados.isEmpty());
}

}  // namespace
}  // namespace vd::nfe::teste
