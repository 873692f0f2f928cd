// The DANFE prints of the management page and of an NFC-e: the reprint of an authorised or cancelled invoice
// (the cancelled one flagged, the flags gone afterwards) with its PDF and audit row, the refusals by status, and
// the NFC-e on the receipt printer (a real socket on 127.0.0.1 as its network port) or on the A4 template with
// the establishment's copy and the summarised print.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "nfevendrino/impressaonfce.h"
#include "nfevendrino/tests/sefaznfe.h"
#include "platform/core/inifile.h"
#include "platform/report/tests/reporttest.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Prints invoices without a printer and compares what came out. The fixture copies the report
// templates into the test's folder and hooks the report's print callback, so a template print ends
// as text in impressos with its cancelled flag beside it, while a receipt print ends as bytes at
// the local TCP server, which recebidos drains. A test first creates the invoice with
// notaAutorizada; the NFC-e tests then set the parameters, load its XML and print or preview it,
// while Reimprimir is given just the number.
class Impressao : public nfetest::OperacaoSEFAZ {
 protected:
  void SetUp() override {
    OperacaoSEFAZ::SetUp();
    direito("4.32.02.002");
    ASSERT_TRUE(QDir(pasta.path()).mkpath(u("Report")));
    for (const char* m : {"DANFeRetrato", "DANFeNFCe", "DANFeNFCeA4"})
      ASSERT_TRUE(
          QFile::copy(u(VD_DANFE_MODELOS "/") + u(m) + u(".fr3"), pasta.filePath(u("Report/") + u(m) + u(".fr3"))));
    p = std::make_unique<ImpressorasDANFE>(nfe);
    p->Relatorio.MostrarPreview = false;
    p->Relatorio.Imprimir_ = [this](const vd::report::PreparedReport& r) {
      impressos << r.texts().join(u'\n');
      // Taken during the print, because Reimprimir clears the flag before it returns and a later
      // read would give false.
      canceladas << p->Relatorio.NFeCancelada;
    };
    nfe.Configuracoes().Geral().SetIdCSC(u("1"));
    nfe.Configuracoes().Geral().SetCSC(u("0123456789"));
  }
  // Writes all five keys and reads them back through LeParamNFCe, so a case inherits nothing from
  // the one before. With modelo 1 the NFC-e goes to the receipt printer, with 3 to the A4
  // template; via 2 prints the establishment's copy unasked, via 3 leaves it to the question.
  void paramNFCe(int modelo, const char* via, const char* tipoImpressao = "Detalhado") {
    vd::IniFile ini(pasta.filePath(u("ParamNFCe.ini")));
    ini.writeInteger(u("NFCe"), u("Modelo"), modelo);
    ini.writeString(u("NFCe"), u("Marca"), u("EPSON"));
    // serverPort is 0 until the server listens, so a test that expects receipts must call listen
    // before paramNFCe.
    ini.writeString(u("NFCe"), u("Porta"), u("tcp://127.0.0.1:%1").arg(impressora.serverPort()));
    ini.writeString(u("NFCe"), u("ViaEmpresa"), u(via));
    ini.writeString(u("NFCe"), u("TipoImpressao"), u(tipoImpressao));
    p->Param = LeParamNFCe(pasta.path());
  }
  // What the receipt printer received, one entry per print.
  QStringList recebidos() {
    QStringList r;
    // The zero wait picks up connections already made and ends the loop when there are none, so
    // call this after the print.
    while (impressora.hasPendingConnections() || impressora.waitForNewConnection(0)) {
      QTcpSocket* s = impressora.nextPendingConnection();
      // One connection is one print: reading goes on until the sender disconnects, with up to 30
      // seconds for each new chunk. The read after the loop takes what is still buffered at the
      // disconnect.
      QByteArray b;
      while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(30000)) b += s->readAll();
      b += s->readAll();
      // Latin-1 gives one character per byte, so printer control bytes cannot upset the decoding.
      r << QString::fromLatin1(b);
      delete s;
    }
    return r;
  }
  void carrega(const QString& numero) {
    const QString caminho =
        c->selectValue(u("SELECT NF_CAMINHONFE FROM NFISCAL WHERE NF_NUMERO = :N"), {{"N", numero}}).toString();
    // Emptied first, so the print sees this invoice alone even when several cases load it in turn.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().CarregarArquivo(caminho);
  }

  std::unique_ptr<ImpressorasDANFE> p;
  QStringList impressos;
  QList<bool> canceladas;  // the cancelled flag at each print
  QTcpServer impressora;
};

