// A sale paid by card through the dial-up card manager, on the emulated Bematech printer and a manager of ours
// in the installation's folders: the exchange files, the payment rows, the voucher after the coupon with its
// confirmation or undo, and the undo at the next start of a transaction a stopped run left unconfirmed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/bematech.h"
#include "platform/devices/daruma.h"
#include "platform/devices/dataregismfd.h"
#include "platform/devices/digiarte.h"
#include "platform/devices/elgin.h"
#include "platform/devices/epson.h"
#include "platform/devices/sweda.h"
#include "platform/devices/tefdiscadoemulado.h"
#include "platform/ui/inputgate.h"
#include "riziza/tef_administrativo.h"
#include "riziza/tef_venda.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EmulatedTefManager;

namespace {

const QString kResultado = QStringLiteral("[1000] VENDRINO - Retorno TEF");
const QString kPergunta = QStringLiteral("Impressora Não Responde. Tentar Imprimir novamente?");

// A card workstation on the emulated printer, with the manager of network 0 running and standing in as the
// program's sleeper.
struct VendaCartao : VendaFiscal {
  std::shared_ptr<EmulatedTefManager> gp;

  VendaCartao() { prepara(); }
  explicit VendaCartao(const QString& modelo) : VendaFiscal(modelo) { prepara(); }
  explicit VendaCartao(NaPasta pasta) : VendaFiscal(pasta) { prepara(); }
  ~VendaCartao() { vd::setSleeper(inst.sono); }

  void prepara() {
    Database& db = inst.db();
    if (!inst.existente()) {
      db.exec(
          "INSERT INTO COBRA (COB_DESCRICAO, COB_CODIGO, COB_TIPOCOB, COB_HABILITATEF, COB_TRNCENTRE, "
          "COB_IMPRIMEVINCULADO, COB_HABILITACONTRAVALE, COB_TIPOTEF, COB_TIPOOPERACAO) VALUES ('CARTAO', '05', "
          "'AV', 'True', 'False', 'False', 'False', '0', '0')");
    }
    if (ecf) ecf->programPaymentForm("CARTAO");
    venda->estacao().TEFConectado = true;
    gp = std::make_shared<EmulatedTefManager>(vd::mapWindowsPath("C:\\tef_dial"));
    gp->tambem = inst.sono;  // the installation's clock still moves with every pause
    vd::setSleeper(gp);
  }

  QString copia() const { return vd::mapWindowsPath("C:\\Dravo\\Tef_Dial") + "/IntPos.001"; }

  // The coupon closed by the card payment; the closing timer's work then runs as the timer would.
  void pagaNoCartao(const char* valor) { paga("CARTAO", valor, "VISTA"); }
  // A sale of one item (21,90) paid by card, its voucher still to print.
  void vendaNoCartao() {
    novaVenda("000001", "CONSUMIDOR");
    vende("7891000100103");
    pagaNoCartao("21,90");
    ASSERT_TRUE(venda->sale.TefEmAndamento);
  }
  void depoisDoCupom() {
    vd::runGuarded([&] { venda->Timer2Timer(); });
    QApplication::processEvents();
  }
  // The payment rows of the order (the screen moves on to the next sale after the coupon).
  std::vector<Row> pagamentos(const QString& pedido) {
    return inst.db().select(
        "SELECT PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BANDEIRATEF, PEDVV_CODIGOTEF FROM PEDIVEV WHERE "
        "PEDVV_NUMEROPED = :P ORDER BY PEDVV_DOCTO",
        {{"P", pedido}});
  }
};

TEST(TefVenda, ApprovedCardPaymentPrintsItsVoucherTwiceAndIsConfirmed) {
  VendaCartao f;
  const int coo = f.ecf->counters().coo + 1;
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  const QString pedido = f.venda->sale.NumeroPedido;
  f.pagaNoCartao("21,90");
  EXPECT_TRUE(f.dialogos->done());
  // The request as the manager read it, the coupon closed with the card, the row recorded once.
  ASSERT_GE(f.gp->requisicoes().size(), 2u);
  EXPECT_EQ(f.gp->comandos(), QStringList({"ATV", "CRT"}));
  EXPECT_EQ(f.gp->requisicoes()[1].value("003-000"), "2190");
  f.confereCupom(pedido, coo);
  ASSERT_EQ(f.pagamentos(pedido).size(), 1u);
  EXPECT_TRUE(QFile::exists(f.gp->arquivoResposta()));  // unconfirmed until its voucher is out

  f.depoisDoCupom();
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  // The voucher, both copies, in a linked voucher of the card's payment.
  const QStringList jornal = f.ecf->journalLines(coo + 1);
  EXPECT_EQ(jornal.filter("COMPROVANTE DE VENDA").size(), 2) << jornal.join('\n').toStdString();
  EXPECT_EQ(jornal.filter("VALOR APROVADO").size(), 2);
  EXPECT_EQ(f.ecf->counters().cdc, 1);
  // Confirmed, the reply and the kept copy gone, the row stamped with the network and NSU.
  EXPECT_EQ(f.gp->comandos(), QStringList({"ATV", "CRT", "ATV", "CNF"}));
  ASSERT_EQ(f.gp->transacoes().size(), 1u);
  EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);
  EXPECT_EQ(f.gp->transacoes()[0].confirmacoes, 1);
  EXPECT_FALSE(QFile::exists(f.gp->arquivoResposta()));
  EXPECT_FALSE(QFile::exists(f.copia()));
  const auto pagos = f.pagamentos(pedido);
  EXPECT_EQ(s(pagos[0], "PEDVV_BANDEIRATEF"), "REDECARD");
  EXPECT_EQ(s(pagos[0], "PEDVV_CODIGOTEF"), "000001");
  EXPECT_TRUE(f.venda->sale.ComprovanteTEF.isEmpty());
  EXPECT_FALSE(f.venda->sale.TefEmAndamento);
}

