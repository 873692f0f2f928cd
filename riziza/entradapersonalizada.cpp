/*
 * Runs a login where the operator types user and password and picks a register, while the company
 * is taken from the user's link to it in the database. FormShow sets the defaults that
 * FormActivate needs to fill and position the register list, so prepara calls them in that order.
 * Each change of user or password decides whether the confirm button is enabled. A confirmation
 * goes through salesperson, user and register checks in turn, and a refusal ends it early. Session
 * user, company and register are written after the last check.
 */
#include "riziza/entradapersonalizada.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa.h"
#include "riziza/camposlogin.h"
#include "riziza/savedlogin.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "riziza/versao.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza {

TFEntradaPersonalizada::TFEntradaPersonalizada(TFVendaRiziza& venda) : TelaEntrada(venda) {
  setObjectName(QStringLiteral("FEntradaPersonalizada"));
  setWindowTitle(QStringLiteral("[1295] VENDRINO - Entrada no Sistema"));
  auto* g = new QGridLayout(this);
  VEnt_Usuario = new QLineEdit(this);
  VEnt_Usuario->setObjectName(QStringLiteral("VEnt_Usuario"));
  VEnt_Usuario->setMaxLength(15);
  VEnt_Senha = campoSenha(this);
  edtcaixa = new QComboBox(this);
  edtcaixa->setObjectName(QStringLiteral("edtcaixa"));
  btnAtivar = new QPushButton(QStringLiteral("&Ativar"), this);
  btnAtivar->setObjectName(QStringLiteral("btnAtivar"));
  btnAtivar->setToolTip(QStringLiteral("Ativar Empresa"));
  // Starts disabled by hand: on a first show the fields are already empty, so clearing them in
  // FormShow emits no textChanged and pcdHabilitaBtnAtivar would not run.
  btnAtivar->setEnabled(false);
  btnSair = new QPushButton(QStringLiteral("&Sair"), this);
  btnSair->setObjectName(QStringLiteral("btnSair"));
  btnSair->setToolTip(QStringLiteral("Sair do Sistema"));
  btnSair->setAutoDefault(false);
  defineBotoes(btnAtivar, btnSair);
  int r = 0;
  for (auto [texto, campo] :
       {std::pair<const char*, QWidget*>{"Usuário", VEnt_Usuario}, {"Senha", VEnt_Senha}, {"Caixa", edtcaixa}}) {
    auto* rotulo = new QLabel(QString::fromUtf8(texto), this);
    rotulo->setBuddy(campo);
    g->addWidget(rotulo, r, 0);
    g->addWidget(campo, r++, 1);
  }
  g->addWidget(btnAtivar, 3, 0);
  g->addWidget(btnSair, 3, 1);
  EmpresaLogin = venda_.sessao().Empresa;
  // Taken once, when the form is built: register search, opening check and panel 6 use this same
  // day even if midnight passes while the login waits.
  DataLogin = vd::clock().now().date();
  connect(VEnt_Usuario, &QLineEdit::textChanged, this, [this] { vd::runGuarded([this] { pcdHabilitaBtnAtivar(); }); });
  connect(VEnt_Senha, &QLineEdit::textChanged, this, [this] { vd::runGuarded([this] { pcdHabilitaBtnAtivar(); }); });
  connect(btnAtivar, &QPushButton::clicked, this, [this] { btnAtivarClick(); });
  connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
  edtcaixa->installEventFilter(this);
}

// FormShow must come first, since FormActivate reads the PDVLogin it sets to decide whether the
// register list is open to choice.
void TFEntradaPersonalizada::prepara() {
  FormShow();
  show();
  vd::runGuarded([this] { FormActivate(); });
}

void TFEntradaPersonalizada::FormShow() {
  VEnt_Usuario->clear();
  VEnt_Senha->clear();
  VendedorLogin = venda_.estacao().VendedorPadrao.isEmpty() ? QStringLiteral("0001") : venda_.estacao().VendedorPadrao;
  PDVLogin = venda_.estacao().IdentificacaoPDV.isEmpty() ? QStringLiteral("0") : venda_.estacao().IdentificacaoPDV;
  VEnt_Usuario->setFocus();
}

void TFEntradaPersonalizada::FormActivate() {
  Database& db = venda_.db();
  leMudarCampo();
  edtcaixa->clear();
  for (int i = 1; i <= 9; ++i) edtcaixa->addItem(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
  edtcaixa->setCurrentIndex(0);
  // Online, the register can be chosen when the station has its own PDV or parameter 4.18.060 is
  // Sim; otherwise the list is locked on 001. Offline, the enabled state is not touched and the
  // list follows the last opening of this company and day.
  if (!venda_.estacao().ModoOffLine) {
    edtcaixa->setEnabled((PDVLogin != u"0" && !PDVLogin.trimmed().isEmpty()) ||
                         ::funcoes::LeParametroG(QStringLiteral("4.18.060")) == u"Sim");
  } else if (auto a =
                 ultimaAbertura(db, QStringLiteral("CXLA_EMPRESA = :E AND CXLA_DATA = :D"),
                                {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("D"), DataLogin}})) {
    // The code is read as one PDV character plus two digits: 102 gives 02, then the entry 002 at
    // index 1. If that opening was closed, the next one, 003, is proposed, while at 009 the cap
    // keeps the last entry. An unknown register leaves 001 selected.
    const int idx = edtcaixa->findText(u'0' + a->caixa.mid(1, 2));
    if (idx >= 0) edtcaixa->setCurrentIndex(a->fechado ? std::min(idx + 1, edtcaixa->count() - 1) : idx);
  }
}

