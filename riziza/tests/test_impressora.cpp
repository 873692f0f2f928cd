// Fiscal printer checks made each time the sale form is activated, per printer model.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/paths.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

namespace {

struct Impressoras {
  std::shared_ptr<EmulatedDataregis> dataregis = std::make_shared<EmulatedDataregis>();
  std::shared_ptr<EmulatedSweda> sweda = std::make_shared<EmulatedSweda>();
  std::shared_ptr<EmulatedDLLG2> dllg2 = std::make_shared<EmulatedDLLG2>();
  std::shared_ptr<EmulatedPrinterPresence> presenca = std::make_shared<EmulatedPrinterPresence>();
  DeviceSet conjunto() const {
    DeviceSet d;
    d.impressoras = presenca;
    d.dataregis = dataregis;
    d.sweda = sweda;
    d.dllg2 = dllg2;
    return d;
  }
};

// The Urano library of a printer that answers the given codes to its initialisation and state query.
class UranoRespostas final : public PrinterPresence {
 public:
  UranoRespostas(int inicializa, int estado) : inicializa_(inicializa), estado_(estado) {}
  int Daruma_FI_VerificaImpressoraLigada() override { return 1; }
  int Elgin_VerificaImpressoraLigada() override { return 1; }
  int InicializaDLL(const QString&) override { return inicializa_; }
  int EstadoImpressora() override { return estado_; }
  int FinalizaDLL() override { return 0; }
  int OpenCif() override { return 0; }
  int CloseCif() override { return 0; }

 private:
  int inicializa_, estado_;
};

const QString kVenda = QStringLiteral("VENDRINO - Venda Balcão");
const QString kFalha = QStringLiteral("Falha ao obter estado interno da impressora");
const QString kMensagem = QString(40, u'A') + QString(40, u' ') + QString(40, u'C') + QStringLiteral("FIM");

struct Caso {
  const char* nome;
  const char* modelo;
  const char* porta;
  std::function<void(Impressoras&, TFVendaRiziza&)> prepara;
  QStringList dialogos;  // "title|text" in order
  std::function<void(Impressoras&, TFVendaRiziza&)> confere;
};
void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome;
}

class Ativacao : public ::testing::TestWithParam<Caso> {};

TEST_P(Ativacao, PrinterCheck) {
  const Caso& c = GetParam();
  Instalacao inst;
  inst.ajusta("UPDATE INF_CLIENTE SET MENSAGEM = :M", {{"M", kMensagem}});
  Impressoras imp;
  TFVendaRiziza venda(imp.conjunto());
  ASSERT_TRUE(venda.FormCreate());
  venda.login.PrimeiraAtivacao = false;  // the login is tested elsewhere
  venda.estacao().ModeloImpressora = c.modelo;
  venda.estacao().PortaImpressora = c.porta;
  venda.estacao().ImpressoraConectada = true;
  if (c.prepara) c.prepara(imp, venda);
  for (const QString& d : c.dialogos) inst.dialogos->expect(d.section(u'|', 0, 0), d.section(u'|', 1)).press("OK");
  venda.FormActivate();
  inst.dialogos->verifyDone();
  if (c.confere) c.confere(imp, venda);
}