// A declined card, a customer who gave up at the pin pad and a manager that does not answer: the operator is
// told, nothing is recorded or printed, and the sale is paid with another form.
TEST(TefVenda, RefusedCardRecordsNothingAndTheSaleIsPaidOtherwise) {
  struct Caso {
    const char* nome;
    std::optional<EmulatedTefManager::Resultado> resultado;  // none: the manager is stopped
    QString mensagem;
  };
  const Caso casos[] = {
      {"declined", EmulatedTefManager::Resultado::Recusa, "TRANSACAO NEGADA"},
      {"given up", EmulatedTefManager::Resultado::Desiste, "OPERACAO CANCELADA"},
      {"manager down", std::nullopt, "O gerenciador TEF não respondeu. O pagamento não foi efetuado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaCartao f;
    const int coo = f.ecf->counters().coo + 1;
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");  // 21,90
    const QString pedido = f.venda->sale.NumeroPedido;
    if (c.resultado) {
      EmulatedTefManager::Roteiro r;
      r.resultado = *c.resultado;
      f.gp->roteiro(r);
      mensagem(*f.dialogos, c.mensagem);
    } else {
      f.gp->rodando = false;
      aviso(*f.dialogos, c.mensagem);
    }
    f.pagaNoCartao("21,90");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_TRUE(f.pagamentos(pedido).empty());
    EXPECT_TRUE(f.ecf->coupon().payments.empty());
    EXPECT_TRUE(f.gp->transacoes().empty());
    EXPECT_FALSE(QFile::exists(f.gp->arquivoResposta()));
    EXPECT_FALSE(QFile::exists(vd::mapWindowsPath("C:\\tef_dial") + "/req/IntPos.001"));
    EXPECT_FALSE(f.venda->sale.TefEmAndamento);

    f.venda->activateWindow();
    f.paga("DINHEIRO", "30,00", "VISTA");
    f.confereCupom(pedido, coo);
    f.depoisDoCupom();  // no card to finish: nothing more is asked or printed
    EXPECT_EQ(f.ecf->counters().cdc, 0);
  }
}

// The voucher's printer stops: the operator retries (the voucher then comes out as a managerial report and is
// confirmed) or gives up (the transaction is undone and the operator told). The ORBE printer asks its own question.
TEST(TefVenda, VoucherPrintFailureRetriedOrGivenUp) {
  const struct {
    const char* modelo;
    QString pergunta;
    vd::MsgDlgType icone;
  } modelos[] = {{"BEMATECH", kPergunta, vd::MsgDlgType::Confirmation},
                 {"ORBE", QString::fromUtf8("Impressora Não Responde !\n\nTentar Imprimir novamente?"),
                  vd::MsgDlgType::Information}};
  for (const auto& m : modelos)
    for (bool tentaDeNovo : {true, false}) {
      SCOPED_TRACE(m.modelo);
      SCOPED_TRACE(tentaDeNovo ? "retried" : "given up");
      VendaCartao f(QString::fromLatin1(m.modelo));
      f.novaVenda("000001", "CONSUMIDOR");
      f.vende("7891000100103");  // 21,90
      const QString pedido = f.venda->sale.NumeroPedido;
      f.pagaNoCartao("21,90");
      ASSERT_TRUE(f.venda->sale.TefEmAndamento);
      const int gnf = f.ecf->counters().gnf;
      f.ecf->setPaperOut(true);
      bool copiaDuranteAPergunta = false;
      f.dialogos->expect("VENDRINO", m.pergunta)
          .icon(m.icone)
          .check([&](QDialog&) {
            copiaDuranteAPergunta = QFile::exists(f.copia());
            f.ecf->setPaperOut(false);
          })
          .answer(tentaDeNovo ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
      if (!tentaDeNovo)
        f.dialogos->expect(kResultado, std::nullopt)
            .check([](QDialog& d) {
              const QString t = vd::DialogScript::textOf(d);
              EXPECT_TRUE(t.startsWith("Última transação TEF foi cancelada!")) << t.toStdString();
              EXPECT_TRUE(t.contains("NSU....: 000001")) << t.toStdString();
              EXPECT_TRUE(t.contains("21,90")) << t.toStdString();
            })
            .press("&Ok");
      f.depoisDoCupom();
      EXPECT_TRUE(f.dialogos->done());
      EXPECT_FALSE(vd::inputGate().isBlocked());
      EXPECT_TRUE(copiaDuranteAPergunta);  // a stop while the operator decides leaves the start-up a way back
      EXPECT_FALSE(QFile::exists(f.copia()));
      EXPECT_FALSE(QFile::exists(f.gp->arquivoResposta()));
      ASSERT_EQ(f.gp->transacoes().size(), 1u);
      const auto& t = f.gp->transacoes()[0];
      EXPECT_EQ(t.estado, tentaDeNovo ? EmulatedTefManager::Estado::Confirmada : EmulatedTefManager::Estado::Desfeita);
      EXPECT_EQ(t.confirmacoes + t.desfeitas, 1);
      const QString nsu = s(f.pagamentos(pedido)[0], "PEDVV_CODIGOTEF");
      EXPECT_EQ(nsu, tentaDeNovo ? "000001" : "");
      // The retry's voucher is a managerial report, not a second linked voucher.
      EXPECT_EQ(f.ecf->counters().cdc, 0);
      EXPECT_EQ(f.ecf->counters().gnf, gnf + (tentaDeNovo ? 1 : 0));
    }
}

// The card voucher on every printer model that prints one after the coupon: both copies in the linked voucher of
// the card's payment and the transaction confirmed; with the paper out, the operator's retry prints them in a
// managerial report and the transaction is confirmed once.
TEST(TefVenda, EachPrinterModelPrintsTheCardVoucherAndConfirmsIt) {
  const char* modelos[] = {"BEMATECH", "DARUMA", "ELGIN", "EPSON", "SWEDA", "DATAREGIS MFD", "DIGIARTE"};
  for (const char* modelo : modelos) {
    for (const bool semPapel : {false, true}) {
      // The single-pass printer asks nothing: its voucher is printed and confirmed whatever the printer answers.
      if (semPapel && std::string(modelo) == "DIGIARTE") continue;
      SCOPED_TRACE(std::string(modelo) + (semPapel ? ", paper out first" : ""));
      VendaCartao f{QString::fromLatin1(modelo)};
      f.novaVenda("000001", "CONSUMIDOR");
      f.vende("7891000100103");  // 21,90
      f.pagaNoCartao("21,90");
      ASSERT_TRUE(f.venda->sale.TefEmAndamento);
      ASSERT_TRUE(f.dialogos->done());
      const vd::devices::FiscalCounters antes = f.ecf->counters();
      if (semPapel) {
        f.ecf->setPaperOut(true);
        f.dialogos->expect("VENDRINO", kPergunta)
            .check([&](QDialog&) { f.ecf->setPaperOut(false); })
            .answer(vd::MsgDlgBtn::Yes);
      }
      f.depoisDoCupom();
      EXPECT_TRUE(f.dialogos->done());
      EXPECT_FALSE(vd::inputGate().isBlocked());
      const QStringList documento = f.ecf->journalLines(antes.coo + 1);
      EXPECT_EQ(documento.filter("COMPROVANTE DE VENDA").size(), 2) << documento.join('\n').toStdString();
      EXPECT_EQ(documento.filter("VALOR APROVADO").size(), 2);
      EXPECT_EQ(f.ecf->counters().cdc, antes.cdc + (semPapel ? 0 : 1));
      EXPECT_EQ(f.ecf->openDocument(), vd::devices::OpenDocument::None);
      ASSERT_EQ(f.gp->transacoes().size(), 1u);
      EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);
      EXPECT_EQ(f.gp->transacoes()[0].confirmacoes, 1);
      // Every channel the checks and prints opened was closed again.
      if (auto* dllg2 = dynamic_cast<vd::devices::EmulatedDLLG2*>(f.venda->devices.dllg2.get())) {
        EXPECT_TRUE(dllg2->canaisAbertos().empty());
      }

    }
  }
}

// A print the printer refuses while its status still answers well: the print counts as failed (also where the
// library's later calls went on and its last status read answered), and the operator is asked before another attempt,
// which then prints the managerial report on the printer the reset left idle; never sent round again unasked.
TEST(TefVenda, RefusedPrintOnAnAnsweringPrinterAsksTheOperator) {
  struct Caso {
    const char* modelo;
    int recusa;  // the printer's command refused: the voucher's first text, after the checks and the opening
  };
  // Sweda: the port reopened, three resets and the status (4 commands), the status again, the opening and its status.
  for (const Caso& c : {Caso{"ELGIN", 6}, Caso{"BEMATECH", 5}, Caso{"SWEDA", 8}}) {
    SCOPED_TRACE(c.modelo);
    VendaCartao f{QString::fromLatin1(c.modelo)};
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");
    f.pagaNoCartao("21,90");
    ASSERT_TRUE(f.venda->sale.TefEmAndamento);
    const int gnf = f.ecf->counters().gnf;
    f.ecf->setFaults({c.recusa, 0, false});
    f.dialogos->expect("VENDRINO", kPergunta).answer(vd::MsgDlgBtn::Yes);
    f.depoisDoCupom();
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    const QStringList relatorio = f.ecf->journalLines(f.ecf->counters().coo);
    EXPECT_TRUE(relatorio.join(u'\n').contains("RELATÓRIO GERENCIAL")) << relatorio.join(u'\n').toStdString();
    EXPECT_EQ(relatorio.filter("COMPROVANTE DE VENDA").size(), 2);
    EXPECT_EQ(f.ecf->counters().gnf, gnf + 2);  // the linked voucher the refusal cut short, then the report
    EXPECT_EQ(f.ecf->openDocument(), vd::devices::OpenDocument::None);
    ASSERT_EQ(f.gp->transacoes().size(), 1u);
    EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);
  }
}

