/*
 * Builds the modal notices, questions and input boxes, plus the modeless wait window, and shows
 * them through vd::dialogHost() or vd::messageBox. The two MensagemSistema notices hand a builder
 * to mostraAviso, which makes a fresh dialog each round until it is properly answered. The input
 * boxes return what was typed only when confirmed. The e-mail check at the end uses the same
 * notice to report a bad address.
 */
#include "shared/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/ui/editmask.h"
#include "platform/ui/focuscontroller.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "shared/contexto.h"
#include "shared/parametros.h"

namespace funcoes {

namespace {

// Line break inside message texts; MensagemSistema passes its text through vd::displayText before
// the label gets it.
const QString kCR = QStringLiteral("\r");

// A notice must show even when the database cannot be read (it may be telling just that): then no
// code is asked for.
bool pedeCodigo() {
  if (!contexto().conexao) return false;
  try {
    return ParametroIgual(QStringLiteral("4.18.381"), QStringLiteral("Sim"));
  } catch (const std::exception&) {
    return false;
  }
}

QFont negrito(int pontos) {
  QFont f;
  f.setPointSize(pontos);
  f.setBold(true);
  return f;
}

QLineEdit* caixaCodigo(QWidget* pai, int left, int top) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QStringLiteral("Codigo"));
  e->setGeometry(left, top, 50, 24);
  // Four characters hold a whole CodigoDaHora: two digits of minutes and two of seconds.
  e->setMaxLength(4);
  e->setFrame(false);
  e->setFont(negrito(14));
  return e;
}

QPushButton* botaoOk(vd::SuiteDialog* d, int left, int top) {
  auto* b = new QPushButton(QStringLiteral("OK"), d);
  b->setObjectName(QStringLiteral("BitBtn1"));
  b->setGeometry(left, top, 75, 25);
  b->setDefault(true);
  // mostraAviso goes on only after this result; a notice closed in another way is shown again.
  QObject::connect(b, &QPushButton::clicked, d, [d] { d->done(vd::mrOk); });
  return b;
}

// Shows the notice until it is closed by OK (and, when asked, with the right code).
void mostraAviso(const std::function<QLineEdit*(vd::SuiteDialog&, const QString& codigo, bool comCodigo)>& monta) {
  vd::inputGate().unblock();
  for (;;) {
    // Dialog and code are made anew each round. A wrong answer to "0509" at 14:05:09 that brings
    // the notice back at 14:05:12 must be followed by "0512".
    const QString codigo = CodigoDaHora(vd::clock().now().time());
    const bool comCodigo = pedeCodigo();
    vd::SuiteDialog d;
    d.setWindowTitle(kTituloSistema);
    QLineEdit* caixa = monta(d, codigo, comCodigo);
    const int r = vd::dialogHost().exec(d);
    if (r != vd::mrOk) continue;
    // The parameter is read again after OK: if it has been switched off, or can no longer be read,
    // the notice closes without checking the code.
    if (!pedeCodigo()) return;
    // caixa is null when the parameter was switched on while the notice was open; the loop then
    // goes round and the next dialog has the box. The box belongs to d, so it must be read before
    // this round ends.
    if (caixa && caixa->text() == codigo) return;
  }
}

}  // namespace

QString CodigoDaHora(const QTime& hora) {
  return hora.toString(QStringLiteral("mmss"));
}

void MensagemSistema(const QString& texto) {
  // Capturing by reference works because mostraAviso calls the builder before it returns, while
  // texto is still alive.
  mostraAviso([&](vd::SuiteDialog& d, const QString& codigo, bool comCodigo) -> QLineEdit* {
    d.setFixedSize(600, 250);
    // Two breaks leave an empty line between the message and the request for the code.
    QString t = texto + kCR + kCR;
    if (comCodigo) t += QStringLiteral("Digite ") + codigo + QStringLiteral(" para continuar!");
    d.setDialogText(t);
    auto* l = new QLabel(vd::displayText(t), &d);
    l->setObjectName(QStringLiteral("Label1"));
    l->setGeometry(10, 10, 580, 150);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setFont(negrito(12));
    QLineEdit* caixa = comCodigo ? caixaCodigo(&d, 277, 155) : nullptr;
    botaoOk(&d, 263, 192);
    // The code can be typed at once, and Enter then presses OK, the default button.
    if (caixa) caixa->setFocus();
    return caixa;
  });
}

