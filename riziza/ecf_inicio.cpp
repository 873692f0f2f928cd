/*
 * Brings the receipt printer and its cash drawer from the settings file to a working state.
 * Settings are read into the configuration held in v and, where the device needs them, copied to
 * the component's properties. IniciaOrbe loads the ECF section before the TEF one, and the order
 * counts: the TEF load may replace limits and even the model that the ECF load has just set.
 * AtivaECF relies on both loads, as it checks the model and picks its retry policy from the card
 * settings. When the file or the model is missing, the external configurator is run first.
 */
#include "riziza/ecf_inicio.h"

#include <QFileInfo>

#include "platform/core/clock.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/devices/orbegav.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_virtual.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/lancadores.h"
#include "shared/texto.h"

namespace riziza::UOrbeFuncoes {

namespace {

const QString kArquivo = QStringLiteral("EcfSetup.ini");
const QString kConfigurador = QStringLiteral("EcfSetup.exe");
// The component's model ordinal of the Daruma printers.
constexpr int kModeloOrbeDaruma = 4;

QString naoEncontrado() {
  return ::funcoes::AplicativoNaoEncontrado(kConfigurador);
}

// Reads keys of one section with the field's current value as default.
struct Leitor {
  // Held by reference, so a Leitor must not outlive the file object it was made from. A key absent
  // from the file leaves its field as it was, including what an earlier load put there.
  const vd::IniFile& ini;
  QString secao;
  void texto(const char* chave, QString& campo) const {
    campo = ini.readString(secao, QString::fromLatin1(chave), campo);
  }
  void numero(const char* chave, int& campo) const {
    campo = ini.readInteger(secao, QString::fromLatin1(chave), campo);
  }
  void sinal(const char* chave, bool& campo) const { campo = ini.readBool(secao, QString::fromLatin1(chave), campo); }
};

void leSecaoECF(TFVendaRiziza& v, std::unique_ptr<vd::IniFile>& ini) {
  ConfiguracaoOrbe& c = v.orbeSetup;
  vd::devices::PropriedadesOrbe& p = v.devices.orbe->propriedades;
  // Set before the reads below, so that a file without these keys gives 1 and not the value of an
  // earlier load.
  c.CodigoGerencial = 1;
  c.CodNaoFiscal = 1;
  c.ModeloECF = ini->readInteger(QStringLiteral("ECF"), QStringLiteral("Modelo"), c.ModeloECF);
  if (c.ModeloECF == 0) {
    // The file object is dropped before the configurator runs and a new one is opened afterwards,
    // so the model written meanwhile is the one read. The caller's pointer is taken by reference
    // for this replacement.
    ini.reset();
    ::funcoes::MensagemSistema(
        QStringLiteral("Não foi localizado o Modelo da ECF cadastrada. Será inicializado o aplicativo de "
                       "Configuração do ECF!"));
    if (!ExecutaConfigurador()) vd::abortSilently();
    ini = std::make_unique<vd::IniFile>(vd::programFile(kArquivo));
    c.ModeloECF = ini->readInteger(QStringLiteral("ECF"), QStringLiteral("Modelo"), c.ModeloECF);
  }
  // The virtual printer stands behind the component when the model says so.
  p.ecfVirtual = c.ModeloECF == vd::devices::kUltimoModeloOrbe;
  if (p.ecfVirtual) GravaIniECFVirtual();
  p.modelo = c.ModeloECF;

  // Made after the possible reopening above: it refers to *ini, and one made earlier would point
  // to a destroyed object.
  const Leitor ecf{*ini, QStringLiteral("ECF")};
  ecf.texto("Porta", c.PortaECF);
  p.porta = c.PortaECF;
  ecf.numero("TimeOut", c.TimeOutECF);
  p.timeOut = c.TimeOutECF;
  ecf.numero("IntervaloAposComando", c.IntervaloAposComando);
  p.intervaloAposComando = c.IntervaloAposComando;
  ecf.numero("LinhasEntreCupons", c.LinhasEntreCupons);
  v.devices.orbe->SetLinhasEntreCupons(c.LinhasEntreCupons);
  ecf.sinal("ArredondaPorQtd", c.ArredondaPorQtd);
  p.arredondaPorQtd = c.ArredondaPorQtd;
  ecf.sinal("AtivarGuilhotina", c.AtivarGuilhotina);
  p.serialParams = ini->readString(QStringLiteral("ECF"), QStringLiteral("SerialParams"));
  ecf.numero("CodigoGerencial", c.CodigoGerencial);
  ecf.sinal("HabilitaLog", c.HabilitaLog);
  ecf.sinal("MsgPoucoPapel", c.MsgPoucoPapel);
  ecf.numero("CodNaoFiscal", c.CodNaoFiscal);
  ecf.sinal("TrataArredondamentoItem", c.TrataArredondamentoItem);
  ecf.sinal("ArredondaItemECF", c.ArredondaItemECF);
  p.arredondaItemMFD = c.TrataArredondamentoItem && c.ArredondaItemECF;

  // The card managers' reply folders.
  const Leitor tef{*ini, QStringLiteral("TEF")};
  // A folder that is missing keeps the one held (its reply sub-folder is added once).
  auto pastaResposta = [&](const char* chave, QString& campo) {
    if (ini->valueExists(QStringLiteral("TEF"), QString::fromLatin1(chave)))
      campo = ini->readString(QStringLiteral("TEF"), QString::fromLatin1(chave)) + QStringLiteral("\\resp\\");
  };
  pastaResposta("CaminhoTefDial", c.PastaRespostaTefDialOrbe);
  pastaResposta("CaminhoTecBan", v.estacao().PastaRespostaTEFDisc);
  tef.sinal("TefConectado", v.estacao().TEFConectado);
  tef.sinal("RecargaCelular", c.RecargaCelular);

  const Leitor gav{*ini, QStringLiteral("GAV")};
  gav.sinal("AbreGaveta", c.AbreGaveta);
  gav.sinal("GavetaSinalInvertido", c.GavetaSinalInvertido);
  p.gavetaSinalInvertido = c.GavetaSinalInvertido;
  gav.numero("Modelo", c.ModeloGaveta);
  gav.texto("Porta", c.PortaGavetaOrbe);

  p.reTentar = false;
  p.exibeMensagem = true;
  p.msgTrabalhando = QStringLiteral("Impressora trabalhando...");
  const QDateTime agora = vd::clock().now();
  // The name carries the hour, then day, month and year of this load: at 14h on 5 March 2024 it is
  // OrbeLog1405032024.txt. With logging off the name is empty.
  p.arqLog = c.HabilitaLog ? QStringLiteral("OrbeLog") + agora.toString(QStringLiteral("HH")) +
                                 agora.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt")
                           : QString();
  const auto inf = v.linhaParametros("INF_CLIENTE");
  p.decimaisPreco = inf ? inf->value(QStringLiteral("MASCVALORPRO")).toInt() : 2;
  p.decimaisQtd = 3;  // the quantity field's decimals
}

void leSiTef(const vd::IniFile& ini, ConfiguracaoSiTef& s) {
  const Leitor tef{ini, QStringLiteral("TEF")};
  tef.sinal("AutoAtivarGP", s.AutoAtivarGP);
  tef.sinal("MultiploCartoes", s.MultiplosCartoes);
  tef.sinal("AutoEfetuarPagto", s.AutoEfetuarPagamento);
  tef.sinal("AutoFinalizarCupom", s.AutoFinalizarCupom);
  tef.numero("EsperaSleep", s.EsperaSleep);
  tef.numero("EsperaSTS", s.EsperaSTS);
  tef.texto("CodigoLoja", s.CodigoLoja);
  // Read directly and not through Leitor, whose fromLatin1 would split the UTF-8 "ç" of this key
  // into two characters and miss it.
  s.EnderecoSiTef = ini.readString(QStringLiteral("TEF"), QStringLiteral("EndereçoSITEF"), s.EnderecoSiTef);
  // The terminal number exactly as stored (its leading zeros kept); a missing key keeps the one held.
  if (ini.valueExists(QStringLiteral("TEF"), QStringLiteral("NumeroTerminal")))
    s.Terminal = QStringLiteral("SE") + ini.readString(QStringLiteral("TEF"), QStringLiteral("NumeroTerminal"));
}

// The settings of the virtual printer's workstation and the printer's working limits.
void leNaoFiscalTEF(TFVendaRiziza& v, const vd::IniFile& ini) {
  ConfiguracaoOrbe& c = v.orbeSetup;
  const Leitor tef{ini, QStringLiteral("TEF")};
  tef.texto("MsgPadraoPINPAD", c.MsgPadraoPINPAD);
  if (ini.valueExists(QStringLiteral("TEF"), QStringLiteral("SenhaSupervisor")))
    c.SenhaSupervisorTEF =
        ::funcoes::EmbaralhaTexto(ini.readString(QStringLiteral("TEF"), QStringLiteral("SenhaSupervisor")));
  tef.sinal("TEF_SAT_NFCe", c.TEF_SAT_NFCe);
  tef.texto("CaminhoImpressoraNaoFiscalTEF", c.CaminhoImpressoraNaoFiscalTEF);
  tef.numero("ColunasECFNaoFiscal", c.ColunasECFNaoFiscal);
  tef.numero("LinhasEntreCupomECFNaoFiscal", c.LinhasEntreCupomECFNaoFiscal);
  // Has to follow the read of CaminhoImpressoraNaoFiscalTEF, which ConfiguraECFVirtual uses as the
  // printer's port.
  if (c.TEF_SAT_NFCe) ConfiguraECFVirtual(v);
  vd::devices::PropriedadesOrbe& p = v.devices.orbe->propriedades;
  // These limits apply whether or not the virtual printer was chosen, and replace the timeout and
  // interval of the ECF load. The fields in c keep the file's values, so c.TimeOutECF and
  // p.timeOut can differ.
  p.maxLinhasBuffer = 3;
  p.tempoInicioMsg = 6;
  p.timeOut = 6;
  p.intervaloAposComando = 0;
  p.bloqueiaMouseTeclado = false;
  p.exibeMensagem = false;
  p.reTentar = false;
}

// Depends on two loads: TEFConectado is read with the ECF section and TipoGP with the TEF one.
bool sitefConectado(TFVendaRiziza& v) {
  return v.estacao().TEFConectado && v.orbeSetup.TipoGP == u"SiTEF";
}

}  // namespace

bool ExecutaConfigurador() {
  const QString programa = vd::programFile(kConfigurador);
  // The file test comes first, so nothing is launched when the program is absent. An unsuccessful
  // run ends in the same message and false.
  if (QFileInfo(programa).isFile() && ::funcoes::ExecutaEAguarda(programa, {QStringLiteral("1")})) return true;
  ::funcoes::MensagemSistema(naoEncontrado());
  return false;
}

// secao is a load mode more than a section name: TEF and RECTEF both read [TEF]. TEF goes past
// TipoGP just for SiTEF, while RECTEF applies the printer limits for any TipoGP. Another name
// changes no setting.
void LeConfiguracaoECF(TFVendaRiziza& v, const QString& secao) {
  if (!QFileInfo::exists(vd::programFile(kArquivo))) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Não foi localizado o arquivo EcfSetup.ini, será inicializado o aplicativo de Configuração "
                       "do ECF!"));
    ExecutaConfigurador();
  }
  auto ini = std::make_unique<vd::IniFile>(vd::programFile(kArquivo));
  ConfiguracaoOrbe& c = v.orbeSetup;
  if (secao == u"ECF") {
    leSecaoECF(v, ini);
  } else if (secao == u"TEF") {
    c.TipoGP.clear();
    c.TipoGP = ini->readString(QStringLiteral("TEF"), QStringLiteral("TipoGP"));
    if (c.TipoGP == u"SiTEF") {
      leSiTef(*ini, c.sitef);
      leNaoFiscalTEF(v, *ini);
    }
  } else if (secao == u"RECTEF") {
    c.TipoGP = ini->readString(QStringLiteral("TEF"), QStringLiteral("TipoGP"));
    if (c.TipoGP == u"SiTEF") leSiTef(*ini, c.sitefCaixa);
    leNaoFiscalTEF(v, *ini);
  }
}

