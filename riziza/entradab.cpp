/*
 * Runs the sign-in of the counter sale: date, salesperson, register, user and password are
 * collected, checked and handed to the sale screen venda_. Preparing the dialog fills in the
 * defaults, and the event filter then completes names and lists as the focus moves between the
 * fields. Confirming runs the checks in a fixed order, and a refusal ends the sequence with the
 * operator still in the dialog. The session takes the new operator only after the last check, but
 * the date panel and the movement date are already written during the checks.
 */
#include "riziza/entradab.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa.h"
#include "riziza/camposlogin.h"
#include "riziza/consrepresentanteb.h"
#include "riziza/savedlogin.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "riziza/versao.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza {

namespace {
const QString kTitulo = QStringLiteral("Venda Balcão");
QLabel* painel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFrameShape(QFrame::Panel);
  l->setMinimumWidth(60);
  return l;
}
}  // namespace

TFEntradaB::TFEntradaB(TFVendaRiziza& venda) : TelaEntrada(venda) {
  setObjectName(QStringLiteral("FEntradaB"));
  setWindowTitle(QStringLiteral("[0962] VENDRINO - Entrada no Módulo de Vendas Balcão"));
  auto* g = new QGridLayout(this);
  Edt_DataEntada = new QLineEdit(this);
  Edt_DataEntada->setObjectName(QStringLiteral("Edt_DataEntada"));
  // In this mask a 9 is a required digit and a 0 an optional one. text() drops the blanks but
  // keeps the slashes, so an untouched field reads "//", which confereData refuses as an invalid
  // date.
  Edt_DataEntada->setInputMask(QStringLiteral("99/99/0000;_"));
  VVendedor = new QLineEdit(this);
  VVendedor->setObjectName(QStringLiteral("VVendedor"));
  // Digits only, up to four; a shorter code such as "7" comes back without the blanks and is
  // padded in VVendedorExit.
  VVendedor->setInputMask(QStringLiteral("9999;_"));
  Cons_Vendedor = new QPushButton(QStringLiteral("..."), this);
  Cons_Vendedor->setObjectName(QStringLiteral("Cons_Vendedor"));
  // Clicking the button leaves the focus where it was, so the salesperson field gets no focus-out
  // from the click itself.
  Cons_Vendedor->setFocusPolicy(Qt::NoFocus);
  PNome = painel(this, QStringLiteral("PNome"));
  pnlPDV = painel(this, QStringLiteral("pnlPDV"));
  edtcaixa = new QComboBox(this);
  edtcaixa->setObjectName(QStringLiteral("edtcaixa"));
  pnlEmpresa = painel(this, QStringLiteral("pnlEmpresa"));
  VEnt_Empresa = painel(this, QStringLiteral("VEnt_Empresa"));
  VEnt_Usuario = campoUsuario(this);
  VEnt_Senha = campoSenha(this);
  Ativar = new QPushButton(QStringLiteral("&Ativar"), this);
  Ativar->setObjectName(QStringLiteral("Ativar"));
  Ativar->setToolTip(QStringLiteral("Ativar Empresa"));
  // Stays disabled until the user field receives the focus for the first time; VEnt_UsuarioEnter
  // enables it.
  Ativar->setEnabled(false);
  CANCELAR = new QPushButton(QStringLiteral("&Sair"), this);
  CANCELAR->setObjectName(QStringLiteral("CANCELAR"));
  CANCELAR->setToolTip(QStringLiteral("Sai do Sistema"));
  // Keeps Enter from pressing the exit button by way of the dialog's automatic default.
  CANCELAR->setAutoDefault(false);
  defineBotoes(Ativar, CANCELAR);
  // The company's code can be reached (Alt+E) and read, never typed.
  pnlEmpresa->setFocusPolicy(Qt::ClickFocus);
  VEnt_Empresa->setWordWrap(false);

  // Current grid row: the last widget of each row carries the r++, so a new widget in a row must
  // come before it.
  int r = 0;
  g->addWidget(new QLabel(QStringLiteral("Data"), this), r, 0);
  g->addWidget(Edt_DataEntada, r++, 1);
  auto* rotuloCodigo = new QLabel(QStringLiteral("&Código"), this);
  rotuloCodigo->setBuddy(VVendedor);
  g->addWidget(rotuloCodigo, r, 0);
  g->addWidget(VVendedor, r, 1);
  g->addWidget(Cons_Vendedor, r++, 2);
  g->addWidget(new QLabel(QStringLiteral("Nome"), this), r, 0);
  g->addWidget(PNome, r++, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("PDV"), this), r, 0);
  g->addWidget(pnlPDV, r, 1);
  g->addWidget(new QLabel(QStringLiteral("Caixa"), this), r, 2);
  g->addWidget(edtcaixa, r++, 3);
  auto* rotuloEmpresa = new QLabel(QStringLiteral("&Empresa"), this);
  rotuloEmpresa->setBuddy(pnlEmpresa);
  g->addWidget(rotuloEmpresa, r, 0);
  g->addWidget(pnlEmpresa, r, 1);
  auto* rotuloDescricao = new QLabel(QStringLiteral("Descrição"), this);
  rotuloDescricao->setBuddy(VEnt_Empresa);
  g->addWidget(rotuloDescricao, r, 2);
  // The whole company name is shown: the column takes the room the name needs.
  g->addWidget(VEnt_Empresa, r++, 3);
  g->setColumnStretch(3, 1);
  // These four captions have no buddy, so the fields get their accessible names here; the other
  // captions are tied to theirs by setBuddy.
  for (auto [texto, campo] : {std::pair<const char*, QWidget*>{"Data", Edt_DataEntada},
                              {"Nome", PNome},
                              {"PDV", pnlPDV},
                              {"Caixa", edtcaixa}})
    campo->setAccessibleName(QString::fromUtf8(texto));
  auto* rotuloUsuario = new QLabel(QStringLiteral("Usuário"), this);
  rotuloUsuario->setBuddy(VEnt_Usuario);
  g->addWidget(rotuloUsuario, r, 0);
  g->addWidget(VEnt_Usuario, r++, 1, 1, 3);
  auto* rotuloSenha = new QLabel(QStringLiteral("Senha"), this);
  rotuloSenha->setBuddy(VEnt_Senha);
  g->addWidget(rotuloSenha, r, 0);
  g->addWidget(VEnt_Senha, r++, 1, 1, 3);
  g->addWidget(Ativar, r, 1);
  g->addWidget(CANCELAR, r, 2);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  if (venda_.ws.TipoBancoSessao != ::funcoes::kBancoFirebird) Timer1->start();  // the local engine's refresh

  connect(Ativar, &QPushButton::clicked, this, [this] { AtivarClick(); });
  connect(CANCELAR, &QPushButton::clicked, this, [this] { CANCELARClick(); });
  connect(Cons_Vendedor, &QPushButton::clicked, this, [this] { Cons_VendedorClick(); });
  VVendedor->installEventFilter(this);
  VEnt_Usuario->installEventFilter(this);
  // The user combo must be editable, since lineEdit() is null otherwise. Both the combo and its
  // inner line edit are watched, so that a key arriving at either one is treated as the combo's.
  VEnt_Usuario->lineEdit()->installEventFilter(this);
  edtcaixa->installEventFilter(this);
  setTabOrder(Edt_DataEntada, VVendedor);
  setTabOrder(VVendedor, edtcaixa);
  setTabOrder(edtcaixa, VEnt_Usuario);
  setTabOrder(VEnt_Usuario, VEnt_Senha);
  setTabOrder(VEnt_Senha, Ativar);
}