// The emulated library's calls of a voucher print, each as its function name (a DLLG2 command with the command's
// name, the keyboard lock with its argument, a Sweda command as its text up to the text it prints), without the
// Epson port and state queries.
QStringList chamadasDaImpressao(const vd::devices::CallLog& log) {
  QStringList nomes;
  for (const QString& c : log.calls()) {
    const QString nome = c.section(u'(', 0, 0);
    if (nome == u"EnviaComando") {
      const QString comando = c.mid(nome.size() + 1).chopped(1);
      QString prefixo = comando;
      for (const char* p : {"ESC.080", "ESC.1900"})
        if (comando.startsWith(QLatin1String(p))) prefixo = QString::fromLatin1(p);
      nomes << prefixo;
    } else if (nome == u"DLLG2_ExecutaComando" || nome == u"Daruma_TEF_TravarTeclado")
      nomes << nome + u' ' + c.section(u',', -1).chopped(1).section(u'(', -1);
    else if ((!nome.startsWith(u"DLLG2_") || nome == u"DLLG2_IniciaDriver" || nome == u"DLLG2_EncerraDriver") &&
             !nome.startsWith(u"EPSON_Serial_") && !nome.startsWith(u"EPSON_Obter_"))
      nomes << nome;
  }
  return nomes;
}

QStringList vezes(int n, const QString& chamada) {
  QStringList l;
  for (int i = 0; i < n; ++i) l << chamada;
  return l;
}

// The voucher of `n` lines ("LINHA 01"...) the manager approves with.
QStringList comprovanteDe(int n) {
  QStringList l;
  for (int i = 1; i <= n; ++i) l << QStringLiteral("LINHA %1").arg(i, 2, 10, QLatin1Char('0'));
  return l;
}