// Runs on each change of either field, so the lime background and the button follow the current
// pair and revert with the next wrong character. fncValidaUsuario checks again on confirmation.
void TFEntradaPersonalizada::pcdHabilitaBtnAtivar() {
  const bool confere = ::funcoes::ConfereUsuario(VEnt_Usuario->text(), VEnt_Senha->text()).confere();
  VEnt_Senha->setStyleSheet(confere ? kEstiloSenha + QStringLiteral(" background: lime;") : kEstiloSenha);
  btnAtivar->setEnabled(confere);
}

void TFEntradaPersonalizada::btnAtivarClick() {
  vd::runGuarded([this] { confirma(); });
}

void TFEntradaPersonalizada::confirma() {
  GravaVersoes(venda_.db());
  venda_.screen.Caption = CaptionVersao(venda_.db());
  venda_.atualizaTela();
  const QString nomeVendedor = confereVendedor();
  const UsuarioValidado u = fncValidaUsuario();
  pcdValidaAberturaCaixa(u.empresa);

  // Every check passed: only now the session and the status bar take the new operator.
  venda_.sessao().UsuarioLogado = u.usuario;
  // pcdCarregaParametros copies EmpresaLogin to the session and passes panel 4 to the printer as
  // operator, so the company and the salesperson's name must be in place before it runs.
  EmpresaLogin = u.empresa;
  venda_.setPanel(3, VendedorLogin);
  venda_.setPanel(4, nomeVendedor);
  pcdCarregaParametros();
  // Written after every check has passed, so a refused attempt does not replace the login saved
  // earlier.
  SavedLoginFile(vd::programFolder()).write(VendedorLogin, VEnt_Usuario->text(), u.senhaArmazenada);
  concluiLogin();
}

// The workstation's default salesperson must exist; answers the name.
QString TFEntradaPersonalizada::confereVendedor() {
  auto rep = venda_.db().selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                                     {{QStringLiteral("C"), VendedorLogin}});
  if (!rep) {
    SaidaPedida = false;
    // recusa must not return here, because rep is dereferenced right after this block. It gets no
    // field, as the salesperson comes from the station's settings and cannot be typed on this
    // form.
    recusa(QStringLiteral("Vendedor com código ") + VendedorLogin + QStringLiteral(" não Cadastrado,") +
               QStringLiteral("\rconfigure um vendedor já cadastrado."),
           nullptr);
  }
  return asText(rep->value(QStringLiteral("REP_NOME")));
}

