// Activation of the sale form: unit-price settings, mini keyboard, printer checks and the logins.
#include <QApplication>
#include <QFile>
#include <QTimer>

#include "caixa.h"
#include "core/clock.h"
#include "core/cp1252.h"
#include "core/paths.h"
#include "dialogs.h"
#include "entradab.h"
#include "entradapersonalizada.h"
#include "shared/comuns.h"
#include "shared/parametros.h"
#include "shared/contexto.h"
#include "savedlogin.h"
#include "vendariziza.h"
#include "versao.h"

namespace riziza {

namespace {
// The common routines read the company and the user from the shared state: bring it up to date with
// whoever just logged in before asking.
bool temProdutoUsuario(const LoginSession& login) {
  auto& ctx = ::funcoes::contexto();
  ctx.Empresa = login.Empresa;
  ctx.UsuarioLogado = login.Usuario;
  ctx.Caixa = login.Caixa;
  return ::funcoes::ExisteProdutoUsuario(login.Usuario);
}
}  // namespace

void TFVendaRiziza::FormActivate() {
  if (!Conexao) return;
  item.DescontoItem = 0;
  auto inf = db().selectFirst(QStringLiteral("SELECT * FROM INF_CLIENTE"));
  const int casas = inf ? inf->value(QStringLiteral("MASCVALORPRO")).toInt() : 2;
  static const char* mascaras[] = {"0.00", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
  ws.MascaraValorUnitario = QString::fromLatin1(casas >= 1 && casas <= 5 ? mascaras[casas] : "0.00");

  if (ws.MiniTeclado) CarregaMiniTeclado();

  if (login.PrimeiraAtivacao) {
    login.PrimeiraAtivacao = false;
    if (inf) VPedv_Cliente->setText(asText(inf->value(QStringLiteral("CLIENTEVISTA"))));
    const bool semSenha = ::funcoes::LeParametroG(QStringLiteral("4.18.126")) == u"Não";
    if (semSenha && SavedLoginFile(vd::programFolder()).exists()) {
      RizizaSemSenha();
    } else {
      ChamaTelaEntrada();
    }
    if (terminar_) return;
    if (semSenha && ::funcoes::LeParametroG(QStringLiteral("4.18.124")) == u"Sim") reiniciaDescanso();
    // The customer field takes the focus once the activation has finished: that starts a new sale.
    QTimer::singleShot(0, VPedv_Cliente, [this] {
      activateWindow();
      VPedv_Cliente->setFocus(Qt::OtherFocusReason);
      VPedv_Cliente->selectAll();
    });
    login.TemProdutoUsuario = temProdutoUsuario(login);
    ::funcoes::contexto().DataVenda = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  }

  setPanel(1, login.Caixa);

  ws.PortaImpressoraTexto.clear();
  QFile conflpt(vd::programFile(QStringLiteral("CONFLPT.TXT")));
  if (conflpt.open(QIODevice::ReadOnly)) {
    for (QString line : vd::cp1252::decode(conflpt.readAll()).split(u'\n')) {
      line = line.trimmed();
      if (line.startsWith(QLatin1String("PORTABEMATECH="))) break;
      if (line.startsWith(QLatin1String("PORTA="))) ws.PortaImpressoraTexto = line.mid(6).trimmed();
    }
  }
  if (ws.PortaImpressoraTexto.isEmpty()) ws.PortaImpressoraTexto = QStringLiteral("LPT1");

  if (ws.ImpressoraConectada) verificaImpressora();
}

void TFVendaRiziza::verificaImpressora() {
  const QString titulo = QStringLiteral("VENDRINO - Venda Balcão");
  auto erro = [&](const QString& texto) {
    InputGate::unblock();
    dialogs().show({DialogKind::Error, titulo, texto});
  };
  auto& p = *devices.impressoras;
  const QString& m = ws.ModeloImpressora;
  if (m == u"URANO 2EFC") {
    dev.RetornoUrano = p.InicializaDLL(ws.PortaImpressora);
    if (dev.RetornoUrano != 0 && dev.RetornoUrano != 33) erro(QStringLiteral("Falha ao obter estado interno da impressora"));
    if (dev.RetornoUrano == 0) {
      dev.RetornoUrano = p.EstadoImpressora();
      const int r = dev.RetornoUrano;
      if (r == 124) {
        erro(QStringLiteral("O dia fiscal da impressora ja foi finalizado!"));
      } else if (!(r == 0 || r == 50 || (r >= 117 && r <= 121) || (r >= 125 && r <= 127))) {
        erro(QStringLiteral("Falha ao obter estado interno da impressora"));
      }
    }
    p.FinalizaDLL();
  } else if (m == u"DIGIARTE") {
    if (p.OpenCif() != 0) erro(QStringLiteral("Erro na abertura da Porta."));
  } else if (m == u"DARUMA") {
    if (p.Daruma_FI_VerificaImpressoraLigada() == 0) {
      erro(QStringLiteral("A impressora não está conectada ao computador ou está desligada!"));
    }
  } else if (m == u"ELGIN") {
    dev.RetornoElgin = p.Elgin_VerificaImpressoraLigada();
    switch (dev.RetornoElgin) {
      case 1: break;
      case 0: erro(QStringLiteral("Erro ao executar função de verificação do estado da impressora!")); break;
      case -4:
        erro(QStringLiteral("O arquivo de inicialização Elgin.ini não foi encontrado no diretório de sistema do Windows!"));
        break;
      case -5: erro(QStringLiteral("Erro ao abrir a porta de comunicação!")); break;
      case -6: erro(QStringLiteral("Impressora desligada ou cabo de comunicação desconectado!")); break;
      case -50: erro(QStringLiteral("Número de série inválido!")); break;
      default: break;
    }
  }
}

void TFVendaRiziza::operadorEpson(const QString& nome) {
  auto& ep = *devices.epson;
  int r = ep.EPSON_Serial_Obter_Estado_Com();
  if (r == 0) {  // closed: open it for the operator call
    ep.EPSON_Serial_Abrir_PortaEx();
    r = ep.EPSON_Serial_Obter_Estado_Com();
  }
  if (r != 0) {
    r = ep.EPSON_Config_Operador(nome);
    if (r != 0 && ep.EPSON_Serial_Obter_Estado_Com() != 0) ep.EPSON_Serial_Fechar_Porta();
  }
  if (ep.EPSON_Serial_Obter_Estado_Com() != 0) ep.EPSON_Serial_Fechar_Porta();
  dev.RetornoEpson = r;
}

void TFVendaRiziza::reiniciaDescanso() {
  login.ContandoDescanso = false;
  Timer6->start();
  Timer6Timer();
}

void TFVendaRiziza::ChamaTelaEntrada() {
  InputGate::unblock();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.433")) == u"PERSONALIZADA") {
    TFEntradaPersonalizada entrada(*this);
    if (mostraLoginPersonalizado) {
      entrada.prepara();
      mostraLoginPersonalizado(entrada);
    } else {
      entrada.FormShow();
      QTimer::singleShot(0, &entrada, [&entrada] { guarded([&entrada] { entrada.FormActivate(); }); });
      entrada.exec();
    }
    InputGate::unblock();
    login.TemProdutoUsuario = temProdutoUsuario(login);
    return;
  }
  TFEntradaB entrada(*this);
  if (mostraLogin) {
    entrada.prepara();
    mostraLogin(entrada);
  } else {
    entrada.FormShow();
    QTimer::singleShot(0, &entrada, [&entrada] { guarded([&entrada] { entrada.FormActivate(); }); });
    entrada.exec();
  }
  InputGate::unblock();
  login.TemProdutoUsuario = temProdutoUsuario(login);
}

void TFVendaRiziza::RizizaSemSenha() {
  Database& d = db();
  const QString titulo = QStringLiteral("VENDRINO - Venda Balcão");
  GravaVersoes(d, 11);
  screen.Caption = CaptionVersao(d);
  atualizaTela();

  SavedLoginFile arquivo(vd::programFolder());
  auto salvo = arquivo.read();
  if (!salvo) return;

  auto log = d.selectFirst(QStringLiteral("SELECT LOG_USUARIO, LOG_SENHA FROM LOG WHERE LOG_USUARIO = :U ORDER BY "
                                          "LOG_NIVEL"),
                           {{QStringLiteral("U"), salvo->usuario}});
  if (!log) {
    MensagemSistema(QStringLiteral("Usuário não Cadastrado."));
    ChamaTelaEntrada();
    return;
  }
  if (!arquivo.confere(*salvo, asText(log->value(QStringLiteral("LOG_SENHA"))))) {
    MensagemSistema(QStringLiteral("Senha Incorreta."));
    ChamaTelaEntrada();
    return;
  }
  login.Usuario = asText(log->value(QStringLiteral("LOG_USUARIO")));
  if (!login.Empresa.trimmed().isEmpty()) {
    auto emp = d.selectFirst(QStringLiteral("SELECT EMP_CODIGO FROM EMPRESA WHERE EMP_CODIGO = :E"),
                             {{QStringLiteral("E"), login.Empresa}});
    login.Empresa = emp ? asText(emp->value(QStringLiteral("EMP_CODIGO"))) : QString();
  } else if (auto emp = d.selectFirst(QStringLiteral("SELECT EMP_CODIGO FROM EMPRESA ORDER BY EMP_CODIGO"))) {
    login.Empresa = asText(emp->value(QStringLiteral("EMP_CODIGO")));
  }
  const QDate hoje = vd::clock().now().date();
  setPanel(6, hoje.toString(QStringLiteral("dd/MM/yyyy")));

  if (!d.selectFirst(QStringLiteral("SELECT LOG_USUARIO FROM LOG WHERE LOG_USUARIO = :U AND LOG_NIVEL = :N"),
                     {{QStringLiteral("U"), login.Usuario}, {QStringLiteral("N"), QStringLiteral("4.19")}})) {
    MensagemSistema(QStringLiteral("Operação Bloqueada."));
    ChamaTelaEntrada();
    return;
  }
  auto rep = d.selectFirst(QStringLiteral("SELECT REP_NOME FROM REPRESE WHERE REP_CODIGO = :C"),
                           {{QStringLiteral("C"), salvo->representante}});
  if (!rep) {
    MensagemSistema(QStringLiteral("Vendedor não Cadastrado,\rFavor informar um já Cadastrado."));
    ChamaTelaEntrada();
    return;
  }
  auto abertura = ultimaAbertura(d, QStringLiteral("CXLA_EMPRESA = :E"), {{QStringLiteral("E"), login.Empresa}});
  if (!abertura) {
    ChamaTelaEntrada();
    return;
  }
  if (!abertura->fechado && abertura->data != hoje) {
    MensagemRiziza(QStringLiteral("Caixa aberto não se refere à data atual"), QStringLiteral("E"));
    ChamaTelaEntrada();
    return;
  }
  if (abertura->fechado) {
    MensagemRiziza(QStringLiteral("O Caixa ") + abertura->caixa.mid(1, 2) + QStringLiteral("  foi fechado."),
                   QStringLiteral("E"));
    ChamaTelaEntrada();
    return;
  }
  const QString nome = asText(rep->value(QStringLiteral("REP_NOME")));
  setPanel(3, salvo->representante);
  setPanel(4, nome);
  setPanel(1, abertura->caixa);
  login.Caixa = panel(1);
  login.Empresa = abertura->empresa;
  if (ws.ModeloImpressora == u"EPSON" && ws.ConfiguraOperadorEntrada && ws.ImpressoraConectada) operadorEpson(nome);
  if (::funcoes::LeParametroG(QStringLiteral("4.18.124")) == u"Sim") reiniciaDescanso();
}

}  // namespace riziza
