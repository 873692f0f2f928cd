/*
 * Lets the operator hand an open sale form over to another salesperson and cash register. prepara
 * shows the window and loads its settings through FormActivate; after that, focus events caught in
 * eventFilter keep the register list and the name label up to date. Confirming ends in confirma,
 * whether by a click on Sair or by Enter. It makes its checks first and only then writes to the
 * sale's panels 1, 3 and 4, the session and the shared context. Refusals depend on
 * vd::abortSilently not returning, so the handlers that can refuse run inside vd::runGuarded.
 */
#include "riziza/vendedor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa.h"
#include "riziza/consrepresentanteb.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

// Only builds widgets; settings and list entries come later, in FormActivate. The sale form is
// both Qt parent and stored reference, so it must outlive the dialog.
TFVendedor::TFVendedor(TFVendaRiziza& venda) : QDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FVendedor"));
  setWindowTitle(QStringLiteral("[0963] VENDRINO - Vendedor"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* g = new QGridLayout(this);
  VVendedor = new QLineEdit(this);
  VVendedor->setObjectName(QStringLiteral("VVendedor"));
  // Four optional digits: text() leaves out the blanks, so a half-filled field gives "12" and an
  // untouched one gives an empty string.
  VVendedor->setInputMask(QStringLiteral("9999;_"));
  Cons_Vendedor = new QPushButton(QStringLiteral("..."), this);
  Cons_Vendedor->setObjectName(QStringLiteral("Cons_Vendedor"));
  // A mouse click must not take focus from the code field, or VVendedorExit would run before the
  // lookup opens. The policy stops clicks and Tab but not the setFocus() calls made for Ctrl+C.
  Cons_Vendedor->setFocusPolicy(Qt::NoFocus);
  PNome = new QLabel(this);
  PNome->setObjectName(QStringLiteral("PNome"));
  Label5 = new QLabel(QStringLiteral("0"), this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setStyleSheet(QStringLiteral("color:blue; font-weight:bold"));
  edtcaixa = new QComboBox(this);
  edtcaixa->setObjectName(QStringLiteral("edtcaixa"));
  Sair = new QPushButton(QStringLiteral("Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  Sair->setToolTip(QStringLiteral("Sair"));
  g->addWidget(new QLabel(QStringLiteral("&Código"), this), 0, 0);
  g->addWidget(VVendedor, 0, 1);
  g->addWidget(Cons_Vendedor, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Nome"), this), 1, 0);
  g->addWidget(PNome, 1, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("PDV"), this), 2, 0);
  g->addWidget(Label5, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Caixa"), this), 3, 0);
  g->addWidget(edtcaixa, 3, 1);
  g->addWidget(Sair, 4, 1);
  connect(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
  connect(Cons_Vendedor, &QPushButton::clicked, this, [this] { Cons_VendedorClick(); });
  VVendedor->installEventFilter(this);
  edtcaixa->installEventFilter(this);
}

void TFVendedor::prepara() {
  show();
  vd::runGuarded([this] { FormActivate(); });
}

// A register code is one PDV character followed by two digits, so "003" yields "03" and selects
// index 2. If the list has no such entry, the selection stays as it is.
void TFVendedor::selecionaCaixaEmUso() {
  const int idx = edtcaixa->findText(venda_.panel(1).mid(1, 2));
  if (idx >= 0) edtcaixa->setCurrentIndex(idx);
}

void TFVendedor::FormActivate() {
  Database& db = venda_.db();
  auto inf = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM INF_CLIENTE"));
  // Becomes false only when a row exists and its text is exactly "False"; an empty table leaves it
  // true. When true, Enter confirms from the fields; when false, it moves to the next one.
  mudarCampo_ = !(inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False");
  Sair->setDefault(mudarCampo_);
  // Clearing first keeps a repeated call from doubling the nine entries "01" to "09".
  edtcaixa->clear();
  for (int i = 1; i <= 9; ++i) edtcaixa->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
  selecionaCaixaEmUso();
  // Offline, the list is locked exactly when the station has no PDV identification. Online, an
  // identification other than "0" or blank unlocks it, and otherwise parameter 4.18.060 decides. A
  // station identified as "0" can therefore choose a register offline, but online only with "Sim".
  if (venda_.estacao().ModoOffLine) {
    Label5->setText(venda_.estacao().IdentificacaoPDV.isEmpty() ? QStringLiteral("0")
                                                                : venda_.estacao().IdentificacaoPDV);
    edtcaixa->setEnabled(!venda_.estacao().IdentificacaoPDV.isEmpty());
  } else if (venda_.estacao().IdentificacaoPDV != u"0" && !venda_.estacao().IdentificacaoPDV.trimmed().isEmpty()) {
    Label5->setText(venda_.estacao().IdentificacaoPDV);
    edtcaixa->setEnabled(true);
  } else {
    Label5->setText(QStringLiteral("0"));
    edtcaixa->setEnabled(::funcoes::LeParametroG(QStringLiteral("4.18.060")) == u"Sim");
  }
}

// Clears the name while the code may change, and puts the list back on the register in use,
// dropping a choice not yet confirmed.
void TFVendedor::VVendedorEnter() {
  PNome->clear();
  selecionaCaixaEmUso();
}

// Pads the code to the four digits used in the search, so "12" becomes "0012". An unknown code
// just blanks the name here; the refusal comes in confirma.
void TFVendedor::VVendedorExit() {
  QString codigo = VVendedor->text().trimmed();
  if (codigo.isEmpty()) return;
  bool ok = false;
  const int n = codigo.toInt(&ok);
  if (ok) codigo = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
  VVendedor->setText(codigo);
  auto rep = venda_.db().selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                                     {{QStringLiteral("C"), codigo}});
  PNome->setText(rep ? asText(rep->value(QStringLiteral("REP_NOME"))) : QString());
}

bool teclaSetaMini(const TFVendaRiziza& venda, QComboBox* lista, const QString& tecla) {
  const auto& m = venda.mini;
  if (!venda.estacao().MiniTeclado || tecla.isEmpty()) return false;
  const QString t = tecla.toUpper();
  int passo = 0;
  if (!m.TeclaSetaEsquerda.isEmpty() && t == m.TeclaSetaEsquerda.toUpper())
    passo = -1;
  else if (!m.TeclaSetaDireita.isEmpty() && t == m.TeclaSetaDireita.toUpper())
    passo = 1;
  if (passo == 0) return false;
  // At either end the list stays put but the key still counts as handled: index 0 with the left
  // key gives -1, which is skipped, and the result is true.
  const int idx = lista->currentIndex() + passo;
  if (idx >= 0 && idx < lista->count()) lista->setCurrentIndex(idx);
  return true;
}

void TFVendedor::Cons_VendedorClick() {
  // No name is looked up here. VVendedorExit does that when the field loses focus, or when
  // confirma runs while the field still has it.
  VVendedor->setText(ConsultaRepresentante(venda_, this, mostraConsulta));
  VVendedor->setFocus();
}

void TFVendedor::SairClick() {
  vd::runGuarded([this] { confirma(); });
}

void TFVendedor::confirma() {
  Database& db = venda_.db();
  // Enter confirms without leaving the salesperson field: the code typed there is completed and named
  // as leaving the field would.
  if (focusWidget() == VVendedor) VVendedorExit();
  const QString vendedor = VVendedor->text().trimmed();
  // Nothing is written until every check has passed: a refused salesperson leaves the register
  // in use as it was.
  if (!db.selectFirst(QStringLiteral("REP_CODIGO"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                      {{QStringLiteral("C"), vendedor}})) {
    ::funcoes::MensagemSistema(QStringLiteral("Vendedor não Cadastrado,\rFavor informar um já Cadastrado."));
    // Focus has to move before the abort, since nothing after it runs.
    VVendedor->setFocus();
    vd::abortSilently();
  }
  const QString empresa = venda_.sessao().Empresa;
  const QString entrada = edtcaixa->currentText();
  // PDV "0" and entry "03" give "003", the form that selecionaCaixaEmUso takes apart again.
  const QString codigo = Label5->text() + entrada;
  const QDate data = QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy"));
  const bool variosCaixas = ::funcoes::LeParametroG(QStringLiteral("4.18.060")) == u"Sim";
  // Shared ending for both register refusals: it opens the input gate ahead of the message box,
  // then picks a field that can take focus, as a disabled list cannot. It does not return to the
  // checks.
  auto recusa = [&](const QString& texto) {
    vd::inputGate().unblock();
    vd::messageBox(texto, QStringLiteral("Venda Balcão"), vd::BoxIcon::Error);
    if (edtcaixa->isEnabled())
      edtcaixa->setFocus();
    else
      VVendedor->setFocus();
    vd::abortSilently();
  };
  if (!variosCaixas) {
    if (auto ultima = ultimaAbertura(db, QStringLiteral("CXLA_EMPRESA = :E"), {{QStringLiteral("E"), empresa}})) {
      // Refuses a different register of the same PDV while the one returned here is still open.
      // With PDV "0" and "002" open, "03" is refused and "02" passes; an open "102" does not
      // count, as it starts with another PDV.
      if (!ultima->fechado && ultima->caixa.startsWith(Label5->text()) && ultima->caixa.mid(1, 2) != entrada) {
        // entrada was read before the list moves, so the message still names the register the
        // operator picked.
        const int idx = edtcaixa->findText(ultima->caixa.mid(1, 2));
        if (idx >= 0) edtcaixa->setCurrentIndex(idx);
        recusa(QStringLiteral("Não é possível abrir o caixa nº ") + entrada + QStringLiteral(" pois o caixa nº ") +
               ultima->caixa.mid(1, 2) + QStringLiteral(" não foi fechado.") + u'\r' +
               QStringLiteral("Para abrir um novo caixa é necessário o fechamento do caixa último caixa aberto."));
      }
      const auto doDia = ultimaAbertura(db, QStringLiteral("CXLA_EMPRESA = :E AND CXLA_DATA = :D"),
                                        {{QStringLiteral("E"), empresa}, {QStringLiteral("D"), data}});
      const QString guardado = doDia ? doDia->caixa : QString();
      const bool usadoHoje =
          db.selectFirst(QStringLiteral("CXLA_CAIXA"),
                         QStringLiteral("FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_DATA = :D "
                                        "AND CXLA_CAIXA = :C"),
                         {{QStringLiteral("E"), empresa}, {QStringLiteral("D"), data}, {QStringLiteral("C"), codigo}})
              .has_value();
      // A register already used on the panel's date passes only if it is the one returned for that
      // day. If "001" has a row but the day's opening is "002", choosing "001" is refused.
      if (usadoHoje && guardado != codigo) {
        // The step stops at the last entry: from index 8 the minimum of 9 and 8 stays 8.
        edtcaixa->setCurrentIndex(std::min(edtcaixa->currentIndex() + 1, edtcaixa->count() - 1));
        recusa(QStringLiteral("O Caixa nº ") + codigo + QStringLiteral(" foi encerrado definitivamente por hoje.") +
               u'\r' + QStringLiteral("É impossível reabrí-lo!"));
      }
    }
  }
  venda_.setPanel(3, vendedor);
  venda_.setPanel(4, PNome->text());
  venda_.setPanel(1, codigo);
  // Read back from panel 1, so it must follow the setPanel call above; the shared context then
  // copies the session.
  venda_.sessao().Caixa = venda_.panel(1);
  ::funcoes::contexto().Caixa = venda_.sessao().Caixa;  // the common routines work on the new register
  if (venda_.estacao().ModeloImpressora == u"EPSON" && venda_.estacao().OperadorNaEntrada &&
      venda_.estacao().ImpressoraConectada) {
    venda_.operadorEpson(PNome->text());
    // Copied right after the operator call, so that the result stays available on the dialog once
    // it is accepted.
    RetornoOperador = venda_.dev.RetornoEpson;
  }
  accept();
}

void TFVendedor::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) return;  // the only way out is a confirmation
  // QDialog would reject on Escape, closing without a confirmation.
  if (e->key() == Qt::Key_Escape) return;
  if (e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier)) {
    Cons_Vendedor->setFocus();
    return;
  }
  // Seen here when the focused widget leaves Enter unhandled, as the code field and the list do. A
  // focused button clicks itself, being auto-default inside a dialog.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!mudarCampo_)
      focusNextChild();
    else
      Sair->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Close requests are ignored until accept() in confirma has set the result.
void TFVendedor::closeEvent(QCloseEvent* e) {
  if (result() == QDialog::Accepted)
    e->accept();
  else
    e->ignore();
}

// Returning true withholds a key from the field. Focus events run their handler and still go on to
// the widget, which needs them for its own cursor and selection.
bool TFVendedor::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    if (watched == VVendedor) vd::runGuarded([this] { VVendedorEnter(); });
    if (watched == edtcaixa) selecionaCaixaEmUso();
  } else if (e->type() == QEvent::FocusOut && watched == VVendedor) {
    vd::runGuarded([this] { VVendedorExit(); });
  } else if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The form sees Ctrl+C before its fields: the salesperson field would take it as a copy.
    if (k->key() == Qt::Key_C && (k->modifiers() & Qt::ControlModifier)) {
      Cons_Vendedor->setFocus();
      return true;
    }
    if (watched == VVendedor && k->key() == Qt::Key_F2) {
      Cons_Vendedor->click();
      return true;
    }
    if (watched == edtcaixa && teclaSetaMini(venda_, edtcaixa, k->text())) return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace riziza