// Each model's own calls for the voucher, in their order: the status check, the linked voucher with its lines
// grouped as the model groups them (Bematech and Daruma blocks of twelve lines of 48 characters, Dataregis MFD
// blocks of ten, Elgin groups of five completed with empty lines, Epson and Sweda line by line), the separator,
// the second copy and the close; the journal holds both copies.
TEST(TefVenda, EachModelPrintsTheVoucherThroughItsOwnCalls) {
  using namespace vd::devices;
  struct Caso {
    const char* modelo;
    int linhas;
    std::function<CallLog&(TFVendaRiziza&)> log;
    QString portador;               // the call that carries the voucher's lines
    std::vector<int> linhasPorVia;  // lines of each of those calls in one copy
    QStringList chamadas;
    QString abertura = {};  // the opening call as the library received it
  };
  const QString bemaTEF = "Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF";
  const QString darumaUsa = "Daruma_FI_UsaComprovanteNaoFiscalVinculado";
  const QString elginUsa = "Elgin_UsaComprovanteNaoFiscalVinculado";
  const QString texto = "DLLG2_ExecutaComando ImprimeTexto";
  QStringList viaSweda;
  for (int i = 0; i < 3; ++i) viaSweda << "ESC.080" << "ESC.28}";
  const Caso casos[] = {
      {"BEMATECH", 25, [](TFVendaRiziza& v) -> CallLog& { return dynamic_cast<EmulatedBematech&>(*v.devices.bematech).log(); },
       bemaTEF, {12, 12, 1},
       QStringList{"Bematech_FI_AbrePortaSerial", "Bematech_FI_RetornoImpressora",
                   "Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD", "Bematech_FI_RetornoImpressora",
                   "Bematech_FI_IniciaModoTEF"} +
           vezes(7, bemaTEF) +
           QStringList{"Bematech_FI_FinalizaModoTEF", "Bematech_FI_FechaComprovanteNaoFiscalVinculado",
                       "Bematech_FI_FechaPortaSerial", "Bematech_FI_RetornoImpressora"}},
      {"DARUMA", 25, [](TFVendaRiziza& v) -> CallLog& { return dynamic_cast<EmulatedDaruma&>(*v.devices.daruma).log(); },
       darumaUsa, {12, 12, 1},
       QStringList{"Daruma_FI_RetornoImpressora", "Daruma_FI_AbreComprovanteNaoFiscalVinculado",
                   "Daruma_FI_RetornoImpressora", "Daruma_TEF_TravarTeclado 1", "Daruma_FI_RetornoImpressora"} +
           vezes(14, darumaUsa) +
           QStringList{"Daruma_TEF_TravarTeclado 0", "Daruma_FI_RetornoImpressora",
                       "Daruma_FI_FechaComprovanteNaoFiscalVinculado", "Daruma_FI_RetornoImpressora",
                       "Daruma_TEF_TravarTeclado 0"}},
      {"ELGIN", 11, [](TFVendaRiziza& v) -> CallLog& { return dynamic_cast<EmulatedElgin&>(*v.devices.elgin).log(); },
       elginUsa, {5, 5, 5},
       QStringList{"Elgin_VerificaImpressoraLigada", "Elgin_VerificaEstadoImpressora", "Elgin_VerificaEstadoImpressora",
                   "Elgin_VerificaEstadoImpressora", "Elgin_AbreComprovanteNaoFiscalVinculado"} +
           vezes(4, elginUsa) + QStringList{"Elgin_VerificaEstadoImpressora"} + vezes(3, elginUsa) +
           QStringList{"Elgin_FechaComprovanteNaoFiscalVinculado", "Elgin_VerificaEstadoImpressora"}},
      {"DATAREGIS MFD", 25,
       [](TFVendaRiziza& v) -> CallLog& { return dynamic_cast<EmulatedDLLG2&>(*v.devices.dllg2).log(); },
       "DLLG2_AdicionaParam", {10, 10, 5},
       QStringList{"DLLG2_IniciaDriver", "DLLG2_ExecutaComando LeInteiro", "DLLG2_ExecutaComando AbreCreditoDebito"} +
           vezes(7, texto) + QStringList{"DLLG2_ExecutaComando EncerraDocumento", "DLLG2_EncerraDriver"}},
      // One line a call; the amount in cents on 13 digits, one instalment when the reply gives none.
      {"EPSON", 3, [](TFVendaRiziza& v) -> CallLog& { return dynamic_cast<EmulatedEpson&>(*v.devices.epson).log(); },
       "EPSON_NaoFiscal_Imprimir_Linha", {0, 0, 0},
       QStringList{"EPSON_NaoFiscal_Abrir_CCD"} + vezes(3 + 8 + 3, "EPSON_NaoFiscal_Imprimir_Linha") +
           QStringList{"EPSON_NaoFiscal_Fechar_CCD"},
       "EPSON_NaoFiscal_Abrir_CCD(05|0000000002190|2|1)"},
      // Each command followed by the printer's status: ".23}" (the last command), ".28}" (the paper); the port
      // opened again and whatever an attempt left open ended first; after the close, the printer asked whether the
      // voucher is out and whether a coupon is still open.
      {"SWEDA", 3, [](TFVendaRiziza& v) -> CallLog& { return dynamic_cast<EmulatedSweda&>(*v.devices.sweda).log(); },
       "EnviaComando", {0, 0, 0},
       QStringList{"FechaPorta", "AbrePorta", "ESC.088", "ESC.08}", "ESC.12}", "ESC.23}", "ESC.23}", "ESC.1900",
                   "ESC.28}"} +
           viaSweda + QStringList{"ESC.0897", "ESC.28}"} + viaSweda +
           QStringList{"ESC.23}", "ESC.08}", "ESC.12}", "ESC.28}", "ESC.28}"},
       "EnviaComando(ESC.1900" "0001" "05" "CONSUMIDOR          " "01})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    VendaCartao f{QString::fromLatin1(c.modelo)};
    EmulatedTefManager::Roteiro r;
    r.comprovante = comprovanteDe(c.linhas);
    f.gp->roteiro(r);
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");  // 21,90
    f.pagaNoCartao("21,90");
    ASSERT_TRUE(f.venda->sale.TefEmAndamento);
    const int coo = f.ecf->counters().coo + 1;
    CallLog& log = c.log(*f.venda);
    log.clear();
    f.depoisDoCupom();
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(chamadasDaImpressao(log), c.chamadas) << chamadasDaImpressao(log).join(u'\n').toStdString();
    if (!c.abertura.isEmpty()) {
      EXPECT_TRUE(log.calls().contains(c.abertura)) << log.calls().join(u'\n').toStdString();
    }
    // The lines each call of the voucher's text carried, in both copies.
    std::vector<int> porChamada;
    for (const QString& chamada : log.calls())
      if (chamada.startsWith(c.portador + u'(') && chamada.contains("LINHA")) porChamada.push_back(chamada.count(u'\n'));
    std::vector<int> esperado = c.linhasPorVia;
    esperado.insert(esperado.end(), c.linhasPorVia.begin(), c.linhasPorVia.end());
    EXPECT_EQ(porChamada, esperado);
    const QStringList jornal = f.ecf->journalLines(coo);
    EXPECT_EQ(jornal.filter("LINHA 01").size(), 2) << jornal.join(u'\n').toStdString();
    EXPECT_EQ(jornal.filter(QStringLiteral("LINHA %1").arg(c.linhas, 2, 10, QLatin1Char('0'))).size(), 2);
    EXPECT_EQ(f.ecf->counters().cdc, 1);
    EXPECT_EQ(f.ecf->openDocument(), OpenDocument::None);
    ASSERT_EQ(f.gp->transacoes().size(), 1u);
    EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);
  }
}

