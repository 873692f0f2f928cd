/*
 * Lets the operator pick which of the customer's dependants is buying and stores that person's
 * code and name in the sale. AbreDependente runs the dialog; the customer is read from the sale
 * screen's VPedv_Cliente at each query, not passed in. A change of the search text reloads linhas_
 * and the grid together, and BitBtn1Click later uses the grid's row number as an index into
 * linhas_, so the two must keep the same order. The choice travels back in DependenteSelecionado,
 * not in the dialog's result code.
 */
#include "riziza/dependente.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/botoesdialogo.h"
#include "riziza/gradelinhas.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace {

// CriaGrade and PreencheGrade both take this list, so the headings and the cells under them stay
// matched.
const QList<ColunaGrade> kColunas = {
    {QStringLiteral("CLID_DESCRICAO"), QStringLiteral("Nome"), 312},
    {QStringLiteral("CLID_CPF"), QStringLiteral("CPF")},
    {QStringLiteral("CLID_RG"), QStringLiteral("RG")},
};

}  // namespace

TFDependente::TFDependente(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FDependente"));
  setWindowTitle(QStringLiteral("[1034] VENDRINO - Dependentes"));
  auto* topo = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Relação de pessoas autorizadas a comprar com o código do cliente"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  topo->addWidget(Label1);
  topo->addWidget(Label2);
  auto* pesquisa = new QHBoxLayout;
  pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar"), this));
  Edt_Pesquisa = new QLineEdit(this);
  Edt_Pesquisa->setObjectName(QStringLiteral("Edt_Pesquisa"));
  vd::forceUpperCase(Edt_Pesquisa);
  pesquisa->addWidget(Edt_Pesquisa);
  topo->addLayout(pesquisa);
  DBGrid1 = CriaGrade(this, "DBGrid1", kColunas);
  topo->addWidget(DBGrid1);
  auto* botoes = new QHBoxLayout;
  BitBtn1 = BotaoDialogo(this, QStringLiteral("Ok"), "BitBtn1", QStringLiteral("Confirmar seleção"));
  BitBtn2 = BotaoDialogo(this, QStringLiteral("Cancelar"), "BitBtn2", QStringLiteral("Cancelar seleção"));
  botoes->addWidget(BitBtn1);
  botoes->addWidget(BitBtn2);
  topo->addLayout(botoes);
  closeResult = vd::mrCancel;
  vd::connectGuarded(Edt_Pesquisa, &QLineEdit::textChanged, this, [this](auto&&...) { Edt_PesquisaChange(); });
  vd::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this](auto&&...) { BitBtn1Click(); });
  vd::connectGuarded(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](auto&&...) { BitBtn1Click(); });
  vd::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrCancel); });
  LigaTeclasDialogo(*this, venda, {.escFecha = true, .enterSempreMuda = true, .proprias = {}});
  // Run once by hand because nothing has been typed yet: the empty text makes the pattern %%,
  // which matches every non-null name, so the dialog opens with the customer's whole list.
  Edt_PesquisaChange();
  FormActivate();
}

bool TFDependente::event(QEvent* e) {
  // The name in Label2 is read again whenever the window becomes active; the event still goes on
  // to the base class.
  if (e->type() == QEvent::WindowActivate) vd::runGuarded([this] { FormActivate(); });
  return vd::SuiteDialog::event(e);
}

void TFDependente::FormActivate() {
  const auto c =
      venda_.db().selectFirst(QStringLiteral("CLI_RAZAO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                              {{QStringLiteral("C"), venda_.VPedv_Cliente->text().trimmed()}});
  // A code that matches no customer leaves the label as it was.
  if (c) Label2->setText(asText(c->value(QStringLiteral("CLI_RAZAO"))).trimmed());
}

// The customer's dependants whose name holds the text typed, in name order.
void TFDependente::Edt_PesquisaChange() {
  linhas_ = venda_.db().select(
      QStringLiteral("SELECT * FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :CLIENTE AND CLID_DESCRICAO LIKE :DEPENDENTE "
                     "ORDER BY CLID_CLIENTE, CLID_DESCRICAO"),
      {{QStringLiteral("CLIENTE"), venda_.VPedv_Cliente->text().trimmed()},
       {QStringLiteral("DEPENDENTE"), u'%' + Edt_Pesquisa->text() + u'%'}});
  PreencheGrade(*DBGrid1, kColunas, linhas_);
}

void TFDependente::BitBtn1Click() {
  // Cleared first, so Ok with no current row (currentRow gives -1), or with a ChamadorDependente
  // other than FVendaRiziza, still closes with mrOk but carries an empty code.
  DependenteSelecionado.clear();
  const int linha = DBGrid1->currentRow();
  if (venda_.sale.ChamadorDependente == u"FVendaRiziza" && linha >= 0 && linha < int(linhas_.size()))
    DependenteSelecionado = asText(linhas_[size_t(linha)].value(QStringLiteral("CLID_CODIGO"))).trimmed();
  done(vd::mrOk);
}

void AbreDependente(TFVendaRiziza& venda) {
  TFDependente d(venda);
  vd::dialogHost().exec(d);
  // Assigned whichever way the dialog closed: a cancel leaves the code empty and so replaces an
  // earlier choice in the sale. The name is then looked up by that code and becomes empty when no
  // row matches.
  venda.sale.CodigoDependente = d.DependenteSelecionado;
  const auto dep = venda.db().selectFirst(
      QStringLiteral("CLID_DESCRICAO"),
      QStringLiteral("FROM CLIDEPENDENTE WHERE CLID_CLIENTE = :C AND CLID_CODIGO = :D"),
      {{QStringLiteral("C"), venda.VPedv_Cliente->text().trimmed()}, {QStringLiteral("D"), d.DependenteSelecionado}});
  venda.sale.NomeDependente = dep ? asText(dep->value(QStringLiteral("CLID_DESCRICAO"))).trimmed() : QString();
}

}  // namespace riziza
