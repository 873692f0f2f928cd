/*
 * Collects one product's stock from each company and shows it in a window with a row per company
 * and three totals. EstoquePorEmpresa does the reading and rounding; the constructor builds the
 * widgets, calls it once, fills the grid and adds up the same rounded figures. The list is kept in
 * the window, so what is shown is a snapshot from the moment of opening. The two number masks have
 * to be ready before the first cell is formatted.
 */
#include "riziza/estoquefilial.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/format.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// Rounds halves away from zero: 1.2346 becomes 1234.6, then 1235, then 1.235. It also removes
// binary residue, so a stock of 0.0000001 counts as zero.
double tresCasas(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

}  // namespace

QList<EstoqueEmpresa> EstoquePorEmpresa(Database& db, const QString& codigoBarra) {
  QList<EstoqueEmpresa> lista;
  // With a blank code the product queries are skipped, but the companies are still listed, with
  // zero stock and no prices.
  const bool vazio = codigoBarra.trimmed().isEmpty();
  for (const Row& e : db.select(QStringLiteral("SELECT EMP_CODIGO, EMP_DESCRICAO, EMP_CIDADE FROM EMPRESA ORDER BY "
                                               "EMP_CODIGO"))) {
    EstoqueEmpresa x;
    x.codigo = asText(e.value(QStringLiteral("EMP_CODIGO")));
    x.descricao = asText(e.value(QStringLiteral("EMP_DESCRICAO")));
    x.cidade = asText(e.value(QStringLiteral("EMP_CIDADE")));
    if (!vazio) {
      const QVariantMap p{{QStringLiteral("E"), x.codigo}, {QStringLiteral("B"), codigoBarra}};
      // Both queries give their columns the same aliases, so the code that reads the result need
      // not know which table answered. A new figure has to be added to both under one alias.
      auto r = db.selectFirst(
          QStringLiteral("PRO_VALORCOMPRA AS COMPRA, PRO_VALORVISTA AS VENDA, PRO_ESTOQUELIVRE AS LIVRE, "
                         "PRO_ESTOQUEATUAL AS ATUAL, PRO_ATENDER AS ATENDER"),
          QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"), p);
      // The grade row is a fallback for a missing product row, not for an empty stock: a product
      // row with zero stock is used as it is.
      if (!r)
        r = db.selectFirst(QStringLiteral("PRG_VALORCOMPRA AS COMPRA, PRG_VALORVENDA AS VENDA, PRG_ESTOQUELIVRE AS "
                                          "LIVRE, PRG_ESTOQUE AS ATUAL, PRG_ATENDER AS ATENDER"),
                           QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_CODIGOBARRAS = :B"), p);
      if (r) {
        x.livre = tresCasas(r->value(QStringLiteral("LIVRE")).toDouble());
        x.atual = tresCasas(r->value(QStringLiteral("ATUAL")).toDouble());
        x.atender = tresCasas(r->value(QStringLiteral("ATENDER")).toDouble());
        x.compra = r->value(QStringLiteral("COMPRA")).toDouble();
        x.venda = r->value(QStringLiteral("VENDA")).toDouble();
      }
    }
    // Added whether or not the product was found, so the grid also shows the companies that do not
    // carry it.
    lista << x;
  }
  return lista;
}

TFEstoqueFilial::TFEstoqueFilial(TFVendaRiziza& venda, const QString& codigoBarra, QWidget* owner)
    : QWidget(owner, Qt::Window), CodigoBarra(codigoBarra) {
  setObjectName(QStringLiteral("FEstoqueFilial"));
  setWindowTitle(QStringLiteral("[1448] VENDRINO - Estoque Ruvirozor de Filiais"));
  // The window deletes itself when closed, so it must be created with new, and a caller must not
  // use its pointer after that. The owner deletes it as well if the owner goes first.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Estoque Ruvirozor de Filiais"), this);
  auto* g = new QVBoxLayout(grupo);
  DBGrid1 = new QTableWidget(0, 7, grupo);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Cidade"),
                                      QStringLiteral("Est. Livre"), QStringLiteral("Consignado"),
                                      QStringLiteral("Est. Atual"), QStringLiteral("Vlr. Venda")});
  DBGrid1->horizontalHeaderItem(6)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // In the order of the header labels above. A new column needs a label, a width and the count of
  // 7 changed in the table and in the loop, and the hidden price column is addressed by its index,
  // 6.
  const int larguras[] = {61, 298, 190, 77, 94, 80, 85};
  for (int i = 0; i < 7; ++i) DBGrid1->setColumnWidth(i, larguras[i]);
  // The sale price only for a user who may see prices.
  DBGrid1->setColumnHidden(6, !::funcoes::TemPermissao(venda.sessao().UsuarioLogado, QStringLiteral("1.10.10.014")));
  g->addWidget(DBGrid1);
  topo->addWidget(grupo, 1);
  auto* totais = new QHBoxLayout;
  auto total = [&](const char* legenda, const char* nome) {
    totais->addWidget(new QLabel(QString::fromUtf8(legenda), this));
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nome));
    totais->addWidget(l);
    return l;
  };
  LBLivre = total("   Estoque Livre Total:", "LBLivre");
  LBConsignado = total("   Consignado Total:", "LBConsignado");
  LBFisico = total("   Estoque Físico Total:", "LBFisico");
  topo->addLayout(totais);
  auto* botoes = new QHBoxLayout;
  auto* parametros = new QPushButton(QStringLiteral("Parâmetros"), this);
  parametros->setToolTip(QStringLiteral("Parâmetros do formulário"));
  botoes->addWidget(parametros);
  botoes->addStretch(1);
  sair = new QPushButton(QStringLiteral("&Sair"), this);
  sair->setObjectName(QStringLiteral("sair"));
  connect(sair, &QPushButton::clicked, this, &QWidget::close);
  botoes->addWidget(sair);
  topo->addLayout(botoes);

  // The number of decimals for quantities: an unset parameter gives 3 and the mask ",0.000", "2"
  // gives ",0.00". Text that is not a number reads as 0, and a negative value is raised to 0.
  const QString decimais = ::funcoes::LeParametroG(QStringLiteral("4.18.090"));
  const QString qtde = QStringLiteral(",0.") + QString(decimais.isEmpty() ? 3 : qMax(0, decimais.toInt()), u'0');
  const QString precos = QStringLiteral(",0.") + ::funcoes::MascaraDecimaisPreco();
  // The widgets exist by now, so a blank code leaves a complete window with an empty grid and
  // empty totals. Code that must run for every window belongs above this line.
  if (CodigoBarra.trimmed().isEmpty()) return;
  empresas_ = EstoquePorEmpresa(venda.db(), CodigoBarra);
  DBGrid1->setRowCount(int(empresas_.size()));
  double livre = 0, atender = 0, atual = 0;
  auto numero = [](const QString& t) {
    auto* i = new QTableWidgetItem(t);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
  };
  for (int i = 0; i < int(empresas_.size()); ++i) {
    const EstoqueEmpresa& e = empresas_[i];
    DBGrid1->setItem(i, 0, new QTableWidgetItem(e.codigo));
    auto* descricao = new QTableWidgetItem(e.descricao);
    descricao->setToolTip(e.descricao);
    DBGrid1->setItem(i, 1, descricao);
    auto* cidade = new QTableWidgetItem(e.cidade);
    cidade->setToolTip(e.cidade);
    DBGrid1->setItem(i, 2, cidade);
    DBGrid1->setItem(i, 3, numero(vd::formatFloat(qtde, e.livre)));
    // The field `atender` is what the window calls "Consignado", here and in the total below.
    DBGrid1->setItem(i, 4, numero(vd::formatFloat(qtde, e.atender)));
    DBGrid1->setItem(i, 5, numero(vd::formatFloat(qtde, e.atual)));
    // A company without the product gets an empty cell, while a product priced at 0 shows a
    // formatted zero. The cell is filled even when the column is hidden from the user.
    DBGrid1->setItem(i, 6, numero(e.venda ? vd::formatFloat(precos, *e.venda) : QString()));
    livre += e.livre;
    atender += e.atender;
    atual += e.atual;
  }
  // Zero counts as positive and is blue. Free stocks of 5 and -2 in two companies give 3 in blue;
  // 5 and -8 give -3 in red.
  auto mostra = [&](QLabel* l, double v) {
    l->setText(vd::formatFloat(qtde, v));
    l->setStyleSheet(v >= 0 ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
  };
  mostra(LBLivre, livre);
  mostra(LBConsignado, atender);
  mostra(LBFisico, atual);
}

}  // namespace riziza
