// What one maker's printer does differently on the counter sale: the refusals that keep the database and the
// printer's journal telling the same sale.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/core/paths.h"
#include "platform/ui/inputgate.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

// A payment the Urano printer cannot take (its coupon is no longer open: here cancelled at the printer) is
// refused with the printer's state, and nothing of it is recorded; once a coupon is open again the sale pays.
TEST(ECFUrano, PagamentoForaDaVendaERecusadoComOEstadoDaImpressora) {
  VendaFiscal f(QStringLiteral("URANO 2EFC"));
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  const QString pedido = f.venda->sale.NumeroPedido;
  ASSERT_EQ(f.ecf->coupon().items.size(), 1u);
  ASSERT_EQ(f.ecf->cancelCoupon(), FiscalAnswer::Ok);

  mensagem(*f.dialogos, QString::fromUtf8("Impressora em período de venda"));
  f.paga("DINHEIRO", "50,00", "VISTA");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_TRUE(f.ecf->coupon().payments.empty());
  EXPECT_TRUE(f.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").empty());
  EXPECT_NE(s(f.linhas("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_NUMERO = :P")[0], "PEDV_STATUS"), "F");
  EXPECT_EQ(f.venda->sale.NumeroPedido, pedido);
}

// The older Dataregis printers: an unknown firmware would leave the item unprinted while it is recorded, so the
// item is refused until the installation names the firmware; each known firmware then sells the whole coupon,
// its number read the firmware's way (the X reading on XX.03, the fiscal counters on XX.05).
TEST(ECFDataregis, FirmwareDesconhecidoRecusaOItemEOsConhecidosVendem) {
  for (const char* versao : {"XX.03", "XX.05"}) {
    SCOPED_TRACE(versao);
    VendaFiscal f(QStringLiteral("DATAREGIS"));
    const int cooAntes = f.ecf->counters().coo;
    f.venda->estacao().VersaoEprom = "XX.07";
    f.novaVenda("000001", "CONSUMIDOR");
    mensagem(*f.dialogos, [](const QString& t) {
      EXPECT_TRUE(t.startsWith(QString::fromUtf8("A versão da Epron da impressora (\"XX.07\")"))) << t.toStdString();
    });
    f.vende("7891000100103");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(f.ecf->counters().coo, cooAntes);
    EXPECT_TRUE(f.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P AND PEDVI_PRODUTO = '0000001'").empty());

    f.venda->estacao().VersaoEprom = QString::fromLatin1(versao);
    f.vende("7891000100103");  // 21,90
    f.vende("0000091");        // 0,50
    const QString pedido = f.venda->sale.NumeroPedido;
    ASSERT_EQ(f.ecf->coupon().items.size(), 2u);
    f.paga("DINHEIRO", "30,00", "VISTA");
    f.confereCupom(pedido, cooAntes + 1);
  }
}

// A Sweda printer whose counters passed 9999: the coupon's number and its counter are read whole, so the order
// and its fiscal document carry the printer's own numbers, not their last four digits.
TEST(ECFSweda, ContadoresAlemDe9999SaoLidosInteiros) {
  VendaFiscal f(QStringLiteral("SWEDA"));
  // Switched off and on, the printer keeps its whole memory in its state file, where the counters are set.
  { vd::devices::FiscalPrinterCore religada(f.ecf->folder()); }
  const QString estado = f.ecf->folder() + "/ECF-EMULADOR/estado.json";
  QFile arquivo(estado);
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  QJsonObject raiz = QJsonDocument::fromJson(arquivo.readAll()).object();
  arquivo.close();
  QJsonObject contadores = raiz["contadores"].toObject();
  contadores["coo"] = 12344;
  contadores["ccf"] = 10007;
  raiz["contadores"] = contadores;
  vd::writeFileAtomic(estado, QJsonDocument(raiz).toJson());
  // The printer switched on again with those counters, its port opened as the sale screen's start does.
  auto sweda = std::make_shared<EmulatedSweda>();
  f.venda->devices.sweda = sweda;
  f.ecf = &sweda->core();
  ASSERT_EQ(f.ecf->counters().coo, 12344);
  f.venda->verificaImpressora();

  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  const QString pedido = f.venda->sale.NumeroPedido;
  f.paga("DINHEIRO", "25,00", "VISTA");
  f.confereCupom(pedido, 12345);
  EXPECT_EQ(f.ecf->coupon().ccf, 10008);
}

// The Sweda status query: kind 1 reads the last command's state (ESC ".23}"), kind 2 the printer's (ESC ".28}") for
// the item tested (1 little paper, 2 no paper, 3 a coupon open; any reply but ".+" fails every item); another kind
// asks nothing.
TEST(ECFSweda, StatusQueryByKindAndItem) {
  VendaFiscal f(QStringLiteral("SWEDA"));
  auto& sweda = dynamic_cast<EmulatedSweda&>(*f.venda->devices.sweda);
  struct Caso {
    const char* nome;
    std::function<void()> prepara, desfaz;
    bool ultimoComando, poucoPapel, semPapel, cupomAberto, outroItem;
  };
  const Caso casos[] = {
      {"ready", [] {}, [] {}, false, false, false, false, false},
      {"little paper", [&] { f.ecf->setPaperLow(true); }, [&] { f.ecf->setPaperLow(false); }, false, true, false, false,
       false},
      {"no paper", [&] { f.ecf->setPaperOut(true); }, [&] { f.ecf->setPaperOut(false); }, false, false, true, false,
       false},
      {"coupon open", [&] { ASSERT_EQ(f.ecf->openCoupon(), FiscalAnswer::Ok); },
       [&] { ASSERT_EQ(f.ecf->cancelCoupon(), FiscalAnswer::Ok); }, false, false, false, true, false},
      {"command refused", [&] { ecf::EnviaSweda(*f.venda, "99}"); }, [&] { ecf::EnviaSweda(*f.venda, "088"); }, true,
       false, false, false, false},
      {"port closed", [&] { sweda.FechaPorta(1); }, [&] { sweda.AbrePorta(1, 5); }, true, true, true, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    EXPECT_EQ(ecf::VerificaStatusSweda(*f.venda, 1, 0), c.ultimoComando);
    EXPECT_EQ(ecf::VerificaStatusSweda(*f.venda, 2, 1), c.poucoPapel);
    EXPECT_EQ(ecf::VerificaStatusSweda(*f.venda, 2, 2), c.semPapel);
    EXPECT_EQ(ecf::VerificaStatusSweda(*f.venda, 2, 3), c.cupomAberto);
    EXPECT_EQ(ecf::VerificaStatusSweda(*f.venda, 2, 0), c.outroItem);
    sweda.log().clear();
    EXPECT_FALSE(ecf::VerificaStatusSweda(*f.venda, 3, 2));
    EXPECT_TRUE(sweda.log().calls().isEmpty());
    c.desfaz();
  }
}

// A payment the printer refuses (out of paper at the first of two payments, or at the one that closes the
// coupon) is not recorded on any model: the operator sees the model's text, loads paper and confirms the same
// payment, and the coupon ends equal to the order.
TEST(ECFFabricantes, PagamentoRecusadoNaoEGravadoEmCadaModelo) {
  struct Caso {
    const char* modelo;
    QString mensagem;
  };
  const Caso casos[] = {
      {"SWEDA", QStringLiteral("Totalizar Cupom Erro: .-E004}")},
      {"URANO 2EFC", QStringLiteral("Falta Papel")},
      {"DATAREGIS", QStringLiteral("Fim de Papel")},
      {"DATAREGIS MFD", QString::fromUtf8("Impressora está sem papel para imprimir.")},
      {"TERMOPRINTER", QString::fromUtf8("Impressora está sem papel para imprimir.")},
  };
  for (const Caso& c : casos) {
    for (int recusado = 0; recusado < 2; ++recusado) {
      SCOPED_TRACE(std::string(c.modelo) + (recusado ? " last payment" : " first payment"));
      VendaFiscal f(QString::fromLatin1(c.modelo));
      const int cooAntes = f.ecf->counters().coo;
      f.novaVenda("000001", "CONSUMIDOR");
      f.vende("7891000100103");  // 21,90
      f.vende("7891000100202");  // 12,00
      const QString pedido = f.venda->sale.NumeroPedido;
      const QStringList pagamentos[] = {{"TICKET", "10,00"}, {"DINHEIRO", "50,00"}};
      for (int i = 0; i < 2; ++i) {
        if (i == recusado) {
          f.ecf->setPaperOut(true);
          mensagem(*f.dialogos, c.mensagem);
          f.paga(pagamentos[i][0], pagamentos[i][1], "VISTA");
          EXPECT_TRUE(f.dialogos->done());
          EXPECT_FALSE(vd::inputGate().isBlocked());
          EXPECT_EQ(f.ecf->coupon().payments.size(), size_t(i));
          EXPECT_EQ(f.linhas("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").size(), size_t(i));
          f.ecf->setPaperOut(false);
          f.venda->activateWindow();  // the message box took the window's activation with it
          QApplication::processEvents();
        }
        f.paga(pagamentos[i][0], pagamentos[i][1], "VISTA");
      }
      EXPECT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
      f.confereCupom(pedido, cooAntes + 1);
    }
  }
}

namespace {

// The Quattro library as a test scripts it: the reply each command leaves in "RespAPF.Txt" (".23" a ready
// printer with no coupon, any other ".+OK" unless the test set one for the command's first characters).
class QuattroRoteirizada final : public QuattroLibrary {
 public:
  std::vector<std::pair<QString, QString>> respostas;
  QStringList comandos;
  int TXRX(int, int, const QString& comando) override {
    comandos << comando;
    QString r = comando == u".23" ? QStringLiteral(" +P  0 F 000007 000003") : QStringLiteral(".+OK");
    for (const auto& [prefixo, resposta] : respostas)
      if (comando.startsWith(prefixo)) r = resposta;
    vd::writeFileAtomic(vd::programFile("RespAPF.Txt"), (r + "\r\n").toLatin1());
    return 0;
  }
};

}  // namespace

// The Quattro reply file decoded: the printer's states and its error codes stop the item with their texts and
// record nothing; code 28 lets the item go on; a code outside the table stops it without a text.
TEST(ECFQuattro, RespostaDaImpressoraDecidePeloArquivo) {
  struct Caso {
    const char* nome;
    const char* comando;
    const char* resposta;
    QString mensagem;  // empty: none
    bool gravado;
  };
  const Caso casos[] = {
      {"bobina acabou", ".23", " -P  0 F 000007 000003", QStringLiteral("Papel da Bobina acabou."), false},
      {"desligada", ".23", " +P  1 F 000007 000003", QStringLiteral("Impressora Desligada."), false},
      {"sem papel", ".23", " +P  5 F 000007 000003", QStringLiteral("Sem Papel."), false},
      {"total diferente", ".01", ".-0000ERRO CODIGO = 13",
       QString::fromUtf8("O preço total é diferente da quantidade multiplicada pelo preço unitário."), false},
      {"modo", ".01", ".-0000ERRO CODIGO = 21", QString::fromUtf8("O Modo deve ser sempre \"D\"."), false},
      {"codigo 28", ".01", ".-0000ERRO CODIGO = 28", QString(), true},
      {"codigo fora da tabela", ".01", ".-0000ERRO CODIGO = 99", QString(), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaFiscal f(QStringLiteral("QUATTRO"));
    auto q = std::make_shared<QuattroRoteirizada>();
    f.venda->devices.quattro = q;
    f.novaVenda("000001", "CONSUMIDOR");
    q->respostas.push_back({QString::fromLatin1(c.comando), QString::fromLatin1(c.resposta)});
    if (!c.mensagem.isEmpty()) mensagem(*f.dialogos, c.mensagem);
    f.vende("7891000100103");
    EXPECT_TRUE(f.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(f.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").size(), c.gravado ? 1u : 0u);
  }
}

// A Quattro item the printer did not take at the first try is sent again unchanged, its recorded total with
// it; a closing on a sale whose customer is not on file still closes the coupon, with the installation's message.
TEST(ECFQuattro, RetentativaRepeteOComandoEFechamentoSemCliente) {
  VendaFiscal f(QStringLiteral("QUATTRO"));
  auto* quattro = dynamic_cast<EmulatedQuattro*>(f.venda->devices.quattro.get());
  ASSERT_TRUE(quattro);
  const int cooAntes = f.ecf->counters().coo;
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  quattro->log().clear();
  f.ecf->setFaults({2, 0, false});  // the state is read, the item refused once
  f.vende("7891000100202");         // 12,00
  QStringList itens;
  for (const QString& c : quattro->log().calls())
    if (c.contains("|.01")) itens << c;
  ASSERT_EQ(itens.size(), 2);
  EXPECT_EQ(itens[0], itens[1]);
  const QString pedido = f.venda->sale.NumeroPedido;
  ASSERT_EQ(f.ecf->coupon().items.size(), 2u);
  f.inst.db().exec("UPDATE INF_CLIENTE SET MENSAGEM = 'VOLTE SEMPRE'");
  f.inst.db().exec("DELETE FROM CLIENTE WHERE CLI_CODIGO = '000001'");
  f.paga("DINHEIRO", "40,00", "VISTA");
  EXPECT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
  f.confereCupom(pedido, cooAntes + 1);
  EXPECT_TRUE(f.ecf->coupon().message.startsWith("VOLTE SEMPRE"));
}

// The Digiarte status string: every condition set is shown, in the string's order, and the item is not sold;
// once the printer is well the item goes through and is counted.
TEST(ECFDigiarte, CondicoesDoStatusParamOItem) {
  VendaFiscal f(QStringLiteral("DIGIARTE"));
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");
  ASSERT_EQ(f.ecf->coupon().items.size(), 1u);
  f.ecf->setPaperLow(true);
  f.ecf->setPaperOut(true);
  mensagem(*f.dialogos, QStringLiteral("Pouco Papel."));
  mensagem(*f.dialogos, QStringLiteral("Fim de Papel."));
  f.vende("7891000100202");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(f.ecf->coupon().items.size(), 1u);
  EXPECT_EQ(f.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").size(), 1u);
  EXPECT_EQ(f.venda->sale.ContadorItensDigiarte, 1);
  f.ecf->setPaperLow(false);
  f.ecf->setPaperOut(false);
  f.vende("7891000100202");
  EXPECT_EQ(f.ecf->coupon().items.size(), 2u);
  EXPECT_EQ(f.venda->sale.ContadorItensDigiarte, 2);
}
