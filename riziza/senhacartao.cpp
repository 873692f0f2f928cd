/*
 * Decides whether the customer of the sale has to give a card password, asks for it in a dialog
 * and tells the caller whether the sale may go on. PedeSenhaCartao is the way in: it consults
 * ExigeSenhaCartao and opens the dialog only when that says yes. The dialog has no confirm step of
 * its own; closing it through done() runs the check, and a mismatch or a missing customer turns
 * valida_ off. That flag carries the answer back, not the dialog's result code.
 */
#include "riziza/senhacartao.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// A missing row and a blank column both come out as empty text, so callers need a single test for
// the two cases.
QString texto(const std::optional<Row>& r, const char* coluna) {
  return r ? asText(r->value(QString::fromLatin1(coluna))).trimmed() : QString();
}

}  // namespace

TFSenhaCartao::TFSenhaCartao(TFVendaRiziza& venda, QWidget* parent) : vd::SuiteDialog(parent), venda_(venda) {
  setObjectName(QStringLiteral("FSenhaCartao"));
  setWindowTitle(QStringLiteral("[1028] VENDRINO - Senha do Cartão"));
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Código Barra"), this);
  auto* g = new QVBoxLayout(grupo);
  Edt_Senha = new QLineEdit(grupo);
  Edt_Senha->setObjectName(QStringLiteral("Edt_Senha"));
  Edt_Senha->setMaxLength(8);
  Edt_Senha->setEchoMode(QLineEdit::Password);
  g->addWidget(Edt_Senha);
  topo->addWidget(grupo);
  BtnSair = new QPushButton(QStringLiteral("Sair"), this);
  BtnSair->setObjectName(QStringLiteral("BtnSair"));
  topo->addWidget(BtnSair);
  vd::connectGuarded(BtnSair, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrOk); });
  closeResult = vd::mrOk;
}

void TFSenhaCartao::confere() {
  // The customer is read from the sale form at the moment of the check, by the same trimmed code
  // that ExigeSenhaCartao uses.
  const QString codigo = venda_.VPedv_Cliente->text().trimmed();
  const auto cliente =
      venda_.db().selectFirst(QStringLiteral("CLI_SENHA"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                              {{QStringLiteral("C"), codigo}});
  // A customer that cannot be found has no password to match: the sale does not go on.
  if (!cliente) {
    valida_ = false;
    vd::messageBox(QStringLiteral("Cliente ") + codigo +
                       QStringLiteral(" não encontrado! Não é permitido vender sem conferir a senha do cartão."),
                   windowTitle(), vd::BoxIcon::Warning);
    return;
  }
  // Compared in a time that does not tell how much of it matched; neither text is shown or written anywhere.
  if (!::funcoes::TextosIguais(Edt_Senha->text(), asText(cliente->value(QStringLiteral("CLI_SENHA"))))) {
    valida_ = false;
    vd::messageBox(QStringLiteral("Não é permitido vender para este cliente pois a senha do cartão é inválida!"),
                   windowTitle(), vd::BoxIcon::Warning);
  }
}

void TFSenhaCartao::done(int resultado) {
  // conferida_ is set before the check, so a further call of done() does not compare again or
  // repeat the warning.
  if (!conferida_) {
    conferida_ = true;
    vd::runGuarded([this] { confere(); });
  }
  // The field is emptied only after confere() has read it; clearing it earlier would compare a
  // blank text.
  Edt_Senha->clear();
  vd::SuiteDialog::done(resultado);
}

bool ExigeSenhaCartao(TFVendaRiziza& v) {
  Database& db = v.db();
  const QVariantMap cliente{{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}};
  const auto com =
      db.selectFirst(QStringLiteral("CLI_CONVENIO"), QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"), cliente);
  // No CLICOM row, or one with a blank covenant, settles the answer before the parameter and the
  // customer class are looked at.
  if (texto(com, "CLI_CONVENIO").isEmpty()) return false;
  if (!::funcoes::ParametroIgual(QStringLiteral("4.18.278"), QStringLiteral("Sim"))) return false;
  const auto tipo = db.selectFirst(
      QStringLiteral("T.TIP_SOLCARTEIRACONVENIO"),
      QStringLiteral("FROM CLIENTE C JOIN TIPOCLIENTE T ON T.TIP_CODIGO = C.CLI_TIPOCLIENTE WHERE C.CLI_CODIGO = :C"),
      cliente);
  // A customer without a matching class yields no joined row, hence empty text and false. Only the
  // exact text "True" asks for the card.
  return texto(tipo, "TIP_SOLCARTEIRACONVENIO") == u"True";
}

bool PedeSenhaCartao(TFVendaRiziza& v) {
  if (!ExigeSenhaCartao(v)) return true;
  TFSenhaCartao d(v, &v);
  vd::dialogHost().exec(d);
  // The button closes with mrOk even after a wrong password, so the result of exec() says nothing
  // about the check.
  return d.senhaValida();
}

}  // namespace riziza
