/*
 * Collects a range of invoice numbers and hands it to Inutilizacao to be voided, either from the
 * operator's input or from a request that fills the dialog by itself. Both ways pass through the
 * same click handler, which reads the widgets, shows progress and resets the form when it ends.
 * The automatic way begins with the first show event, so `modo` has to be set before the dialog is
 * shown. The Inutilizacao object belongs to the caller and is shared by reference, including its
 * progress callback and its automatic flag.
 */
#include "nfevendrino/finutilizar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "platform/core/clock.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Restricts typing to digits. The pattern also accepts empty text, so the field can be cleared,
// and the validator is owned by the edit. Returning the edit lets the call be nested in the naming
// call.
QLineEdit* soDigitos(QLineEdit* e) {
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  return e;
}

}  // namespace

TFInutilizar::TFInutilizar(EmissorNFe& emissor, Inutilizacao& inutilizacao, QWidget* parent)
    : QDialog(parent), e_(emissor), inut_(inutilizacao) {
  setObjectName(QStringLiteral("FInutilizar"));
  setWindowTitle(QStringLiteral("VENDRINO - Nota Fiscal Eletrônica - Inutilizar Numeração"));
  LblAmbiente = nomeado(new QLabel(QStringLiteral("Ambiente : Produção"), this), "LblAmbiente");
  LblAmbiente->setEnabled(false);
  CBAno = nomeado(new QComboBox(this), "CBAno");
  // The list bounds the years that can be voided, in the automatic run too, since that run selects
  // its year from these entries.
  for (int ano = 1980; ano <= 2029; ++ano) CBAno->addItem(QString::number(ano));
  // With nothing selected the current text is empty and converts to 0, which BtnInutilizarClick
  // refuses as a missing year.
  CBAno->setCurrentIndex(-1);
  CBAno->setToolTip(QStringLiteral("Escolha o ano da numeração que deseja inutilizar"));
  EdtModelo = nomeado(new QLineEdit(this), "EdtModelo");
  EdtModelo->setMaxLength(2);
  EdtModelo->setToolTip(QStringLiteral("Escolha o modelo da numeração que deseja inutilizar"));
  EdtSerie = nomeado(soDigitos(new QLineEdit(this)), "EdtSerie");
  EdtSerie->setMaxLength(3);
  EdtSerie->setToolTip(QStringLiteral("Escolha a série da numeração que deseja inutilizar"));
  EdtNumInicial = nomeado(soDigitos(new QLineEdit(this)), "EdtNumInicial");
  EdtNumFinal = nomeado(soDigitos(new QLineEdit(this)), "EdtNumFinal");
  MJustificativa = nomeado(new QPlainTextEdit(this), "MJustificativa");
  BtnInutilizar = nomeado(new QPushButton(QStringLiteral("Inutilizar Faixa de Numeração"), this), "BtnInutilizar");
  BtnInutilizar->setToolTip(BtnInutilizar->text());
  PMensagem = nomeado(new QLabel(QStringLiteral("Aguarde comunicando com Servidor Sefaz..."), this), "PMensagem");
  PMensagem->hide();
  auto* rotulo = nomeado(new QLabel(QStringLiteral("Informe acima: Ano, modelo, série, os números inicial e final da "
                                                   "faixa e a \r\njustificativa para ser inutilizada. "),
                                    this),
                         "Label6");
  Timer1 = nomeado(new QTimer(this), "Timer1");
  // Started only at the end of the automatic run, where its single shot accepts the dialog.
  Timer1->setInterval(200);
  Timer1->setSingleShot(true);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Ano"), CBAno);
  form->addRow(QStringLiteral("Modelo"), EdtModelo);
  form->addRow(QStringLiteral("Série"), EdtSerie);
  form->addRow(QStringLiteral("Número Inicial"), EdtNumInicial);
  form->addRow(QStringLiteral("Número Final"), EdtNumFinal);
  form->addRow(QStringLiteral("Justificativa"), MJustificativa);
  auto* l = new QVBoxLayout(this);
  l->addWidget(LblAmbiente);
  l->addLayout(form);
  l->addWidget(rotulo);
  l->addWidget(PMensagem);
  l->addWidget(BtnInutilizar);

  connect(BtnInutilizar, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnInutilizarClick(); }); });
  connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
  EdtModelo->installEventFilter(this);
  EdtSerie->installEventFilter(this);
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
}