void MensagemSistemaLista(const QStringList& linhas, Alinhamento alinhamento) {
  mostraAviso([&](vd::SuiteDialog& d, const QString& codigo, bool comCodigo) -> QLineEdit* {
    d.setFixedSize(827, 250);
    QStringList todas;
    // An empty line follows each entry: "A" and "B" become "A", "", "B", "", and the request for
    // the code comes after them.
    for (const QString& l : linhas) todas << l << QString();
    if (comCodigo) todas << QStringLiteral("Digite ") + codigo + QStringLiteral(" para continuar!");
    const QString t = todas.join(u'\n');
    d.setDialogText(t);
    auto* m = new QPlainTextEdit(t, &d);
    m->setObjectName(QStringLiteral("Memo1"));
    m->setGeometry(10, 10, 800, 150);
    m->setReadOnly(true);
    // The memo takes focus neither by Tab nor by click, so the keys go to the code box or the OK
    // button.
    m->setFocusPolicy(Qt::NoFocus);
    m->setFont(negrito(10));
    // defaultTextOption() returns a copy, so the changed option has to be set back on the document
    // to take effect.
    QTextOption opt = m->document()->defaultTextOption();
    opt.setAlignment(alinhamento == Alinhamento::Esquerda  ? Qt::AlignLeft
                     : alinhamento == Alinhamento::Direita ? Qt::AlignRight
                                                           : Qt::AlignHCenter);
    m->document()->setDefaultTextOption(opt);
    QLineEdit* caixa = comCodigo ? caixaCodigo(&d, 390, 160) : nullptr;
    botaoOk(&d, 380, 195);
    return caixa;
  });
}

void MensagemRiziza(const QString& texto, const QString& tipo) {
  vd::inputGate().unblock();
  // Just an upper-case "E" gives the error icon; other values, the empty one included, give the
  // information icon.
  vd::messageBox(texto, kTituloVendaBalcao, tipo == u"E" ? vd::BoxIcon::Error : vd::BoxIcon::Information);
}

QString CaixaEntrada(const QString& titulo, const QString& rotulo, const QString& padrao) {
  return PerguntaEntrada(titulo, rotulo, padrao).value_or(QString());
}

std::optional<QString> PerguntaEntrada(const QString& titulo, const QString& rotulo, const QString& padrao) {
  QDialog d;
  d.setWindowTitle(titulo);
  // A plain QDialog has no setDialogText, so the label's text is attached as a property instead.
  d.setProperty(vd::kDialogTextProperty, rotulo);
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(new QLabel(rotulo, &d));
  auto* valor = new QLineEdit(padrao, &d);
  valor->setObjectName(QStringLiteral("Valor"));
  layout->addWidget(valor);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  layout->addWidget(botoes);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  vd::inputGate().unblock();
  if (vd::dialogHost().exec(d) != QDialog::Accepted) return std::nullopt;
  // The edit is a child of d, so its text is copied out before d is destroyed on return.
  return valor->text();
}

bool PerguntaSimNao(const QString& titulo, const QString& texto, vd::MsgDlgType tipo, bool naoPreSelecionado) {
  vd::inputGate().unblock();
  vd::MessageDialog d(texto, tipo, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, QApplication::activeWindow());
  d.setWindowTitle(titulo);
  if (naoPreSelecionado) d.setActiveButton(d.button(vd::MsgDlgBtn::No));
  // Any result but Yes counts as a no, also when the dialog is closed without pressing a button.
  return vd::dialogHost().exec(d) == vd::mrYes;
}

// Runs a message box and returns its modal result. The default button is found by its result, not
// by its place: with resultadoPadrao = vd::mrNo, the button whose modalResultOf is mrNo becomes
// the active one, and a value that matches no button leaves the dialog's own choice. With traduz
// the title and the button captions are set in Portuguese before the dialog is shown.
int CaixaDialogo(const QString& texto, vd::MsgDlgType tipo, const vd::MsgDlgButtons& botoes, int contextoAjuda,
                 int resultadoPadrao, bool traduz) {
  vd::MessageDialog d(texto, tipo, botoes);
  d.helpContext = contextoAjuda;
  d.setDialogWidth(460);
  for (const auto& [b, pb] : d.buttons())
    if (vd::modalResultOf(b) == resultadoPadrao) d.setActiveButton(pb);
  if (traduz) {
    switch (tipo) {
      case vd::MsgDlgType::Confirmation:
        d.setWindowTitle(kTituloSistema + QStringLiteral(" - Confirmação"));
        break;
      case vd::MsgDlgType::Warning:
        d.setWindowTitle(kTituloSistema + QStringLiteral(" - Aviso"));
        break;
      case vd::MsgDlgType::Error:
        d.setWindowTitle(kTituloSistema + QStringLiteral(" - Erro"));
        break;
      case vd::MsgDlgType::Information:
        d.setWindowTitle(kTituloSistema + QStringLiteral(" - Informação"));
        break;
      // A custom box keeps the title it was built with.
      case vd::MsgDlgType::Custom:
        break;
    }
    const std::pair<vd::MsgDlgBtn, const char*> nomes[] = {
        {vd::MsgDlgBtn::Yes, "&Sim"},       {vd::MsgDlgBtn::No, "&Não"},        {vd::MsgDlgBtn::Cancel, "&Cancelar"},
        {vd::MsgDlgBtn::Abort, "&Abortar"}, {vd::MsgDlgBtn::Retry, "&Repetir"}, {vd::MsgDlgBtn::Ignore, "&Ignorar"},
        {vd::MsgDlgBtn::All, "&Todos"},     {vd::MsgDlgBtn::Help, "A&juda"}};
    // The table is wider than most boxes: d.button() yields null for a button this dialog lacks,
    // and buttons outside the table keep their caption. The "&" marks the shortcut letter.
    for (const auto& [b, nome] : nomes)
      if (QPushButton* pb = d.button(b)) pb->setText(QString::fromUtf8(nome));
    if (QPushButton* sim = d.button(vd::MsgDlgBtn::Yes)) {
      // Sim goes to x = 150 and Não to 150 + 80 = 230, so Sim has to be moved first. Without a Sim
      // button, Não is not moved either.
      sim->move(150, sim->y());
      if (QPushButton* nao = d.button(vd::MsgDlgBtn::No)) nao->move(sim->x() + 80, nao->y());
    }
  }
  return vd::dialogHost().exec(d);
}

