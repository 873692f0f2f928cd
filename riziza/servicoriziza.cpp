/*
 * Lets the operator describe a service and keep the list of products it consumed, stored as
 * PEDIVMP rows under the order and the service product. Entering the quantity field looks up the
 * typed product and loads its price or its saved material; Gravar and Excluir then write to the
 * database at once, and atualizaTotal rereads the rows and their sum. Ok hands the description and
 * a nonzero sum to the sale's current item. Cancel skips only that hand-over: materials already
 * saved stay in the table. Reading and writing materials depends on doPedido().
 */
#include "riziza/servicoriziza.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "platform/ui/editmask.h"
#include "platform/ui/focuscontroller.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/botoesdialogo.h"
#include "riziza/consultas.h"
#include "riziza/entradaitens_p.h"
#include "riziza/gravacaovenda.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza {

namespace {

const QString kModulo = QStringLiteral("Venda Balcão ");

// Returns the widget with its own type, so a new control can be named and assigned to its member
// in one expression.
template <typename W>
W* nomeado(W* w, const char* nome) {
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

}  // namespace

TFServicoRiziza::TFServicoRiziza(TFVendaRiziza& venda, const QString& produto, const QString& descricao)
    : vd::SuiteDialog(&venda), venda_(venda), produto_(produto), descricao_(descricao) {
  setObjectName(QStringLiteral("FServicoRiziza"));
  setWindowTitle(QStringLiteral("[0995] VENDRINO - Serviços Balcão"));
  const QString titulo = QStringLiteral("Informe a descrição do serviço prestado...");
  auto* topo = new QVBoxLayout(this);

  auto* grupoServico = new QGroupBox(titulo, this);
  auto* gs = new QVBoxLayout(grupoServico);
  Edt_Servico = nomeado(new QPlainTextEdit(grupoServico), "Edt_Servico");
  gs->addWidget(Edt_Servico);
  topo->addWidget(grupoServico);

  auto* grupoMateriais = new QGroupBox(titulo, this);
  auto* gm = new QGridLayout(grupoMateriais);
  Edt_Produto = nomeado(new QLineEdit(grupoMateriais), "Edt_Produto");
  // Seven digits at most, the same width Edt_ProdutoExit passes to CompletaZeros.
  Edt_Produto->setMaxLength(7);
  Edt_Produto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edt_Produto));
  BCodigo = BotaoDialogo(grupoMateriais, QStringLiteral("..."), "BCodigo", QString());
  PDescricao = nomeado(new QLabel(grupoMateriais), "PDescricao");
  Edt_Quantidade = nomeado(new vd::NumericEdit(grupoMateriais), "Edt_Quantidade");
  Edt_Quantidade->setDecimals(4);
  Edt_Valor = nomeado(new vd::NumericEdit(grupoMateriais), "Edt_Valor");
  Edt_Valor->setDecimals(3);
  PTotal = nomeado(new QLabel(grupoMateriais), "PTotal");
  Gravar = BotaoDialogo(grupoMateriais, QStringLiteral("Gravar"), "Gravar", QStringLiteral("Gravar serviço"));
  Excluir = BotaoDialogo(grupoMateriais, QStringLiteral("Excluir"), "Excluir", QStringLiteral("Excluir serviço"));
  DBGrid1 = nomeado(new QTableWidget(0, 5, grupoMateriais), "DBGrid1");
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Descrição"),
                                      QStringLiteral("Quantidade"), QStringLiteral("Vlr. Unitário"),
                                      QStringLiteral("Vlr. Total")});
  DBGrid1->setColumnWidth(1, 290);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  gm->addWidget(new QLabel(QStringLiteral("Produto"), grupoMateriais), 0, 0);
  gm->addWidget(Edt_Produto, 1, 0);
  gm->addWidget(BCodigo, 1, 1);
  gm->addWidget(PDescricao, 1, 2);
  gm->addWidget(new QLabel(QStringLiteral("Quantidade"), grupoMateriais), 0, 3);
  gm->addWidget(Edt_Quantidade, 1, 3);
  gm->addWidget(new QLabel(QStringLiteral("Vlr. Unitário"), grupoMateriais), 0, 4);
  gm->addWidget(Edt_Valor, 1, 4);
  gm->addWidget(new QLabel(QStringLiteral("Total......:"), grupoMateriais), 2, 3);
  gm->addWidget(PTotal, 2, 4);
  gm->addWidget(Gravar, 1, 5);
  gm->addWidget(Excluir, 1, 6);
  gm->addWidget(DBGrid1, 3, 0, 1, 7);
  // The materials are reached with the mouse: Tab and Enter go from the description to the buttons.
  for (QWidget* w : grupoMateriais->findChildren<QWidget*>()) w->setFocusPolicy(Qt::ClickFocus);
  topo->addWidget(grupoMateriais);

  auto* botoes = new QHBoxLayout;
  BOk = BotaoDialogo(this, QStringLiteral("&Ok"), "BOk", QStringLiteral("OK"));
  BCancelar = BotaoDialogo(this, QStringLiteral("&Cancelar"), "BCancelar", QStringLiteral("Cancelar"));
  botoes->addWidget(BOk);
  botoes->addWidget(BCancelar);
  topo->addLayout(botoes);

  vd::connectGuarded(BCodigo, &QPushButton::clicked, this, [this](auto&&...) { PesquisaProduto(); });
  vd::connectGuarded(Gravar, &QPushButton::clicked, this, [this](auto&&...) { GravarClick(); });
  vd::connectGuarded(Excluir, &QPushButton::clicked, this, [this](auto&&...) { ExcluirClick(); });
  vd::connectGuarded(BOk, &QPushButton::clicked, this, [this](auto&&...) { OkClick(); });
  vd::connectGuarded(BCancelar, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrCancel); });
  // Only the code is copied from the row. Moving the focus to the quantity then runs
  // Edt_QuantidadeEnter, which loads the saved quantity and price from the database rather than
  // from the formatted cells. Every cell of a listed row is filled by atualizaTotal, so item() has
  // something to return.
  vd::connectGuarded(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
    Edt_Produto->setText(DBGrid1->item(linha, 0)->text());
    Edt_Quantidade->setFocus(Qt::MouseFocusReason);
  });

  auto* teclas = LigaTeclasDialogo(*this, venda);
  // Inside the description Enter starts a new line.
  teclas->onKeyDown = [this, anterior = teclas->onKeyDown](int& key, Qt::KeyboardModifiers mods) {
    // Returns without calling the earlier handler and without touching the key, so the key stays
    // with the text field.
    if (key == vd::vk::Return && Edt_Servico->hasFocus()) return;
    // F2 opens the product search only from the product field; elsewhere it goes on to the handler
    // that LigaTeclasDialogo installed, which the lambda holds as its own copy.
    if (key == vd::vk::F(2) && Edt_Produto->hasFocus()) {
      key = 0;
      PesquisaProduto();
      return;
    }
    anterior(key, mods);
  };
  teclas->onEnter(Edt_Produto, [this] { Edt_ProdutoEnter(); });
  teclas->onExit(Edt_Produto, [this] { Edt_ProdutoExit(); });
  teclas->onEnter(Edt_Quantidade, [this] { Edt_QuantidadeEnter(); });

  // What the window shows when it opens.
  Gravar->setEnabled(false);
  // Both buttons stay off until Edt_QuantidadeEnter has found a product, and Excluir until it has
  // found a saved material.
  Excluir->setEnabled(false);
  if (doPedido() && Edt_Servico->toPlainText().trimmed().isEmpty()) Edt_Servico->setPlainText(descricao_);
  // Materials saved in an earlier opening for the same order and service are listed right away.
  // The call needs the grid and the total label to exist already.
  atualizaTotal();
  closeResult = vd::mrCancel;
}