// Fills in the model whenever its field gains focus, replacing what was there: 65 for type "NC",
// 55 otherwise. On leaving the series field its number is padded to three digits, so "7" becomes
// "007"; a blank series stays blank. The events still go on to the base class, so the edits handle
// focus as usual.
bool TFInutilizar::eventFilter(QObject* o, QEvent* ev) {
  if (o == EdtModelo && ev->type() == QEvent::FocusIn)
    EdtModelo->setText(e_.argumentos.TipoNota == u"NC" ? QStringLiteral("65") : QStringLiteral("55"));
  if (o == EdtSerie && ev->type() == QEvent::FocusOut && !EdtSerie->text().trimmed().isEmpty())
    EdtSerie->setText(QStringLiteral("%1").arg(EdtSerie->text().trimmed().toInt(), 3, 10, QLatin1Char('0')));
  return QDialog::eventFilter(o, ev);
}

void TFInutilizar::showEvent(QShowEvent* ev) {
  QDialog::showEvent(ev);
  if (mostrado_) return;
  // Set before FormShow runs, so that another show event, even one arriving during that call,
  // cannot start the automatic voiding twice.
  mostrado_ = true;
  vd::runGuarded([this] { FormShow(); });
}

void TFInutilizar::FormShow() {
  LblAmbiente->setText(e_.opcoes.producao ? QStringLiteral("Ambiente: Produção")
                                          : QStringLiteral("Ambiente: Homologação"));
  pcdInutilizaAutomatico();
}

// Does nothing for the operator's dialog. Otherwise it puts the prepared request into the widgets
// and presses the button in code, so the automatic run takes the same path as a manual one.
void TFInutilizar::pcdInutilizaAutomatico() {
  if (modo.trimmed().isEmpty()) return;
  // Must precede the click: limpa reads this flag to leave the focus alone.
  inut_.automatico = true;
  const PedidoInutilizacao p = inut_.PedidoAutomatico();
  CBAno->setCurrentIndex(CBAno->findText(QString::number(p.ano)));
  EdtModelo->setText(QString::number(p.modelo));
  EdtSerie->setText(QString::number(p.serie));
  EdtNumInicial->setText(p.numeroInicial);
  EdtNumFinal->setText(p.numeroFinal);
  MJustificativa->setPlainText(p.justificativa);
  BtnInutilizarClick();
  // The click has already finished and cleared the form here. The dialog closes from the event
  // loop about 200 ms later, not from within its own show event.
  Timer1->start();
}

// Returns the form to its empty state after each click, whatever the outcome, and enables the
// button again.
void TFInutilizar::limpa() {
  PMensagem->hide();
  BtnInutilizar->setEnabled(true);
  CBAno->setCurrentIndex(-1);
  for (QLineEdit* e : {EdtModelo, EdtSerie, EdtNumInicial, EdtNumFinal}) e->clear();
  MJustificativa->clear();
  if (!inut_.automatico) CBAno->setFocus();
}

void TFInutilizar::BtnInutilizarClick() {
  PMensagem->setText(QStringLiteral("Aguarde comunicando com Servidor Sefaz..."));
  PMensagem->show();
  BtnInutilizar->setEnabled(false);
  // The request is a copy of the fields, so it does not depend on the form that limpa clears
  // afterwards. Model and series become numbers, with 0 for blank text; the range limits stay as
  // text.
  PedidoInutilizacao p;
  p.ano = CBAno->currentText().toInt();
  p.modelo = EdtModelo->text().trimmed().toInt();
  p.serie = EdtSerie->text().trimmed().toInt();
  p.numeroInicial = EdtNumInicial->text();
  p.numeroFinal = EdtNumFinal->text();
  p.justificativa = MJustificativa->toPlainText();
  // The voiding tells its steps on the progress line while this click lasts.
  inut_.progresso = [this](const QString& texto) { PMensagem->setText(texto); };
  // Runs on every exit, exceptions included. The callback is dropped first because it captures
  // this dialog, while the Inutilizacao object may live longer.
  struct Limpa {
    TFInutilizar* f;
    ~Limpa() {
      f->inut_.progresso = nullptr;
      f->limpa();
    }
  } limpa{this};
  // The year is the only field checked here; the others go to Inutilizar as read.
  if (p.ano == 0) {
    funcoes::MensagemSistema(QStringLiteral("Atenção!\rInforme o ano da numeração."));
    return;
  }
  inut_.Inutilizar(p);
}

}  // namespace nfevendrino