void ConfiguraECFVirtual(TFVendaRiziza& v) {
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  ConfiguracaoOrbe& c = v.orbeSetup;
  // The component is taken down before its model and port change. It is not brought up again here;
  // AtivaECF does that with the new values.
  if (ecf.Ativo()) ecf.Desativar();
  ecf.propriedades.ecfVirtual = true;
  ecf.propriedades.modelo = vd::devices::kUltimoModeloOrbe;
  // The configuration follows the component, so the model check in AtivaECF and the Daruma test in
  // IniciaOrbe see the virtual model.
  c.ModeloECF = vd::devices::kUltimoModeloOrbe;
  ecf.propriedades.porta = c.CaminhoImpressoraNaoFiscalTEF;
  ecf.ECFVirtual = v.devices.orbeVirtual.get();
  if (v.Conexao) CabecalhoEmpresaVirtual(v.db(), v.sessao().Empresa, *v.devices.orbeVirtual);
}

bool IniciaOrbe(TFVendaRiziza& v) {
  try {
    LeConfiguracaoECF(v, QStringLiteral("ECF"));
    LeConfiguracaoECF(v, QStringLiteral("TEF"));
    v.devices.orbe->propriedades.processMessages = false;
    // The Daruma driver leaves the port to the component: it neither holds nor searches one of its own.
    if (v.orbeSetup.ModeloECF == kModeloOrbeDaruma) {
      vd::devices::DarumaLibrary& daruma = *v.devices.daruma;
      daruma.Daruma_Registry_AlteraRegistry(QStringLiteral("ControlaPorta"), QStringLiteral("0"));
      daruma.Daruma_Registry_AlteraRegistry(QStringLiteral("BuscarPorta"), QStringLiteral("0"));
      daruma.Daruma_Registry_AlteraRegistry(QStringLiteral("Porta"), QStringLiteral("COM10"));
    }
    return true;
  } catch (const std::exception& e) {
    ::funcoes::MensagemSistema(QStringLiteral("Erro ao iniciar Orbe : ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool AtivaECF(TFVendaRiziza& v) {
  ConfiguracaoOrbe& c = v.orbeSetup;
  vd::devices::OrbeECF& ecf = *v.devices.orbe;
  vd::devices::OrbeGAV& gaveta = *v.devices.orbeGav;
  if (c.ModeloECF < vd::devices::kPrimeiroModeloOrbe || c.ModeloECF > vd::devices::kUltimoModeloOrbe) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Nenhum modelo de Impressora configurado !\rExecute o programa EcfSetup.exe e reinicie o "
                       "Balcão."));
    return false;
  }
  bool resultado = true;
  int tentativa = 1;
  // The loop ends on success, on the user's refusal, or after three failures with SiTEF. A yes to
  // the question touches neither flag, so it runs again, without a limit.
  for (bool terminado = false; !terminado;) {
    try {
      ecf.Ativar();
      // The clamp keeps the number within 0 to 4 whatever the file holds: 9 becomes 4 and -1
      // becomes 0.
      gaveta.Modelo = static_cast<vd::devices::ModeloGavetaOrbe>(std::clamp(c.ModeloGaveta, 0, 4));
      if (gaveta.Modelo == vd::devices::ModeloGavetaOrbe::ImpressoraECF) {
        gaveta.ECF = &ecf;
      } else {
        gaveta.Desativar();
        gaveta.Porta = c.PortaGavetaOrbe;
      }
      ::funcoes::AtualizaMensagemECF();
      terminado = true;
      // Needed after a retry, as an earlier failure with SiTEF has left false here.
      resultado = true;
    } catch (const std::exception&) {
      // Taken down so that the next Ativar does not start from a half-made activation; input is
      // released before a dialog waits for the user.
      ecf.Desativar();
      vd::inputGate().unblock();
      const QString falha = QStringLiteral("A impressora ") + ecf.ModeloStr() + QStringLiteral(" não está pronta.\n\n");
      if (sitefConectado(v)) {
        vd::messageBox(falha + QStringLiteral("Tentativa %1 de 3").arg(tentativa), QStringLiteral("VENDRINO"),
                       vd::BoxIcon::Error);
        resultado = false;
        ++tentativa;
        // The counter has just been raised: failures 1 and 2 leave it at 2 and 3 and go on, the
        // third makes it 4 and ends the loop.
        terminado = tentativa > 3;
      } else if (!::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                            falha + QStringLiteral("Deseja tentar novamente?"))) {
        resultado = false;
        terminado = true;
      }
    }
  }
  // A success on the third try leaves the counter at 3, so it takes three failures to close the
  // program.
  if (sitefConectado(v) && tentativa > 3) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Impressora não está pronta, o sistema será finalizado!!\rVerifique a impressora e abra o "
                       "sistema novamente!"));
    v.pedeTermino();
    vd::abortSilently();
  }
  return resultado;
}

}  // namespace riziza::UOrbeFuncoes
