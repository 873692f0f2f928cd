// The start-up of the "ORBE" fiscal printer from the workstation's "EcfSetup.ini": the settings it loads,
// the configuration program it starts when the file or the model is missing, and the activation of the
// printer and its drawer with the operator's retry choices.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/devices/daruma.h"
#include "platform/devices/fiscalcore.h"
#include "platform/ui/guard.h"
#include "riziza/ecf_inicio.h"
#include "riziza/tests/vendateste.h"
#include "shared/texto.h"

namespace riziza::teste {
namespace {

using vd::devices::EmulatedOrbeECF;
using vd::devices::FiscalPrinterCore;
using vd::devices::ModeloGavetaOrbe;

// A sale form of an "ORBE" workstation whose component drives the emulated printer of the installation.
struct Estacao {
  // Members are initialised in declaration order, so ecf has to stand before t: the form is built
  // from a DeviceSet that already reads ecf. This core stays null until the constructor body;
  // tests reach through it to set the printer's faults.
  std::shared_ptr<FiscalPrinterCore> impressora;
  std::shared_ptr<EmulatedOrbeECF> ecf;
  Venda t;
  // Called while t is still being initialised, so it may read ecf but not t or anything that
  // depends on the form.
  static DeviceSet dispositivos(Estacao& e) {
    DeviceSet d;
    d.orbe = e.ecf;
    return d;
  }
  // Built in two steps because the core needs the installation folder and the installation is made
  // inside t: a first component lets the form be created, then the body puts one over the real
  // core in its place.
  Estacao() : ecf(std::make_shared<EmulatedOrbeECF>()), t(Motor::Firebird, dispositivos(*this)) {
    // The printer lives in the installation folder, known once the installation is made.
    impressora = std::make_shared<FiscalPrinterCore>(t.inst.pasta());
    ecf = std::make_shared<EmulatedOrbeECF>(impressora);
    // The form must be handed the second component too. Otherwise it would go on driving the first
    // one while the tests read properties and call logs from the second.
    t.venda->devices.orbe = ecf;
    entraNaSessao(v());
    v().estacao().ModeloImpressora = "ORBE";
  }
  TFVendaRiziza& v() { return *t.venda; }
  vd::DialogScript& dialogos() { return *t.inst.dialogos; }
  // The configuration program: a script that writes this settings file and notes its argument.
  void configurador(const QString& ini) {
    const QString caminho = t.inst.arquivo("EcfSetup.exe");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script's first printf saves the argument as it came. The second uses the ini text as its
    // format, which turns a written \n into a line break, so the text must hold no percent sign or
    // single quote. Both output paths are relative, so the script has to run in the installation
    // folder for the tests to find its files.
    f.write(("#!/bin/sh\nprintf '%s' \"$1\" > configurado.txt\nprintf '" + ini + "' > EcfSetup.ini\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Looks for the script's own note rather than for EcfSetup.ini, which a test may have written
  // itself before the start.
  bool configuradorRodou() const { return QFile::exists(t.inst.arquivo("configurado.txt")); }
};

const QString kSemArquivo =
    "Não foi localizado o arquivo EcfSetup.ini, será inicializado o aplicativo de Configuração do ECF!";
const QString kSemModelo =
    "Não foi localizado o Modelo da ECF cadastrada. Será inicializado o aplicativo de Configuração do ECF!";

// Cannot be a constant like the two texts above, because the message names the folder of the
// installation under test.
QString semConfigurador(const Estacao& e) {
  return "O aplicativo EcfSetup.exe não foi encontrado na pasta do sistema : \n" + e.t.inst.pasta() +
         "/\nPor favor verifique!";
}

TEST(InicioOrbe, MissingFileOrModelStartsTheConfigurationProgram) {
  struct Caso {
    const char* nome;
    const char* ini;          // the file before the start; null for none
    const char* configurado;  // what the configuration program writes; null when it is missing
    int modelo;               // the model read at the end
    // The expected answer of IniciaOrbe. It is separate from the model: a program that runs but
    // leaves the model out still gives a start, with model 0.
    bool iniciou;
  };
  // The two ini columns are escaped differently: the first is written to disk as it is, with real
  // line ends, while the second passes through the shell's printf and so carries a doubled
  // backslash before the n.
  const Caso casos[] = {
      {"file and model present", "[ECF]\r\nModelo=13\r\nPorta=COM2\r\n", nullptr, 13, true},
      {"no file, program writes one", nullptr, "[ECF]\\nModelo=2\\nPorta=COM1\\n", 2, true},
      {"no model, program sets it", "[ECF]\r\nPorta=COM1\r\n", "[ECF]\\nModelo=9\\nPorta=COM1\\n", 9, true},
      {"no model, program leaves it out", "[ECF]\r\nPorta=COM1\r\n", "[ECF]\\nPorta=COM1\\n", 0, true},
      {"no model, no program", "[ECF]\r\nPorta=COM1\r\n", nullptr, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estacao e;
    if (c.ini) e.t.inst.escreve("EcfSetup.ini", c.ini);
    if (c.configurado) e.configurador(c.configurado);
    if (!c.ini) aviso(e.dialogos(), kSemArquivo);
    // A file that is absent altogether raises the missing-file notice and not this one, hence the
    // test on c.ini first.
    const bool semModelo = c.ini && !QString(c.ini).contains("Modelo");
    if (semModelo) aviso(e.dialogos(), kSemModelo);
    // With neither model nor program the start is abandoned: the operator is told that the program
    // is missing, then that the start was aborted, and IniciaOrbe answers false.
    if (semModelo && !c.configurado) {
      aviso(e.dialogos(), semConfigurador(e));
      aviso(e.dialogos(), "Erro ao iniciar Orbe : Operation aborted");
    }
    EXPECT_EQ(UOrbeFuncoes::IniciaOrbe(e.v()), c.iniciou);
    e.dialogos().verifyDone();
    EXPECT_EQ(e.v().orbeSetup.ModeloECF, c.modelo);
    // An abandoned start must not have reached the component, whose model is still 0.
    EXPECT_EQ(e.ecf->propriedades.modelo, c.iniciou ? c.modelo : 0);
    EXPECT_EQ(e.configuradorRodou(), c.configurado != nullptr);
    if (e.configuradorRodou()) {
      QFile arg(e.t.inst.arquivo("configurado.txt"));
      ASSERT_TRUE(arg.open(QIODevice::ReadOnly));
      // The configuration program is started with the single argument "1".
      EXPECT_EQ(arg.readAll(), "1");
    }
  }
  // Without the file and without the program the start goes on with what the fields held.
  Estacao e;
  aviso(e.dialogos(), kSemArquivo);
  aviso(e.dialogos(), semConfigurador(e));
  // A model already held in the field keeps the missing-model notice away, and it is the value the
  // component must end with. The pair of notices, no file and no program, is expected twice within
  // this one start.
  e.v().orbeSetup.ModeloECF = 4;
  aviso(e.dialogos(), kSemArquivo);
  aviso(e.dialogos(), semConfigurador(e));
  EXPECT_TRUE(UOrbeFuncoes::IniciaOrbe(e.v()));
  e.dialogos().verifyDone();
  EXPECT_EQ(e.ecf->propriedades.modelo, 4);
}

// A Daruma printer on the component: every start writes the driver's port settings, the same whatever [ECF] Porta
// says; any other model leaves them alone.
TEST(InicioOrbe, DarumaDriverSettingsAtEveryStart) {
  // Model 4 is the Daruma and model 2 stands for the others.
  for (const int modelo : {4, 2}) {
    SCOPED_TRACE(modelo);
    Estacao e;
    auto daruma = std::make_shared<vd::devices::EmulatedDaruma>();
    e.v().devices.daruma = daruma;
    e.t.inst.escreve("EcfSetup.ini", QStringLiteral("[ECF]\r\nModelo=%1\r\nPorta=COM3\r\n").arg(modelo));
    // Started twice so that a second start is shown to leave the same settings as the first.
    for (int vez = 0; vez < 2; ++vez) ASSERT_TRUE(UOrbeFuncoes::IniciaOrbe(e.v()));
    // The file says COM3, yet the driver is given COM10. For model 2 the map is empty: not one key
    // may be written.
    const std::map<QString, QString> esperado =
        modelo == 4 ? std::map<QString, QString>{{"BuscarPorta", "0"}, {"ControlaPorta", "0"}, {"Porta", "COM10"}}
                    : std::map<QString, QString>{};
    EXPECT_EQ(daruma->registro(), esperado);
  }
}

TEST(InicioOrbe, SettingsReachTheFormAndTheComponents) {
  Estacao e;
  // The number of price decimals comes from the database and not from the ini file; it is checked
  // below as decimaisPreco.
  e.t.inst.ajusta("UPDATE INF_CLIENTE SET MASCVALORPRO = 3");
  // A value set beforehand for a setting the file leaves out, to show that the start does not
  // blank it.
  e.v().estacao().PastaRespostaTEFDisc = "C:\\ANTIGA\\resp\\";
  e.t.inst.escreve("EcfSetup.ini",
                   "[ECF]\r\nModelo=13\r\nPorta=COM3\r\nTimeOut=9\r\nIntervaloAposComando=50\r\nLinhasEntreCupons=4\r\n"
                   "ArredondaPorQtd=1\r\nAtivarGuilhotina=1\r\nSerialParams=115200,8,N,1\r\nCodigoGerencial=7\r\n"
                   "HabilitaLog=1\r\nMsgPoucoPapel=1\r\nTrataArredondamentoItem=1\r\nArredondaItemECF=1\r\n"
                   "[TEF]\r\nCaminhoTefDial=C:\\TEF_DIAL\r\nTefConectado=1\r\nRecargaCelular=1\r\nTipoGP=SiTEF\r\n"
                   "AutoAtivarGP=1\r\nMultiploCartoes=1\r\nEsperaSTS=30\r\nCodigoLoja=00000000\r\n"
                   "EndereçoSITEF=127.0.0.1\r\nNumeroTerminal=007\r\nMsgPadraoPINPAD=VENDRINO\r\n"
                   "SenhaSupervisor=" +
                       ::funcoes::EmbaralhaTexto("4321") +
                       "\r\n"
                       "[GAV]\r\nAbreGaveta=1\r\nGavetaSinalInvertido=1\r\nModelo=3\r\nPorta=COM4\r\n");
  ASSERT_TRUE(UOrbeFuncoes::IniciaOrbe(e.v()));
  e.dialogos().verifyDone();
  // c and p are references, so after each later start in this test they show the new values
  // without being taken again.
  const ConfiguracaoOrbe& c = e.v().orbeSetup;
  const auto& p = e.ecf->propriedades;
  EXPECT_EQ(c.ModeloECF, 13);
  EXPECT_EQ(p.porta, "COM3");
  EXPECT_EQ(c.CodigoGerencial, 7);
  EXPECT_EQ(c.CodNaoFiscal, 1);  // set before the file is read
  EXPECT_TRUE(c.AtivarGuilhotina && c.MsgPoucoPapel);
  EXPECT_TRUE(p.arredondaPorQtd && p.arredondaItemMFD && p.gavetaSinalInvertido);
  EXPECT_EQ(p.serialParams, "115200,8,N,1");
  EXPECT_EQ(e.ecf->LinhasEntreCupons(), 4);
  EXPECT_EQ(p.arqLog, "OrbeLog1010032026.txt");
  EXPECT_EQ(p.decimaisPreco, 3);
  EXPECT_FALSE(p.processMessages);
  EXPECT_EQ(c.PastaRespostaTefDialOrbe, "C:\\TEF_DIAL\\resp\\");
  EXPECT_EQ(e.v().estacao().PastaRespostaTEFDisc, "C:\\ANTIGA\\resp\\");  // no key: kept as it was
  EXPECT_TRUE(e.v().estacao().TEFConectado && c.RecargaCelular && c.AbreGaveta);
  EXPECT_EQ(c.ModeloGaveta, 3);
  EXPECT_EQ(c.PortaGavetaOrbe, "COM4");
  // A SiTef workstation: the card client's settings, the terminal with its leading zeros.
  EXPECT_EQ(c.TipoGP, "SiTEF");
  EXPECT_TRUE(c.sitef.AutoAtivarGP && c.sitef.MultiplosCartoes && !c.sitef.AutoFinalizarCupom);
  EXPECT_EQ(c.sitef.EsperaSTS, 30);
  EXPECT_EQ(c.sitef.EnderecoSiTef, "127.0.0.1");
  // The terminal is read as text: 007 keeps its zeros and gains the prefix SE. Read as a number it
  // would lose them.
  EXPECT_EQ(c.sitef.Terminal, "SE007");
  // The file holds the password scrambled by EmbaralhaTexto, so this also checks that the start
  // turns it back into the plain text.
  EXPECT_EQ(c.SenhaSupervisorTEF, "4321");
  EXPECT_EQ(e.v().ws.TipoTEF, "");  // the form's copy is taken at creation only
  // The card workstation's printer limits, over what [ECF] gave.
  EXPECT_EQ(p.timeOut, 6);
  // The file asked for an interval of 50 and a time-out of 9; the card workstation ends with 0 and
  // 6, so these limits must be applied after the [ECF] section.
  EXPECT_EQ(p.intervaloAposComando, 0);
  EXPECT_EQ(p.maxLinhasBuffer, 3);
  EXPECT_FALSE(p.exibeMensagem || p.reTentar || p.bloqueiaMouseTeclado);
  // No trace without the switch; another manager kind reads none of the card client's keys.
  e.t.inst.escreve("EcfSetup.ini",
                   "[ECF]\r\nModelo=2\r\nHabilitaLog=0\r\n[TEF]\r\nTipoGP=SITEF\r\nNumeroTerminal=9\r\n");
  ASSERT_TRUE(UOrbeFuncoes::IniciaOrbe(e.v()));
  EXPECT_EQ(p.arqLog, "");
  // The kind is compared with its exact case: SITEF is not SiTEF, so NumeroTerminal=9 is ignored
  // and the terminal of the first start remains.
  EXPECT_EQ(c.TipoGP, "SITEF");
  EXPECT_EQ(c.sitef.Terminal, "SE007");
  // The first start had switched this off. The same component is used again, so the start has to
  // set it back and not rely on a default.
  EXPECT_TRUE(p.exibeMensagem);
  EXPECT_EQ(p.msgTrabalhando, "Impressora trabalhando...");
  // A card client's key that is missing keeps what was read before.
  e.t.inst.escreve("EcfSetup.ini", "[ECF]\r\nModelo=2\r\n[TEF]\r\nTipoGP=SiTEF\r\n");
  ASSERT_TRUE(UOrbeFuncoes::IniciaOrbe(e.v()));
  EXPECT_EQ(c.sitef.CodigoLoja, "00000000");
  EXPECT_EQ(c.sitef.EnderecoSiTef, "127.0.0.1");
  EXPECT_EQ(c.sitef.Terminal, "SE007");
}

TEST(InicioOrbe, VirtualPrinterTakesTheCompanyHeader) {
  struct Caso {
    const char *rua, *numero, *bairro, *cidade, *estado, *cep;
    QStringList cabecalho;
  };
  // The header has up to three lines: name, street with number and district, then city, state and
  // masked postal code. Accents are dropped, and an empty part goes together with its separator,
  // so "Rua A" and "12" without a district give "Rua A, 12". The last row leaves the name alone,
  // although street, district, state and postal code are filled in.
  const Caso casos[] = {
      {"Rua São José",
       "12",
       "Centro",
       "São Paulo",
       "SP",
       "01001000",
       {"LOJA CENTRO", "Rua Sao Jose, 12 - Centro", "Sao Paulo - SP - 01001-000"}},
      {"Rua A", "12", "", "Campinas", "SP", "", {"LOJA CENTRO", "Rua A, 12", "Campinas - SP"}},
      {"Rua A.", "", "", "Campinas", "", "", {"LOJA CENTRO", "Rua A.", "Campinas"}},
      {"Rua A", "", "Centro", "", "SP", "13000000", {"LOJA CENTRO"}},
  };
  for (const Caso& k : casos) {
    Estacao e;
    e.t.inst.ajusta(
        "UPDATE EMPRESA SET EMP_CGC = '12345678000195', EMP_INSCRICAO = '111', EMP_INSCMUNICIPAL = '222', "
        "EMP_ENDERECO = :R, EMP_NUMERO = :N, EMP_BAIRRO = :B, EMP_CIDADE = :C, EMP_ESTADO = :E, EMP_CEP = :P "
        "WHERE EMP_CODIGO = '01'",
        {{"R", k.rua}, {"N", k.numero}, {"B", k.bairro}, {"C", k.cidade}, {"E", k.estado}, {"P", k.cep}});
    e.t.inst.escreve("EcfSetup.ini",
                     "[ECF]\r\nModelo=2\r\nPorta=COM1\r\n[TEF]\r\nTipoGP=SiTEF\r\nTEF_SAT_NFCe=1\r\n"
                     "CaminhoImpressoraNaoFiscalTEF=/dev/usb/lp0\r\nColunasECFNaoFiscal=48\r\n");
    ASSERT_TRUE(UOrbeFuncoes::IniciaOrbe(e.v()));
    const ConfiguracaoOrbe& c = e.v().orbeSetup;
    // The file says model 2 on COM1, but TEF_SAT_NFCe=1 with a SiTEF manager replaces both: the
    // model becomes 17 and the port is the path of the non-fiscal printer.
    EXPECT_EQ(c.ModeloECF, 17);
    EXPECT_TRUE(e.ecf->propriedades.ecfVirtual);
    EXPECT_EQ(e.ecf->propriedades.porta, "/dev/usb/lp0");
    EXPECT_EQ(c.ColunasECFNaoFiscal, 48);
    const vd::devices::OrbeECFVirtualNaoFiscal& virtual_ = *e.v().devices.orbeVirtual;
    // The component must point at the form's own virtual printer, since that is the object the
    // company data is written to.
    EXPECT_EQ(e.ecf->ECFVirtual, &virtual_);
    EXPECT_EQ(virtual_.CNPJ, "12.345.678/0001-95");
    EXPECT_EQ(virtual_.IE, "111");
    EXPECT_EQ(virtual_.Cabecalho, k.cabecalho) << k.rua;
  }
  // A company missing from the register gives the virtual printer no tax number and no header: nothing in its
  // place is printed.
  Estacao e;
  e.t.inst.ajusta("DELETE FROM EMPRESA");
  e.t.inst.escreve("EcfSetup.ini",
                   "[ECF]\r\nModelo=2\r\nPorta=COM1\r\n[TEF]\r\nTipoGP=SiTEF\r\nTEF_SAT_NFCe=1\r\n"
                   "CaminhoImpressoraNaoFiscalTEF=/dev/usb/lp0\r\n");
  UOrbeFuncoes::IniciaOrbe(e.v());
  const vd::devices::OrbeECFVirtualNaoFiscal& virtual_ = *e.v().devices.orbeVirtual;
  EXPECT_TRUE(e.ecf->propriedades.ecfVirtual);
  EXPECT_TRUE(virtual_.CNPJ.isEmpty() && virtual_.IE.isEmpty() && virtual_.IM.isEmpty());
  EXPECT_TRUE(virtual_.Cabecalho.isEmpty());
}

// Activation: which dialogs the operator sees, how often the printer is tried and how it is left.
TEST(AtivaOrbe, ModelPortAndRetryRules) {
  struct Caso {
    const char* nome;
    int modelo;
    const char* porta;
    bool sitef;
    const char* tipoGP;
    int falhas;                   // commands the printer refuses before it answers; -1 switched off
    std::vector<bool> respostas;  // the operator's answers to "try again?"
    // Expected number of Ativar calls, the successful one included.
    int tentativas;
    bool ativa;
  };
  const Caso casos[] = {
      {"ready", 2, "COM1", false, "", 0, {}, 1, true},
      {"no answer once, operator retries", 2, "COM1", false, "", 1, {true}, 2, true},
      {"switched off, operator gives up", 2, "COM1", false, "", -1, {true, false}, 2, false},
      {"bad port, operator gives up", 2, "COMX", false, "", 0, {false}, 1, false},
      {"card manager of another kind asks", 2, "COM1", true, "SITEF", -1, {false}, 1, false},
      {"card workstation, second attempt answers", 2, "COM1", true, "SiTEF", 1, {}, 2, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estacao e;
    e.v().orbeSetup.ModeloECF = c.modelo;
    // IniciaOrbe is not run in these tests, so the model is set by hand in both places, the form's
    // settings and the component.
    e.ecf->propriedades.modelo = c.modelo;
    e.ecf->propriedades.porta = c.porta;
    e.v().estacao().TEFConectado = c.sitef;
    e.v().orbeSetup.TipoGP = c.tipoGP;
    vd::devices::FiscalFaults f;
    f.noAnswer = c.falhas < 0;
    // A positive falhas gives one refusal, after which the next attempt succeeds. noAnswer, by
    // contrast, lasts through every attempt, so those rows end by the operator's answer.
    f.refuseCommand = c.falhas > 0 ? 1 : 0;
    e.impressora->setFaults(f);
    // The printer's name belongs to model 2, which every row uses; a row with another model would
    // need its own text.
    const QString falha = "A impressora Bematech MP-4000 TH FI não está pronta.\n\n";
    // One question for each failed attempt: true leads to another try, false ends the activation.
    for (bool sim : c.respostas) pergunta(e.dialogos(), "VENDRINO", falha + "Deseja tentar novamente?", sim);
    // On a SiTEF workstation the operator is not asked. An error box counts the attempts out of
    // three and the activation tries again by itself.
    if (c.sitef && QString(c.tipoGP) == "SiTEF")
      for (int i = 1; i <= c.falhas; ++i)
        caixa(e.dialogos(), DialogKind::Error, "VENDRINO", falha + QString("Tentativa %1 de 3").arg(i));
    EXPECT_EQ(UOrbeFuncoes::AtivaECF(e.v()), c.ativa);
    e.dialogos().verifyDone();
    EXPECT_EQ(e.ecf->log().count("Ativar"), c.tentativas);
    EXPECT_EQ(e.ecf->Ativo(), c.ativa);
    // Each failed attempt is followed by a Desativar and a successful one is not. One failure and
    // then success gives 2 - 1 = 1; giving up after two failures gives 2.
    EXPECT_EQ(e.ecf->log().count("Desativar"), c.tentativas - (c.ativa ? 1 : 0));
    // Giving up leaves the application running; ending it belongs to the card workstation that
    // fails three times.
    EXPECT_FALSE(e.v().terminar());
    if (c.ativa) EXPECT_EQ(e.v().PMsgEcfTef->text(), "Mensagem ECF: Livre");
  }
}

TEST(AtivaOrbe, UnconfiguredModelIsToldOnceAndNothingIsTried) {
  // 0 is what a start without a model leaves behind; 1 and 18 are turned away in the same manner.
  for (int modelo : {0, 1, 18}) {
    Estacao e;
    e.v().orbeSetup.ModeloECF = modelo;
    // Set up as a card workstation to show that the model is checked before the three attempts: no
    // attempt is made and the application is not told to end.
    e.v().estacao().TEFConectado = true;
    e.v().orbeSetup.TipoGP = "SiTEF";
    aviso(e.dialogos(),
          "Nenhum modelo de Impressora configurado !\rExecute o programa EcfSetup.exe e reinicie o Balcão.");
    EXPECT_FALSE(UOrbeFuncoes::AtivaECF(e.v()));
    e.dialogos().verifyDone();
    EXPECT_EQ(e.ecf->log().count("Ativar"), 0) << modelo;
    EXPECT_FALSE(e.v().terminar());
  }
}

TEST(AtivaOrbe, CardWorkstationEndsAfterThreeFailedAttempts) {
  Estacao e;
  e.v().orbeSetup.ModeloECF = 2;
  e.ecf->propriedades.modelo = 2;
  e.ecf->propriedades.porta = "COM1";
  e.v().estacao().TEFConectado = true;
  e.v().orbeSetup.TipoGP = "SiTEF";
  vd::devices::FiscalFaults f;
  f.noAnswer = true;
  e.impressora->setFaults(f);
  for (int i = 1; i <= 3; ++i)
    caixa(e.dialogos(), DialogKind::Error, "VENDRINO",
          QString("A impressora Bematech MP-4000 TH FI não está pronta.\n\nTentativa %1 de 3").arg(i));
  aviso(e.dialogos(),
        "Impressora não está pronta, o sistema será finalizado!!\rVerifique a impressora e abra o sistema novamente!");
  // The third failure leaves by an exception instead of answering false, so a caller gets no
  // result. The request to end, checked below, has to be made before it is thrown.
  EXPECT_THROW(UOrbeFuncoes::AtivaECF(e.v()), vd::SilentAbort);
  e.dialogos().verifyDone();
  EXPECT_TRUE(e.v().terminar());
  EXPECT_FALSE(e.ecf->Ativo());
  EXPECT_EQ(e.ecf->log().count("Ativar"), 3);
}

TEST(AtivaOrbe, DrawerFollowsItsModel) {
  struct Caso {
    int modelo;
    ModeloGavetaOrbe esperado;
    // Whether the drawer is opened through the fiscal printer; it decides both the ECF link and
    // the port expected below.
    bool ligadaAImpressora;
  };
  const Caso casos[] = {{3, ModeloGavetaOrbe::ImpressoraECF, true},
                        {1, ModeloGavetaOrbe::SerialMenno, false},
                        {0, ModeloGavetaOrbe::Nenhuma, false},
                        {4, ModeloGavetaOrbe::ImpressoraComum, false}};
  for (const Caso& c : casos) {
    Estacao e;
    auto gav = e.v().devices.orbeGav;
    e.v().orbeSetup.ModeloECF = 2;
    e.ecf->propriedades.modelo = 2;
    e.ecf->propriedades.porta = "COM1";
    e.v().orbeSetup.ModeloGaveta = c.modelo;
    e.v().orbeSetup.PortaGavetaOrbe = "COM5";
    ASSERT_TRUE(UOrbeFuncoes::AtivaECF(e.v()));
    EXPECT_EQ(gav->Modelo, c.esperado) << c.modelo;
    EXPECT_EQ(gav->ECF == e.ecf.get(), c.ligadaAImpressora) << c.modelo;
    // A drawer on the printer has no port of its own, so the configured COM5 is not passed on. The
    // other kinds receive it, even model 0, which means no drawer.
    EXPECT_EQ(gav->Porta, c.ligadaAImpressora ? "" : "COM5") << c.modelo;
    EXPECT_FALSE(gav->Ativo());  // the drawer is activated when it is used
  }
}

}  // namespace
}  // namespace riziza::teste
