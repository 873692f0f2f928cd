/*
 * Settles which delivery address goes on an order's print and hands back the address line and the
 * observation. The constructor reads the order and prepares the starting choice; from then on the
 * radio buttons call the escolhe methods, which go through fixo to lock or open the memos and then
 * set Memo1. Whatever Memo1 holds is the result: ImprimirClick writes it to the order with its
 * type, and EscolheEnderecoEntrega reads it once the dialog has closed. The customer code in
 * cliente_ has to be loaded from the order first, because the address lookups filter by it.
 */
#include "riziza/consendvelmo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/botoesdialogo.h"
#include "riziza/consultas.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace {

// A missing row gives an empty string, so the escolhe methods can build a line without testing the
// query's result.
QString texto(const std::optional<Row>& r, const char* coluna) {
  return r ? asText(r->value(QString::fromLatin1(coluna))).trimmed() : QString();
}

// The address line: street, number, district, city and state with the print's separators.
QString linhaEndereco(const QString& rua, const QString& numero, const QString& bairro, const QString& cidade,
                      const QString& uf) {
  // "Rua A", "10", "Centro", "Campinas", "SP" become "Rua A, 10 - Centro - Campinas - SP". The
  // separators are written even when a part is empty.
  return rua + QStringLiteral(", ") + numero + QStringLiteral(" - ") + bairro + QStringLiteral(" - ") + cidade +
         QStringLiteral(" - ") + uf;
}

// A read-only memo that takes no more than `maximo` characters.
QPlainTextEdit* memo(QWidget* pai, const char* nome, int maximo) {
  auto* m = MemoDialogo(pai, nome, maximo);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Starts locked; only fixo(false) opens it for typing.
  m->setReadOnly(true);
  return m;
}

}  // namespace

TFConsEndVelmo::TFConsEndVelmo(TFVendaRiziza& venda, const QString& pedido, QWidget* parent)
    : vd::SuiteDialog(parent), venda_(venda), pedido_(pedido) {
  setObjectName(QStringLiteral("FConsEndVelmo"));
  setWindowTitle(QStringLiteral("VENDRINO - Seleção de Endereço para Impressão"));
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral(" SELECIONE O ENDEREÇO DE ENTREGA DO PEDIDO "), this);
  auto* opcoes = new QVBoxLayout(grupo);
  rbPrincipal = new QRadioButton(QStringLiteral("Endereço Principal (Cadastro)"), grupo);
  rbEntrega = new QRadioButton(QStringLiteral("Endereço de Entrega (Informar)"), grupo);
  rbOutros = new QRadioButton(QStringLiteral("Outros Endereços (Digitar)"), grupo);
  // Holds only when the order carries a type that is none of those handled below: delivery then
  // stays marked and the locked memo shows the stored line.
  rbEntrega->setChecked(true);
  for (QRadioButton* r : {rbPrincipal, rbEntrega, rbOutros}) opcoes->addWidget(r);
  topo->addWidget(grupo);
  auto* linha = new QHBoxLayout;
  Memo1 = memo(this, "Memo1", 80);
  Btn_ConsEndereco = new QPushButton(QStringLiteral("..."), this);
  Btn_ConsEndereco->setObjectName(QStringLiteral("Btn_ConsEndereco"));
  Btn_ConsEndereco->setToolTip(QStringLiteral("Consultar Endereços"));
  // The lookup button belongs to "Outros"; fixo turns it on and off with the memos.
  Btn_ConsEndereco->setEnabled(false);
  Btn_ConsEndereco->setAutoDefault(false);
  linha->addWidget(Memo1);
  linha->addWidget(Btn_ConsEndereco);
  topo->addLayout(linha);
  GrupoObs = new QGroupBox(this);
  auto* obs = new QHBoxLayout(GrupoObs);
  obs->addWidget(new QLabel(QStringLiteral("Obs:"), GrupoObs));
  Memo2 = memo(GrupoObs, "Memo2", 162);
  obs->addWidget(Memo2);
  GrupoObs->setVisible(false);
  topo->addWidget(GrupoObs);
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  Imprimir->setToolTip(QStringLiteral("Imprimir"));
  topo->addWidget(Imprimir);
  closeResult = vd::mrCancel;

  Database& db = venda_.db();
  const auto p = db.selectFirst(QStringLiteral("PEDV_CLIENTE, PEDV_ENDERECOENTREGA, PEDV_TIPOENDENTREGA"),
                                QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
                                {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("N"), pedido_}});
  cliente_ = texto(p, "PEDV_CLIENTE");
  const QString guardado = texto(p, "PEDV_ENDERECOENTREGA");
  const QString tipo = texto(p, "PEDV_TIPOENDENTREGA");
  // Line and type are both required: without either there is no earlier choice to restore, and the
  // customer's main address is offered instead.
  if (p && !guardado.isEmpty() && !tipo.isEmpty()) {
    // A reprint offers the choice kept on the order, with its line as it was printed.
    if (tipo == u"ENTREGA") {
      rbEntrega->setChecked(true);
      fixo(true);
    } else if (tipo == u"PRINCIPAL") {
      rbPrincipal->setChecked(true);
      fixo(true);
    } else if (tipo == u"OUTROS") {
      rbOutros->setChecked(true);
      escolheOutros();
    }
    // Has to come after the branches above, since escolheOutros empties Memo1. The stored line is
    // used as it is, so a later change in the customer's record does not alter a reprint.
    Memo1->setPlainText(guardado);
  } else {
    rbPrincipal->setChecked(true);
    escolhePrincipal();
  }
  // Tied to clicked, which Qt emits for the user's action but not for setChecked; restoring the
  // choice above therefore never reloads an address over the stored line.
  vd::connectGuarded(rbPrincipal, &QRadioButton::clicked, this, [this](auto&&...) { escolhePrincipal(); });
  vd::connectGuarded(rbEntrega, &QRadioButton::clicked, this, [this](auto&&...) { escolheEntrega(); });
  vd::connectGuarded(rbOutros, &QRadioButton::clicked, this, [this](auto&&...) { escolheOutros(); });
  vd::connectGuarded(Btn_ConsEndereco, &QPushButton::clicked, this, [this](auto&&...) { ConsultaEnderecos(); });
  vd::connectGuarded(Imprimir, &QPushButton::clicked, this, [this](auto&&...) { ImprimirClick(); });
}