// The Sweda ST200 takes the voucher in blocks of twenty lines, each ended by its closing brace, with pauses of 200 ms
// around the separator and the close; its trace is saved after the opening and at the end as "LogSweda" + the sale's
// date (ddmmyyyy) + the time (hhmmss) + ".txt" beside the program.
TEST(TefVenda, SwedaST200PrintsBlocksOfTwentyAndTracesThem) {
  using namespace vd::devices;
  VendaCartao f{QStringLiteral("SWEDA")};
  f.venda->estacao().VersaoSweda = QStringLiteral("ST200");
  f.venda->setPanel(6, "10/03/2026");
  EmulatedTefManager::Roteiro r;
  r.comprovante = comprovanteDe(45);
  f.gp->roteiro(r);
  f.vendaNoCartao();
  const int coo = f.ecf->counters().coo + 1;
  auto& sweda = dynamic_cast<EmulatedSweda&>(*f.venda->devices.sweda);
  sweda.log().clear();
  f.inst.sono->pauses.clear();
  QDir pasta(vd::programFolder());
  for (const QString& antigo : pasta.entryList({"LogSweda*"})) pasta.remove(antigo);
  f.depoisDoCupom();
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());

  std::vector<int> blocos;
  for (const QString& c : sweda.log().calls())
    if (c.startsWith("EnviaComando(ESC.080")) {
      EXPECT_TRUE(c.endsWith("\r\n})")) << c.toStdString();
      blocos.push_back(c.count(u'\n'));
    }
  EXPECT_EQ(blocos, (std::vector<int>{20, 20, 5, 20, 20, 5}));
  EXPECT_EQ(std::count(f.inst.sono->pauses.begin(), f.inst.sono->pauses.end(), 200), 2);
  const QStringList jornal = f.ecf->journalLines(coo);
  EXPECT_EQ(jornal.filter("LINHA 01").size(), 2) << jornal.join(u'\n').toStdString();
  EXPECT_EQ(jornal.filter("LINHA 45").size(), 2);
  EXPECT_EQ(f.ecf->counters().cdc, 1);
  ASSERT_EQ(f.gp->transacoes().size(), 1u);
  EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);

  // Two traces, named by the sale's date and the clock's time when each was saved.
  const QStringList traces = pasta.entryList({"LogSweda*.txt"}, QDir::Files, QDir::Name);
  ASSERT_EQ(traces.size(), 2) << traces.join(' ').toStdString();
  for (const QString& t : traces) EXPECT_TRUE(QRegularExpression("^LogSweda10032026\\d{6}\\.txt$").match(t).hasMatch()) << t.toStdString();
  auto linhasDe = [&](const QString& nome) {
    QFile arquivo(pasta.filePath(nome));
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
    return vd::cp1252::decode(arquivo.readAll()).split("\r\n");
  };
  EXPECT_EQ(linhasDe(traces[0]), QStringList({"Entrou na função para dividir em blocos",
                                              "Qtde. Array de comprovante : 3 Tamanho de blocos 3", ""}));
  QStringList via;
  for (int inicio : {1, 21, 41}) {
    const int n = inicio == 41 ? 5 : 20;
    for (int i = inicio; i < inicio + n; ++i) via << QStringLiteral("LINHA %1").arg(i, 2, 10, QLatin1Char('0'));
    via << QStringLiteral("Qtde Caracteres Bloco %1").arg(n * 10);
  }
  const QStringList trace = via + QStringList{"Espaço vazio***********"} + via + QStringList{"Fecha comprovante", ""};
  EXPECT_EQ(linhasDe(traces[1]), trace);
}

// After the close the Sweda printer is asked every 1.5 s whether the voucher is out while it answers ".-P006}": a
// printer that finishes after three queries has printed the voucher, which is confirmed; one still printing after
// forty queries fails the print, and the operator decides (here: gives up, and the card is undone).
TEST(TefVenda, SwedaStillPrintingIsWaitedForABoundedTime) {
  using namespace vd::devices;
  struct Caso {
    const char* nome;
    int consultas;  // status queries the printer answers ".-P006}" after the voucher's close
    int pausas;     // the waits of 1.5 s between the queries
    bool confirmada;
  };
  for (const Caso& c : {Caso{"done after three", 3, 3, true}, Caso{"never done", 1000, 39, false}}) {
    SCOPED_TRACE(c.nome);
    VendaCartao f{QStringLiteral("SWEDA")};
    f.vendaNoCartao();
    auto& sweda = dynamic_cast<EmulatedSweda&>(*f.venda->devices.sweda);
    sweda.consultasImprimindo = c.consultas;
    sweda.log().clear();
    f.inst.sono->pauses.clear();
    if (!c.confirmada) {
      f.dialogos->expect("VENDRINO", kPergunta).answer(vd::MsgDlgBtn::No);
      f.dialogos->expect(kResultado, std::nullopt).press("&Ok");
    }
    f.depoisDoCupom();
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(std::count(f.inst.sono->pauses.begin(), f.inst.sono->pauses.end(), 1500), c.pausas);
    // One status query after the opening and after each text (eight), the waits, then whether a coupon is open or,
    // when the print was given up, the paper's before the undone transaction is told.
    EXPECT_EQ(sweda.log().count("EnviaComando(ESC.28})"), 8 + std::min(c.consultas + 1, 40) + 1);
    ASSERT_EQ(f.gp->transacoes().size(), 1u);
    EXPECT_EQ(f.gp->transacoes()[0].estado,
              c.confirmada ? EmulatedTefManager::Estado::Confirmada : EmulatedTefManager::Estado::Desfeita);
  }
}