TEST_F(Impressao, ACancelledNFeIsReprintedFlaggedAndTheFlagsGoAfterwards) {
  notaAutorizada(u("000081"), 81, u("NF"), u("C"));
  ASSERT_TRUE(Reimprimir(*emissor, *p, u("000081")));
  ASSERT_EQ(impressos.size(), 1);
  EXPECT_EQ(canceladas, QList<bool>{true});
  EXPECT_FALSE(p->Relatorio.NFeCancelada || p->Recibo.NFeCancelada);
  EXPECT_TRUE(p->Relatorio.Opcoes.MarcaDaguaMSG.isEmpty());
  ASSERT_EQ(p->Relatorio.ArquivosPDF().size(), 1);
  EXPECT_TRUE(p->Relatorio.ArquivosPDF()[0].contains(u("XML_PDF")));
  EXPECT_TRUE(QFile::exists(p->Relatorio.ArquivosPDF()[0]));
  EXPECT_EQ(auditoria(), QStringList{u("Nota Fiscal Eletrônica: 81 Reimpressa")});

  // The next print of another invoice carries no flag.
  notaAutorizada(u("000082"), 82, u("NF"), u("I"));
  // Uses the same printers object as before, so a flag left over from invoice 81 would show here
  // as a second true.
  ASSERT_TRUE(Reimprimir(*emissor, *p, u("000082")));
  ASSERT_EQ(impressos.size(), 2);
  EXPECT_EQ(canceladas, QList<bool>({true, false}));
}

TEST_F(Impressao, ASignedOrTransmittedInvoiceIsNotReprinted) {
  const struct {
    const char* status;
    const char* aviso;
  } casos[] = {
      {"A", "Nota Fiscal Eletrônica com status Assinada, não pode ser impressa!"},
      {"T", "Nota Fiscal Eletrônica com status Em Digitação, não pode ser impressa!"},
  };
  int n = 83;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.status);
    const QString numero = u("0000%1").arg(n);
    // numero is built before n moves on, so the first case makes invoice 000083 with number 83 and
    // the second 000084 with 84.
    notaAutorizada(numero, n++, u("NF"), u(k.status));
    sharedtest::ScriptedDialogs s;
    aviso(s, u(k.aviso));
    EXPECT_FALSE(Reimprimir(*emissor, *p, numero));
  }
  EXPECT_TRUE(impressos.isEmpty());
  EXPECT_TRUE(auditoria().isEmpty());
  tiraDireito("4.32.02.002");
  sharedtest::ScriptedDialogs s;
  s->expect(std::nullopt, u("Operação Bloqueada"));
  // Invoice 000083 would be refused for its status too; the blocked message shows that the right
  // is checked first.
  EXPECT_FALSE(Reimprimir(*emissor, *p, u("000083")));
}

TEST_F(Impressao, AnNFCeOnTheReceiptPrinterWithTheEstablishmentsCopy) {
  ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost));
  tipo("NC");
  notaAutorizada(u("000091"), 91, u("NC"), u("I"));
  const QString pergunta =
      u("Deseja efetuar a Impressão da Via do Estabelecimento?\r\n\r\nAtenção: Optando por \"não\" imprimir a segunda "
        "via, estará automaticamente optando pela guarda do XML.\r\n");
  struct Caso {
    const char* caso;
    const char* via;
    const char* tipoImpressao;
    bool perguntaVia;
    // Without a value no dialog is scripted, so the case expects no question.
    std::optional<bool> resposta;
    QStringList vias;
    bool itens;
  } casos[] = {
      {"asked, declined", "3", "Detalhado", true, false, {u("Via Consumidor")}, true},
      {"asked, agreed", "3", "Detalhado", true, true, {u("Via Consumidor"), u("Via Estabelecimento")}, true},
      {"the preview before transmission asks nothing",
       "3",
       "Detalhado",
       false,
       std::nullopt,
       {u("Via Consumidor")},
       true},
      {"always, summarised",
       "2",
       "Resumido",
       false,
       std::nullopt,
       {u("Via Consumidor"), u("Via Estabelecimento")},
       false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caso);
    paramNFCe(1, k.via, k.tipoImpressao);
    carrega(u("000091"));
    {
      sharedtest::ScriptedDialogs s;
      if (k.resposta) s->expect(u("VENDRINO"), pergunta).answer(*k.resposta ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
      ImprimirNFCe(*p, false, k.perguntaVia);
    }
    // The port must be closed by now, since recebidos reads until the disconnect.
    EXPECT_FALSE(p->PosPrinter.Ativo());
    const QStringList r = recebidos();
    ASSERT_EQ(r.size(), k.vias.size());
    for (qsizetype i = 0; i < r.size(); ++i) {
      EXPECT_TRUE(r[i].contains(k.vias[i])) << r[i].toStdString();
      EXPECT_EQ(r[i].contains(u("refinado")), k.itens);
    }
  }
}

