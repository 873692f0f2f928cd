/*
 * Writes a correction letter for an invoice and shows the letters already stored. CartaCorrecao
 * does the sending and the reading; cartas_ is the list last read, and row i of the grid stands
 * for cartas_[i]. Seq refreshes both together, at the start and after each attempt to send.
 * Viewing, printing and e-mailing are left to the callbacks consulta, imprime and enviaEmail, and
 * one that is not set is passed over.
 */
#include "nfevendrino/fcartacorrecaoeletronica.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "platform/ui/guard.h"

namespace nfevendrino {

TFCartaCorrecaoEletronica::TFCartaCorrecaoEletronica(EmissorNFe& emissor, CartaCorrecao& carta, QWidget* parent)
    : QDialog(parent), e_(emissor), carta_(carta) {
  setObjectName(QStringLiteral("FCartaCorrecaoEletronica"));
  setWindowTitle(QStringLiteral("[001243] VENDRINO - Carta de Correção Eletrônica"));
  auto* aviso = nomeado(
      new QLabel(QStringLiteral("A Carta de Correção é disciplinada pelo § 1º-A do art. 7º do Convênio S/N, de 15 de "
                                "dezembro de 1970 e pode ser utilizada para regularização de erro \n"
                                "ocorrido na emissão de documento fiscal, desde que o erro não esteja relacionado "
                                "com:\n"
                                "\tI - as variáveis que determinam o valor do imposto tais como: base de cálculo, "
                                "alíquota, diferença de preço, quantidade, valor da operação ou \n"
                                "da prestação;\n"
                                "\tII- a correção de dados cadastrais que implique mudança do remetente ou do "
                                "destinatário;\n"
                                "\tIII - a data de emissão ou de saída."),
                 this),
      "MemoAviso");
  aviso->setStyleSheet(QStringLiteral("color: red"));
  aviso->setWordWrap(true);
  PageControl = nomeado(new QTabWidget(this), "PageControl");

  // Made without a parent because addTab takes the page over; the widgets on it belong to the
  // page.
  auto* envio = new QWidget;
  pnlSequencia = nomeado(new QLabel(envio), "pnlSequencia");
  mmoCorrecao = nomeado(new QPlainTextEdit(envio), "mmoCorrecao");
  lblCaracteres = nomeado(new QLabel(QStringLiteral("Caracteres: 0..1000"), envio), "lblCaracteres");
  btnEnviar = nomeado(new QPushButton(QStringLiteral("Enviar"), envio), "btnEnviar");
  btnCancelar = nomeado(new QPushButton(QStringLiteral("Sair"), envio), "btnCancelar");
  // Enter must not send the letter through a default button.
  for (QPushButton* b : {btnEnviar, btnCancelar}) b->setAutoDefault(false);
  auto* le = new QVBoxLayout(envio);
  auto* seq = new QHBoxLayout;
  seq->addWidget(new QLabel(QStringLiteral("Sequência"), envio));
  seq->addWidget(pnlSequencia);
  seq->addStretch();
  le->addLayout(seq);
  le->addWidget(new QLabel(
      QStringLiteral("Entre com a carta de correção a ser enviada. (Obs.: No mínimo 15 caracteres)"), envio));
  le->addWidget(mmoCorrecao);
  le->addWidget(new QLabel(QStringLiteral("Mínimo de 15 Caracteres, Máximo de 1000"), envio));
  le->addWidget(lblCaracteres);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnEnviar);
  botoes->addWidget(btnCancelar);
  le->addLayout(botoes);
  PageControl->addTab(envio, QStringLiteral("Carta de Correção Eletrônica"));

  auto* historico = new QWidget;
  GridHistorico = nomeado(new QTableWidget(0, 4, historico), "GridHistorico");
  GridHistorico->setHorizontalHeaderLabels({QStringLiteral("Sequência"), QStringLiteral("Data Envio"),
                                            QStringLiteral("Hora de Envio"), QStringLiteral("Protocolo")});
  GridHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With this policy the grid's own actions form its context menu, so addAction below is all an
  // entry needs.
  GridHistorico->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Each entry pairs a menu text with the method it runs. The methods must share one signature,
  // since the list is deduced as pairs of a single type.
  for (const auto& [texto, f] :
       {std::pair{"Consultar Carta de Correção", &TFCartaCorrecaoEletronica::ConsultarCartadeCorreo1Click},
        std::pair{"Imprimir Carta de Correção", &TFCartaCorrecaoEletronica::ImprimirCartadeCorreo1Click},
        std::pair{"Enviar Email", &TFCartaCorrecaoEletronica::EnviarEmail1Click}}) {
    auto* a = new QAction(QString::fromUtf8(texto), GridHistorico);
    GridHistorico->addAction(a);
    // `f = f` copies the method pointer into the handler, which runs long after the loop's binding
    // is gone.
    connect(a, &QAction::triggered, this, [this, f = f] { vd::runGuarded([this, f] { (this->*f)(); }); });
  }
  mmoHistorico = nomeado(new QPlainTextEdit(historico), "mmoHistorico");
  mmoHistorico->setReadOnly(true);
  auto* lh = new QVBoxLayout(historico);
  lh->addWidget(GridHistorico);
  lh->addWidget(new QLabel(QStringLiteral("Correção:"), historico));
  lh->addWidget(mmoHistorico);
  PageControl->addTab(historico, QStringLiteral("Histórico"));