// The printer that prints without status: the opening it never acknowledges is sent 45 times in all, every line
// goes out regardless, 700 ms apart, with five blank lines and a pause of 5 s around the second copy, and the
// transaction is confirmed.
TEST(TefVenda, SinglePassPrinterPrintsRegardlessAndConfirms) {
  using namespace vd::devices;
  VendaCartao f{QStringLiteral("DIGIARTE")};
  f.vendaNoCartao();
  auto& digiarte = dynamic_cast<EmulatedDigiarte&>(*f.venda->devices.digiarte);
  digiarte.log().clear();
  f.inst.sono->pauses.clear();
  f.ecf->setFaults({0, 0, true});
  f.depoisDoCupom();
  f.ecf->setFaults({});
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_EQ(digiarte.log().count("AbreCupomVinculado"), 45);
  EXPECT_EQ(digiarte.log().count("ImprimeLinhaNaoFiscal"), 2 * 3 + 5);
  EXPECT_EQ(digiarte.log().count("EncerraCupomNaoFiscal"), 45);
  std::vector<int> pausas;
  for (int ms : f.inst.sono->pauses)
    if (ms == 700 || ms == 5000) pausas.push_back(ms);
  std::vector<int> esperadas(3 + 5, 700);
  esperadas.push_back(5000);
  esperadas.insert(esperadas.end(), 3, 700);
  esperadas.push_back(5000);
  EXPECT_EQ(pausas, esperadas);
  ASSERT_EQ(f.gp->transacoes().size(), 1u);
  EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);
}

// The printer refuses the card payment the manager approved: the card is undone at once (the customer is not
// charged for a payment the sale did not record), and the payment made again is a transaction of its own.
TEST(TefVenda, ApprovedCardWhosePaymentThePrinterRefusedIsUndone) {
  VendaCartao f;
  const int coo = f.ecf->counters().coo + 1;
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  const QString pedido = f.venda->sale.NumeroPedido;
  f.ecf->setPaperOut(true);
  mensagem(*f.dialogos, [](const QString&) {});  // the printer's own text
  f.dialogos->expect(kResultado, std::nullopt)
      .check([](QDialog& d) {
        EXPECT_TRUE(vd::DialogScript::textOf(d).startsWith("Última transação TEF foi cancelada!"));
      })
      .press("&Ok");
  f.pagaNoCartao("21,90");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_TRUE(f.pagamentos(pedido).empty());
  ASSERT_EQ(f.gp->transacoes().size(), 1u);
  EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Desfeita);
  EXPECT_FALSE(f.venda->sale.TefEmAndamento);

  f.ecf->setPaperOut(false);
  f.venda->activateWindow();
  f.pagaNoCartao("21,90");
  f.depoisDoCupom();
  EXPECT_TRUE(f.dialogos->done());
  f.confereCupom(pedido, coo);
  ASSERT_EQ(f.gp->transacoes().size(), 2u);
  EXPECT_EQ(f.gp->transacoes()[0].confirmacoes, 0);
  EXPECT_EQ(f.gp->transacoes()[1].estado, EmulatedTefManager::Estado::Confirmada);
  EXPECT_EQ(s(f.pagamentos(pedido)[0], "PEDVV_CODIGOTEF"), "000002");
}

// The run stops after the coupon and before the voucher's confirmation: the next start undoes the transaction
// exactly once, from the manager's reply or, when the manager already dropped it, from the kept copy.
TEST(TefVenda, TransactionLeftByAStoppedRunIsUndoneOnceAtTheNextStart) {
  for (bool soACopia : {false, true}) {
    SCOPED_TRACE(soACopia ? "only the kept copy" : "the manager's reply");
    QTemporaryDir pasta;
    std::shared_ptr<EmulatedTefManager> gp;  // the manager keeps running while the register stops
    {
      VendaCartao f(NaPasta{pasta.path()});
      gp = f.gp;
      f.novaVenda("000001", "CONSUMIDOR");
      f.vende("7891000100103");
      f.pagaNoCartao("21,90");
      ASSERT_TRUE(f.venda->sale.TefEmAndamento);
      if (soACopia) {
        QDir().mkpath(QFileInfo(f.copia()).absolutePath());
        ASSERT_TRUE(QFile::copy(gp->arquivoResposta(), f.copia()));
        QFile::remove(gp->arquivoResposta());
      }
    }  // stopped here: no closing timer ran

    VendaCartao f(NaPasta{pasta.path()});
    f.gp = gp;
    gp->tambem = f.inst.sono;
    vd::setSleeper(gp);
    f.dialogos->expect(kResultado, std::nullopt)
        .check([](QDialog& d) {
          EXPECT_TRUE(vd::DialogScript::textOf(d).contains("Rede...: REDECARD"))
              << vd::DialogScript::textOf(d).toStdString();
        })
        .press("&Ok");
    vd::runGuarded([&] { f.venda->RecuperaTransacaoTEF(); });
    EXPECT_TRUE(f.dialogos->done());
    ASSERT_EQ(gp->transacoes().size(), 1u);
    EXPECT_EQ(gp->transacoes()[0].estado, EmulatedTefManager::Estado::Desfeita);
    EXPECT_EQ(gp->transacoes()[0].desfeitas, 1);
    EXPECT_EQ(gp->comandos().last(), "NCN");
    EXPECT_FALSE(QFile::exists(gp->arquivoResposta()));
    EXPECT_FALSE(QFile::exists(f.copia()));
    // Shown again, the screen finds nothing left to undo.
    vd::runGuarded([&] { f.venda->RecuperaTransacaoTEF(); });
    EXPECT_EQ(gp->transacoes()[0].desfeitas, 1);
    EXPECT_EQ(gp->comandos().count("NCN"), 1);
  }
}

