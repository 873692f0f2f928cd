/*
 * Fills a read-only window with what the sale's customer owes. The constructor builds the widgets
 * and calls FormActivate, and event calls it again whenever the window is activated, so the
 * figures follow the database and the sale form's customer field. FormActivate clears the window,
 * then reads the customer, the first open order, the balance and the instalments; the queries on
 * open instalments share one FROM/WHERE text and one parameter map. MostraDebitoCliente only
 * answers whether the window is due; AbreDebitoCliente shows it.
 */
#include "riziza/debitob.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/botoesdialogo.h"
#include "riziza/entradaitens_p.h"
#include "riziza/gradelinhas.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// Used both to create the grid and to fill it, so each name here must also be in the SELECT at the
// end of FormActivate.
const QList<ColunaGrade> kColunas = {
    {QStringLiteral("PEDVV_EMPRESA"), QStringLiteral("Emp.")},
    {QStringLiteral("PEDVV_NUMEROPED"), QStringLiteral("Pedido")},
    {QStringLiteral("PEDVV_DATALANCTO"), QStringLiteral("Lançamento")},
    {QStringLiteral("PEDVV_DOCTO"), QStringLiteral("Documento")},
    {QStringLiteral("PEDVV_VENCDATA"), QStringLiteral("Vencimento")},
    {QStringLiteral("PEDVV_VALOR"), QStringLiteral("Valor"), 0, QStringLiteral(",0.00")},
};

QString valor(double v) {
  return vd::formatFloat(u",0.00", v);
}

// Right-aligned for amounts; the constructor turns the customer's name back to the left.
QLabel* painel(QWidget* pai, const char* nome) {
  auto* p = new QLabel(pai);
  p->setObjectName(QString::fromLatin1(nome));
  p->setFrameShape(QFrame::Panel);
  p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return p;
}

}  // namespace

TFDebitoB::TFDebitoB(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FDebitoB"));
  setWindowTitle(QStringLiteral("[0982] VENDRINO - Débito do Cliente"));
  auto* topo = new QVBoxLayout(this);
  auto* cabecalho = new QGridLayout;
  pnlCliente = painel(this, "pnlCliente");
  pnlCliente->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PObservacao = new QPlainTextEdit(this);
  PObservacao->setObjectName(QStringLiteral("PObservacao"));
  PObservacao->setReadOnly(true);
  cabecalho->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
  cabecalho->addWidget(pnlCliente, 1, 0);
  cabecalho->addWidget(new QLabel(QStringLiteral("Observação"), this), 0, 1);
  cabecalho->addWidget(PObservacao, 1, 1);
  topo->addLayout(cabecalho);
  auto* saldo = new QGroupBox(QStringLiteral("Saldo em aberto e primeiro pedido com saldo em aberto"), this);
  auto* paineis = new QGridLayout(saldo);
  PTotal = painel(saldo, "PTotal");
  PData = painel(saldo, "PData");
  PValor = painel(saldo, "PValor");
  pnlLimiteCredito = painel(saldo, "pnlLimiteCredito");
  pnlSaldoDisponivel = painel(saldo, "pnlSaldoDisponivel");
  const std::pair<const char*, QLabel*> titulos[] = {{"Saldo em Aberto", PTotal},
                                                     {"Data 1° Pedido", PData},
                                                     {"Valor 1° Pedido", PValor},
                                                     {"Limite de Crédito", pnlLimiteCredito},
                                                     {"Saldo Disponível", pnlSaldoDisponivel}};
  int coluna = 0;
  for (const auto& [titulo, p] : titulos) {
    paineis->addWidget(new QLabel(QString::fromUtf8(titulo), saldo), 0, coluna);
    // The increment comes with the second widget, so a title and its panel share one column.
    paineis->addWidget(p, 1, coluna++);
  }
  topo->addWidget(saldo);
  auto* vencimentos = new QGroupBox(QStringLiteral("Vencimentos em aberto"), this);
  auto* grade = new QVBoxLayout(vencimentos);
  DBGrid1 = CriaGrade(vencimentos, "DBGrid1", kColunas);
  grade->addWidget(DBGrid1);
  topo->addWidget(vencimentos);
  const auto botoes = LinhaSairAjuda(*this, *topo);
  Sair = botoes.Sair;
  Ajuda = botoes.Ajuda;
  closeResult = vd::mrCancel;
  LigaTeclasDialogo(*this, venda, {.escFecha = true, .proprias = {}});
  // Must come last, since limpa touches the panels and the grid. This first fill runs outside
  // runGuarded: a database error leaves the constructor and the window doesn't open.
  FormActivate();
}