// Asks for an option and a text. registro serves both ways: its Bandeira and Autorizacao fill the
// controls at the start, and both are overwritten, trimmed, only on Confirmar. A cancel returns
// false and leaves registro untouched.
bool DialogoEntrada(const QString& titulo, const QString& rotuloValor, TTrCartaoNFce& registro,
                    const QStringList& opcoes, const QString& rotuloOpcao, const QString& mascara, int tamanhoMaximo) {
  vd::SuiteDialog d;
  d.setWindowTitle(titulo);
  const QFontMetrics fm(d.font());
  const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Average width of the 52 letters; with the font height it is the base for the sizes below,
  // given in dialog units (quarters of X, eighths of Y). With X = 6, a width of 174 units is 174 *
  // 6 / 4 = 261 pixels.
  const int X = fm.horizontalAdvance(letras) / 52;
  const int Y = fm.height();
  auto* fc = new vd::FocusController(&d);
  fc->setEnterMovesFocus(true);

  auto* l1 = new QLabel(rotuloOpcao, &d);
  l1->setObjectName(QStringLiteral("LabelOpcao"));
  l1->setFont(negrito(d.font().pointSize()));
  l1->setWordWrap(true);
  l1->setGeometry(8 * X / 4, 8 * Y / 8, 174 * X / 4, l1->sizeHint().height());
  auto* lista = new QComboBox(&d);
  lista->setObjectName(QStringLiteral("Opcoes"));
  lista->addItems(opcoes);
  const int sel = opcoes.indexOf(registro.Bandeira);
  // A brand that is not among the options selects the first one; an empty list selects nothing
  // (-1).
  lista->setCurrentIndex(opcoes.isEmpty() ? -1 : (sel >= 0 ? sel : 0));
  // QRect::bottom() is top + height - 1, so the + 1 gives the first free row below the label and
  // the + 5 is the gap. The controls further down are stacked in the same way, each needing the
  // geometry of the one before it.
  lista->setGeometry(l1->x(), l1->geometry().bottom() + 1 + 5, 174 * X / 4, lista->sizeHint().height());
  auto* l2 = new QLabel(rotuloValor, &d);
  l2->setObjectName(QStringLiteral("LabelValor"));
  l2->setFont(negrito(d.font().pointSize()));
  l2->setWordWrap(true);
  l2->setGeometry(8 * X / 4, lista->geometry().bottom() + 1 + 5, 174 * X / 4, l2->sizeHint().height());
  auto* edit = new vd::MaskEdit(&d);
  edit->setObjectName(QStringLiteral("Valor"));
  if (!mascara.trimmed().isEmpty()) edit->setEditMask(mascara.trimmed() + QStringLiteral(";0;_"));
  // The edit gets a length limit only when there is no mask; with a mask, the length is checked by
  // PedeTextoLimitado after confirming.
  if (tamanhoMaximo > 0 && mascara.trimmed().isEmpty()) edit->setMaxLength(tamanhoMaximo);
  edit->setMaskedText(registro.Autorizacao);
  edit->selectAll();
  edit->setGeometry(l2->x(), l2->geometry().bottom() + 1 + 5, 174 * X / 4, edit->sizeHint().height());
  const int topo = edit->geometry().bottom() + 1 + 15;
  auto* ok = new QPushButton(QStringLiteral("Confirmar"), &d);
  ok->setObjectName(QStringLiteral("Confirmar"));
  ok->setGeometry(38 * X / 4, topo, 60 * X / 4, 14 * Y / 8);
  auto* cancela = new QPushButton(QStringLiteral("Cancelar"), &d);
  cancela->setObjectName(QStringLiteral("Cancelar"));
  cancela->setGeometry(102 * X / 4, topo, 60 * X / 4, 14 * Y / 8);
  QObject::connect(ok, &QPushButton::clicked, &d, [&d] { d.done(vd::mrOk); });
  QObject::connect(cancela, &QPushButton::clicked, &d, [&d] { d.done(vd::mrCancel); });
  fc->setCancelButton(cancela);
  d.setFixedSize(190 * X / 4, cancela->geometry().bottom() + 1 + 13);
  d.setDialogText(rotuloOpcao + u'\n' + rotuloValor);
  if (vd::dialogHost().exec(d) != vd::mrOk) return false;
  registro.Autorizacao = edit->maskedText().trimmed();
  registro.Bandeira = lista->currentText().trimmed();
  return true;
}

