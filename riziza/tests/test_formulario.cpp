// The sale form's own services around the sale: leaving the program, the screen saver, and the start
// when the connection file is missing, the card library's files are missing or the start is refused.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>

#include "platform/ui/dialogs.h"
#include "riziza/descanso.h"
#include "riziza/ecf_cupom.h"
#include "riziza/rizizamain.h"
#include "riziza/tef.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

namespace {

// Sends the close request the window system sends; true when the form accepted it.
bool fecha(TFVendaRiziza& venda) {
  QCloseEvent e;
  QCoreApplication::sendEvent(&venda, &e);
  return e.isAccepted();
}

struct CasoFecha {
  const char* nome;
  const char* modelo;
  bool conectada;
  bool sim;
  bool fechaPorta;  // the printer's port is closed on the way out
};
void PrintTo(const CasoFecha& c, std::ostream* os) {
  *os << c.nome;
}

class Fechamento : public ::testing::TestWithParam<CasoFecha> {};

TEST_P(Fechamento, AsksAndClosesThePrinterPort) {
  const CasoFecha& c = GetParam();
  Instalacao inst(Motor::Local);
  auto sweda = std::make_shared<EmulatedSweda>();
  DeviceSet d;
  d.sweda = sweda;
  TFVendaRiziza venda(d);
  ASSERT_TRUE(venda.FormCreate());
  venda.estacao().ModeloImpressora = c.modelo;
  venda.estacao().ImpressoraConectada = c.conectada;
  venda.estacao().PortaImpressora = "COM2";
  ASSERT_TRUE(sweda->AbrePorta(2, 5));
  sweda->log().clear();
  vd::inputGate().block();
  pergunta(*inst.dialogos, "VENDRINO - Venda Balcão", "Você tem certeza de que deseja Sair do Módulo Vendas Balcão ?",
           c.sim)
      .activeButton(vd::MsgDlgBtn::No)
      .check([](QDialog&) { EXPECT_FALSE(vd::inputGate().isBlocked()); });

  EXPECT_EQ(fecha(venda), c.sim);
  inst.dialogos->verifyDone();
  EXPECT_EQ(venda.terminar(), c.sim);
  EXPECT_EQ(sweda->log().calls(), c.fechaPorta ? QStringList{"FechaPorta(2)"} : QStringList{});
  EXPECT_EQ(sweda->portaAberta(), c.fechaPorta ? 0 : 2);
}

// Alt+S and the exit panel leave through the exit question, as the window's own close does.
TEST(Saida, AltSAndTheExitPanelAskTheExitQuestion) {
  const QString pergunta = "Você tem certeza de que deseja Sair do Módulo Vendas Balcão ?";
  const std::function<void(TFVendaRiziza&)> gestos[] = {
      [](TFVendaRiziza& v) {
        QKeyEvent altS(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, "s");
        QCoreApplication::sendEvent(&v, &altS);
      },
      [](TFVendaRiziza& v) {
        ASSERT_NE(v.Panel5, nullptr);
        QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(v.Panel5, &solta);
      }};
  for (const auto& gesto : gestos) {
    Instalacao inst(Motor::Local);
    TFVendaRiziza venda;
    ASSERT_TRUE(venda.FormCreate());
    inst.dialogos->expect(std::nullopt, pergunta).activeButton(vd::MsgDlgBtn::No).answer(vd::MsgDlgBtn::No);
    gesto(venda);
    inst.dialogos->verifyDone();
    EXPECT_FALSE(venda.terminar());
    inst.dialogos->expect(std::nullopt, pergunta).activeButton(vd::MsgDlgBtn::No).answer(vd::MsgDlgBtn::Yes);
    gesto(venda);
    inst.dialogos->verifyDone();
    EXPECT_TRUE(venda.terminar());
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, Fechamento,
                         ::testing::Values(CasoFecha{"NaoFicaAberto", "SWEDA", true, false, false},
                                           CasoFecha{"SwedaConectada", "SWEDA", true, true, true},
                                           CasoFecha{"SwedaDesligada", "SWEDA", false, true, false},
                                           CasoFecha{"OutroModelo", "DARUMA", true, true, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoFechaDispositivo {
  const char* nome;
  const char* impressora;  // connected fiscal printer model, or ""
  const char* balanca;
  bool falha;            // the printer's or the scale's close fails
  bool fecha;            // the program ends
  QStringList chamadas;  // the device calls on the way out
  QStringList caixas;    // "title|text" of the boxes after the question
};
void PrintTo(const CasoFechaDispositivo& c, std::ostream* os) {
  *os << c.nome;
}

class FechamentoDispositivos : public ::testing::TestWithParam<CasoFechaDispositivo> {};

TEST_P(FechamentoDispositivos, ClosesThePortsAndADataregisFailureKeepsTheProgram) {
  const CasoFechaDispositivo& c = GetParam();
  Instalacao inst(Motor::Local);
  auto dataregis = std::make_shared<EmulatedDataregis>();
  auto balanca = std::make_shared<EmulatedScale>();
  DeviceSet d;
  d.dataregis = dataregis;
  d.balanca = balanca;
  TFVendaRiziza venda(d);
  ASSERT_TRUE(venda.FormCreate());
  venda.estacao().ModeloImpressora = c.impressora;
  venda.estacao().ImpressoraConectada = *c.impressora != 0;
  venda.estacao().ModeloBalanca = c.balanca;
  dataregis->falhaFechamento = c.falha ? -1 : 0;
  balanca->falhaFechamento = c.falha;
  dataregis->log().clear();
  balanca->log().clear();
  inst.dialogos->expect(std::nullopt, std::nullopt).answer(vd::MsgDlgBtn::Yes);
  for (const QString& cx : c.caixas) inst.dialogos->expect(cx.section(u'|', 0, 0), cx.section(u'|', 1)).press("OK");

  EXPECT_EQ(fecha(venda), c.fecha);
  inst.dialogos->verifyDone();
  EXPECT_EQ(venda.terminar(), c.fecha);
  EXPECT_EQ(dataregis->log().calls() + balanca->log().calls(), c.chamadas);
  if (!c.fecha) {  // back at the product field
    EXPECT_FALSE(venda.VPedvi_Produto->isHidden());
    EXPECT_TRUE(venda.VPedv_Cliente->isHidden());
  }
  EXPECT_FALSE(vd::inputGate().isBlocked());
}

const QString kTitulo = QStringLiteral("VENDRINO - Venda Balcão");

INSTANTIATE_TEST_SUITE_P(
    Casos, FechamentoDispositivos,
    ::testing::Values(
        CasoFechaDispositivo{
            "DataregisFecha", "DATAREGIS", "FILIZOLA", false, true, {"IF_Fecha_Serial", "FinalizaLeitura"}, {}},
        CasoFechaDispositivo{"DataregisRecusaMantemOPrograma",
                             "DATAREGIS",
                             "FILIZOLA",
                             true,
                             false,
                             {"IF_Fecha_Serial"},
                             {"Erro Dataregis|Não recebeu resposta ao comando enviado ou recebeu resposta errada ou "
                              "mal formada."}},
        CasoFechaDispositivo{"FilizolaRecusaEncerraMesmoAssim",
                             "",
                             "FILIZOLA",
                             true,
                             true,
                             {"FinalizaLeitura"},
                             {kTitulo + "|Erro ao fechar porta da Balança Filizola!"}},
        CasoFechaDispositivo{"ToledoRecusa",
                             "",
                             "TOLEDO",
                             true,
                             true,
                             {"FechaPorta"},
                             {kTitulo + "|Erro ao fechar porta da Balança Toledo!"}},
        CasoFechaDispositivo{"UranoRecusa",
                             "",
                             "URANO",
                             true,
                             true,
                             {"FechaPortaSerial"},
                             {kTitulo + "|Erro ao fechar porta da Balança Urano!"}},
        CasoFechaDispositivo{"Balmak", "", "BALMAK", false, true, {"FechaPortaBalmak"}, {}},
        CasoFechaDispositivo{"SemBalanca", "", "", false, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// Answers each box with the button Enter would press, noting which one that was.
class HostEnter final : public vd::DialogHost {
 public:
  QStringList ativos;
  int exec(QDialog& dialog) override {
    auto* caixa = qobject_cast<vd::MessageDialog*>(&dialog);
    if (!caixa || !caixa->activeButton()) return vd::mrNone;
    for (const auto& [botao, widget] : caixa->buttons()) {
      if (widget != caixa->activeButton()) continue;
      ativos << widget->text();
      return botao == vd::MsgDlgBtn::Yes ? vd::mrYes : vd::mrNo;
    }
    return vd::mrNone;
  }
  void showModeless(QWidget&) override {}
  void processEvents() override {}
};

TEST(Pergunta, EnterAnswersNoWhenNoIsPreselected) {
  auto host = std::make_shared<HostEnter>();
  auto anterior = vd::setDialogHost(host);
  EXPECT_FALSE(::funcoes::PerguntaSimNao("T", "Sair?", vd::MsgDlgType::Confirmation, true));
  EXPECT_TRUE(::funcoes::PerguntaSimNao("T", "Sair?"));
  vd::setDialogHost(anterior);
  EXPECT_EQ(host->ativos, (QStringList{"&No", "&Yes"}));
}

TEST(Descanso, ShownAfterTheIdleTimeAndKeptAwayDuringASale) {
  Instalacao inst(Motor::Local);
  inst.parametro("4.18.520", "3");
  inst.parametro("4.18.521", "2");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.FormShow();
  EXPECT_EQ(venda.ws.TempoDescanso, 3000);
  const QString pasta = venda.ws.CaminhoSistema + "Imagens01";
  for (const char* nome : {"b.BMP", "a.png", "notas.txt"}) {
    QFile f(pasta + "/" + nome);
    QDir().mkpath(pasta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  venda.sessao().Empresa = "01";
  QStringList mostradas;
  int vezes = 0;
  venda.mostraDescanso = [&](TFDescanso& d) {
    ++vezes;
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(d.windowTitle(), "VENDRINO - Venda Balcão (Descanso de tela)");
    EXPECT_EQ(d.Timer1->interval(), 2000);
    EXPECT_TRUE(d.Timer1->isActive());
    for (int i = 0; i < 3; ++i) {
      mostradas << d.Imagens[d.Atual].section('/', -1);
      d.ProximaImagem();
    }
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&d, &tecla);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  };

  // A sale whose quantity field was entered keeps the count at zero.
  venda.item.QtdeVisitada = true;
  for (int i = 0; i < 10; ++i) venda.Timer6Timer();
  EXPECT_EQ(vezes, 0);
  EXPECT_EQ(venda.login.ContadorDescanso, 0);

  venda.item.QtdeVisitada = false;
  vd::inputGate().block();
  for (int i = 0; i < 2; ++i) venda.Timer6Timer();
  EXPECT_EQ(vezes, 0);
  venda.Timer6Timer();  // 3000 ms idle
  EXPECT_EQ(vezes, 1);
  EXPECT_EQ(mostradas, (QStringList{"a.png", "b.BMP", "a.png"}));
  // The count starts again after the screen saver closed.
  EXPECT_TRUE(venda.Timer6->isActive());
  EXPECT_TRUE(venda.login.ContandoDescanso);
  EXPECT_EQ(venda.login.ContadorDescanso, 0);
  for (int i = 0; i < 3; ++i) venda.Timer6Timer();
  EXPECT_EQ(vezes, 2);

  // A screen saver that fails is reported and the count goes on.
  venda.mostraDescanso = [](TFDescanso&) { throw std::runtime_error("sem vídeo"); };
  inst.dialogos->expect(std::nullopt, std::nullopt).press("OK");
  for (int i = 0; i < 3; ++i) venda.Timer6Timer();
  inst.dialogos->verifyDone();
  EXPECT_TRUE(venda.Timer6->isActive());
  EXPECT_TRUE(venda.login.ContandoDescanso);
}

TEST(Descanso, EmptyFolderAndNoTransition) {
  Instalacao inst(Motor::Local);
  TFDescanso d(inst.arquivo("nao-existe"), 0);
  EXPECT_TRUE(d.Imagens.isEmpty());
  EXPECT_EQ(d.Atual, -1);
  d.ProximaImagem();
  EXPECT_EQ(d.Atual, -1);
  EXPECT_FALSE(d.Timer1->isActive());
}

struct CasoFiltro {
  const char* produto;
  const char* codigoBarra;
  bool aceito;
};

TEST(FiltroItens, WeighedLabelsAreFoundByTheirProductNumber) {
  const CasoFiltro casos[] = {
      {"123", "2012300012345", true},   // label: "0123" in characters 2 to 5
      {"123", "123", true},             // the barcode itself
      {"123", "2012400012345", false},  // another product's label
      {"123", "201230001234", false},   // 12 characters: no label
      {"0123", "2012300012345", true},
      {"12345", "2123450012345", false},  // five digits never fit the four of a label
      {"7891000", "7891000", true},
      {"ABC", "2ABC000012345", false},  // not a number: only the exact barcode
      {"ABC", "ABC", true},
      {"", "", true},
  };
  for (const CasoFiltro& c : casos) {
    EXPECT_EQ(TFVendaRiziza::TPediveiFilterRecord(c.produto, c.codigoBarra), c.aceito)
        << c.produto << " " << c.codigoBarra;
  }
}

TEST(FiltroItens, ItemViewShowsTheItemsOfTheTypedProduct) {
  Instalacao inst;
  int seq = 0;
  for (const char* barra : {"2012300012345", "123", "7891000000017", "2099900001000"}) {
    inst.db().exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, "
        "PEDVI_CODIGOBARRA) VALUES ('01', '000010', :P, :S, :B)",
        {{"P", QString::number(++seq)}, {"S", seq}, {"B", barra}});
  }
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.AbreVisoesVenda();
  ASSERT_TRUE(venda.TPedivei);
  venda.TPedivei->cancelRange();
  venda.VPedvi_Produto->setText("123");
  venda.TPedivei->setFiltered(true);
  EXPECT_EQ(venda.TPedivei->recordCount(), 2);
  venda.TPedivei->setFiltered(false);
  EXPECT_EQ(venda.TPedivei->recordCount(), 4);
}

TEST(Relogio, StatusBarShowsTheTimeAndTheCustomer) {
  Instalacao inst(Motor::Local);
  inst.parametro("4.18.355", "Não");  // the update seeds it with "Sim"
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  venda.VPedv_Cliente->setText("000001");
  venda.PCliente->setText("CONSUMIDOR");
  venda.Timer7Timer();
  EXPECT_EQ(venda.panel(8), "10:00:00");
  EXPECT_EQ(venda.panel(10), "000001 - CONSUMIDOR");
  EXPECT_EQ(venda.panel(6), "");
  inst.parametro("4.18.355", "Sim");
  venda.Timer7Timer();
  EXPECT_EQ(venda.panel(6), "10/03/2026");
}

TEST(Criacao, SurchargeOrDiscountFieldFollowsTheInstallationRow) {
  struct Caso {
    const char* acresDesc;
    const char* emValor;
    const char* rotulo;
    bool visivel;
  };
  const Caso casos[] = {
      {"D", "False", "Desconto(%)", true}, {"A", "True", "Acréscimo(R$)", true}, {"", "False", "(%)", false}};
  for (const Caso& c : casos) {
    Instalacao inst(Motor::Local);
    inst.ajusta("UPDATE PARAMP SET PAR_ACRESDESC = :A, PAR_ACRDESVALOR = :V, PAR_GAVETA = 'True'",
                {{"A", c.acresDesc}, {"V", c.emValor}});
    TFVendaRiziza venda;
    ASSERT_TRUE(venda.FormCreate());
    EXPECT_EQ(venda.Label37->text(), c.rotulo) << c.acresDesc;
    EXPECT_EQ(venda.VPedv_PorDesconto->isVisibleTo(&venda), c.visivel) << c.acresDesc;
    EXPECT_EQ(venda.sale.AcrescimoDescontoPercentual, QString(c.emValor) == "False");
    EXPECT_FALSE(venda.Panel8->isEnabled());
  }
}

struct CasoFiscal {
  const char* nome;
  const char* modelo;
  const char* orcamento;  // 4.18.276
  const char* arredonda;  // 4.18.114
  const char* mensagem;   // the one message shown, or nullptr
};
void PrintTo(const CasoFiscal& c, std::ostream* os) {
  *os << c.nome;
}

class ModeloFiscal : public ::testing::TestWithParam<CasoFiscal> {};

TEST_P(ModeloFiscal, ConflictingParametersEndTheStartWithOneMessage) {
  const CasoFiscal& c = GetParam();
  Instalacao inst(Motor::Local);
  inst.parametro("4.18.276", c.orcamento);
  inst.parametro("4.18.114", c.arredonda);
  inst.escreve("IMPFIS.TXT", QString("Nome=") + c.modelo + "\r\nEmpresa=01\r\n");
  if (c.mensagem) mensagem(*inst.dialogos, c.mensagem);
  TFVendaRiziza venda;
  venda.FormCreate();
  inst.dialogos->verifyDone();
  EXPECT_EQ(venda.terminar(), c.mensagem != nullptr);
  // A SAT workstation that goes on starts its device: without settings it says on the message line why it did not.
  const bool satIniciado = QString(c.modelo) == "SAT" && !c.mensagem;
  EXPECT_EQ(venda.PMsgEcfTef->text().startsWith("Mensagem SAT: Procedure: Inicializar"), satIniciado)
      << venda.PMsgEcfTef->text().toStdString();
  EXPECT_EQ(venda.PMsgEcfTef->text().isEmpty(), !satIniciado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ModeloFiscal,
    ::testing::Values(
        CasoFiscal{"SatComOrcamento", "SAT", "Sim", "Não",
                   "Atenção!\nSistema parâmetrizado para emissão de CF-e-SAT\nMas o parâmetro: 4.18.276 - HABILITA "
                   "ORÇAMENTO, está com seu Status igual a SIM.\nDesabilite esse parâmetro para dar continuidade na "
                   "emissão da CF-e-SAT."},
        CasoFiscal{
            "SatSemArredondar", "SAT", "Não", "Não",
            "Atenção!\nSistema parâmetrizado para emissão de CF-e-SAT\nMas o parâmetro: 4.18.114 - ARREDONDA "
            "VALOR TOTAL NA ECF, está com seu Status igual a NÃO.\nHabilite esse parâmetro para dar continuidade "
            "na emissão da CF-e-SAT."},
        CasoFiscal{"SatEmOrdem", "SAT", "Não", "Sim", nullptr},
        CasoFiscal{"NfceComOrcamento", "NFC-e", "Sim", "Sim",
                   "Atenção!\nSistema parâmetrizado para emissão de NFC-e.\nMas o parâmetro: 4.18.276 - HABILITA "
                   "ORÇAMENTO, está com seu Status igual a SIM.\nDesabilite esse parâmetro para dar continuidade na "
                   "emissão da NFC-e."},
        CasoFiscal{"NfceSemOrcamento", "NFC-e", "Não", "Não", nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Criacao, DatabaseKindWithoutANameIsTheLocalEngine) {
  Instalacao inst(Motor::Local);
  inst.escreve("ConfigBanco.ini", "[VENDRINOfb]\r\nUser_Name=SYSDBA\r\n");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_EQ(venda.ws.TipoBanco, "");
  EXPECT_EQ(venda.ws.TipoBancoSessao, "");
  EXPECT_TRUE(venda.Timer1->isActive());
  EXPECT_EQ(venda.ws.UsuarioBanco, "SYSDBA");
}

TEST(Criacao, PhotoAreaLogoAndProductFieldHint) {
  Instalacao inst(Motor::Local);
  inst.parametro("4.18.125", "Sim");
  {
    TFVendaRiziza venda;
    ASSERT_TRUE(venda.FormCreate());
    // No logo: the payment group stays although the photo area was shown first.
    EXPECT_FALSE(venda.GroupBox3->isHidden());
    EXPECT_TRUE(venda.GroupBox5->isHidden());
    EXPECT_EQ(venda.VPedvi_Produto->toolTip(),
              "Ctrl+O -> Vende Orçamento\nCtrl+P -> Vende Produto\n\nCtrl+D -> Desconto Item");
  }
  inst.parametro("4.18.036", "Sim");
  TFVendaRiziza sonda;
  ASSERT_TRUE(sonda.FormCreate());
  inst.escreve(QDir(inst.pasta()).relativeFilePath(sonda.ws.CaminhoSistema + "LOGORIZIZA.BMP"), "x");
  TFVendaRiziza venda;
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_TRUE(venda.GroupBox3->isHidden());
  EXPECT_FALSE(venda.GroupBox5->isHidden());
  EXPECT_TRUE(venda.LogoVenda.endsWith("LOGORIZIZA.BMP"));
  EXPECT_EQ(
      venda.VPedvi_Produto->toolTip(),
      "Ctrl+C -> Vende com Comanda\nCtrl+O -> Vende Orçamento\nCtrl+P -> Vende Produto\n\nCtrl+D -> Desconto Item");
}

TEST(Criacao, EpsonPaperCutIsSetAndThePortLeftClosed) {
  for (const bool guilhotina : {true, false}) {
    Instalacao inst(Motor::Local);
    inst.escreve("IMPFIS.TXT", QString("Nome=EPSON\r\nConectada=1\r\nEmpresa=01\r\nAtivar o uso da Guilhotina=") +
                                   (guilhotina ? "1" : "0") + "\r\n");
    auto epson = std::make_shared<EmulatedEpson>();
    epson->EPSON_Serial_Abrir_PortaEx();  // left open by an earlier run
    DeviceSet d;
    d.epson = epson;
    TFVendaRiziza venda(d);
    ASSERT_TRUE(venda.FormCreate());
    EXPECT_TRUE(venda.estacao().GuilhotinaEpson == guilhotina);
    EXPECT_EQ(epson->cortaPapel(), guilhotina);
    EXPECT_FALSE(epson->portOpen());
    EXPECT_EQ(venda.dev.RetornoEpson, 0);
    // No caption of the printer's own left at the foot of the screen: only the notice of the emulated printer.
    EXPECT_EQ(venda.PMsgEcfTef->text(), DescricaoImpressoraFiscal(venda));
    EXPECT_TRUE(venda.PMsgEcfTef->text().contains("EMULADA"));
  }
}

// The printer found on an open port is asked for its own state: one that cannot take commands (here
// out of paper) keeps its answer and is not configured; the port is still left closed.
TEST(Criacao, EpsonInErrorKeepsItsAnswerAndIsNotConfigured) {
  Instalacao inst(Motor::Local);
  inst.escreve("IMPFIS.TXT", "Nome=EPSON\r\nConectada=1\r\nEmpresa=01\r\nAtivar o uso da Guilhotina=1\r\n");
  auto epson = std::make_shared<EmulatedEpson>();
  epson->EPSON_Serial_Abrir_PortaEx();
  epson->setEstadoImpressora(0x0008);
  DeviceSet d;
  d.epson = epson;
  TFVendaRiziza venda(d);
  ASSERT_TRUE(venda.FormCreate());
  EXPECT_EQ(venda.dev.RetornoEpson, 0x0008);
  EXPECT_FALSE(epson->cortaPapel());
  EXPECT_FALSE(epson->log().calls().join(",").contains("EPSON_Config_Corte_Papel"));
  EXPECT_FALSE(epson->portOpen());
}

// The dial-up card manager, which cannot run here: while it is running it answers each request left in
// its "req" folder by taking it and writing its status file, on the first pause of the program waiting.
class GerenciadorTEF final : public vd::Sleeper {
 public:
  explicit GerenciadorTEF(QString pasta) : pasta_(std::move(pasta)) {}
  bool rodando = false;
  int esperado = 0;
  QStringList pedidos;
  void sleepMs(int ms) override {
    esperado += ms;
    QFile req(pasta_ + "/req/IntPos.001");
    if (!rodando || !req.exists()) return;
    req.open(QIODevice::ReadOnly);
    pedidos << QString::fromLatin1(req.readAll());
    req.close();
    req.remove();
    QDir().mkpath(pasta_ + "/resp");
    QFile sts(pasta_ + "/resp/IntPos.sts");
    sts.open(QIODevice::WriteOnly);
  }

 private:
  QString pasta_;
};

TEST(GerenciadorTEF, ActiveManagerAnswersAndASilentOneIsStartedOnce) {
  Instalacao inst(Motor::Local);
  const QString pasta = inst.arquivo("tef_dial");
  auto gerenciador = std::make_shared<GerenciadorTEF>(pasta);
  vd::setSleeper(gerenciador);
  TTEF tef(inst.pasta());
  const QString programa = inst.arquivo("tef_dial/tef_dial.exe");
  inst.escreve("tef_dial/tef_dial.exe", "");
  QStringList iniciados;
  tef.iniciaGerenciador = [&](const QString& programa) {
    iniciados << programa;
    gerenciador->rodando = true;
    return true;
  };

  // Silent and not to be started: 7 s of waiting, the question taken back, nothing started.
  EXPECT_FALSE(tef.VerificaGerenciador(programa));
  EXPECT_EQ(gerenciador->esperado, 7000);
  EXPECT_FALSE(QFile::exists(pasta + "/req/IntPos.001"));
  EXPECT_TRUE(iniciados.isEmpty());

  // Silent with AutoGP: started, asked again, answered.
  tef.AutoGP = true;
  gerenciador->esperado = 0;
  EXPECT_TRUE(tef.VerificaGerenciador(programa));
  EXPECT_EQ(iniciados, QStringList{programa});
  EXPECT_EQ(gerenciador->esperado, 7100);
  EXPECT_EQ(gerenciador->pedidos, QStringList{"000-000 = ATV\r\n001-000 = 3\r\n999-999 = 0\r\n"});
  EXPECT_FALSE(QFile::exists(pasta + "/resp/IntPos.sts"));

  // Running: answered at once, nothing started.
  iniciados.clear();
  EXPECT_TRUE(tef.VerificaGerenciador(programa));
  EXPECT_TRUE(iniciados.isEmpty());
  vd::setSleeper(inst.sono);
}

// A dial-up manager that does not answer when the form is created is started from its program, the operator told
// first which manager it is (the TecBan one by its own name); a manager whose program is not there is not started
// and nothing is told.
TEST(GerenciadorTEF, TheOperatorIsToldBeforeASilentManagerIsStarted) {
  const struct {
    const char* linha;
    const char* pasta;
    const char* aviso;
  } casos[] = {
      {"CaminhoTEFVisaRedecardAmex=C:\\TEF_DIAL", "drives/C/TEF_DIAL/tef_dial.exe",
       "Gerenciador Padrão não está ativo e será ativado automaticamente!"},
      {"CaminhoTEFTecBan=C:\\TEF_DISC", "drives/C/TEF_DISC/tef_disc.exe",
       "Gerenciador Padrão TecBan não está ativo e será ativado automaticamente!"},
      {"CaminhoTEFVisaRedecardAmex=C:\\TEF_DIAL", nullptr, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.aviso ? c.aviso : "sem programa");
    Instalacao inst(Motor::Local);
    inst.escreve("IMPFIS.TXT", QString("Nome=\r\nEmpresa=01\r\nTEF=1\r\n") + c.linha + "\r\n");
    // Not an executable: the start fails after the operator was told, and the form goes on.
    if (c.pasta) inst.escreve(c.pasta, "");
    if (c.aviso) inst.dialogos->expect(vd::applicationTitle(), QString(c.aviso)).press("OK");
    TFVendaRiziza venda;
    EXPECT_TRUE(venda.FormCreate());
    inst.dialogos->verifyDone();
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

TEST(Criacao, MissingConnectionFileIsToldAndEndsTheStart) {
  Instalacao inst(Motor::Local);
  inst.escreve("ConfigBanco.ini", "[BANCO]\r\nNome=VENDRINOfb\r\n[VENDRINOfb]\r\nUser_Name=SYSDBA\r\nPassword=x\r\n");
  mensagem(*inst.dialogos,
           "O arquivo de configuração do banco de dados dbxconnections.ini não foi encontrado na "
           "pasta do aplicativo (" +
               inst.pasta() + "/), por favor verifique antes de continuar!");
  TFVendaRiziza venda;
  EXPECT_FALSE(venda.FormCreate());
  inst.dialogos->verifyDone();
  EXPECT_TRUE(venda.terminar());
}

TEST(Criacao, CardLibraryFilesAreCheckedForTheSiTefManager) {
  Instalacao inst(Motor::Local);
  inst.escreve("IMPFIS.TXT", "Nome=ORBE\r\nConectada=1\r\nEmpresa=01\r\nTEF=1\r\n");
  inst.escreve("EcfSetup.ini",
               "[ECF]\r\nModelo=2\r\nPorta=COM1\r\n[TEF]\r\nTipoGP=SiTEF\r\nMsgPadraoPINPAD=BEM-VINDO\r\n");
  {
    mensagem(*inst.dialogos, [](const QString& t) {
      EXPECT_TRUE(t.startsWith("Arquivo DLL \"CliSitef32.dll\" não encontrado na pasta")) << t.toStdString();
    });
    auto sitef = std::make_shared<EmulatedSiTef>();
    DeviceSet d;
    d.sitef = sitef;
    TFVendaRiziza venda(d);
    venda.FormCreate();
    inst.dialogos->verifyDone();
    EXPECT_EQ(venda.ws.TipoTEF, "SiTEF");
    EXPECT_EQ(venda.ws.MsgPadraoPinPad, "BEM-VINDO");
    EXPECT_TRUE(venda.terminar());
    // The program is ending: its client is not started.
    EXPECT_FALSE(sitef->Inicializado());
  }
  for (const char* nome : {"CliSitef32.dll", "CliSiTef32I.dll", "Libseppemv.dll", "CliSiTef.ini"})
    inst.escreve(nome, "x");
  const int vistos = inst.dialogos->dialogsSeen();
  TFVendaRiziza venda;
  EXPECT_TRUE(venda.FormCreate());
  EXPECT_FALSE(venda.terminar());
  EXPECT_EQ(inst.dialogos->dialogsSeen(), vistos);
}

// A SiTef workstation starts its card client with the form: a server that does not answer is tried once more after
// 1,5 s; a second failure is told and the form still comes up whole, the panel saying the client is not started. The
// pin pad gets its permanent message when one is set, then the form pauses 5 s for it. The virtual printer is
// activated first with its "Gerencial" report (a port it cannot use is told, and the start goes on).
TEST(Criacao, TheSiTefClientStartsWithTheForm) {
  const struct {
    const char* nome;
    int falhas;               // the server's silent answers
    const char* pinPad;       // MsgPadraoPINPAD
    const char* virtualPorta;  // the virtual printer's port; nullptr: a fiscal model
    const char* erro;         // the error box, nullptr for none
    std::vector<int> pausas;
  } casos[] = {
      {"primeira", 0, "BEM-VINDO", nullptr, nullptr, {5000}},
      {"segunda", 1, "BEM-VINDO", nullptr, nullptr, {1500, 5000}},
      {"nenhuma", 2, "BEM-VINDO", nullptr, "Servidor SiTef 10.1.1.1 não respondeu.", {1500, 5000}},
      {"sem mensagem", 0, "  ", nullptr, nullptr, {5000}},
      {"impressora virtual", 0, "", "vias.txt", nullptr, {5000}},
      {"virtual sem porta", 0, "", "", "Porta da impressora não informada", {5000}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Instalacao inst(Motor::Local);
    inst.escreve("IMPFIS.TXT", "Nome=ORBE\r\nConectada=1\r\nEmpresa=01\r\nTEF=1\r\n");
    for (const char* nome : {"CliSitef32.dll", "CliSiTef32I.dll", "Libseppemv.dll", "CliSiTef.ini"})
      inst.escreve(nome, "x");
    QString ecf = c.virtualPorta ? "[ECF]\r\nModelo=17\r\n" : "[ECF]\r\nModelo=2\r\nPorta=COM1\r\n";
    QString tef = QString("[TEF]\r\nTipoGP=SiTEF\r\nEndereçoSITEF=10.1.1.1\r\nMsgPadraoPINPAD=") + c.pinPad + "\r\n";
    if (c.virtualPorta) {
      const QString porta = *c.virtualPorta ? inst.arquivo(c.virtualPorta) : QString();
      tef += "TEF_SAT_NFCe=1\r\nCaminhoImpressoraNaoFiscalTEF=" + porta + "\r\n";
    }
    inst.escreve("EcfSetup.ini", ecf + tef);
    if (c.erro) mensagem(*inst.dialogos, c.erro);
    auto sitef = std::make_shared<EmulatedSiTef>();
    sitef->falhasInicializar = c.falhas;
    DeviceSet d;
    d.sitef = sitef;
    auto orbe = std::make_shared<EmulatedOrbeECF>(inst.pasta());
    d.orbe = orbe;
    TFVendaRiziza venda(d);
    EXPECT_TRUE(venda.FormCreate());
    inst.dialogos->verifyDone();
    EXPECT_FALSE(venda.terminar());
    EXPECT_TRUE(venda.login.PrimeiraAtivacao);  // the rest of the start ran
    EXPECT_EQ(inst.sono->pauses, c.pausas);
    const bool iniciado = c.falhas < 2;
    EXPECT_EQ(sitef->Inicializado(), iniciado);
    EXPECT_TRUE(venda.PMsgEcfTef->text().startsWith(iniciado ? "Mensagem SiTef: CliSiTef inicializado. - "
                                                             : "Mensagem SiTef: CliSiTef não inicializado. - "))
        << venda.PMsgEcfTef->text().toStdString();
    EXPECT_TRUE(venda.PMsgEcfTef->text().contains("cliente SiTef EMULADO"));
    const bool comMensagem = iniciado && !QString(c.pinPad).trimmed().isEmpty();
    EXPECT_EQ(sitef->visorPinPad(), comMensagem ? QString(c.pinPad) : QString());
    if (c.virtualPorta) {
      EXPECT_EQ(orbe->Ativo(), *c.virtualPorta != 0);
      EXPECT_EQ(orbe->relatoriosGerenciais, *c.virtualPorta ? QStringList{"Gerencial"} : QStringList());
    } else {
      EXPECT_FALSE(orbe->log().calls().join(",").contains("Ativar"));
    }
  }
}

TEST(Criacao, RefusedStartStillUndoesThePendingCardTransaction) {
  Instalacao inst(Motor::Local);
  inst.parametro("4.18.276", "Sim");
  inst.escreve("IMPFIS.TXT", "Nome=SAT\r\nEmpresa=01\r\nTEF=1\r\nCaminhoTEFVisaRedecardAmex=C:\\TEF_DIAL\r\n");
  inst.escreve("drives/C/TEF_DIAL/resp/IntPos.001",
               "000-000 = CRT\r\n001-000 = 7\r\n003-000 = 500\r\n010-000 = CIELO\r\n012-000 = 42\r\n999-999 = 0\r\n");
  mensagem(*inst.dialogos,
           [](const QString& t) { EXPECT_TRUE(t.contains("4.18.276 - HABILITA ORÇAMENTO")) << t.toStdString(); });
  inst.dialogos->expect("[1000] VENDRINO - Retorno TEF", std::nullopt).press("&Ok");
  auto i = RizizaInicia();
  inst.dialogos->verifyDone();
  EXPECT_EQ(i.resultado, riziza::Inicio::Resultado::Encerrado);
  EXPECT_EQ(i.venda->dev.RedeTEF, "CIELO");
  EXPECT_TRUE(QFile::exists(inst.arquivo("drives/C/TEF_DIAL/req/IntPos.001")));
}

}  // namespace

// Showing the sale screen sets it to the installation: the sale list's font by 4.18.291, the customer field's
// length and whether it is typed by 4.18.187, and the pharmacy covenant button only in a pharmacy.
TEST(MostraVenda, TheScreenFollowsTheInstallationsParameters) {
  const struct {
    const char* descricao;  // 4.18.291
    const char* cliente;    // 4.18.187
    const char* farmacia;
    int fonte, tamanhoCliente;
    bool clienteDigitado;
  } casos[] = {
      {"Não", "Sim", "True", 20, 6, true},
      {"Sim, Alterar", "Não", "False", 11, 14, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.descricao);
    Instalacao inst(Motor::Local);
    inst.parametro("4.18.291", c.descricao);
    inst.parametro("4.18.187", c.cliente);
    inst.db().exec("UPDATE INF_CLIENTE SET FARMACIA = :F", {{"F", c.farmacia}});
    TFVendaRiziza venda;
    ASSERT_TRUE(venda.FormCreate());
    venda.FormShow();
    EXPECT_EQ(venda.MemItens->font().pointSize(), c.fonte);
    EXPECT_EQ(venda.VPedv_Cliente->maxLength(), c.tamanhoCliente);
    EXPECT_EQ(venda.VPedv_Cliente->isReadOnly(), !c.clienteDigitado);
    EXPECT_EQ(venda.findChild<QWidget*>("Panel11")->isEnabled(), QString(c.farmacia) == "True");
    EXPECT_TRUE(venda.VPedvv_Cobranca->isEnabled());
  }
}