bool TFDebitoB::event(QEvent* e) {
  // Coming back from another window reads everything again. The guard keeps an exception from
  // passing through Qt's event delivery, and the base class still gets the event.
  if (e->type() == QEvent::WindowActivate) vd::runGuarded([this] { FormActivate(); });
  return vd::SuiteDialog::event(e);
}

// FormActivate writes several fields only under a condition, so without this reset a customer with
// no open order or no limit would show the previous one's figures.
void TFDebitoB::limpa() {
  pnlCliente->clear();
  PObservacao->clear();
  PData->clear();
  for (QLabel* p : {PValor, PTotal, pnlLimiteCredito, pnlSaldoDisponivel}) p->setText(QStringLiteral("0.00"));
  pnlSaldoDisponivel->setStyleSheet(QStringLiteral("color: black"));
  DBGrid1->setRowCount(0);
}

void TFDebitoB::FormActivate() {
  limpa();
  Database& db = venda_.db();
  const QString cliente = venda_.VPedv_Cliente->text().trimmed();
  const QString empresa = venda_.sessao().Empresa;
  double limite = 0;
  const auto c = db.selectFirst(
      QStringLiteral("CLI.CLI_RAZAO AS RAZAO, CLI.CLI_OBSERVACAO AS OBS, CLI.CLI_VALORLIMITE AS VLRLIMITE, "
                     "CLI.CLI_SALDOABERTO AS SALDOABERTO"),
      QStringLiteral("FROM CLIENTE CLI LEFT JOIN CLICOM CLIC ON (CLIC.CLI_CODIGO = CLI.CLI_CODIGO) "
                     "WHERE CLI.CLI_CODIGO = :CLIENTE"),
      {{QStringLiteral("CLIENTE"), cliente}});
  // With no customer row the name stays blank and the limit stays 0, yet the instalments are still
  // searched by the typed code.
  if (c) {
    pnlCliente->setText(itens::texto(*c, "RAZAO"));
    PObservacao->setPlainText(asText(c->value(QStringLiteral("OBS"))));
    limite = itens::numero(*c, "VLRLIMITE");
  }
  // The open instalments of the customer, of every company for a user allowed to see them all; those of
  // cancelled orders are not owed.
  const bool todasEmpresas = ::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QStringLiteral("4.01.01.004"));
  QVariantMap p{{QStringLiteral("CLIENTE"), cliente}};
  // Shared by the first order, the optional sum and the grid, so they see the same instalments.
  // COALESCE keeps orders with a null status: NULL <> 'C' is not true in SQL and would drop them.
  QString abertas = QStringLiteral(
      "FROM PEDIVEV V JOIN PEDIVE P ON P.PEDV_EMPRESA = V.PEDVV_EMPRESA AND P.PEDV_NUMERO = V.PEDVV_NUMEROPED "
      "WHERE V.PEDVV_CLIENTE = :CLIENTE AND V.PEDVV_BAIXADOSN = 'N' AND COALESCE(P.PEDV_STATUS, '') <> 'C'");
  // The marker and its value are added together, so the text and the parameter map stay in step.
  if (!todasEmpresas) {
    abertas += QStringLiteral(" AND V.PEDVV_EMPRESA = :EMPRESA");
    p.insert(QStringLiteral("EMPRESA"), empresa);
  }
  // First means the oldest order date, then the lowest order number, not the earliest due date.
  if (const auto primeiro = db.selectFirst(
          QStringLiteral("P.PEDV_DATA, P.PEDV_NUMERO, P.PEDV_EMPRESA, P.PEDV_TIPOFRETE, P.PEDV_VLRFRETE, "
                         "P.PEDV_VLRDESCONTO, V.PEDVV_NUMEROPED"),
          abertas + QStringLiteral(" ORDER BY P.PEDV_DATA, V.PEDVV_NUMEROPED"), p)) {
    PData->setText(TextoCelula(primeiro->value(QStringLiteral("PEDV_DATA")), {}));
    // The freight counts only when PEDV_TIPOFRETE reads as true.
    const double frete = itens::verdadeiro(*primeiro, "PEDV_TIPOFRETE") ? itens::numero(*primeiro, "PEDV_VLRFRETE") : 0;
    // Keyed by the order's own company, which may differ from the session's when the user sees all
    // companies.
    const auto soma =
        db.selectFirst(QStringLiteral("SUM(PEDVI_VALORTOTAL) AS PEDVI_VALORTOTAL"),
                       QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :EMPRESA AND PEDVI_NUMEROPED = :PEDIDO"),
                       {{QStringLiteral("EMPRESA"), primeiro->value(QStringLiteral("PEDV_EMPRESA"))},
                        {QStringLiteral("PEDIDO"), primeiro->value(QStringLiteral("PEDV_NUMERO"))}});
    // The value of the whole order, not what is left unpaid: items of 100.00 plus freight of 15.00
    // less a discount of 10.00 show 105.00.
    PValor->setText(valor((soma ? itens::numero(*soma, "PEDVI_VALORTOTAL") : 0) + frete -
                          itens::numero(*primeiro, "PEDV_VLRDESCONTO")));
  }
  // The balance stored with the customer serves unless parameter 4.18.239 says PEDIVEV. Then it is
  // summed from the open instalments, and so covers only the session's company for a user without
  // the permission.
  double saldo = c ? itens::numero(*c, "SALDOABERTO") : 0;
  if (::funcoes::LeParametroG(QStringLiteral("4.18.239")) == u"PEDIVEV") {
    const auto s = db.selectFirst(QStringLiteral("SUM(V.PEDVV_VALOR) AS VALORABERTO"), abertas, p);
    saldo = s ? itens::numero(*s, "VALORABERTO") : 0;
  }
  PTotal->setText(valor(saldo));
  // A limit of 0 means none is set, and both panels keep limpa's zeros. With a limit of 1000.00, a
  // balance of 1200.00 leaves -200.00 in red, and a balance of 1000.00 leaves zero in black.
  if (limite != 0) {
    const double disponivel = limite - saldo;
    pnlSaldoDisponivel->setText(valor(disponivel));
    pnlSaldoDisponivel->setStyleSheet(disponivel < 0 ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    pnlLimiteCredito->setText(valor(limite));
  }
  PreencheGrade(
      *DBGrid1, kColunas,
      db.select(QStringLiteral("SELECT V.PEDVV_EMPRESA, V.PEDVV_NUMEROPED, V.PEDVV_DATALANCTO, V.PEDVV_DOCTO, "
                               "V.PEDVV_VENCDATA, V.PEDVV_VALOR ") +
                    abertas,
                p));
}

// Without a PARAMP row the answer is no. Without an INF_CLIENTE row the walk-in code counts as
// empty, so a filled customer field passes and an empty one doesn't.
bool MostraDebitoCliente(TFVendaRiziza& venda) {
  const auto paramp = venda.linhaParametros("PARAMP");
  const auto inf = venda.linhaParametros("INF_CLIENTE");
  return paramp && itens::verdadeiro(*paramp, "PAR_CHECADEBITO") &&
         venda.VPedv_Cliente->text().trimmed() != (inf ? itens::texto(*inf, "CLIENTEVISTA") : QString());
}

void AbreDebitoCliente(TFVendaRiziza& venda) {
  // The constructor already reads the customer field, so it must be filled before this call.
  TFDebitoB d(venda);
  vd::dialogHost().exec(d);
}

}  // namespace riziza