// The default texts are set before the window appears; FormActivate comes after show() because it
// places the focus and measures the window.
void TFEntradaB::prepara() {
  FormShow();
  show();
  vd::runGuarded([this] { FormActivate(); });
}

void TFEntradaB::FormShow() {
  VVendedor->setText(venda_.estacao().VendedorPadrao.isEmpty() ? QStringLiteral("0001")
                                                               : venda_.estacao().VendedorPadrao);
  // setEditText changes only the typed text; the names already in the list stay until the field is
  // entered again.
  VEnt_Usuario->setEditText(QString());
  VEnt_Senha->clear();
}

void TFEntradaB::FormActivate() {
  Database& db = venda_.db();
  // With this parameter on "Sim" the operator cannot change the date and starts at the
  // salesperson. The setText further down still fills it, since read-only stops only typing.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.355")) == u"Sim") {
    Edt_DataEntada->setReadOnly(true);
    VVendedor->setFocus();
  } else {
    Edt_DataEntada->setReadOnly(false);
    Edt_DataEntada->setFocus();
  }
  leMudarCampo();

  const QString empresa = venda_.sessao().Empresa;
  pnlEmpresa->setText(empresa);
  Edt_DataEntada->setText(vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy")));
  auto emp = db.selectFirst(QStringLiteral("EMP_DESCRICAO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                            {{QStringLiteral("E"), empresa}});
  VEnt_Empresa->setText(emp ? asText(emp->value(QStringLiteral("EMP_DESCRICAO"))) : QString());
  // The form grows to show the whole company name.
  layout()->activate();
  // Only widens: a window already wide enough for the name keeps its size.
  if (width() < sizeHint().width()) resize(sizeHint().width(), height());

  edtcaixa->clear();
  // The registers run from "01" to "09". The two-digit form matters, because findText later looks
  // for exactly these texts.
  for (int i = 1; i <= 9; ++i) edtcaixa->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
  edtcaixa->setCurrentIndex(0);

  if (venda_.estacao().ModoOffLine) {
    if (!venda_.estacao().IdentificacaoPDV.isEmpty()) {
      pnlPDV->setText(venda_.estacao().IdentificacaoPDV);
      // A date already in the panel is kept and decides which day is searched below; today's date
      // is used only when the panel is blank.
      if (venda_.panel(6).trimmed().isEmpty()) venda_.setPanel(6, Edt_DataEntada->text());
      const QDate dia = QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy"));
      if (auto a = ultimaAbertura(db, QStringLiteral("CXLA_EMPRESA = :E AND CXLA_DATA = :D"),
                                  {{QStringLiteral("E"), empresa}, {QStringLiteral("D"), dia}})) {
        // A register code is the point of sale followed by two digits: point of sale "1" and
        // register "03" make "103", and mid(1, 2) gives back "03". This relies on a one-character
        // point of sale.
        int idx = edtcaixa->findText(a->caixa.mid(1, 2));
        // An open register is offered again, a closed one gives way to the next: after a closed
        // "03" the list shows "04". The limit keeps a closed "09" on the last entry.
        if (idx >= 0) edtcaixa->setCurrentIndex(a->fechado ? std::min(idx + 1, edtcaixa->count() - 1) : idx);
      }
    } else {
      pnlPDV->setText(QStringLiteral("0"));
      // Without an identification the choice is locked on "01", so confereCaixa builds the code
      // "001".
      edtcaixa->setEnabled(false);
    }
  } else if (venda_.estacao().IdentificacaoPDV != u"0" && !venda_.estacao().IdentificacaoPDV.trimmed().isEmpty()) {
    pnlPDV->setText(venda_.estacao().IdentificacaoPDV);
    edtcaixa->setEnabled(true);
  } else {
    pnlPDV->setText(QStringLiteral("0"));
    // Without an identification the operator may pick a register only when several are allowed, by
    // the same parameter confereCaixa reads; otherwise "01" stays selected.
    edtcaixa->setEnabled(::funcoes::LeParametroG(QStringLiteral("4.18.060")) == u"Sim");
  }
}

void TFEntradaB::VVendedorEnter() {
  // The name belongs to the code last looked up, so it is cleared while another may be typed;
  // leaving the field fills it again.
  PNome->clear();
}

void TFEntradaB::VVendedorExit() {
  QString codigo = VVendedor->text().trimmed();
  // An empty field is left alone, without a lookup or a message; the refusal comes from
  // confereVendedor on confirming.
  if (codigo.isEmpty()) return;
  bool ok = false;
  const int n = codigo.toInt(&ok);
  // Padded to the width of the stored codes, so "7" is searched as "0007".
  if (ok) codigo = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
  VVendedor->setText(codigo);
  auto rep = venda_.db().selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                                     {{QStringLiteral("C"), codigo}});
  // An unknown code only blanks the name here and does not hold the operator in the field.
  PNome->setText(rep ? asText(rep->value(QStringLiteral("REP_NOME"))) : QString());
}

void TFEntradaB::VEnt_UsuarioEnter() {
  Ativar->setEnabled(true);
  // clear() on an editable combo also wipes the typed text, so it is saved first and put back once
  // the list is reloaded.
  const QString digitado = VEnt_Usuario->currentText();
  VEnt_Usuario->clear();
  for (const Row& r : venda_.db().select(QStringLiteral("SELECT DISTINCT LOG_USUARIO FROM LOG ORDER BY LOG_USUARIO"))) {
    VEnt_Usuario->addItem(asText(r.value(QStringLiteral("LOG_USUARIO"))));
  }
  VEnt_Usuario->setEditText(digitado);
}

bool TFEntradaB::teclaSeta(QComboBox* lista, const QString& tecla) {
  return teclaSetaMini(venda_, lista, tecla);
}

void TFEntradaB::Cons_VendedorClick() {
  // Only the code is placed here; its name is looked up when the field loses the focus or when
  // ativa completes it.
  VVendedor->setText(ConsultaRepresentante(venda_, this, mostraConsulta));
  VVendedor->setFocus();
}

void TFEntradaB::focaCaixa() {
  // A disabled combo cannot take the focus, so the salesperson field receives it when the register
  // is locked.
  if (edtcaixa->isEnabled())
    edtcaixa->setFocus();
  else
    VVendedor->setFocus();
}

void TFEntradaB::AtivarClick() {
  vd::runGuarded([this] { ativa(); });
}

void TFEntradaB::ativa() {
  vd::inputGate().block();
  // Enter confirms without leaving the salesperson field: the code typed there is completed and named
  // as leaving the field would.
  if (focusWidget() == VVendedor) VVendedorExit();
  // The date comes first because confereCaixa needs it, both as its argument and through panel 6.
  const QDate data = confereData();
  registraVersao();
  const QString vendedor = confereVendedor();
  const QString caixa = confereCaixa(data);
  const auto usuario = confereUsuario(VEnt_Usuario->currentText(), VEnt_Senha->text(), VEnt_Usuario, VEnt_Senha);
  confereEmpresaDoUsuario(VEnt_Usuario->currentText());
  exigeDireitoVenda(usuario.usuario);

  // Every check passed: only now the session and the status bar take the new operator.
  venda_.setPanel(3, vendedor);
  // Panel 3 holds the salesperson's code and panel 4 the name. The coupon routines read panel 3
  // when they close a coupon, so the two must not be swapped.
  venda_.setPanel(4, PNome->text());
  venda_.setPanel(1, caixa);
  venda_.sessao().Caixa = caixa;
  // The session's company changes only here, so confereCaixa above has still searched under the
  // one the session had when the dialog was confirmed.
  venda_.sessao().Empresa = empresaDaSessao();
  venda_.sessao().UsuarioLogado = usuario.usuario;
  informaOperadorImpressora(PNome->text());
  // The file receives the password as confereUsuario returned it in senhaArmazenada, not the text
  // of the field.
  SavedLoginFile(vd::programFolder()).write(vendedor, VEnt_Usuario->currentText(), usuario.senhaArmazenada);
  concluiLogin();
}

QDate TFEntradaB::confereData() {
  const QDate data = QDate::fromString(Edt_DataEntada->text(), QStringLiteral("dd/MM/yyyy"));
  // A complete but impossible day such as 31/02 is refused here too, since the mask checks digits
  // and not the calendar.
  if (!data.isValid()) recusa(QStringLiteral("Data Inválida, favor digitar uma Data Válida"), Edt_DataEntada);
  // Written before the remaining checks because confereCaixa may take the movement date from this
  // panel; it keeps the new date even when a later check refuses.
  venda_.setPanel(6, Edt_DataEntada->text());
  return data;
}

void TFEntradaB::registraVersao() {
  GravaVersoes(venda_.db());
  venda_.screen.Caption = CaptionVersao(venda_.db());
  venda_.atualizaTela();
}

QString TFEntradaB::confereVendedor() {
  const QString vendedor = VVendedor->text().trimmed();
  // The code is searched exactly as it stands in the field, so it depends on VVendedorExit having
  // padded it.
  if (!venda_.db().selectFirst(QStringLiteral("REP_CODIGO"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                               {{QStringLiteral("C"), vendedor}})) {
    recusa(QStringLiteral("Vendedor não Cadastrado,\rFavor informar um já Cadastrado."), VVendedor);
  }
  return vendedor;
}

// The register of the day, within the company this point of sale works for; answers its code.
QString TFEntradaB::confereCaixa(const QDate& data) {
  const QString empresa = venda_.sessao().Empresa;
  const QString entrada = edtcaixa->currentText();
  const QString codigo = pnlPDV->text() + entrada;
  const bool variosCaixas = ::funcoes::LeParametroG(QStringLiteral("4.18.060")) == u"Sim";
  // One parameter drives the last two arguments with opposite values, so exactly one of them is
  // true in a call.
  const auto conferencia =
      confereAberturaCaixa(venda_.db(), empresa, pnlPDV->text(), codigo, data, !variosCaixas, variosCaixas);
  const auto& ultima = conferencia.ultima;
  if (!ultima) {
    // With no opening found, the register is accepted as new. A movement date already set is kept;
    // only an empty one takes the date just confirmed.
    if (venda_.login.DataMovimento.isEmpty()) venda_.login.DataMovimento = venda_.panel(6);
    return codigo;
  }
  // An opening that was found imposes its own date, replacing the typed one as movement date, and
  // does so even when the register is refused below.
  venda_.login.DataMovimento = ultima->data.toString(QStringLiteral("dd/MM/yyyy"));
  if (conferencia.recusa == ConferenciaCaixa::Recusa::OutroCaixaAberto) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Não é possível abrir o caixa nº ") + entrada + QStringLiteral(" pois o caixa nº ") +
        ultima->caixa.mid(1, 2) + QStringLiteral(" não foi fechado.") + u'\r' +
        QStringLiteral("Para abrir um novo caixa é necessário o fechamento do caixa último caixa aberto."));
    // The register still open is selected for the operator: if its code is "102", the list moves
    // to "02".
    const int idx = edtcaixa->findText(ultima->caixa.mid(1, 2));
    if (idx >= 0) edtcaixa->setCurrentIndex(idx);
    focaCaixa();
    // Leaves ativa altogether, so neither the user checks nor the session changes are reached.
    vd::abortSilently();
  }
  if (conferencia.recusa == ConferenciaCaixa::Recusa::EncerradoHoje) {
    // ativa blocked the input on entry; it is released before the box, which the operator has to
    // answer.
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("O Caixa nº ") + codigo + QStringLiteral(" foi encerrado definitivamente por hoje.") +
                       u'\r' + QStringLiteral("É impossível reabrí-lo!"),
                   kTitulo, vd::BoxIcon::Error);
    // Offer the register after the refused one, as the activation does after a closed register.
    edtcaixa->setCurrentIndex(std::min(edtcaixa->currentIndex() + 1, edtcaixa->count() - 1));
    focaCaixa();
    vd::abortSilently();
  }
  return codigo;
}

