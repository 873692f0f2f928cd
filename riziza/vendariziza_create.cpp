// Creation of the sale form: configuration files, connections, workstation settings and devices.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_telas.h"
#include "riziza/consultas.h"
#include "riziza/dialogosvenda.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_virtual.h"
#include "riziza/funcoessat.h"
#include "riziza/gravacao.h"
#include "riziza/operacoesif.h"
#include "riziza/senhariziza.h"
#include "riziza/tcentre_tela.h"
#include "riziza/tef_sitef.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/comuns.h"
#include "shared/connfiles.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/lancadores.h"
#include "shared/parametros.h"
#include "shared/pdvoffline.h"
#include "shared/texto.h"
#include "shared/venda.h"

namespace riziza {

namespace {

// A database location from the connection file: Windows paths are mapped onto this machine, a
// "host:path" or a plain path stays as it is.
QString localBanco(const QString& valor) {
  return vd::connfiles::databaseLocation(valor, vd::programFolder());
}

// Reads "label=value" lines of a small settings file: each known label sets its field.
void leRotulos(const QString& arquivo, const std::vector<std::pair<QString, QString*>>& rotulos) {
  QFile f(vd::programFile(arquivo));
  if (!f.open(QIODevice::ReadOnly)) return;
  for (QString line : vd::cp1252::decode(f.readAll()).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    for (const auto& [rotulo, campo] : rotulos) {
      if (line.startsWith(rotulo)) *campo = line.mid(rotulo.size());
    }
  }
}

}  // namespace

bool TFVendaRiziza::abreConexoes() {
  namespace cf = vd::connfiles;
  const QString pastaPrograma = vd::programFolder();
  if (QFile::exists(vd::programFile(QLatin1String(cf::kConfigBanco)))) {
    const cf::FirebirdLogin acesso = cf::readFirebirdLogin(pastaPrograma);
    ws.TipoBanco = cf::readConfigBanco(pastaPrograma).nomeBanco;
    ws.UsuarioBanco = acesso.user;
    ws.SenhaBanco = acesso.password;
    ws.CaminhoApp = acesso.caminhoApp;
    if (ws.TipoBanco != QLatin1String(cf::kKindFirebird))
      Timer1->start();
    else
      Timer1->stop();
  } else {
    ws.TipoBanco = QLatin1String(cf::kKindParadox);
    Timer1->start();
  }
  ws.TipoBancoSessao = ws.TipoBanco;

  if (ws.TipoBancoSessao == QLatin1String(cf::kKindFirebird)) {
    const auto principal = cf::readDbxConnections(pastaPrograma, QLatin1String(cf::kDbxMain));
    if (!principal) {
      // Without the connection file there is no database to work on: told as such, then the end.
      ::funcoes::MensagemSistema(
          QStringLiteral("O arquivo de configuração do banco de dados dbxconnections.ini não foi "
                         "encontrado na pasta do aplicativo (") +
          QDir::toNativeSeparators(vd::programFolder() + u'/') +
          QStringLiteral("), por favor verifique antes de continuar!"));
      pedeTermino();
      return false;
    }
    // Only the sections of the two connections are read; the rest of the file is not ours.
    bool falhou = false;
    try {
      if (principal->database.isEmpty())
        throw vd::DbError(vd::DbErrorCode::Connection, QStringLiteral("dbxconnections.ini: [Vendrino] Database"));
      Conexao = Database::openFirebird(localBanco(principal->database), ws.UsuarioBanco, ws.SenhaBanco);
    } catch (const std::exception& e) {
      vd::inputGate().unblock();
      vd::messageBox(QStringLiteral("Erro ao tentar conectar com o VENDRINO.fdb ") + QString::fromStdString(e.what()),
                     QStringLiteral("VENDRINO - Venda Balcão"), vd::BoxIcon::Error);
      falhou = true;
    }
    const QString bancos = cf::readDbxConnections(pastaPrograma, QLatin1String(cf::kDbxBanks))->database;
    if (!bancos.isEmpty()) {
      try {
        ConexaoBanco = Database::openFirebird(localBanco(bancos), ws.UsuarioBanco, ws.SenhaBanco);
      } catch (const std::exception& e) {
        vd::inputGate().unblock();
        vd::messageBox(
            QStringLiteral("Erro ao tentar conectar com o VENDRINOBANCOS.fdb ") + QString::fromStdString(e.what()),
            QStringLiteral("VENDRINO - Venda Balcão"), vd::BoxIcon::Error);
        falhou = true;
      }
    }
    if (falhou) {
      pedeTermino();
      return false;
    }
  } else {
    Conexao = Database::openLocal(pastaDados());
  }
  return true;
}

void TFVendaRiziza::leArquivosBalanca() {
  leRotulos(QStringLiteral("P05.ini"), {{QStringLiteral("Serial="), &ws.SerialToledo},
                                        {QStringLiteral("BaudRate="), &ws.BaudRateToledo},
                                        {QStringLiteral("Paridade="), &ws.ParidadeToledo},
                                        {QStringLiteral("DataBits="), &ws.DataBitsToledo},
                                        {QStringLiteral("Diponibilizacao="), &ws.DisponibilizacaoToledo},
                                        {QStringLiteral("DirPeso="), &ws.DirPesoToledo}});
  leRotulos(QStringLiteral("LePesoUrano.ini"), {{QStringLiteral("IPortaSerial="), &ws.PortaSerialUrano},
                                                {QStringLiteral("IModeloBalanca="), &ws.ModeloBalancaUrano},
                                                {QStringLiteral("IModoOperacao="), &ws.ModoOperacaoUrano}});
}

void TFVendaRiziza::preparaBalanca() {
  const QString titulo = QStringLiteral("VENDRINO - Venda Balcão");
  if (estacao().ModeloBalanca == u"FILIZOLA") {
    if (!devices.balanca->InicializaLeitura(0)) {
      vd::inputGate().unblock();
      vd::messageBox(QStringLiteral("Erro ao abrir porta da Balança Filizola!"), titulo, vd::BoxIcon::Error);
    }
  } else if (estacao().ModeloBalanca == u"URANO") {
    if (!ws.ModeloBalancaUrano.trimmed().isEmpty()) {
      devices.balanca->AlteraModeloBalanca(ws.ModeloBalancaUrano.trimmed().toInt());
      vd::sleeper().sleepMs(1000);
    }
    if (!ws.ModoOperacaoUrano.trimmed().isEmpty()) {
      devices.balanca->AlteraModoOperacao(ws.ModoOperacaoUrano.trimmed().toInt());
      vd::sleeper().sleepMs(1000);
    }
    if (!devices.balanca->AbrePortaSerial(ws.PortaSerialUrano)) {
      vd::inputGate().unblock();
      vd::messageBox(QStringLiteral("Erro ao abrir porta da Balança Urano"), titulo, vd::BoxIcon::Error);
    }
  } else if (estacao().ModeloBalanca == u"BALMAK") {
    devices.balanca->DefinePortaBalmak(estacao().PortaBalanca.mid(3, 1).toInt());
  }
}

bool TFVendaRiziza::FormCreate() {
  // Lock files of the old table engine are left-overs of a crash; they would only confuse.
  QFile::remove(vd::programFile(QStringLiteral("PDOXUSRS.LCK")));
  QFile::remove(vd::programFile(QStringLiteral("PARADOX.LCK")));

  if (!abreConexoes()) return false;
  ligaRotinasComunsAoBanco();
  gravacao = std::make_shared<GravacaoRiziza>();
  telas.registra(QStringLiteral("GravaPagamento"), [this] {
    if (gravacao) gravacao->GravaPagamento(*this);
  });
  telas.registra(QStringLiteral("Cancela"), [this] { GravacaoRiziza().CancelaUltimoItem(*this); });
  // The drawer on the fiscal printer, through the model's library.
  telas.registra(QStringLiteral("GavetaImpressora"), [this] { AbreGavetaImpressora(*this); });
  connect(Timer2, &QTimer::timeout, this, [this] { vd::runGuarded([this] { Timer2Timer(); }); });
  RegistraConsultas(*this);
  RegistraTelasReceber(*this);
  RegistraDialogosVenda(*this);
  RegistraOperacoesIF(*this);
  RegistraTrnCentre(*this);
  sale.PedidoRetomado.clear();
  sale.CarneImpresso = false;
  sale.OrcamentoConsultado = false;
  resize(1024, 768);

  GroupBox5->setVisible(::funcoes::LeParametroG(QStringLiteral("4.18.125")) == u"Sim");

  leAcrescimoDescontoEGaveta();
  definePastasDoSistema();
  leConfiguracaoEstacao();
  preparaImpressoraFiscal();
  iniciaGerenciadoresCartao();

  login.PrimeiraAtivacao = true;
  const QString zero = vd::currToStrF(vd::Currency(), 2, true);
  for (QLabel* l : {PTotal, PSaldo, PVista, PPrazo, PTroco, PDesconto}) l->setText(zero);
  setMinimumSize(size());
  setMaximumSize(size());

  leArquivosBalanca();
  preparaBalanca();
  if (estacao().TimeOutDataregis == 0) estacao().TimeOutDataregis = 30;
  sale.VendaPopular = sale.VendaEPharma = sale.VendaPharmaLink = false;
  ws.EsperaTermoprinter = 100;

  leTeclasCobranca();

  // The shop's logo in the photo area; the payment group takes the place when there is none.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.125")) == u"Sim") MostraLogoVenda();
  const QString dica = QStringLiteral("Ctrl+O -> Vende Orçamento\nCtrl+P -> Vende Produto\n\nCtrl+D -> Desconto Item");
  VPedvi_Produto->setToolTip(::funcoes::LeParametroG(QStringLiteral("4.18.036")) == u"Sim"
                                 ? QStringLiteral("Ctrl+C -> Vende com Comanda\n") + dica
                                 : dica);
  atualizaTela();
  return !terminar_;
}

// The common routines work on the same session; a supervisor releases rights through this program's dialog.
void TFVendaRiziza::ligaRotinasComunsAoBanco() {
  auto& ctx = ::funcoes::contexto();
  ctx.conexao = Conexao->conexaoCompartilhada();
  ctx.TipoBancoDados =
      ws.TipoBancoSessao == ::funcoes::kBancoFirebird ? ::funcoes::kBancoFirebird : ::funcoes::kBancoParadox;
  ctx.CaminhoApp = ws.CaminhoApp;
  // The parameters are read once per sale: a new sale and each activation forget them.
  ::funcoes::GuardaParametros(true);
  // Permissions released by a supervisor go through the sale program's own dialog.
  ::funcoes::DefineDialogoSupervisor(
      [venda = QPointer<TFVendaRiziza>(this)](const QString& codigo, const QString& titulo) {
        if (!venda) return ::funcoes::Liberacao{};
        return PedeSenhaRiziza(*venda, codigo, titulo);
      });
}

// The sale's surcharge or discount field as the installation row sets it (hidden until a sale asks for it), and the
// drawer key.
void TFVendaRiziza::leAcrescimoDescontoEGaveta() {
  auto& ctx = ::funcoes::contexto();
  if (db().tableExists(QStringLiteral("PARAMP"))) {
    LigaRotinasComuns();
    ::funcoes::ConfiguraAcrescimoDesconto(false);
    ws.AcrescimoDesconto = ctx.ParAcresDesc;
    ws.UsaDesconto = ctx.ParUsaDesconto;
    sale.AcrescimoDescontoPercentual = ctx.DescontoPercentual;
    if (auto p = linhaParametros("PARAMP")) {
      if (asText(p->value(QStringLiteral("PAR_GAVETA"))) == u"True") Panel8->setEnabled(false);
    }
  }
}

// The shared data folder: the application server folder when configured, else the data folder.
void TFVendaRiziza::definePastasDoSistema() {
  QString pasta = ws.CaminhoApp.isEmpty() ? QString() : localBanco(ws.CaminhoApp);
  if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
    pasta = ws.TipoBancoSessao == ::funcoes::kBancoFirebird ? vd::programFolder() : pastaDados();
  ws.CaminhoSistema = QDir(pasta).absolutePath() + u'/';
  ws.ArquivoRelatorioPedido = ws.CaminhoSistema + QStringLiteral("RelatorioPedido");
  ws.PastaRelatorioCupom = ws.CaminhoSistema + QStringLiteral("RelatorioCupom/");
  ws.PastaBin = ws.CaminhoSistema + QStringLiteral("Bin/");
  ws.PastaRelatorioPedido = ws.CaminhoSistema + QStringLiteral("RelatorioPedido/");
  ws.PastaPromissoria = ws.CaminhoSistema + QStringLiteral("Promissoria/");
  ws.PastaCarne = ws.CaminhoSistema + QStringLiteral("Carne/");
}

// The workstation's device settings, read by the common routines, and what the sale program adds to them.
void TFVendaRiziza::leConfiguracaoEstacao() {
  // The company and register are only set by the file (off-line identification): nobody works here yet.
  auto& ctx = ::funcoes::contexto();
  ctx.Empresa.clear();
  ctx.Caixa.clear();
  ctx.UsuarioLogado.clear();
  try {
    ::funcoes::LeIMPFIS();
  } catch (const ::funcoes::ErroConversao& e) {
    // What was read before the bad line stays; the operator learns which value is wrong.
    ::funcoes::MensagemRiziza(QString::fromStdString(e.what()), QStringLiteral("E"));
  }
  // The virtual non-fiscal printer's settings, whatever the workstation's printer.
  UOrbeFuncoes::GravaIniECFVirtual();
  // The EPSON agent switch is the sale program's own line of the file.
  QString epAgente;
  if (estacao().ModeloImpressora == u"EPSON")
    leRotulos(QStringLiteral("IMPFIS.TXT"), {{QStringLiteral("Utilizar EPAgente"), &epAgente}});
  ws.UsaEPAgente = epAgente.section(u'=', 1).trimmed() == u"1";
  // The card manager's folders follow the configured reply folders.
  auto semResp = [](QString p) {
    if (p.endsWith(QLatin1String("\\resp\\"), Qt::CaseInsensitive)) p.chop(6);
    return p.isEmpty() ? QString() : vd::mapWindowsPath(p);
  };
  TEF1 = TTEF(RaizTEF());
  // A silent manager is started only after the operator has been told which.
  TEF1.OnMensagem = [this] {
    vd::inputGate().unblock();
    vd::messageBox(TEF1.Rede == 1
                       ? QStringLiteral("Gerenciador Padrão TecBan não está ativo e será ativado automaticamente!")
                       : QStringLiteral("Gerenciador Padrão não está ativo e será ativado automaticamente!"),
                   vd::applicationTitle(), vd::BoxIcon::Information);
  };
  TEF1.definePastaRede(0, semResp(estacao().PastaRespostaTEFDial));
  TEF1.definePastaRede(1, semResp(estacao().PastaRespostaTEFDisc));
}

// The fiscal output configured: SAT and NFC-e refuse the budget switch, the Epson printer is set up.
void TFVendaRiziza::preparaImpressoraFiscal() {
  // The card manager kind of the printers driven through the device settings file.
  auto leConfiguracaoTEF = [this] {
    vd::IniFile ecf(vd::programFile(QStringLiteral("EcfSetup.ini")));
    ws.TipoTEF = ecf.readString(QStringLiteral("TEF"), QStringLiteral("TipoGP"));
    ws.MsgPadraoPinPad = ecf.readString(QStringLiteral("TEF"), QStringLiteral("MsgPadraoPINPAD"));
  };
  if (estacao().ModeloImpressora == u"ORBE") {
    UOrbeFuncoes::IniciaOrbe(*this);
    ws.GavetaOrbe = orbeSetup.AbreGaveta;
    ws.TipoTEF = orbeSetup.TipoGP;
    ws.MsgPadraoPinPad = orbeSetup.MsgPadraoPINPAD;
  }
  const QString orcamento = ::funcoes::LeParametroG(QStringLiteral("4.18.276"));
  if (estacao().ModeloImpressora == u"SAT") {
    PMsgEcfTef->clear();
    if (orcamento == u"Sim") {
      ::funcoes::MensagemSistema(
          QStringLiteral("Atenção!\nSistema parâmetrizado para emissão de CF-e-SAT\nMas o parâmetro: "
                         "4.18.276 - HABILITA ORÇAMENTO, está com seu Status igual a SIM.\nDesabilite "
                         "esse parâmetro para dar continuidade na emissão da CF-e-SAT."));
      pedeTermino();
    } else if (::funcoes::LeParametroG(QStringLiteral("4.18.114")) == u"Não") {
      ::funcoes::MensagemSistema(
          QStringLiteral("Atenção!\nSistema parâmetrizado para emissão de CF-e-SAT\nMas o parâmetro: "
                         "4.18.114 - ARREDONDA VALOR TOTAL NA ECF, está com seu Status igual a NÃO.\n"
                         "Habilite esse parâmetro para dar continuidade na emissão da CF-e-SAT."));
      pedeTermino();
    } else {
      // The device's serial number comes from the SAT package; a package that fails leaves it blank
      // and the start goes on.
      leConfiguracaoTEF();
      try {
        ws.SerieSAT = ::funcoes::RetornaNumeroSerieSAT(::funcoes::kPacoteSat);
      } catch (const std::exception&) {
      }
      ws.ValidaServidorSAT = false;
      // The workstation's SAT device started with its settings; a device that does not start says why on the
      // message line, and the sale form goes on (the SAT package tells at each sale whether it can issue).
      IniciaSAT(*this);
      if (estacao().TrabalharOffLine) {
        // The server's folder out of sight: the check waits for the start of a sale. A check that fails
        // ends the program; an error inside it does not stop the start.
        if (!::funcoes::TNorvikPdvOffLine::ExistePastaDescarga(estacao().CaminhoCarga)) {
          ws.ValidaServidorSAT = true;
        } else {
          try {
            if (!ValidaServidorPdvOffLine(0)) pedeTermino();
          } catch (const std::exception&) {
          }
        }
      }
    }
  } else if (estacao().ModeloImpressora == u"NFC-e") {
    PMsgEcfTef->clear();
    if (orcamento == u"Sim") {
      ::funcoes::MensagemSistema(
          QStringLiteral("Atenção!\nSistema parâmetrizado para emissão de NFC-e.\nMas o parâmetro: "
                         "4.18.276 - HABILITA ORÇAMENTO, está com seu Status igual a SIM.\nDesabilite "
                         "esse parâmetro para dar continuidade na emissão da NFC-e."));
      pedeTermino();
    }
  } else if (estacao().ModeloImpressora == u"EPSON" && !ws.UsaEPAgente) {
    auto& ep = *devices.epson;
    dev.RetornoEpson = ep.EPSON_Serial_Obter_Estado_Com();
    // An open port: the printer itself tells whether it takes commands (0); its messages come with the
    // printer work.
    if (dev.RetornoEpson != 0) {
      QString estado;
      dev.RetornoEpson = ep.EPSON_Obter_Estado_Impressora(estado);
    }
    if (dev.RetornoEpson == 0) {
      if (ep.EPSON_Config_Corte_Papel(estacao().GuilhotinaEpson ? 1 : 0) != 0) {
        if (ep.EPSON_Serial_Obter_Estado_Com() != 0) ep.EPSON_Serial_Fechar_Porta();
      }
    }
    // The port is left closed (a state other than 0 is an open port), as the login expects it.
    if (ep.EPSON_Serial_Obter_Estado_Com() != 0) ep.EPSON_Serial_Fechar_Porta();
  } else if (estacao().ModeloImpressora == u"DARUMA") {
    // The library finds and controls the printer's port itself.
    auto& d = *devices.daruma;
    d.Daruma_Registry_AlteraRegistry(QStringLiteral("BuscarPorta"), QStringLiteral("1"));
    d.Daruma_Registry_AlteraRegistry(QStringLiteral("ControlaPorta"), QStringLiteral("1"));
    d.Daruma_Registry_AlteraRegistry(QStringLiteral("Porta"), QStringLiteral("Default"));
  }
  // A shop training on the emulated printer is told so, and where its coupons are.
  if (const QString emulada = DescricaoImpressoraFiscal(*this); !emulada.isEmpty()) {
    PMsgEcfTef->setText(emulada);
    PStatus->setToolTip(emulada);
  }
}

// The card managers: the card library's files must be there, the dial-up managers must run.
void TFVendaRiziza::iniciaGerenciadoresCartao() {
  const bool sitef =
      ws.TipoTEF == u"SiTEF" && (estacao().ModeloImpressora == u"ORBE" || estacao().ModeloImpressora == u"SAT");
  if (estacao().TEFConectado && sitef) {
    // The card library's files must be in the program folder; without them the program ends, and the client is
    // not started for nothing.
    if (!::funcoes::VerificaArquivosSiTef(vd::programFolder() + u'/')) {
      pedeTermino();
      return;
    }
    IniciaSiTefVenda(*this);
  } else if (estacao().TEFConectado) {
    // The dial-up managers are asked whether they run, and started when they do not.
    vd::inputGate().unblock();
    TEF1.Rede = 0;
    TEF1.AutoGP = true;
    TEF1.VerificaGerenciador(estacao().ExecutavelTEFDial);
    vd::sleeper().sleepMs(250);
    if (!estacao().ExecutavelTEFDisc.trimmed().isEmpty()) {
      TEF1.Rede = 1;
      TEF1.VerificaGerenciador(estacao().ExecutavelTEFDisc);
      vd::sleeper().sleepMs(250);
    }
    TEF1.Rede = 0;
    // The kept copies of manager replies live in their own folders under the mapped drive.
    QDir().mkpath(PastaCopiaTEF(0));
    QDir().mkpath(PastaCopiaTEF(1));
  }
}

// The mini-keyboard keys of the payment forms.
void TFVendaRiziza::leTeclasCobranca() {
  if (!db().tableExists(QStringLiteral("COBRA"))) return;
  ws.TeclasCobranca.clear();
  for (const Row& r : db().select(QStringLiteral("SELECT COB_MINITECLADO FROM COBRA ORDER BY COB_DESCRICAO"))) {
    const QString t = asText(r.value(QStringLiteral("COB_MINITECLADO")));
    if (!t.trimmed().isEmpty()) ws.TeclasCobranca += t;
  }
}

}  // namespace riziza
