// Fiscal printer checks made each time the sale form is activated, per printer model.
#include <gtest/gtest.h>

#include <functional>
#include <map>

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
  std::shared_ptr<EmulatedDaruma> daruma = std::make_shared<EmulatedDaruma>();
  std::shared_ptr<EmulatedElgin> elgin = std::make_shared<EmulatedElgin>();
  std::shared_ptr<EmulatedDigiarte> digiarte = std::make_shared<EmulatedDigiarte>();
  DeviceSet conjunto() const {
    DeviceSet d;
    d.digiarte = digiarte;
    d.daruma = daruma;
    d.elgin = elgin;
    d.impressoras = presenca;
    d.dataregis = dataregis;
    d.sweda = sweda;
    d.dllg2 = dllg2;
    return d;
  }
};

// The Urano library of a printer in a state the emulated one never reaches (technical intervention, a state
// without a text): its state query answers the given code, every other call succeeds.
class UranoRespostas final : public UranoLibrary {
 public:
  explicit UranoRespostas(int estado) : estado_(estado) {}
  int InicializaDLL(const QString&) override { return 0; }
  int FinalizaDLL() override { return 0; }
  int EstadoImpressora() override { return estado_; }
  int LeRegistrador(const QString&, QString&) override { return 0; }
  int VendaItem(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                const QString&) override {
    return 0;
  }
  int CancelaItem(const QString&, const QString&) override { return 0; }
  int CancelaCupom() override { return 0; }
  int AcrescimoSubtotal(const QString&, const QString&, const QString&) override { return 0; }
  int DescontoSubtotal(const QString&, const QString&, const QString&) override { return 0; }
  int Pagamento(const QString&, const QString&, const QString&, const QString&) override { return 0; }
  int AbreGaveta() override { return 0; }
  int Propaganda(const QString&, const QString&) override { return 0; }
  int FechaCupom(const QString&) override { return 0; }
  int EmiteVinculado(const QString&, const QString&) override { return 0; }
  int LinhasLivres(const QString&) override { return 0; }
  int AvancaLinhas(const QString&) override { return 0; }
  int FinalizaRelatorio(const QString&) override { return 0; }
  int Relatorio_XZ(const QString&) override { return 33; }
  int ProgramaRelogio(const QString&, const QString&, const QString&) override { return 0; }

 private:
  int estado_;
};

// The emulated Urano printer of the installation, brought to a state before the activation.
std::function<void(Impressoras&, TFVendaRiziza&)> urano(std::function<void(FiscalPrinterCore&)> estado) {
  return [estado](Impressoras&, TFVendaRiziza& v) {
    auto u = std::make_shared<EmulatedUrano>();
    estado(u->core());
    v.devices.urano = u;
  };
}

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

