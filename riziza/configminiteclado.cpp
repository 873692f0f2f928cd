/*
 * Edits the mini-keyboard map with one field per entry of the key table, so that one index serves
 * both kLinhas and campos. The constructor builds the fields and carrega fills them from the file;
 * eventFilter then stores single keys and hands Enter in a barcode field to saiCodigoProduto.
 * Every result given to done goes through FormClose, which checks the commands and has grava write
 * the file; the dialog closes only when both succeed.
 */
#include "riziza/configminiteclado.h"

#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "platform/core/cp1252.h"
#include "platform/ui/guard.h"
#include "riziza/miniteclado.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

const auto kLinhas = teclasMiniTeclado();
constexpr int kComandos = kComandosMiniTeclado;

// The order of the lines in the file: the commands, the four shortcut keys, then the four barcodes.
QList<int> ordemArquivo() {
  QList<int> ordem;
  for (int i = 0; i < kComandos; ++i) ordem << i;
  // Past the commands, keys and barcodes alternate, so a step of 2 picks one kind: with 18
  // commands and 26 fields the keys are 18, 20, 22, 24 and the barcodes 19, 21, 23, 25.
  for (int i = kComandos; i < int(kLinhas.size()); i += 2) ordem << i;
  for (int i = kComandos + 1; i < int(kLinhas.size()); i += 2) ordem << i;
  return ordem;
}

}  // namespace

TFConfigMiniTeclado::TFConfigMiniTeclado(TFVendaRiziza& venda, QWidget* parent)
    : vd::SuiteDialog(parent), venda_(venda) {
  setObjectName(QStringLiteral("FConfigMiniTeclado"));
  setWindowTitle(QStringLiteral("VENDRINO - Configuração de Mini Teclado"));
  auto* topo = new QVBoxLayout(this);
  auto* grade = new QGridLayout;
  topo->addLayout(grade);
  for (int i = 0; i < int(kLinhas.size()); ++i) {
    const TeclaMiniTeclado& l = kLinhas[i];
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(l.campo));
    e->setMaxLength(l.tamanho);
    e->installEventFilter(this);
    campos << e;
    // Two columns of nine commands, the shortcuts in a third.
    const int linha = i < kComandos ? i % 9 : (i - kComandos) / 2;
    // Command 10 goes to row 1, column 2. Shortcut key 20 goes to row 1, column 4, and its
    // barcode, field 21, to column 6 of the same row; each edit sits one column right of its
    // label.
    const int coluna = i < kComandos ? (i / 9) * 2 : 4 + (i - kComandos) % 2 * 2;
    grade->addWidget(new QLabel(QString::fromUtf8(l.rotulo), this), linha, coluna);
    grade->addWidget(e, linha, coluna + 1);
  }
  btnOk = new QPushButton(QStringLiteral("&OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  topo->addWidget(btnOk);
  vd::connectGuarded(btnOk, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrOk); });
  closeResult = vd::mrOk;
  // Needs the loop above finished, since it fills campos by index.
  carrega();
  campos.front()->setFocus();
}

QLineEdit* TFConfigMiniTeclado::campo(const char* nome) const {
  return findChild<QLineEdit*>(QString::fromLatin1(nome));
}

void TFConfigMiniTeclado::carrega() {
  QFile f(arquivoMiniTeclado());
  if (!f.open(QIODevice::ReadOnly)) return;
  for (const QString& linha : linhasMiniTeclado(f.readAll())) {
    // The distance of t from the start of kLinhas is the field's index, so teclaDaLinha must
    // return an entry of that same table, not a copy. Lines it does not recognise are kept for
    // grava to write back.
    if (const TeclaMiniTeclado* t = teclaDaLinha(linha))
      campos[int(t - kLinhas.data())]->setText(valorDaLinha(*t, linha));
    else if (!linha.trimmed().isEmpty() && linha != u"[CONFIGURACAO]")
      outras_ << linha;
  }
}

