/*
 * Shows the size rows of the sale's current order: PRTAMAN supplies the size columns and PEDIVTA
 * the lines. The constructor reads the rows once and keeps them in the order of the grid, so the
 * current grid line is also the index of its row when the quantity is summed. The result leaves
 * through done(), which writes it to the sale form before the dialog closes.
 */
#include "riziza/gradeb.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "riziza/botoesdialogo.h"
#include "riziza/entradaitens_p.h"
#include "riziza/gradelinhas.h"
#include "riziza/vendariziza.h"

namespace riziza {

TFGradeB::TFGradeB(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FGradeB"));
  setWindowTitle(QStringLiteral("[0987] VENDRINO - Grade de Sapatos"));
  Database& db = venda.db();
  for (const Row& r : db.select(QStringLiteral("SELECT PRT_NUMERO FROM PRTAMAN ORDER BY PRT_NUMERO")))
    Tamanhos << itens::texto(r, "PRT_NUMERO");
  QList<ColunaGrade> colunas = {{QStringLiteral("PTA_PRODUTO"), QStringLiteral("Produto")},
                                {QStringLiteral("PTA_SEQUENCIA"), QStringLiteral("Seq.")}};
  // Sizes and fields are paired by position, not by value: if PRTAMAN holds 34, 35 and 36, the
  // title 36 stands over PTA_TAM3.
  for (int i = 0; i < Tamanhos.size(); ++i) colunas.append({QStringLiteral("PTA_TAM%1").arg(i + 1), Tamanhos[i], 35});
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Tamanhos"), this);
  auto* g = new QVBoxLayout(grupo);
  DBGrid1 = CriaGrade(grupo, "DBGrid1", colunas);
  for (int i = 2; i < colunas.size(); ++i) DBGrid1->horizontalHeaderItem(i)->setTextAlignment(Qt::AlignCenter);
  g->addWidget(DBGrid1);
  topo->addWidget(grupo);
  linhas_ = db.select(QStringLiteral("SELECT * FROM PEDIVTA WHERE PTA_EMPRESA = :E AND PTA_PEDIDO = :P ORDER BY "
                                     "PTA_PRODUTO, PTA_SEQUENCIA"),
                      {{QStringLiteral("E"), venda.sessao().Empresa}, {QStringLiteral("P"), venda.sale.NumeroPedido}});
  PreencheGrade(*DBGrid1, colunas, linhas_);
  const auto botoes = LinhaSairAjuda(*this, *topo);
  Sair = botoes.Sair;
  Ajuda = botoes.Ajuda;
  closeResult = vd::mrCancel;
  DBGrid1->installEventFilter(this);
}

// Enter in the grid goes to "Sair".
bool TFGradeB::eventFilter(QObject* o, QEvent* e) {
  if (o == DBGrid1 && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      Sair->setFocus();
      // Reporting the key as handled keeps it from the grid and from the dialog.
      return true;
    }
  }
  return vd::SuiteDialog::eventFilter(o, e);
}

// With 2, 0 and 1 in its size fields a row gives 3; a null field counts as zero. The current row
// is -1 when the grid has none, hence the range test before indexing.
std::optional<double> TFGradeB::QuantidadeEscolhida() const {
  const int linha = DBGrid1->currentRow();
  if (linha < 0 || linha >= int(linhas_.size())) return std::nullopt;
  double soma = 0;
  for (int i = 1; i <= Tamanhos.size(); ++i)
    soma += linhas_[size_t(linha)].value(QStringLiteral("PTA_TAM%1").arg(i)).toDouble();
  return soma;
}

// "Sair" and the close box hand the row's quantity over; a grid without rows leaves the quantity as it was.
void TFGradeB::done(int r) {
  // The result code is not looked at, so cancelling hands the quantity over too. A row whose sizes
  // add up to zero leaves the field alone.
  if (const auto q = QuantidadeEscolhida(); q && *q > 0) TFVendaRiziza::defineCampo(venda_.VPedvi_Qtde, *q);
  vd::SuiteDialog::done(r);
}

// Without an INF_CLIENTE row the answer is no.
bool UsaGradeTamanhos(const TFVendaRiziza& venda) {
  const auto inf = venda.linhaParametros("INF_CLIENTE");
  return inf && itens::verdadeiro(*inf, "GRADE") && itens::texto(*inf, "CODIGORIZIZA") != u"B";
}

void AbreGradeTamanhos(TFVendaRiziza& venda) {
  TFGradeB d(venda);
  vd::dialogHost().exec(d);
}

}  // namespace riziza