TEST_F(Impressao, AnNFCeOnTheA4TemplateWithItsPDFAndTheEstablishmentsCopy) {
  tipo("NC");
  notaAutorizada(u("000092"), 92, u("NC"), u("I"));
  paramNFCe(3, "2");
  p->Relatorio.FastFile = pasta.filePath(u("Report/DANFeNFCeA4.fr3"));
  p->Relatorio.SetPathPDF(pasta.filePath(u("pdf")));
  carrega(u("000092"));
  p->Troco = vd::Currency::fromDouble(2.5);
  ImprimirNFCe(*p, true, true);
  ASSERT_EQ(impressos.size(), 2);
  EXPECT_TRUE(impressos[0].contains(u("Via Consumidor")));
  EXPECT_TRUE(impressos[1].contains(u("Via Estabelecimento")));
  // The consumer's and the establishment's prints together leave one PDF.
  ASSERT_EQ(p->Relatorio.ArquivosPDF().size(), 1);
  const QString pdf = vd::report::test::pdfText(p->Relatorio.ArquivosPDF()[0]);
  EXPECT_TRUE(pdf.contains(u("Açúcar")) && pdf.contains(u("Troco R$: 2,50"))) << pdf.toStdString();
}

// The DANFE the operator asks to see before an NFC-e's transmission is the preview of its report template,
// whatever prints it later: nothing reaches the receipt printer or the paper, no PDF, no copy asked.
TEST_F(Impressao, TheNFCeLookedAtBeforeItsTransmissionIsOnlyPreviewed) {
  // Listens although nothing should arrive: otherwise an empty recebidos would prove nothing.
  ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost));
  tipo("NC");
  // The last argument, 2,50, is the change that must appear in the preview as Troco R$: 2,50.
  emissor->argumentos = Argumentos::deLista({"01", "000093", "NC", "1", "CAIXA01", "2,50"});
  notaAutorizada(u("000093"), 93, u("NC"), u("A"));
  QStringList previas;
  p->Relatorio.Visualizar_ = [&previas](const vd::report::PreparedReport& r) { previas << r.texts().join(u'\n'); };
  const struct {
    const char* caso;
    int modelo;
    const char* modeloRelatorio;
  } casos[] = {
      {"receipt printer", 1, "DANFeNFCe.fr3"},
      {"thermal template printed without preview", 0, "DANFeNFCe.fr3"},
      {"A4 template", 3, "DANFeNFCeA4.fr3"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    // Via 3 would ask about the second copy in a print that allows the question, which gives the
    // silence here its meaning.
    paramNFCe(k.modelo, "3");
    carrega(u("000093"));
    // Only the previews are cleared; impressos must stay empty across all the cases.
    previas.clear();
    sharedtest::ScriptedDialogs s;  // no question of the establishment's copy
    ASSERT_TRUE(VisualizarDANFE(*emissor, *p));
    ASSERT_EQ(previas.size(), 1);
    EXPECT_TRUE(previas[0].contains(u("Via Consumidor")) && previas[0].contains(u("Troco R$: 2,50")))
        << previas[0].toStdString();
    EXPECT_TRUE(p->Relatorio.FastFile.endsWith(u(k.modeloRelatorio)));
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_TRUE(recebidos().isEmpty());
    EXPECT_TRUE(p->Relatorio.ArquivosPDF().isEmpty());
    EXPECT_FALSE(p->Relatorio.MostrarPreview);  // the printer's own setting is back
  }
}

}  // namespace