// Tells whether the service belongs to an order item. When it does not, the window lists no
// materials, GravarClick stores nothing and OkClick returns nothing to the item. The comparison is
// case-sensitive.
bool TFServicoRiziza::doPedido() const {
  return venda_.item.TabelaServico == u"Pedivei";
}

// The bind values that identify one material: company, order, the service product (S) and the
// consumed product (M). M is whatever the product field holds at the time of the call, so the code
// must already have gone through Edt_ProdutoExit to match the stored one.
QVariantMap TFServicoRiziza::chaveMaterial() const {
  return {{QStringLiteral("E"), venda_.sessao().Empresa},
          {QStringLiteral("P"), venda_.sale.NumeroPedido},
          {QStringLiteral("S"), produto_},
          {QStringLiteral("M"), Edt_Produto->text().trimmed()}};
}

// Rebuilds the grid and total_ from the stored rows, never from the entry fields, so both show
// what the database holds after a save, a deletion or a refused question.
void TFServicoRiziza::atualizaTotal() {
  total_ = 0;
  DBGrid1->setRowCount(0);
  if (doPedido()) {
    auto chave = chaveMaterial();
    // This query lists all materials of the service and has no :M parameter.
    chave.remove(QStringLiteral("M"));
    const auto linhas = venda_.db().select(
        QStringLiteral("SELECT PMP_MATERIA, PMP_DESCRICAO, PMP_CONSUMO, PMP_VLRUNIT, PMP_VLRTOTAL FROM PEDIVMP "
                       "WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P AND PMP_PRODUTO = :S ORDER BY PMP_MATERIA"),
        chave);
    DBGrid1->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
      const Row& r = linhas[size_t(i)];
      const QStringList celulas{itens::texto(r, "PMP_MATERIA"), itens::texto(r, "PMP_DESCRICAO"),
                                vd::formatFloat(u",0.000", itens::numero(r, "PMP_CONSUMO")),
                                vd::formatFloat(u",0.0000", itens::numero(r, "PMP_VLRUNIT")),
                                vd::formatFloat(u",0.00", itens::numero(r, "PMP_VLRTOTAL"))};
      // The table takes ownership of the items and deletes them when the row count is set back to
      // zero.
      for (int k = 0; k < celulas.size(); ++k) DBGrid1->setItem(i, k, new QTableWidgetItem(celulas[k]));
      // The sum uses the stored values, not the rounded text of the cells: rows of 30.00 and 12.50
      // give 42.50.
      total_ += itens::numero(r, "PMP_VLRTOTAL");
    }
  }
  PTotal->setText(vd::formatFloat(u",0.00", total_));
}