// The one switch between the two states of the dialog. With true the address is fixed, the
// observation group is hidden and the memos refuse focus; with false both memos can be typed in
// and the lookup button works.
void TFConsEndVelmo::fixo(bool somenteLeitura) {
  GrupoObs->setVisible(!somenteLeitura);
  for (QPlainTextEdit* m : {Memo1, Memo2}) {
    m->setReadOnly(somenteLeitura);
    m->setFocusPolicy(somenteLeitura ? Qt::NoFocus : Qt::StrongFocus);
  }
  Btn_ConsEndereco->setEnabled(!somenteLeitura);
  // Showing or hiding the observation group changes the height the layout needs.
  adjustSize();
}

void TFConsEndVelmo::escolhePrincipal() {
  fixo(true);
  const auto c =
      venda_.db().selectFirst(QStringLiteral("CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CIDADE, CLI_ESTADO"),
                              QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{QStringLiteral("C"), cliente_}});
  Memo1->setPlainText(linhaEndereco(texto(c, "CLI_ENDERECO"), texto(c, "CLI_NUMERO"), texto(c, "CLI_BAIRRO"),
                                    texto(c, "CLI_CIDADE"), texto(c, "CLI_ESTADO")));
}

// Same steps as escolhePrincipal, but the delivery address is kept in CLICOM, in columns of its
// own, under the same customer code.
void TFConsEndVelmo::escolheEntrega() {
  fixo(true);
  const auto c = venda_.db().selectFirst(
      QStringLiteral("CLI_ENTENDERECO, CLI_ENTNUMERO, CLI_ENTBAIRRO, CLI_ENTMUNICIPIO, CLI_ENTESTADO"),
      QStringLiteral("FROM CLICOM WHERE CLI_CODIGO = :C"), {{QStringLiteral("C"), cliente_}});
  Memo1->setPlainText(linhaEndereco(texto(c, "CLI_ENTENDERECO"), texto(c, "CLI_ENTNUMERO"), texto(c, "CLI_ENTBAIRRO"),
                                    texto(c, "CLI_ENTMUNICIPIO"), texto(c, "CLI_ENTESTADO")));
}

// Starts from empty memos, so the text of the option chosen before is not carried over; the user
// types a line or fetches one with ConsultaEnderecos.
void TFConsEndVelmo::escolheOutros() {
  fixo(false);
  Memo1->clear();
  Memo2->clear();
  Memo1->setFocus();
}

void TFConsEndVelmo::ConsultaEnderecos() {
  const auto d = ExecutaConsulta(venda_.db().conexao(), consultas::EnderecosCliente(cliente_), this);
  // Returning here leaves Memo1 as it was, including anything already typed.
  if (d->value(QStringLiteral("CLIE_CODIGO")).isNull()) return;  // the customer has no other address
  auto v = [&](const char* c) { return d->value(QString::fromLatin1(c)).toString().trimmed(); };
  Memo1->setPlainText(
      linhaEndereco(v("CLIE_ENDERECO"), v("CLIE_NUMERO"), v("CLIE_BAIRRO"), v("CLIE_CIDADE"), v("CLIE_UF")));
}

void TFConsEndVelmo::ImprimirClick() {
  // The radio buttons share one group and exclude each other, so when neither of the first two is
  // marked it is "Outros". These words are the ones the constructor compares when it restores the
  // choice.
  const QString tipo = rbPrincipal->isChecked() ? QStringLiteral("PRINCIPAL")
                       : rbEntrega->isChecked() ? QStringLiteral("ENTREGA")
                                                : QStringLiteral("OUTROS");
  Database& db = venda_.db();
  db.transaction([&] {
    // Saves the text as it stands in Memo1, edited or not. The observation in Memo2 is not stored;
    // it reaches the print only through the returned value.
    db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_ENDERECOENTREGA = :L, PEDV_TIPOENDENTREGA = :T "
                           "WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
            {{QStringLiteral("L"), Memo1->toPlainText()},
             {QStringLiteral("T"), tipo},
             {QStringLiteral("E"), venda_.sessao().Empresa},
             {QStringLiteral("N"), pedido_}});
  });
  // Not reached if the transaction throws, so mrOk means the choice was saved.
  done(vd::mrOk);
}

// Runs the dialog modally on the stack. The memos are its children, so their texts are copied into
// the result before d is destroyed.
EnderecoImpressao EscolheEnderecoEntrega(TFVendaRiziza& venda, const QString& pedido) {
  TFConsEndVelmo d(venda, pedido, &venda);
  vd::inputGate().unblock();
  vd::dialogHost().exec(d);
  return {d.Memo1->toPlainText(), d.Memo2->toPlainText()};
}

}  // namespace riziza