// Checks run from the user outwards: name and password, parameter 4.18.231, link to a company,
// that company's transaction flag, and last the right to sell. The session fields are left for
// confirma to write from the returned values.
TFEntradaPersonalizada::UsuarioValidado TFEntradaPersonalizada::fncValidaUsuario() {
  Database& db = venda_.db();
  const QString usuario = VEnt_Usuario->text();
  const auto conferido = confereUsuario(usuario, VEnt_Senha->text(), VEnt_Usuario, VEnt_Senha);
  if (::funcoes::LeParametroG(QStringLiteral("4.18.231")) != u"Sim") {
    recusa(
        QStringLiteral("Para utilizar o sistema com a tela de login persolinazada, o parâmetro \"4.18.231\" de estar "
                       "igual a \"Sim\".\rAltere o parâmetro em Utilitário\\Parâmetros do Sistema\\Paleta Parâmetros "
                       "gerais ou entre em contato com o \rsuporte da Norvik Dovoverarud!"),
        VEnt_Usuario);
  }
  auto ue = db.selectFirst(QStringLiteral("USE_EMPRESA"), QStringLiteral("FROM USUARIOEMPRESA WHERE USE_USUARIO = :U"),
                           {{QStringLiteral("U"), usuario}});
  if (!ue) {
    recusa(QStringLiteral("Este usuário não está relacionado a nenhuma empresa. \rAcesse com outro usuário ou \rpelo "
                          "módulo Ruvirozor em Utilitário\\Manutenção de Usuário faça o relacionamento \rou entre em "
                          "contato com o suporte da Norvik Dovoverarud."),
           VEnt_Usuario);
  }
  const QString empresaUsuario = asText(ue->value(QStringLiteral("USE_EMPRESA")));
  // The flag of the user's own company decides: that is the company the login is about to choose.
  auto emp =
      db.selectFirst(QStringLiteral("EMP_CODIGO, EMP_DESCRICAO, EMP_PROCESSATRANSACAO"),
                     QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"), {{QStringLiteral("E"), empresaUsuario}});
  // A linked company missing from EMPRESA is refused like one with the flag off; the notice then
  // shows a blank description, since there is no row to read.
  if (!emp || asText(emp->value(QStringLiteral("EMP_PROCESSATRANSACAO"))) != u"True") {
    recusa(QStringLiteral("Empresa ") + EmpresaLogin + QStringLiteral(" - ") +
               (emp ? asText(emp->value(QStringLiteral("EMP_DESCRICAO"))) : QString()) +
               QStringLiteral(" relacionada ao usuário inválida!") + u'\r' +
               QStringLiteral("Campo PROC. TRANSAÇÃO está desmarcado no cadastro de EMPRESAS.") + u'\r' +
               QStringLiteral("Entre em contato com o suporte da Norvik Dovoverarud."),
           VEnt_Usuario);
  }
  exigeDireitoVenda(conferido.usuario);
  return {conferido.usuario, asText(emp->value(QStringLiteral("EMP_CODIGO"))), conferido.senhaArmazenada};
}

void TFEntradaPersonalizada::pcdValidaAberturaCaixa(const QString& empresa) {
  // PDV plus the last two digits of the entry: PDV 1 with 002 gives 102. pcdCarregaParametros
  // builds the code the same way, and the two must stay equal or the session would hold a register
  // other than the one checked.
  const QString codigo = PDVLogin + edtcaixa->currentText().right(2);
  const QString varios = ::funcoes::LeParametroG(QStringLiteral("4.18.060"));
  const auto conferencia =
      confereAberturaCaixa(venda_.db(), empresa, PDVLogin, codigo, DataLogin, varios == u"Não", varios == u"Sim");
  const auto& ultima = conferencia.ultima;
  if (!ultima) return;
  venda_.login.DataMovimento = ultima->data.toString(QStringLiteral("dd/MM/yyyy"));
  auto foca = [&] {
    SaidaPedida = false;
    if (edtcaixa->isEnabled())
      edtcaixa->setFocus();
    else
      VEnt_Usuario->setFocus();
  };
  if (conferencia.recusa == ConferenciaCaixa::Recusa::OutroCaixaAberto) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Não é possível abrir o caixa nº ") + edtcaixa->currentText() +
        QStringLiteral(" pois o caixa nº ") + ultima->caixa.mid(1, 2) + QStringLiteral(" não foi fechado.") + u'\r' +
        QStringLiteral("Para abrir um novo caixa é necessário o fechamento do caixa último caixa aberto."));
    // Puts the list back on the register that is still open, so confirming again tries that one:
    // 102 selects 002.
    const int idx = edtcaixa->findText(u'0' + ultima->caixa.mid(1, 2));
    if (idx >= 0) edtcaixa->setCurrentIndex(idx);
    foca();
    vd::abortSilently();
  }
  if (conferencia.recusa == ConferenciaCaixa::Recusa::EncerradoHoje) {
    ::funcoes::MensagemSistema(QStringLiteral("O Caixa nº ") + codigo +
                               QStringLiteral(" foi encerrado definitivamente por hoje.") + u'\r' +
                               QStringLiteral("É impossível reabrí-lo!"));
    // Proposes the next entry in place of the register closed for the day, 003 after 002; at 009
    // it stays there.
    edtcaixa->setCurrentIndex(std::min(edtcaixa->currentIndex() + 1, edtcaixa->count() - 1));
    foca();
    vd::abortSilently();
  }
}

void TFEntradaPersonalizada::pcdCarregaParametros() {
  const QString codigo = PDVLogin + edtcaixa->currentText().right(2);
  venda_.setPanel(1, codigo);
  venda_.sessao().Caixa = codigo;
  venda_.setPanel(6, DataLogin.toString(QStringLiteral("dd/MM/yyyy")));
  venda_.sessao().Empresa = EmpresaLogin;
  informaOperadorImpressora(venda_.panel(4));
}

void TFEntradaPersonalizada::btnSairClick() {
  // sim stays false if the question is aborted, so the exit needs an explicit yes, and it runs
  // outside the guard.
  bool sim = false;
  vd::runGuarded([&] {
    sim = ::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                    QStringLiteral("Você tem certeza de que deseja sair do Sistema ?"),
                                    vd::MsgDlgType::Information, true);
  });
  if (sim) saiDoSistema();
}

bool TFEntradaPersonalizada::eventFilter(QObject* watched, QEvent* e) {
  // The mini keyboard's arrows move the register list, as on the standard login.
  if (watched == edtcaixa && e->type() == QEvent::KeyPress &&
      teclaSetaMini(venda_, edtcaixa, static_cast<QKeyEvent*>(e)->text()))
    return true;
  return QDialog::eventFilter(watched, e);
}

}  // namespace riziza