// The sale form of a workstation with the model connected, activated with the printers of `imp` after `prepara`;
// the boxes shown are those of `dialogos`, in order, then `confere` looks at what is left.
void ativa(const Caso& c, Instalacao& inst, Impressoras& imp) {
  inst.ajusta("UPDATE INF_CLIENTE SET MENSAGEM = :M", {{"M", kMensagem}});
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

class Ativacao : public ::testing::TestWithParam<Caso> {};

TEST_P(Ativacao, PrinterCheck) {
  Instalacao inst;
  Impressoras imp;
  ativa(GetParam(), inst, imp);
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
     urano([](FiscalPrinterCore& e) {
       e.setFaults({0, 0, true});
     }),
     {kVenda + "|" + kFalha + ": Impressora fora de linha, desligada ou desconectada."},
     nullptr},
    {"UranoSemPapelDizOCodigo",
     "URANO 2EFC",
     "COM1",
     urano([](FiscalPrinterCore& e) { e.setPaperOut(true); }),
     {kVenda + "|" + kFalha + ": Falta Papel"},
     nullptr},
    {"UranoComDiaFechado",
     "URANO 2EFC",
     "COM1",
     urano([](FiscalPrinterCore& e) {
       ASSERT_EQ(e.openCoupon(), FiscalAnswer::Ok);
       ASSERT_EQ(e.cancelCoupon(), FiscalAnswer::Ok);
       ASSERT_EQ(e.zReduction(), FiscalAnswer::Ok);
     }),
     {kVenda + "|O dia fiscal da impressora ja foi finalizado!"},
     nullptr},
    // A coupon left open and a day of an earlier date still open are states the sale itself deals with.
    {"UranoComCupomAbertoSegue",
     "URANO 2EFC",
     "COM1",
     urano([](FiscalPrinterCore& e) { ASSERT_EQ(e.openCoupon(), FiscalAnswer::Ok); }),
     {},
     [](Impressoras&, TFVendaRiziza& v) {
       EXPECT_EQ(v.dev.RetornoUrano, 119);
       auto* u = dynamic_cast<EmulatedUrano*>(v.devices.urano.get());
       EXPECT_FALSE(u->inicializada());
     }},
    {"UranoEmIntervencaoDizOEstado",
     "URANO 2EFC",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) { v.devices.urano = std::make_shared<UranoRespostas>(40); },
     {kVenda + "|" + kFalha + ": Impressora em intervencao ténica"},
     nullptr},
    {"UranoEstadoSemTexto",
     "URANO 2EFC",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) { v.devices.urano = std::make_shared<UranoRespostas>(122); },
     {kVenda + "|" + kFalha},
     nullptr},
    // The port is opened under the waiting panel, then a new sale is prepared whatever the port said.
    {"DigiarteAbreAPortaEPreparaAVenda",
     "DIGIARTE",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) { v.sale.EtapaEntrada = QStringLiteral("PRODUTO"); },
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_EQ(i.digiarte->log().calls(), QStringList{"OpenCif"});
       EXPECT_EQ(v.sale.EtapaEntrada, "CLIENTE");
       EXPECT_TRUE(v.PMensagem->isHidden());
       EXPECT_TRUE(v.PMensagem->text().isEmpty());
     }},
    // The customer chosen, the first item not yet recorded: a message box closing activates the form again, and
    // the sale the operator started stays as it is.
    {"DigiarteNaoApagaAVendaIniciada",
     "DIGIARTE",
     "COM1",
     [](Impressoras&, TFVendaRiziza& v) {
       v.TrataCabecalho(QStringLiteral("PRODUTO"));
       v.sale.EtapaEntrada = QStringLiteral("PRODUTO");
     },
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_EQ(i.digiarte->log().calls(), QStringList{"OpenCif"});
       EXPECT_EQ(v.sale.EtapaEntrada, "PRODUTO");
     }},
    {"DigiartePortaRecusada",
     "DIGIARTE",
     "COM1",
     [](Impressoras& i, TFVendaRiziza& v) {
       i.digiarte->core().setFaults({0, 0, true});
       v.sale.EtapaEntrada = QStringLiteral("PRODUTO");
     },
     {kVenda + "|Erro na abertura da Porta."},
     [](Impressoras&, TFVendaRiziza& v) {
       EXPECT_EQ(v.sale.EtapaEntrada, "CLIENTE");
       EXPECT_TRUE(v.PMensagem->isHidden());
     }},
    // The Daruma library asks its printer whether it is on: one that answers says nothing, one that does not is
    // named as switched off.
    {"DarumaLigada",
     "DARUMA",
     "COM1",
     nullptr,
     {},
     [](Impressoras& i, TFVendaRiziza&) {
       EXPECT_TRUE(i.daruma->log().contains("Daruma_FI_VerificaImpressoraLigada"));
     }},
    {"DarumaSemResposta",
     "DARUMA",
     "COM1",
     [](Impressoras& i, TFVendaRiziza&) {
       i.daruma->core().setFaults({0, 0, true});
     },
     {kVenda + QStringLiteral("|A impressora não está conectada ao computador ou está desligada!")},
     nullptr},
    {"ElginLigada",
     "ELGIN",
     "COM1",
     nullptr,
     {},
     [](Impressoras& i, TFVendaRiziza& v) {
       EXPECT_TRUE(i.elgin->log().contains("Elgin_VerificaImpressoraLigada"));
       EXPECT_EQ(v.dev.RetornoElgin, 1);
     }},
    {"ElginDesligada",
     "ELGIN",
     "COM1",
     [](Impressoras& i, TFVendaRiziza&) {
       i.elgin->core().setFaults({0, 0, true});
     },
     {kVenda + QStringLiteral("|Impressora desligada ou cabo de comunicação desconectado!")},
     [](Impressoras&, TFVendaRiziza& v) { EXPECT_EQ(v.dev.RetornoElgin, -6); }},
};