const Caso kCasos[] = {
    {"DataregisLivreProgramaAMensagem",
     "DATAREGIS",
     "COM1",
     nullptr,
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_EQ(i.dataregis->porta(), "COM1");
       EXPECT_EQ(v.dev.MensagemCupom2, " ");  // a blank line becomes a single blank
       EXPECT_EQ(i.dataregis->promo(),
                 (QStringList{"S|" + QString(40, u'A'), "S| ", "S|" + QString(40, u'C'), "S|FIM", "N| ", "N| "}));
     }},
    {"DataregisEmVendaNaoProgramaMensagem",
     "DATAREGIS",
     "COM1",
     [](Impressoras& i, TFVendaRiziza&) { i.dataregis->status = "V      "; },
     {},
     [](Impressoras& i, TFVendaRiziza&) { EXPECT_TRUE(i.dataregis->promo().isEmpty()); }},
    {"DataregisPortaSemResposta",
     "DATAREGIS",
     "COM1",
     [](Impressoras& i, TFVendaRiziza&) { i.dataregis->falhaAbertura = -1; },
     {"Erro Dataregis|Não recebeu resposta ao comando enviado ou recebeu resposta errada ou mal formada.",
      kVenda + "|" + kFalha},
     [](Impressoras& i, TFVendaRiziza&) { EXPECT_FALSE(i.dataregis->log().contains("IF_Le_Status")); }},
    {"DataregisComandoRecusadoExplicaPeloStatus",
     "DATAREGIS",
     "COM1",
     [](Impressoras& i, TFVendaRiziza&) {
       i.dataregis->falhaStatus = -3;
       i.dataregis->status = "L   P  ";
     },
     {"Erro Dataregis|Fim de Papel", kVenda + "|" + kFalha},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_TRUE(i.dataregis->promo().isEmpty());
       EXPECT_TRUE(v.pnlAguarde->isHidden());
     }},
    {"DataregisStatusEmBranco",
     "DATAREGIS",
     "COM1",
     [](Impressoras& i, TFVendaRiziza&) { i.dataregis->status = "       "; },
     {kVenda + "|" + kFalha},
     nullptr},
    {"DataregisMensagemRecusada",
     "DATAREGIS",
     "COM1",
     [](Impressoras& i, TFVendaRiziza&) { i.dataregis->falhaPromo = -5; },
     {kVenda + "|" + kFalha},
     [](Impressoras& i, TFVendaRiziza&) { EXPECT_EQ(i.dataregis->log().count("IF_Prog_Promo"), 1); }},
    {"SwedaReabreAPorta",
     "SWEDA",
     "COM2",
     nullptr,
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_EQ(i.sweda->log().calls(), (QStringList{"FechaPorta(2)", "AbrePorta(2,5)"}));
       EXPECT_EQ(i.sweda->portaAberta(), 2);
       EXPECT_EQ(v.dev.BufferSweda.size(), 513);
     }},
    {"SwedaPortaInexistente",
     "SWEDA",
     "COM7",
     nullptr,
     {"Error|Não foi possivel abrir a porta da ECG na COM7"},
     [](Impressoras&, TFVendaRiziza& v) { EXPECT_EQ(v.dev.BufferSweda.size(), 513); }},
    {"SwedaPortaInexistenteComTEF",
     "SWEDA",
     "COM7",
     [](Impressoras&, TFVendaRiziza& v) { v.estacao().TEFConectado = true; },
     {},
     nullptr},
    {"SwedaFinalizandoTEFNaoMexeNaPorta",
     "SWEDA",
     "COM2",
     [](Impressoras&, TFVendaRiziza& v) { v.dev.FinalizandoTEFSweda = true; },
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_TRUE(i.sweda->log().calls().isEmpty());
       EXPECT_EQ(v.dev.BufferSweda.size(), 513);
     }},
    {"DataregisMFDAbreEEncerraOCanal",
     "DATAREGIS MFD",
     "COM1",
     nullptr,
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_EQ(
           i.dllg2->log().calls(),
           (QStringList{"DLLG2_IniciaDriver(COM1)", "DLLG2_DefineTimeout(0,30)",
                        "DLLG2_SetaArquivoLog(" + vd::programFile("LogECFQuick.txt") + ")", "DLLG2_EncerraDriver(0)"}));
       EXPECT_TRUE(i.dllg2->canaisAbertos().empty());
       EXPECT_EQ(v.dev.RetornoDLLG2, 0);
     }},
    {"TermoprinterDriverNaoInicia",
     "TERMOPRINTER",
     "COM3",
     [](Impressoras& i, TFVendaRiziza& v) {
       i.dllg2->falhaInicio = -2;
       v.pnlAguarde->show();
     },
     {kVenda + "|Erro ao iniciar driver de comunicação"},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_EQ(v.dev.CanalDLLG2, -2);
       EXPECT_TRUE(v.pnlAguarde->isHidden());
       EXPECT_FALSE(i.dllg2->log().contains("DLLG2_EncerraDriver"));
     }},
    // The activation's failure names the code the library answered; a code without a text keeps the plain one.
    {"UranoDesligadaDizOCodigo",
     "URANO 2EFC",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) { v.devices.impressoras = std::make_shared<UranoRespostas>(8, 0); },
     {kVenda + "|" + kFalha + ": Impressora fora de linha, desligada ou desconectada."},
     nullptr},
    {"UranoEmIntervencaoDizOEstado",
     "URANO 2EFC",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) { v.devices.impressoras = std::make_shared<UranoRespostas>(0, 40); },
     {kVenda + "|" + kFalha + ": Impressora em intervencao ténica"},
     nullptr},
    {"UranoEstadoSemTexto",
     "URANO 2EFC",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) { v.devices.impressoras = std::make_shared<UranoRespostas>(0, 122); },
     {kVenda + "|" + kFalha},
     nullptr},
    // The port is opened under the waiting panel, then a new sale is prepared whatever the port said.
    {"DigiarteAbreAPortaEPreparaAVenda",
     "DIGIARTE",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) { v.sale.EtapaEntrada = QStringLiteral("PRODUTO"); },
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_EQ(i.presenca->log().calls(), QStringList{"OpenCif"});
       EXPECT_EQ(v.sale.EtapaEntrada, "CLIENTE");
       EXPECT_TRUE(v.PMensagem->isHidden());
       EXPECT_TRUE(v.PMensagem->text().isEmpty());
     }},
    {"DigiartePortaRecusada",
     "DIGIARTE",
     "COM1",
     [](Impressoras& i, TFVendaRiziza& v) {
       i.presenca->setOpenCifResult(1);
       v.sale.EtapaEntrada = QStringLiteral("PRODUTO");
     },
     {kVenda + "|Erro na abertura da Porta."},
     [](Impressoras&, TFVendaRiziza& v) {
       EXPECT_EQ(v.sale.EtapaEntrada, "CLIENTE");
       EXPECT_TRUE(v.PMensagem->isHidden());
     }},
};

INSTANTIATE_TEST_SUITE_P(Modelos, Ativacao, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