// The administrative functions of the dial-up manager from the fiscal operations screen: the network asked, the day's
// card payment the manager reports cancelled flagged, the voucher printed twice as a managerial report and the
// function confirmed; the print given up undoes it; a reply without a voucher is undone and removed, its message told.
TEST(TefVenda, AdministrativeFunctionFlagsTheCancelledPaymentAndPrintsItsVoucher) {
  const struct {
    const char* nome;
    bool comComprovante, desiste;
  } casos[] = {{"printed", true, false}, {"given up", true, true}, {"no voucher", false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaCartao f;
    f.venda->setPanel(6, "10/03/2026");
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");
    const QString pedido = f.venda->sale.NumeroPedido;
    f.pagaNoCartao("21,90");
    f.depoisDoCupom();
    ASSERT_EQ(s(f.pagamentos(pedido)[0], "PEDVV_CODIGOTEF"), "000001");
    const int gnf = f.ecf->counters().gnf;

    EmulatedTefManager::Roteiro r;
    r.nsuCancelada = "1";
    r.mensagem = "CANCELAMENTO APROVADO";
    if (!c.comComprovante) r.comprovante.clear();
    f.gp->roteiro(r);
    int rede = 1;
    f.dialogos->expect("[1001] VENDRINO - Tipo TEF", std::nullopt).press("[F2] - Visa / Redecard / Amex");
    if (!c.comComprovante) mensagem(*f.dialogos, "CANCELAMENTO APROVADO");
    if (c.desiste) {
      f.ecf->setPaperOut(true);
      f.dialogos->expect("VENDRINO", kPergunta)
          .check([&](QDialog&) { f.ecf->setPaperOut(false); })
          .answer(vd::MsgDlgBtn::No);
      f.dialogos->expect(kResultado, std::nullopt).press("&Ok");
    }
    // The fiscal operations screen's panel flashes the manager's message beside the voucher for five seconds.
    QWidget tela;
    auto* painel = new QLabel(&tela);
    painel->setObjectName("PMensagem");
    painel->hide();
    const size_t pausas = f.inst.sono->pauses.size();
    vd::runGuarded([&] { AdministrativoTEF(*f.venda, &tela, rede); });
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(rede, 0);
    const std::vector<int> feitas(f.inst.sono->pauses.begin() + long(pausas), f.inst.sono->pauses.end());
    EXPECT_EQ(painel->text(), c.comComprovante ? "CANCELAMENTO APROVADO" : "");
    EXPECT_FALSE(painel->isVisibleTo(&tela));
    EXPECT_EQ(std::count(feitas.begin(), feitas.end(), 5000), c.comComprovante ? 1 : 0);
    const auto flag = f.inst.db().selectFirst("PEDVV_TEFCANCELADO", "FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P",
                                              {{"P", pedido}});
    EXPECT_EQ(flag->value("PEDVV_TEFCANCELADO").toString(), "True");
    ASSERT_EQ(f.gp->transacoes().size(), 2u);
    const auto& adm = f.gp->transacoes()[1];
    EXPECT_EQ(adm.comando, "ADM");
    EXPECT_EQ(adm.estado, c.comComprovante && !c.desiste ? EmulatedTefManager::Estado::Confirmada
                                                          : EmulatedTefManager::Estado::Desfeita);
    EXPECT_EQ(f.ecf->counters().gnf, gnf + (c.comComprovante && !c.desiste ? 1 : 0));
    if (c.comComprovante && !c.desiste) {
      const QStringList jornal = f.ecf->journalLines(f.ecf->counters().coo);
      EXPECT_EQ(jornal.filter("COMPROVANTE DE VENDA").size(), 2) << jornal.join('\n').toStdString();
    }
    EXPECT_FALSE(QFile::exists(f.gp->arquivoResposta()));
    // The sale's own card stays as it was.
    EXPECT_EQ(f.gp->transacoes()[0].estado, EmulatedTefManager::Estado::Confirmada);
  }
}

}  // namespace

namespace {

// An administrative function approved with its voucher, on a workstation whose sale card was paid before.
void funcaoAdministrativa(VendaCartao& f) {
  EmulatedTefManager::Roteiro r;
  r.comprovante = QStringList{"COMPROVANTE ADMINISTRATIVO", "REIMPRESSAO"};
  r.mensagem = "OPERACAO APROVADA";
  f.gp->roteiro(r);
  f.dialogos->expect("[1001] VENDRINO - Tipo TEF", std::nullopt).press("[F2] - Visa / Redecard / Amex");
}

int vias(VendaCartao& f, int desde) {
  int n = 0;
  for (int coo = desde; coo <= f.ecf->counters().coo; ++coo)
    n += f.ecf->journalLines(coo).filter("COMPROVANTE ADMINISTRATIVO").size();
  return n;
}

}  // namespace