INSTANTIATE_TEST_SUITE_P(Modelos, Ativacao, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The printer's own state as each model's check reads it from the printer: a coupon left open, a printer without
// paper and a fiscal day of an earlier date still open are the sale's to deal with (the first item sets the coupon
// against its order, the printer refuses what it cannot print), so only the Urano names its missing paper; a
// printer that does not answer is reported in the model's own words.
TEST(Ativacao, EstadoDaImpressoraEmCadaModelo) {
  struct Estado {
    const char* nome;
    std::function<void(Instalacao&, FiscalPrinterCore&)> provoca;
  };
  const Estado estados[] = {
      {"cupom aberto", [](Instalacao&, FiscalPrinterCore& e) { ASSERT_EQ(e.openCoupon(), FiscalAnswer::Ok); }},
      {"sem papel", [](Instalacao&, FiscalPrinterCore& e) { e.setPaperOut(true); }},
      {"dia anterior aberto",
       [](Instalacao& inst, FiscalPrinterCore& e) {
         const QDateTime agora = inst.relogio->now();
         inst.relogio->set(agora.addDays(-1));
         ASSERT_EQ(e.openCoupon(), FiscalAnswer::Ok);
         ASSERT_EQ(e.cancelCoupon(), FiscalAnswer::Ok);
         inst.relogio->set(agora);
       }},
      {"sem resposta", [](Instalacao&, FiscalPrinterCore& e) { e.setFaults({0, 0, true}); }},
  };
  const QString semResposta = QStringLiteral("Não recebeu resposta ao comando enviado ou recebeu resposta errada ou mal "
                                             "formada.");
  struct Modelo {
    const char* modelo;
    // The printer behind the model's library in the sale's devices.
    std::function<FiscalPrinterCore&(Impressoras&, TFVendaRiziza&)> impressora;
    std::map<std::string, QStringList> dialogos;  // by state; none for a state not listed
  };
  const Modelo modelos[] = {
      {"DATAREGIS",
       [](Impressoras& i, TFVendaRiziza&) -> FiscalPrinterCore& { return i.dataregis->core(); },
       {{"sem resposta", {"Erro Dataregis|" + semResposta, kVenda + "|" + kFalha}}}},
      {"URANO 2EFC",
       [](Impressoras&, TFVendaRiziza& v) -> FiscalPrinterCore& {
         auto u = std::make_shared<EmulatedUrano>();
         v.devices.urano = u;
         return u->core();
       },
       {{"sem papel", {kVenda + "|" + kFalha + ": Falta Papel"}},
        {"sem resposta", {kVenda + "|" + kFalha + ": Impressora fora de linha, desligada ou desconectada."}}}},
      {"DARUMA",
       [](Impressoras& i, TFVendaRiziza&) -> FiscalPrinterCore& { return i.daruma->core(); },
       {{"sem resposta", {kVenda + QStringLiteral("|A impressora não está conectada ao computador ou está desligada!")}}}},
      {"ELGIN",
       [](Impressoras& i, TFVendaRiziza&) -> FiscalPrinterCore& { return i.elgin->core(); },
       {{"sem resposta", {kVenda + QStringLiteral("|Impressora desligada ou cabo de comunicação desconectado!")}}}},
      // Its library only opens the port: a printer that does not answer fails it.
      {"DIGIARTE",
       [](Impressoras& i, TFVendaRiziza&) -> FiscalPrinterCore& { return i.digiarte->core(); },
       {{"sem resposta", {kVenda + "|Erro na abertura da Porta."}}}},
  };
  for (const Modelo& m : modelos) {
    for (const Estado& e : estados) {
      SCOPED_TRACE(std::string(m.modelo) + ": " + e.nome);
      Instalacao inst;
      Impressoras imp;
      const auto achado = m.dialogos.find(e.nome);
      const Caso caso{e.nome, m.modelo, "COM1",
                      [&](Impressoras& i, TFVendaRiziza& v) { e.provoca(inst, m.impressora(i, v)); },
                      achado == m.dialogos.end() ? QStringList() : achado->second,
                      // The older Dataregis programs its coupon message only on a printer with no coupon and no
                      // day to close.
                      [&](Impressoras& i, TFVendaRiziza&) {
                        if (m.modelo == std::string("DATAREGIS"))
                          EXPECT_EQ(i.dataregis->promo().isEmpty(), e.nome != std::string("sem papel"));
                      }};
      ativa(caso, inst, imp);
    }
  }
}

}  // namespace