// With users bound to a company (4.18.231), a user bound to another existing company is refused.
void TFEntradaB::confereEmpresaDoUsuario(const QString& usuario) {
  if (::funcoes::LeParametroG(QStringLiteral("4.18.231")) != u"Sim") return;
  Database& db = venda_.db();
  auto ue = db.selectFirst(QStringLiteral("USE_EMPRESA"), QStringLiteral("FROM USUARIOEMPRESA WHERE USE_USUARIO = :U"),
                           {{QStringLiteral("U"), usuario}});
  // A user without a row in USUARIOEMPRESA is not bound to a company and passes, as does one bound
  // to the company shown.
  if (!ue || asText(ue->value(QStringLiteral("USE_EMPRESA"))) == pnlEmpresa->text()) return;
  auto emp =
      db.selectFirst(QStringLiteral("EMP_CODIGO, EMP_DESCRICAO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                     {{QStringLiteral("E"), ue->value(QStringLiteral("USE_EMPRESA"))}});
  // A binding to a company no longer in EMPRESA does not stop the user.
  if (!emp) return;
  recusa(QStringLiteral("O Venda Balcão está configurado para a empresa ") + pnlEmpresa->text() +
             QStringLiteral(" - ") + VEnt_Empresa->text() +
             QStringLiteral(", mas este usuário somente é permitido logar no sistema com a empresa ") +
             asText(emp->value(QStringLiteral("EMP_CODIGO"))) + QStringLiteral(" - ") +
             asText(emp->value(QStringLiteral("EMP_DESCRICAO"))) + u'.' + u'\r' +
             QStringLiteral("Acesse com outro usuário ou entre em contato com o suporte da Norvik Dovoverarud!"),
         VEnt_Usuario);
}

// The workstation's company when it exists, else the first company of the installation.
QString TFEntradaB::empresaDaSessao() const {
  Database& db = venda_.db();
  const QString configurada = pnlEmpresa->text();
  const auto emp =
      configurada.trimmed().isEmpty()
          ? db.selectFirst(QStringLiteral("EMP_CODIGO"), QStringLiteral("FROM EMPRESA ORDER BY EMP_CODIGO"))
          : db.selectFirst(QStringLiteral("EMP_CODIGO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                           {{QStringLiteral("E"), configurada}});
  // A blank panel selects the lowest EMP_CODIGO, a filled one is looked up by its code; when no
  // row is found the result is an empty string.
  return emp ? asText(emp->value(QStringLiteral("EMP_CODIGO"))) : QString();
}

void TFEntradaB::CANCELARClick() {
  // Set before close(), which delivers the close event at once, so that code running during the
  // closing already sees that an exit was requested.
  SaidaPedida = true;
  close();
}

void TFEntradaB::antesDeSair() {
  if (venda_.estacao().ModeloImpressora == u"DIGIARTE" && venda_.estacao().ImpressoraConectada)
    venda_.devices.impressoras->CloseCif();
}

bool TFEntradaB::eventFilter(QObject* watched, QEvent* e) {
  if (watched == VVendedor) {
    // Focus events are acted on but not consumed: they continue to the base class, and the field
    // still gets its cursor and selection.
    if (e->type() == QEvent::FocusIn) vd::runGuarded([this] { VVendedorEnter(); });
    if (e->type() == QEvent::FocusOut) vd::runGuarded([this] { VVendedorExit(); });
    // F2 presses the search button, so key and mouse share one path; returning true keeps the key
    // from the field.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
      Cons_Vendedor->click();
      return true;
    }
  } else if (watched == VEnt_Usuario && e->type() == QEvent::FocusIn) {
    vd::runGuarded([this] { VEnt_UsuarioEnter(); });
  }
  if (e->type() == QEvent::KeyPress) {
    QComboBox* lista = watched == edtcaixa                                                ? edtcaixa
                       : (watched == VEnt_Usuario || watched == VEnt_Usuario->lineEdit()) ? VEnt_Usuario
                                                                                          : nullptr;
    // A key that teclaSeta handled stops here, otherwise the combo would react to it a second
    // time.
    if (lista && teclaSeta(lista, static_cast<QKeyEvent*>(e)->text())) return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace riziza
