/*
 * Offers two ways to cancel: the invoice selected in the list, or a document known only by its
 * key. The first tests the operator's right, lets the options dialog work on the caller's flags
 * and passes them to CancelamentoNFe. The second opens the key dialog, which calls the
 * cancellation itself. The flags belong to the caller and are held by reference, so they outlast
 * this dialog.
 */
#include "nfevendrino/fcancelamentonfe.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/fcancelamentochaveacesso.h"
#include "nfevendrino/fopcoescancelamento.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

TFCancelamentoNFe::TFCancelamentoNFe(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, const QString& numeroNota,
                                     OpcoesCancelamento& opcoes, QWidget* parent)
    : QDialog(parent), e_(emissor), nfe_(componente), numero_(numeroNota), opcoes_(opcoes) {
  setObjectName(QStringLiteral("FCancelamentoNFe"));
  setWindowTitle(QStringLiteral("[001265] VENDRINO - Cancelamento de Nota Fiscal Eletrônica"));
  const auto botao = [this](const char* nome, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(b->text());
    // Keeps Enter from pressing a button merely because QDialog made it the default.
    b->setAutoDefault(false);
    return b;
  };
  btnCancelamento = botao("btnCancelamento", "Cancelar NFe Selecionada");
  btnCancelarSemChave = botao("btnCancelarSemChave", "Cancelar NFe não Cadastrada");
  btnSair = botao("btnSair", "Sair");
  auto* l = new QVBoxLayout(this);
  for (QPushButton* b : {btnCancelamento, btnCancelarSemChave, btnSair}) l->addWidget(b);
  connect(btnCancelamento, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { btnCancelamentoClick(); }); });
  connect(btnCancelarSemChave, &QPushButton::clicked, this,
          [this] { vd::runGuarded([this] { btnCancelarSemChaveClick(); }); });
  connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
  btnCancelamento->setFocus();
}

void TFCancelamentoNFe::btnCancelamentoClick() {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.001"))) return;
  {
    // The inner block destroys the options dialog before the cancellation starts; the choices
    // survive in opcoes_.
    TFOpcoesCancelamento opcoes(e_, numero_, opcoes_, this);
    vd::dialogHost().exec(opcoes);
  }
  if (!opcoes_.alguma()) btnCancelamento->setFocus();
  CancelamentoNFe(e_, nfe_).Cancelar(numero_, opcoes_);
}

void TFCancelamentoNFe::btnCancelarSemChaveClick() {
  // Declared before the dialog that keeps a reference to it, so it is destroyed after that dialog.
  CancelamentoNFe cancelamento(e_, nfe_);
  TFCANCELAMENTOCHAVEACESSO d(e_, cancelamento, this);
  vd::dialogHost().exec(d);
}

}  // namespace nfevendrino