// On the ORBE printer the administrative voucher goes out as the printer's own managerial report, twice, then the
// function is confirmed; a printer that fails asks its own question: Yes tries again, No undoes the function and
// tells it in the result box.
TEST(TefVenda, AdministrativeVoucherOnTheOrbePrinterIsAManagerialReportWithItsOwnRetry) {
  const QString pergunta = QStringLiteral("Impressora Não Responde !\n\nTentar Imprimir novamente?");
  const struct {
    const char* nome;
    int falhas;  // how many times the printer fails before the operator's answer
    bool tentaDeNovo;
  } casos[] = {{"printed", 0, false}, {"printed after a retry", 1, true}, {"given up", 1, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaCartao f(QStringLiteral("ORBE"));
    const int coo = f.ecf->counters().coo + 1;
    const int gnf = f.ecf->counters().gnf;
    funcaoAdministrativa(f);
    if (c.falhas) {
      f.ecf->setPaperOut(true);
      f.dialogos->expect("VENDRINO", pergunta)
          .check([&](QDialog&) {
            EXPECT_FALSE(vd::inputGate().isBlocked());
            f.ecf->setPaperOut(false);
          })
          .answer(c.tentaDeNovo ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
      if (!c.tentaDeNovo)
        f.dialogos->expect(kResultado, std::nullopt)
            .check([](QDialog& d) {
              EXPECT_TRUE(vd::DialogScript::textOf(d).startsWith("Última transação TEF foi cancelada!"));
            })
            .press("&Ok");
    }
    int rede = 0;
    vd::runGuarded([&] { AdministrativoTEF(*f.venda, nullptr, rede); });
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    ASSERT_EQ(f.gp->transacoes().size(), 1u);
    const bool impresso = !c.falhas || c.tentaDeNovo;
    EXPECT_EQ(f.gp->transacoes()[0].estado,
              impresso ? EmulatedTefManager::Estado::Confirmada : EmulatedTefManager::Estado::Desfeita);
    EXPECT_EQ(vias(f, coo), impresso ? 2 : 0);
    EXPECT_EQ(f.ecf->counters().gnf, gnf + (impresso ? 1 : 0));
    EXPECT_FALSE(QFile::exists(f.gp->arquivoResposta()));
  }
}

// A manager that lets the first administrative request lapse and takes it when asked again: the voucher is printed
// once, as a linked voucher of the last coupon (ORBE: its second payment form; BEMATECH: the card), and the function
// is confirmed; a printer that refuses the linked voucher has the function undone, never left for the next start.
TEST(TefVenda, AdministrativeRequestTakenOnlyWhenAskedAgainPrintsOneLinkedVoucher) {
  const struct {
    const char* nome;
    const char* modelo;
    bool vendaAntes;  // a coupon paid with the form the voucher links to
  } casos[] = {{"orbe", "ORBE", true}, {"bematech", "BEMATECH", true}, {"orbe, no coupon to link to", "ORBE", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaCartao f{QString::fromLatin1(c.modelo)};
    if (c.vendaAntes) {
      f.novaVenda("000001", "CONSUMIDOR");
      f.vende("7891000100103");
      if (QString(c.modelo) == "ORBE") {
        f.paga("TICKET", "21,90", "VISTA");
      } else {
        f.pagaNoCartao("21,90");
        f.depoisDoCupom();
      }
      ASSERT_TRUE(f.dialogos->done());
    }
    const int coo = f.ecf->counters().coo + 1;
    const int cdc = f.ecf->counters().cdc;
    const size_t antes = f.gp->transacoes().size();
    funcaoAdministrativa(f);
    f.gp->administrativosIgnorados = 1;
    if (!c.vendaAntes) {
      mensagem(*f.dialogos, [](const QString& t) { EXPECT_TRUE(t.startsWith("Impressora fiscal: ")) << t.toStdString(); });
      f.dialogos->expect(kResultado, std::nullopt).press("&Ok");
    }
    int rede = 0;
    vd::runGuarded([&] { AdministrativoTEF(*f.venda, nullptr, rede); });
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(f.gp->comandos().count("ADM"), 1);
    ASSERT_EQ(f.gp->transacoes().size(), antes + 1);
    EXPECT_EQ(f.gp->transacoes().back().estado,
              c.vendaAntes ? EmulatedTefManager::Estado::Confirmada : EmulatedTefManager::Estado::Desfeita);
    EXPECT_EQ(vias(f, coo), c.vendaAntes ? 1 : 0);
    EXPECT_EQ(f.ecf->counters().cdc, cdc + (c.vendaAntes ? 1 : 0));
    EXPECT_FALSE(QFile::exists(f.gp->arquivoResposta()));
  }
}

// An undone transaction is told once the voucher its print left open is closed: the Epson printer's linked voucher
// (by the coupon's state, port as found), the Sweda printer's pending voucher or report (its port opened again); the
// other models are left alone.
TEST(TefVenda, TheUndoneTransactionsResultClosesTheVoucherLeftOpen) {
  using namespace vd::devices;
  for (const char* modelo : {"EPSON", "SWEDA", "BEMATECH"}) {
    SCOPED_TRACE(modelo);
    VendaCartao f{QString(modelo)};
    f.vendaNoCartao();
    TFVendaRiziza& v = *f.venda;
    std::function<QStringList()> chamadas;
    if (QString(modelo) == "EPSON") {
      auto& ep = dynamic_cast<EmulatedEpson&>(*v.devices.epson);
      // The print interrupted with the card's linked voucher open and the port closed behind it.
      if (ep.EPSON_Serial_Obter_Estado_Com() == 0) ep.EPSON_Serial_Abrir_PortaEx();
      ASSERT_EQ(ep.EPSON_NaoFiscal_Abrir_CCD("05", "0000000002190", 2, "1"), 0);
      QString estado(56, ' ');
      ep.EPSON_Obter_Estado_Cupom(estado);
      ASSERT_TRUE(estado.startsWith("02")) << estado.toStdString();
      ep.EPSON_Serial_Fechar_Porta();
      ep.log().clear();
      chamadas = [&ep] { return ep.log().calls(); };
    } else if (QString(modelo) == "SWEDA") {
      auto& sw = dynamic_cast<EmulatedSweda&>(*v.devices.sweda);
      sw.log().clear();
      chamadas = [&sw] { return sw.log().calls(); };
    } else {
      auto& be = dynamic_cast<EmulatedBematech&>(*v.devices.bematech);
      be.log().clear();
      chamadas = [&be] { return be.log().calls(); };
    }
    QStringList antesDoResultado;
    f.dialogos->expect(kResultado, std::nullopt).check([&](QDialog&) { antesDoResultado = chamadas(); }).press("&Ok");
    vd::runGuarded([&] { DesfazTransacaoTEF(v); });
    EXPECT_TRUE(f.dialogos->done());
    const QString feitas = antesDoResultado.join(' ');
    if (QString(modelo) == "EPSON") {
      EXPECT_TRUE(feitas.contains("EPSON_NaoFiscal_Fechar_CCD")) << feitas.toStdString();
      QString estado(56, ' ');
      auto& ep = dynamic_cast<EmulatedEpson&>(*v.devices.epson);
      EXPECT_EQ(ep.EPSON_Serial_Obter_Estado_Com(), 0) << "the port is left as it was found";
      ep.EPSON_Serial_Abrir_PortaEx();
      ep.EPSON_Obter_Estado_Cupom(estado);
      EXPECT_FALSE(estado.startsWith("02")) << estado.toStdString();
    } else if (QString(modelo) == "SWEDA") {
      for (const char* c : {"ESC.088", "ESC.08}", "ESC.12}"}) EXPECT_TRUE(feitas.contains(c)) << feitas.toStdString();
    } else {
      EXPECT_TRUE(antesDoResultado.isEmpty()) << feitas.toStdString();
    }
    EXPECT_EQ(f.gp->transacoes().at(0).estado, EmulatedTefManager::Estado::Desfeita);
  }
}