void TFServicoRiziza::PesquisaProduto() {
  consultas::ContextoProduto c;
  c.empresa = venda_.sessao().Empresa;
  c.usuario = venda_.sessao().UsuarioLogado;
  const auto d = ExecutaConsulta(venda_.db().conexao(), consultas::ProdutoB(c), this);
  // Leaving the search without an answer keeps the code typed before.
  if (d->answer()) Edt_Produto->setText(d->value(QStringLiteral("PRO_CODIGO")).toString().trimmed());
  Edt_Produto->setFocus(Qt::OtherFocusReason);
}

// Forgets everything loaded for the previous product, so its quantity or price cannot be saved
// under a new code. The code itself stays in the field.
void TFServicoRiziza::Edt_ProdutoEnter() {
  PDescricao->clear();
  Edt_Quantidade->setValue(0);
  Edt_Valor->setValue(0);
  Gravar->setEnabled(false);
  Excluir->setEnabled(false);
}

void TFServicoRiziza::Edt_ProdutoExit() {
  const QString codigo = Edt_Produto->text().trimmed();
  // A blank code is left blank, because Edt_QuantidadeEnter and GravarClick recognise by it that
  // no product was given.
  if (!codigo.isEmpty()) Edt_Produto->setText(::funcoes::CompletaZeros(codigo, 7));
}