bool TFConfigMiniTeclado::eventFilter(QObject* alvo, QEvent* evento) {
  auto* e = qobject_cast<QLineEdit*>(alvo);
  const int i = e ? int(campos.indexOf(e)) : -1;
  if (i < 0 || evento->type() != QEvent::KeyPress) return vd::SuiteDialog::eventFilter(alvo, evento);
  const auto* k = static_cast<QKeyEvent*>(evento);
  const bool codigo = kLinhas[i].tamanho > 1;
  if (!codigo) {
    // The key the mini keyboard sends is the field's value; the focus moves on.
    if (!k->text().isEmpty() && k->text()[0].isPrint()) e->setText(k->text().left(1));
    if (i + 1 < campos.size()) campos[i + 1]->setFocus();
    return true;
  }
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    // Field 21 gives (21 - 18) / 2 + 1 = 2, and saiCodigoProduto turns 2 back into 18 + 2 + 1 =
    // 21.
    vd::runGuarded([&] { saiCodigoProduto((i - kComandos) / 2 + 1); });
    return true;
  }
  return false;
}

bool TFConfigMiniTeclado::saiCodigoProduto(int n) {
  const int i = kComandos + (n - 1) * 2 + 1;
  QLineEdit* e = campos[i];
  const QString codigo = e->text().trimmed();
  if (!codigo.isEmpty()) {
    const QString empresa = venda_.sessao().Empresa.trimmed();
    // Barcodes are looked up within a company, so without one no query runs and the message asks
    // for the company instead.
    const bool achou = !empresa.isEmpty() &&
                       venda_.db()
                           .selectFirst(QStringLiteral("PRO_CODIGO"),
                                        QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
                                        {{QStringLiteral("E"), empresa}, {QStringLiteral("B"), codigo}})
                           .has_value();
    if (!achou) {
      ::funcoes::MensagemSistema(
          empresa.isEmpty() ? QStringLiteral("Empresa não foi preechida na tela principal, por favor verifique!")
          : n == 1          ? QStringLiteral("Produto não econtrado!!")
                            : QStringLiteral("Produto não encontrado!!"));
      e->setFocus();
      return false;
    }
  }
  if (i + 1 < campos.size())
    campos[i + 1]->setFocus();
  else
    btnOk->setFocus();
  return true;
}

bool TFConfigMiniTeclado::FormClose() {
  for (int i = 0; i < kComandos; ++i) {
    // Only the commands are obligatory; shortcut keys and barcodes may stay blank. The first empty
    // command stops the close.
    if (!campos[i]->text().isEmpty()) continue;
    vd::messageBox(QStringLiteral("Campo ") + QString::fromUtf8(i == 1 ? "SubTotal" : kLinhas[i].rotulo) +
                       QStringLiteral(" obrigatório"),
                   windowTitle(), vd::BoxIcon::Warning);
    campos[i]->setFocus();
    return false;
  }
  return grava();
}

bool TFConfigMiniTeclado::grava() {
  QStringList linhas{QStringLiteral("[CONFIGURACAO]")};
  for (int i : ordemArquivo()) linhas << QString::fromUtf8(kLinhas[i].chave) + campos[i]->text();
  // The kept lines go after the whole map, wherever they stood in the file that was read.
  linhas << outras_;
  // Written beside the map and put in its place whole: a failure leaves the map as it was.
  QSaveFile f(arquivoMiniTeclado());
  if (!f.open(QIODevice::WriteOnly) || f.write(vd::cp1252::encode(linhas.join(QStringLiteral("\r\n")) + "\r\n")) < 0 ||
      !f.commit()) {
    ::funcoes::MensagemSistema(QStringLiteral("Erro ao gravar o arquivo MINITECLADO.TXT: ") + f.errorString());
    return false;
  }
  return true;
}

void TFConfigMiniTeclado::done(int resultado) {
  // Stays false unless FormClose returns true, so a check or a writing that does not complete
  // leaves the dialog open.
  bool fecha = false;
  vd::runGuarded([&] { fecha = FormClose(); });
  if (fecha) vd::SuiteDialog::done(resultado);
}

void RegistraConfigMiniTeclado(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFConfigMiniTeclado"), [&v] {
    // Built anew at each opening, so the fields show the file as it is then.
    TFConfigMiniTeclado d(v, &v);
    vd::dialogHost().exec(d);
  });
}

}  // namespace riziza