// Repeats DialogoEntrada until the text fits in tamanhoMaximo or the operator cancels. Nothing is
// returned to tell the two apart: after a cancel, registro simply equals inicial.
void PedeTextoLimitado(const QString& titulo, const QString& rotuloValor, const QString& rotuloOpcao,
                       const QString& mascara, const TTrCartaoNFce& inicial, int tamanhoMaximo,
                       const QStringList& opcoes, TTrCartaoNFce& registro) {
  for (int passo = 0;; ++passo) {
    // The first round (passo 0) opens the dialog straight away; later ones state the limit first.
    if (passo > 0)
      MensagemSistema(QStringLiteral("Atenção!") + kCR + QStringLiteral("Valor máximo de caracteres permitido é ") +
                      QString::number(tamanhoMaximo) + kCR + QStringLiteral("Por favor verifique!"));
    // Each round starts again from inicial, so a text refused as too long is not offered again.
    registro = inicial;
    if (!DialogoEntrada(titulo, rotuloValor, registro, opcoes, rotuloOpcao, mascara, tamanhoMaximo)) return;
    // With a limit of 6, a text of 6 characters is taken and one of 7 brings the warning and a new
    // round. The size is that of the trimmed text.
    if (registro.Autorizacao.size() <= tamanhoMaximo) return;
  }
}

std::unique_ptr<QWidget> MostraAguarde() {
  // CustomizeWindowHint with only the title hint gives a title bar without a close button, so the
  // operator is not offered a way to close the wait. Having no parent, the window is owned by the
  // returned pointer alone.
  auto w = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  w->setWindowTitle(QStringLiteral("VENDRINO - Posição de Processamento"));
  w->setFixedSize(350, 50);
  auto* l = new QLabel(QStringLiteral("Aguarde... isso pode levar alguns segundos"), w.get());
  l->setGeometry(0, 0, 350, 50);
  l->setAlignment(Qt::AlignCenter);
  l->setFont(negrito(10));
  vd::inputGate().unblock();
  vd::dialogHost().showModeless(*w);
  // The caller goes on to work without returning to the event loop, so pending events are handled
  // here to let the window paint.
  vd::dialogHost().processEvents();
  return w;
}

void MostraTextoNaDica(QWidget* controle) {
  if (!controle) return;
  QString texto;
  // The casts also accept subclasses. A widget of another kind is asked for its "text" property,
  // which reads as empty when it has none.
  if (auto* e = qobject_cast<QLineEdit*>(controle))
    texto = e->text();
  else if (auto* c = qobject_cast<QComboBox*>(controle))
    texto = c->currentText();
  else if (auto* l = qobject_cast<QLabel*>(controle))
    texto = l->text();
  else
    texto = controle->property("text").toString();
  // An empty text removes the tooltip the widget had.
  controle->setToolTip(texto);
}

bool ValidaEmail(const QString& endereco) {
  if (endereco.isEmpty()) return false;
  const int arroba = endereco.indexOf(u'@');
  // Covers both a missing @ (-1) and one with nothing before it (0).
  if (arroba <= 0) return false;
  if (arroba + 1 >= endereco.size()) return false;
  const QChar depois = endereco[arroba + 1];
  if (depois == u'.' || depois == u' ') return false;
  const QString resto = endereco.mid(arroba + 1);
  return resto.indexOf(u'.', 1) > 0;
}

void ValidaEmailCampo(QLineEdit* edit) {
  // An empty or blank field is accepted, so the address stays optional; a caller that requires one
  // must test for that itself.
  if (!edit || edit->text().trimmed().isEmpty() || ValidaEmail(edit->text())) return;
  edit->setFocus();
  edit->selectAll();
  MensagemSistema(QStringLiteral("Atenção!") + kCR + QStringLiteral("Email informado está inválido!") + kCR +
                  QStringLiteral("Por favor verifique."));
  vd::abortSilently();
}

}  // namespace funcoes