void TFServicoRiziza::Edt_QuantidadeEnter() {
  // Brings the code to its full width before the lookup, even when this handler is reached without
  // the product field having been left.
  Edt_ProdutoExit();
  if (Edt_Produto->text().trimmed().isEmpty()) {
    // Entering the quantity with no product means there is nothing more to add, so the focus goes
    // on to the Ok button.
    BOk->setFocus(Qt::OtherFocusReason);
    return;
  }
  Database& db = venda_.db();
  const auto produto = db.selectFirst(
      QStringLiteral("PRO_DESCRICAO, PRO_VALORVISTA"),
      QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("C"), Edt_Produto->text().trimmed()}});
  if (!produto) {
    ::funcoes::MensagemSistema(QStringLiteral("Produto não localizado!"));
    // Returning the focus to the product runs Edt_ProdutoEnter, which keeps both buttons off.
    Edt_Produto->setFocus(Qt::OtherFocusReason);
    return;
  }
  PDescricao->setText(itens::texto(*produto, "PRO_DESCRICAO"));
  // The product's own price is only a proposal; a material already saved replaces it below with
  // the price it was recorded at.
  Edt_Valor->setValue(itens::numero(*produto, "PRO_VALORVISTA"));
  if (!doPedido()) return;
  const auto material =
      db.selectFirst(QStringLiteral("PMP_CONSUMO, PMP_VLRUNIT"),
                     QStringLiteral("FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P AND PMP_PRODUTO = :S AND "
                                    "PMP_SEQUENCIA = 1 AND PMP_MATERIA = :M"),
                     chaveMaterial());
  Gravar->setEnabled(true);
  // A saved material is shown for change, so Gravar will update its row. Only in this case is
  // there something for Excluir to delete.
  if (material) {
    Excluir->setEnabled(true);
    Edt_Quantidade->setValue(itens::numero(*material, "PMP_CONSUMO"));
    Edt_Valor->setValue(itens::numero(*material, "PMP_VLRUNIT"));
  }
}

// Writes the audit entry for a change of materials and does nothing when the sale form has no
// gravacao. The text names the service and not the material: the prefix, then the service code, "
// - " and the description as it stands in the window.
void TFServicoRiziza::auditoria(const QString& inicio) {
  if (!venda_.gravacao) return;
  venda_.gravacao->LogOperacao(venda_, venda_.sale.NumeroPedido, venda_.VPedv_Cliente->text(),
                               inicio + produto_ + QStringLiteral(" - ") + Edt_Servico->toPlainText(), kModulo);
}