  pnlProtocolo = nomeado(new QLabel(QStringLiteral("Protocolo: "), this), "pnlProtocolo");
  pnlDataHora = nomeado(new QLabel(QStringLiteral("Data e Hora de Autorização:"), this), "pnlDataHora");
  auto* l = new QVBoxLayout(this);
  l->addWidget(aviso);
  l->addWidget(PageControl);
  l->addWidget(new QLabel(QStringLiteral("Última Carta de Correção Eletrônica Autorizada"), this));
  l->addWidget(pnlProtocolo);
  l->addWidget(pnlDataHora);

  // Setting the cut text signals again, and the nested run ends because the length now fits. A
  // text of 1200 characters ends at 1000, and the counter reads "Caracteres: 1000..1000".
  connect(mmoCorrecao, &QPlainTextEdit::textChanged, this, [this] {
    // At most 1000 characters.
    if (mmoCorrecao->toPlainText().size() > 1000) mmoCorrecao->setPlainText(mmoCorrecao->toPlainText().left(1000));
    lblCaracteres->setText(QStringLiteral("Caracteres: ") + QString::number(mmoCorrecao->toPlainText().size()) +
                           QStringLiteral("..1000"));
  });
  connect(btnEnviar, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { btnEnviarClick(); }); });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before the first Seq, so that the row selected there already fills the memo. It also
  // fires when only the column changes, which just sets the same text again.
  connect(GridHistorico, &QTableWidget::currentCellChanged, this, [this] {
    const auto c = selecionada();
    mmoHistorico->setPlainText(c ? c->correcao : QString());
  });
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
  // Comes last, as it fills widgets and relies on the connections made above.
  Seq();
}

void TFCartaCorrecaoEletronica::Seq() {
  // The list is replaced before the grid is touched, because changing the row count can move the
  // current cell, and the handler of that signal reads cartas_.
  cartas_ = carta_.Cartas();
  GridHistorico->setRowCount(int(cartas_.size()));
  for (int i = 0; i < cartas_.size(); ++i) {
    const auto& c = cartas_[i];
    const QStringList valores{QString::number(c.sequencia), c.data.toString(QStringLiteral("dd/MM/yyyy")),
                              c.hora.toString(QStringLiteral("HH:mm:ss")), c.protocolo};
    // The table owns its items and deletes the one replaced, so refilling a row does not leak.
    for (int j = 0; j < valores.size(); ++j) GridHistorico->setItem(i, j, new QTableWidgetItem(valores[j]));
  }
  // Without letters the next number is 1, and the two labels of the last authorised letter keep
  // their bare captions.
  if (cartas_.isEmpty()) {
    pnlSequencia->setText(QStringLiteral("1"));
  } else {
    // The last element is taken as the latest letter, so Cartas has to deliver them in ascending
    // sequence: after 1, 2 and 3 the label shows 4.
    const auto& ultima = cartas_.last();
    pnlSequencia->setText(QString::number(ultima.sequencia + 1));
    pnlProtocolo->setText(QStringLiteral("Protocolo: ") + ultima.protocolo);
    pnlDataHora->setText(QStringLiteral("Data e Hora de Autorização: ") +
                         ultima.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                         ultima.hora.toString(QStringLiteral("HH:mm:ss")));
    GridHistorico->setCurrentCell(int(cartas_.size()) - 1, 0);
  }
  mmoCorrecao->setFocus();
}

void TFCartaCorrecaoEletronica::LimpaMemo() {
  mmoCorrecao->clear();
  lblCaracteres->setText(QStringLiteral("Caracteres: 0..1000"));
}

void TFCartaCorrecaoEletronica::btnEnviarClick() {
  // Both buttons are off during the sending, so that a press handled meanwhile neither sends the
  // letter twice nor closes the dialog.
  btnEnviar->setEnabled(false);
  btnCancelar->setEnabled(false);
  // The label is the source of the sequence number, not just its display. Its text must stay a
  // bare number, since toInt gives 0 for anything else.
  const auto carta = carta_.Enviar(pnlSequencia->text().toInt(), mmoCorrecao->toPlainText());
  btnEnviar->setEnabled(true);
  btnCancelar->setEnabled(true);
  if (!carta) {
    // Nothing recorded: the text stays for another try, the number shown is the next one stored.
    Seq();
    return;
  }
  LimpaMemo();
  // Refreshed before the callbacks, so the history already lists the new letter while it is
  // printed or mailed. They receive the letter that Enviar returned, not an element of cartas_.
  Seq();
  if (imprime) imprime(*carta);
  if (enviaEmail) enviaEmail(*carta);
}

// The row is -1 when nothing is current, and it can exceed the list while Seq is between replacing
// the list and resizing the grid. A letter without an access key counts as no selection, so the
// memo stays blank and the menu does nothing for it. The result is a copy and stays valid if Seq
// replaces the list while a callback uses it.
std::optional<CartaCorrecaoNFe> TFCartaCorrecaoEletronica::selecionada() const {
  const int linha = GridHistorico->currentRow();
  if (linha < 0 || linha >= cartas_.size() || cartas_[linha].chaveAcesso.trimmed().isEmpty()) return std::nullopt;
  return cartas_[linha];
}

// Like the two menu handlers after it, this does nothing and tells nothing when no letter is
// selected or the callback is not set.
void TFCartaCorrecaoEletronica::ConsultarCartadeCorreo1Click() {
  if (const auto c = selecionada(); c && consulta) consulta(*c);
}

void TFCartaCorrecaoEletronica::ImprimirCartadeCorreo1Click() {
  if (const auto c = selecionada(); c && imprime) imprime(*c);
}

void TFCartaCorrecaoEletronica::EnviarEmail1Click() {
  if (const auto c = selecionada(); c && enviaEmail) enviaEmail(*c);
}

}  // namespace nfevendrino