void TFServicoRiziza::GravarClick() {
  if (doPedido()) {
    // The checks below have no return of their own: they rely on abortSilently() to leave the
    // handler, so nothing after a refusal is run.
    auto recusa = [](const QString& texto, QWidget* campo) {
      ::funcoes::MensagemSistema(texto);
      campo->setFocus(Qt::OtherFocusReason);
      vd::abortSilently();
    };
    // Clicking the button need not follow a normal exit from the product field, so the code is
    // completed again before it becomes part of the key.
    Edt_ProdutoExit();
    if (Edt_Produto->text().trimmed().isEmpty()) recusa(QStringLiteral("Serviço não informado!"), Edt_Produto);
    if (Edt_Quantidade->value() == 0) recusa(QStringLiteral("Por favor informe uma quantidade!"), Edt_Quantidade);
    if (Edt_Valor->value() == 0) recusa(QStringLiteral("Por favor informe um valor!"), Edt_Valor);
    Database& db = venda_.db();
    const double qtde = Edt_Quantidade->value(), unitario = Edt_Valor->value();
    // The row and its audit row are one piece of work.
    db.transaction([&] {
      const auto chave = chaveMaterial();
      // Looked up inside the transaction, so the choice between update and insert is part of the
      // same work as the write.
      const bool existe = db.selectFirst(QStringLiteral("PMP_MATERIA"),
                                         QStringLiteral("FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P AND "
                                                        "PMP_PRODUTO = :S AND PMP_SEQUENCIA = 1 AND PMP_MATERIA = :M"),
                                         chave)
                              .has_value();
      // The values that may change are kept apart from the identifying columns in linha: an update
      // uses linha to find the row, an insert writes both lists. The total is stored with the row,
      // so 2.5 at 10.00 gives 25.00.
      const std::vector<std::pair<QString, QVariant>> valores{
          {QStringLiteral("PMP_CONSUMO"), qtde},
          {QStringLiteral("PMP_DESCRICAO"), PDescricao->text().left(50)},
          {QStringLiteral("PMP_VLRUNIT"), unitario},
          {QStringLiteral("PMP_VLRTOTAL"), qtde * unitario}};
      const std::vector<std::pair<QString, QVariant>> linha{
          {QStringLiteral("PMP_EMPRESA"), chave.value(QStringLiteral("E"))},
          {QStringLiteral("PMP_PEDIDO"), chave.value(QStringLiteral("P"))},
          {QStringLiteral("PMP_PRODUTO"), chave.value(QStringLiteral("S"))},
          {QStringLiteral("PMP_SEQUENCIA"), 1},
          {QStringLiteral("PMP_ORDEM"), 1},
          {QStringLiteral("PMP_MATERIA"), chave.value(QStringLiteral("M"))}};
      if (existe) {
        db.atualiza(QStringLiteral("PEDIVMP"), valores, linha);
        auditoria(QStringLiteral("Alteração do serviço: "));
        // Leaves only the transaction's lambda; the list and total are still refreshed afterwards.
        return;
      }
      auto nova = linha;
      nova.insert(nova.end(), valores.begin(), valores.end());
      const auto produto =
          db.selectFirst(QStringLiteral("PRO_LOCALIZACAO"),
                         QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :M"), chave);
      // The location is copied from the product only when the row is created, cut to five
      // characters; an update leaves it as it was. A product that is not found gives an empty
      // location.
      nova.emplace_back(QStringLiteral("PMP_LOCALIZACAO"),
                        produto ? itens::texto(*produto, "PRO_LOCALIZACAO").left(5) : QString());
      db.insere(QStringLiteral("PEDIVMP"), nova);
      auditoria(QStringLiteral("Inclusão do serviço: "));
    });
  }
  atualizaTotal();
  // Ready for the next material: gaining the focus clears the description, quantity and price of
  // the one just saved.
  Edt_Produto->setFocus(Qt::OtherFocusReason);
}

// The key comes from the product field, not from the row selected in the grid. The button is on
// only after Edt_QuantidadeEnter found that material saved for the order.
void TFServicoRiziza::ExcluirClick() {
  if (::funcoes::PerguntaSimNao(vd::applicationTitle(), QStringLiteral("Deseja realmente excluir esse produto?"))) {
    Database& db = venda_.db();
    db.transaction([&] {
      const int apagadas = db.exec(QStringLiteral("DELETE FROM PEDIVMP WHERE PMP_EMPRESA = :E AND PMP_PEDIDO = :P AND "
                                                  "PMP_PRODUTO = :S AND PMP_SEQUENCIA = 1 AND PMP_MATERIA = :M"),
                                   chaveMaterial());
      // No audit entry is written when the row was already gone.
      if (apagadas > 0) auditoria(QStringLiteral("Exclusão do serviço: "));
    });
  }
  atualizaTotal();
  Edt_Produto->setFocus(Qt::OtherFocusReason);
}

void TFServicoRiziza::OkClick() {
  if (doPedido()) {
    venda_.item.DescricaoServico = Edt_Servico->toPlainText();
    // A service without materials, or with a sum of zero, keeps the price the item already had.
    // The description is handed over even when blank.
    if (total_ != 0) venda_.item.ValorServico = total_;
  }
  done(vd::mrOk);
}

// Runs for Ok and Cancel alike. The dialog is closed first, and then the focus goes to the sale's
// quantity field, selected when it can be edited so that typing replaces the old value.
void TFServicoRiziza::done(int resultado) {
  vd::SuiteDialog::done(resultado);
  QLineEdit* qtde = venda_.VPedvi_Qtde;
  qtde->setFocus(Qt::OtherFocusReason);
  if (!qtde->isReadOnly()) qtde->selectAll();
}

// The header is written before the window opens because each material is stored under the sale's
// order number. GravaCabecalho is cleared only after GravarPedido returns, so a write that fails
// with an exception leaves it pending and a finished one is not repeated. With no gravacao the
// window opens directly and the flag stays as it was.
void AbreServicoItem(TFVendaRiziza& venda, const QString& produto, const QString& descricao) {
  if (venda.sale.GravaCabecalho && venda.gravacao) {
    venda.sale.FaseEntrada = QStringLiteral("Pedido");
    venda.gravacao->GravarPedido(venda);
    venda.sale.GravaCabecalho = false;
  }
  TFServicoRiziza d(venda, produto, descricao);
  vd::dialogHost().exec(d);
}

}  // namespace riziza
