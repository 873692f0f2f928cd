/*
 * Fills the customer pages of the lookup dialog by SQL, each when its tab is chosen and for the
 * customer in the lookup's current row. The tab-change handler runs the Show method of the chosen
 * page, and the two history pages first check the user's right. The instalment page keeps its rows
 * in parcelas_ and takes the current grid row as the index into them, so vector and grid have to
 * change together. Each move in that grid then gathers the items and salespersons of the document
 * behind the instalment.
 */
#include "riziza/historicocliente.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "platform/ui/lookupdialog.h"
#include "riziza/entradaitens_p.h"
#include "riziza/gradelinhas.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/parametros.h"

namespace riziza {

using itens::numero;
using itens::texto;

namespace {

QString dinheiro(double v) {
  return vd::formatFloat(u",0.00", v);
}

// Each logical column takes two columns of the layout, the caption at coluna * 2 and the value
// beside it: coluna 2 puts them in layout columns 4 and 5. Only the value label is returned and
// carries the object name. The caption is read as UTF-8 because it may hold accents, the name as
// Latin-1.
QLabel* painel(QWidget* pai, QGridLayout* grade, const char* nome, const char* legenda, int linha, int coluna) {
  auto* p = new QLabel(pai);
  p->setObjectName(QString::fromLatin1(nome));
  p->setFrameShape(QFrame::Panel);
  grade->addWidget(new QLabel(QString::fromUtf8(legenda), pai), linha, coluna * 2);
  grade->addWidget(p, linha, coluna * 2 + 1);
  return p;
}

// The label is only created as a child of the page; the caller still has to add it to the page's
// layout. Its text comes later, from titulo().
QLabel* tituloPagina(QWidget* pagina, const char* nome) {
  auto* t = new QLabel(pagina);
  t->setObjectName(QString::fromLatin1(nome));
  t->setFrameShape(QFrame::Panel);
  return t;
}

const QString kDinheiro = QStringLiteral(",0.00");

// The names are keys of the rows in parcelas_. Most are columns of PEDIVEV, but VALORCORRIGIDO is
// an alias of the query in VencimentosShow and NOTAFISCAL is a key that method adds to each row,
// so renaming one there means renaming it here.
QList<ColunaGrade> colunasParcelas() {
  return {{QStringLiteral("PEDVV_NUMEROPED"), QStringLiteral("Pedido")},
          {QStringLiteral("NOTAFISCAL"), QStringLiteral("Nota Fiscal")},
          {QStringLiteral("PEDVV_DOCTO"), QStringLiteral("Docto")},
          {QStringLiteral("PEDVV_NUMDUPLIC"), QStringLiteral("Duplicata")},
          {QStringLiteral("PEDVV_DATALANCTO"), QStringLiteral("Lancto")},
          {QStringLiteral("PEDVV_VENCDATA"), QStringLiteral("Vencto")},
          {QStringLiteral("PEDVV_DATABAIXA"), QStringLiteral("Baixa")},
          {QStringLiteral("PEDVV_COBRANCA"), QStringLiteral("Cobrança")},
          {QStringLiteral("VALORCORRIGIDO"), QStringLiteral("Valor"), 0, kDinheiro},
          {QStringLiteral("PEDVV_JUROSDESCONTO"), QStringLiteral("Jrs/Desc"), 0, kDinheiro},
          {QStringLiteral("PEDVV_VALORBAIXADO"), QStringLiteral("Vlr Baixa"), 0, kDinheiro}};
}

// The AUX_ names are the aliases that both item queries of itensDoDocumento use, so items of
// orders and of invoices fit the same grid. The quantity format is a parameter because it depends
// on a setting read when the grid is filled.
QList<ColunaGrade> colunasItens(const QString& qtde) {
  return {{QStringLiteral("AUX_PRODUTO"), QStringLiteral("Código"), 45},
          {QStringLiteral("AUX_DESCRICAO"), QStringLiteral("Descrição"), 229},
          {QStringLiteral("AUX_MARCA"), QStringLiteral("Marca"), 120},
          {QStringLiteral("AUX_CODFABRICA"), QStringLiteral("Código Fábrica"), 120},
          {QStringLiteral("AUX_NEGOCIACAO"), QStringLiteral("Negociação"), 72},
          {QStringLiteral("AUX_QTDE"), QStringLiteral("Qtde"), 45, qtde},
          {QStringLiteral("AUX_VALORUNITARIO"), QStringLiteral("Vlr Unit"), 64, kDinheiro},
          {QStringLiteral("AUX_VALORTOTAL"), QStringLiteral("Vlr Total"), 64, kDinheiro}};
}

// These names match the aliases of the query in ProdutosShow; a column added here needs its alias
// there.
QList<ColunaGrade> colunasProdutos(const QString& qtde) {
  return {{QStringLiteral("AUX_PRODUTO"), QStringLiteral("Código")},
          {QStringLiteral("AUX_DESCRICAO"), QStringLiteral("Descrição")},
          {QStringLiteral("AUX_PEDIDO"), QStringLiteral("Pedido")},
          {QStringLiteral("AUX_NOTAFISCAL"), QStringLiteral("Nº NF")},
          {QStringLiteral("AUX_DATA"), QStringLiteral("Data")},
          {QStringLiteral("AUX_QTDE"), QStringLiteral("Qtde"), 0, qtde},
          {QStringLiteral("AUX_VALORUNITARIO"), QStringLiteral("Vlr Unit"), 0, kDinheiro},
          {QStringLiteral("AUX_VALORTOTAL"), QStringLiteral("Vlr Total"), 0, kDinheiro},
          {QStringLiteral("AUX_NEGOCIACAO"), QStringLiteral("Negociação")},
          {QStringLiteral("AUX_MARCA"), QStringLiteral("Marca")},
          {QStringLiteral("AUX_CODFABRICA"), QStringLiteral("Código Fábrica")},
          {QStringLiteral("AUX_LOCALIZACAO"), QStringLiteral("Localização")}};
}

// An item of a document with its product's description, brand and factory code, as the item grids show it.
const QString kItemComProduto = QStringLiteral(
    "PR.PRO_DESCRICAO AS AUX_DESCRICAO, PR.PRO_MARCA AS AUX_MARCA, PR.PRO_CODIGOFABRICA AS AUX_CODFABRICA");

}  // namespace

// The lookup dialog is the Qt parent and so deletes this widget with itself. The sale is held by
// reference and has to outlive it.
HistoricoCliente::HistoricoCliente(TFVendaRiziza& venda, vd::LookupDialog& consulta)
    : QTabWidget(&consulta), venda_(venda), consulta_(consulta) {
  setObjectName(QStringLiteral("PageControl1"));
  // This page gets no content here and has no branch in the tab-change handler, so choosing it
  // runs no query.
  DadosConsulta = new QWidget(this);
  addTab(DadosConsulta, QStringLiteral("Dados Consulta"));

  TabSheet4 = new QWidget(this);
  TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
  auto* financeiro = new QVBoxLayout(TabSheet4);
  PClienteFinanc = tituloPagina(TabSheet4, "PClienteFinanc");
  financeiro->addWidget(PClienteFinanc);
  auto* ultima = new QGroupBox(QStringLiteral("Última Venda"), TabSheet4);
  auto* g1 = new QGridLayout(ultima);
  PNumPedido = painel(ultima, g1, "PNumPedido", "Nº Pedido", 0, 0);
  PDataPedido = painel(ultima, g1, "PDataPedido", "Data Pedido", 0, 1);
  PPrazoEntrega = painel(ultima, g1, "PPrazoEntrega", "Prazo Entrega", 0, 2);
  PVlrPedido = painel(ultima, g1, "PVlrPedido", "Vlr. Pedido", 1, 0);
  PVendedor = painel(ultima, g1, "PVendedor", "Vendedor", 1, 1);
  PMediaAtraso = painel(ultima, g1, "PMediaAtraso", "Dias Atraso em média", 2, 0);
  PValorAtraso = painel(ultima, g1, "PValorAtraso", "Parcelas em atraso", 2, 1);
  financeiro->addWidget(ultima);
  GroupBox2 = new QGroupBox(QStringLiteral("Dados do Financeiro"), TabSheet4);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* g2 = new QGridLayout(GroupBox2);
  Psaldoaberto = painel(GroupBox2, g2, "Psaldoaberto", "Saldo em Aberto", 0, 0);
  Pcheques = painel(GroupBox2, g2, "Pcheques", "Cheques Carteira", 0, 1);
  PLimiteCompra = painel(GroupBox2, g2, "PLimiteCompra", "Limite Compra", 1, 0);
  PSaldoDisponivel = painel(GroupBox2, g2, "PSaldoDisponivel", "Saldo Disponível", 1, 1);
  // Visibility is settled once, at construction, while TabSheet4Show reads the same parameter
  // again at each visit to decide what to compute.
  const bool comFinanceiro = ::funcoes::LeParametroG(QStringLiteral("4.18.095")) == u"Sim";
  GroupBox2->setVisible(comFinanceiro);
  GroupBox2->setEnabled(comFinanceiro);
  financeiro->addWidget(GroupBox2);
  addTab(TabSheet4, QStringLiteral("Informações Financeiras"));

  Vencimentos = new QWidget(this);
  Vencimentos->setObjectName(QStringLiteral("Vencimentos"));
  auto* venc = new QVBoxLayout(Vencimentos);
  PClienteVenc = tituloPagina(Vencimentos, "PClienteVenc");
  venc->addWidget(PClienteVenc);
  DBGrid2 = CriaGrade(Vencimentos, "DBGrid2", colunasParcelas());
  venc->addWidget(DBGrid2);
  // The two-decimal quantity format only serves the empty grid; QPedivevHistAfterScroll passes the
  // one from formatoQtde() with each fill.
  DBGridItens = CriaGrade(Vencimentos, "DBGridItens", colunasItens(kDinheiro));
  venc->addWidget(DBGridItens);
  MemoRepresentates = new QPlainTextEdit(Vencimentos);
  MemoRepresentates->setObjectName(QStringLiteral("MemoRepresentates"));
  MemoRepresentates->setReadOnly(true);
  venc->addWidget(MemoRepresentates);
  addTab(Vencimentos, QStringLiteral("Histórico de Vencimentos"));

  Produtos = new QWidget(this);
  Produtos->setObjectName(QStringLiteral("Produtos"));
  auto* prod = new QVBoxLayout(Produtos);
  PClienteProduto = tituloPagina(Produtos, "PClienteProduto");
  prod->addWidget(PClienteProduto);
  DBGrid3 = CriaGrade(Produtos, "DBGrid3", colunasProdutos(kDinheiro));
  prod->addWidget(DBGrid3);
  addTab(Produtos, QStringLiteral("Histórico de Produtos"));

  // Connected only after the pages are in, because adding the first tab already emits
  // currentChanged. Pages are recognised by pointer and not by index, so their order can change
  // without touching this handler.
  vd::connectGuarded(this, &QTabWidget::currentChanged, this, [this](int i) {
    if (widget(i) == TabSheet4) TabSheet4Show();
    if (widget(i) == Vencimentos) VencimentosShow();
    if (widget(i) == Produtos) ProdutosShow();
  });
  // The signal also comes when only the column changes, so moving sideways in a row reads its
  // items again.
  vd::connectGuarded(DBGrid2, &QTableWidget::currentCellChanged, this,
                     [this](auto&&...) { QPedivevHistAfterScroll(); });
}

// Read from the lookup at each call and never stored, so that a page shows the customer under the
// cursor at the moment it is chosen.
QString HistoricoCliente::cliente() const {
  return consulta_.value(QStringLiteral("CLI_CODIGO")).toString().trimmed();
}

// Customer 15 with the name ABC gives "Cliente: 15 - ABC".
void HistoricoCliente::titulo(QLabel* p) {
  p->setText(QStringLiteral("Cliente: ") + cliente() + QStringLiteral(" - ") +
             consulta_.value(QStringLiteral("CLI_RAZAO")).toString().trimmed());
}

// ",0." and as many decimals as the sale's quantities have (4.18.090); two without the parameter.
QString HistoricoCliente::formatoQtde() const {
  // A status of 3 gives ",0.000". A row whose status is not a number counts as 0 and gives ",0."
  // without decimals; only a missing row falls back to two. The negative case is cut off at 0
  // before it becomes a length.
  const auto casas = venda_.db().selectFirst(QStringLiteral("PARG_STATUS"),
                                             QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = '4.18.090'"));
  if (!casas) return kDinheiro;
  return QStringLiteral(",0.") + QString(std::max(0, texto(*casas, "PARG_STATUS").toInt()), u'0');
}

// Works in three stages: the last sale in every case, the payment behaviour only when parameter
// 4.18.095 has a row, and the credit figures only when its value is "Sim".
void HistoricoCliente::TabSheet4Show() {
  titulo(PClienteFinanc);
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  const QString codigo = cliente();
  const QVariantMap chave{{QStringLiteral("E"), empresa}, {QStringLiteral("C"), codigo}};

  // The last sale.
  const auto ultimo = db.selectFirst(
      QStringLiteral("PEDV_NUMERO, PEDV_DATA, PEDV_PRAZOENTREGA, PEDV_REPRESENTANTE"),
      QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_CLIENTE = :C ORDER BY PEDV_DATA DESC, PEDV_NUMERO "
                     "DESC"),
      chave);
  const QString pedido = ultimo ? texto(*ultimo, "PEDV_NUMERO") : QString();
  PNumPedido->setText(pedido);
  PDataPedido->setText(ultimo ? TextoCelula(ultimo->value(QStringLiteral("PEDV_DATA")), {}) : QString());
  PPrazoEntrega->setText(ultimo ? TextoCelula(ultimo->value(QStringLiteral("PEDV_PRAZOENTREGA")), {}) : QString());
  // The order's value is added up from its items and not read from the header. A SUM without GROUP
  // BY returns a row even when no item matches, with T null.
  const auto soma = db.selectFirst(QStringLiteral("SUM(PEDVI_VALORTOTAL) AS T"),
                                   QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N"),
                                   {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}});
  PVlrPedido->setText(dinheiro(soma ? numero(*soma, "T") : 0));
  // A customer without orders shows no salesperson rather than the previous customer's.
  const auto vendedor =
      ultimo ? db.selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :R"),
                              {{QStringLiteral("R"), texto(*ultimo, "PEDV_REPRESENTANTE")}})
             : std::nullopt;
  PVendedor->setText(vendedor ? texto(*vendedor, "REP_NOME") : QString());

  // The payment behaviour: only a payment later than every earlier one (in due-date order) counts for the
  // average delay; settled instalments due before the sale date add to the late value.
  for (QLabel* p : {PMediaAtraso, PValorAtraso, Psaldoaberto, Pcheques, PLimiteCompra, PSaldoDisponivel}) p->clear();
  // The six labels were cleared just above, so that leaving early shows blanks and not the figures
  // of the customer seen before. No row stops here; a value other than "Sim" fills only the
  // average delay and the late value.
  const auto parametro =
      db.selectFirst(QStringLiteral("PARG_STATUS"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = '4.18.095'"));
  if (!parametro) return;
  const bool financeiro = texto(*parametro, "PARG_STATUS") == u"Sim";
  // The sale date is read back from the text of the sale's panel. Text that does not parse gives
  // an invalid QDate, which compares below every valid date, so nothing would then count as late.
  const QDate dataVenda = QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy"));
  QDate ultimoPagamento;
  qint64 somaAtraso = 0;
  int contadas = 0;
  double atrasado = 0, aberto = 0;
  // The order by due date matters, since the loop compares each payment with the latest one met so
  // far. Without the financial part the query already leaves out everything not settled.
  for (const Row& r : db.select(
           QStringLiteral("SELECT PEDVV_BAIXADOSN, PEDVV_DATABAIXA, PEDVV_VENCDATA, PEDVV_VALOR FROM PEDIVEV WHERE "
                          "PEDVV_EMPRESA = :E AND PEDVV_CLIENTE = :C AND PEDVV_VALOR > 0") +
               (financeiro ? QString() : QStringLiteral(" AND PEDVV_BAIXADOSN = 'S'")) +
               QStringLiteral(" ORDER BY PEDVV_VENCDATA, PEDVV_DOCTO"),
           chave)) {
    // An open instalment only raises the open balance; it must not reach the payment dates below.
    // The balance takes the plain value, without the correction that the instalment page adds.
    if (financeiro && texto(r, "PEDVV_BAIXADOSN") == u"N") {
      aberto += numero(r, "PEDVV_VALOR");
      continue;
    }
    const QDate baixa = itens::dataColuna(r, "PEDVV_DATABAIXA");
    const QDate vencimento = itens::dataColuna(r, "PEDVV_VENCDATA");
    // With instalments due on 1, 10 and 20 March and paid on 7, 4 and 22 March, the first counts 6
    // days, the second is passed over because the 4th is not after the 7th, and the third counts
    // 2, so the average is 8 / 2 = 4. A payment before its due date counts as negative days, and
    // one without a valid due date counts as 0 days but still enters the divisor.
    if (baixa.isValid() && (!ultimoPagamento.isValid() || baixa > ultimoPagamento)) {
      ultimoPagamento = baixa;
      somaAtraso += vencimento.isValid() ? vencimento.daysTo(baixa) : 0;
      ++contadas;
    }
    if (vencimento.isValid() && dataVenda > vencimento) atrasado += numero(r, "PEDVV_VALOR");
  }
  // Without a counted payment the division would be by zero, so a plain "0" is shown; otherwise
  // the mask gives three digits, such as "004" for 4.
  PMediaAtraso->setText(contadas == 0 ? QStringLiteral("0")
                                      : vd::formatFloat(u"000", double(somaAtraso) / double(contadas)));
  PValorAtraso->setText(dinheiro(atrasado));
  if (!financeiro) return;

  // Cheques are matched by the customer's name and not by code, so they are found only while
  // CH_ENDOSSANTE holds exactly the name in the lookup. Those with a destination filled in are
  // left out.
  const QString razao = consulta_.value(QStringLiteral("CLI_RAZAO")).toString().trimmed();
  const auto cheques = db.selectFirst(QStringLiteral("SUM(CH_VALOR) AS T"),
                                      QStringLiteral("FROM CONTCHEQUE WHERE CH_PEMPRESA = :E AND CH_ENDOSSANTE = :N "
                                                     "AND (CH_DESTINO IS NULL OR CH_DESTINO = '')"),
                                      {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), razao}});
  const auto cli =
      db.selectFirst(QStringLiteral("CLI_VALORLIMITE"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                     {{QStringLiteral("C"), codigo}});
  // A missing customer row counts like a limit of 0, shown as "Sem limite". With a limit the
  // difference may be negative: 1000 less 1300 open gives -300. The cheques are shown on their own
  // and do not lower it.
  const double limite = cli ? numero(*cli, "CLI_VALORLIMITE") : 0;
  PLimiteCompra->setText(limite != 0 ? dinheiro(limite) : QStringLiteral("Sem limite"));
  PSaldoDisponivel->setText(dinheiro(limite != 0 ? limite - aberto : aberto));
  Pcheques->setText(dinheiro(cheques ? numero(*cheques, "T") : 0));
  Psaldoaberto->setText(dinheiro(aberto));
}

void HistoricoCliente::VencimentosShow() {
  // The vector is emptied before the grid because removing rows can change the current cell and so
  // call QPedivevHistAfterScroll, which then finds no instalment for the row and stops instead of
  // querying an outdated one.
  parcelas_.clear();
  DBGrid2->setRowCount(0);
  DBGridItens->setRowCount(0);
  MemoRepresentates->clear();
  // Everything is already empty at this point, so a user without the right sees nothing of an
  // earlier customer. The right is checked at each visit, and the page is enabled again when it is
  // there.
  const bool permitido = ::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QStringLiteral("1.07.10.011"));
  Vencimentos->setEnabled(permitido);
  if (!permitido) return;
  titulo(PClienteVenc);
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  // The left joins keep instalments that have no order. COALESCE keeps the sum from turning null
  // when there is no correction: 100 with a correction of 2.50 gives 102.50, without one 100. V.*
  // is needed because itensDoDocumento later reads the order, duplicate and invoice numbers from
  // these rows.
  parcelas_ = db.select(
      QStringLiteral("SELECT V.*, V.PEDVV_VALOR + COALESCE(V.PEDVV_CORRECAO, 0) AS VALORCORRIGIDO, "
                     "P.PEDV_NOTAFISCAL, R.REP_NOME FROM PEDIVEV V LEFT JOIN PEDIVE P ON P.PEDV_EMPRESA = "
                     "V.PEDVV_EMPRESA AND P.PEDV_NUMERO = V.PEDVV_NUMEROPED LEFT JOIN REPRESE R ON R.REP_CODIGO = "
                     "P.PEDV_REPRESENTANTE WHERE V.PEDVV_EMPRESA = :E AND V.PEDVV_CLIENTE = :C AND V.PEDVV_VALOR > 0 "
                     "ORDER BY V.PEDVV_VENCDATA DESC"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), cliente()}});
  // Adds the keys that need a choice: an instalment with an order takes the order's invoice number
  // and salesperson, one without takes its own invoice number and no salesperson here.
  for (Row& r : parcelas_) {
    const bool comPedido = !texto(r, "PEDVV_NUMEROPED").isEmpty();
    r.insert(QStringLiteral("NOTAFISCAL"), comPedido ? texto(r, "PEDV_NOTAFISCAL") : texto(r, "PEDVV_NOTAFISCAL"));
    r.insert(QStringLiteral("REPRESENTANTE"), comPedido ? texto(r, "REP_NOME") : QString());
  }
  // While the grid is being filled, each change of the current cell would run the item queries.
  // Signals stay blocked until all rows are in, and the direct call below then loads the items
  // once.
  QSignalBlocker bloqueio(DBGrid2);
  PreencheGrade(*DBGrid2, colunasParcelas(), parcelas_);
  bloqueio.unblock();
  QPedivevHistAfterScroll();
}

void HistoricoCliente::QPedivevHistAfterScroll() {
  DBGridItens->setRowCount(0);
  MemoRepresentates->clear();
  // The row number is used as the index into parcelas_, which holds only while the grid shows the
  // rows in the vector's order; sorting inside the grid would pair an instalment with another
  // one's items. With no current row the number is -1, and the panes just cleared stay empty.
  const int linha = DBGrid2->currentRow();
  if (linha < 0 || linha >= int(parcelas_.size())) return;
  const Row& parcela = parcelas_[size_t(linha)];
  // Filled by itensDoDocumento only for an instalment without an order. With an order, the name
  // already came with the instalment's own row.
  QStringList representantes;
  std::vector<Row> itensDoc = itensDoDocumento(parcela, representantes);
  if (!texto(parcela, "PEDVV_NUMEROPED").isEmpty())
    MemoRepresentates->setPlainText(texto(parcela, "REPRESENTANTE"));
  else if (!representantes.isEmpty())
    MemoRepresentates->setPlainText(representantes.join(QStringLiteral(", ")));
  PreencheGrade(*DBGridItens, colunasItens(formatoQtde()), itensDoc);
}

// The items behind an instalment: its order's items; without an order, the items of every order and invoice
// of its duplicate (or of its invoice), each once, with the salespersons of those orders in code order.
std::vector<Row> HistoricoCliente::itensDoDocumento(const Row& parcela, QStringList& representantes) {
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  // The left joins keep an item whose product row no longer exists. The fixed order by product and
  // sequence matters to acrescenta, which numbers the rows as they come.
  auto itensPedido = [&](const QString& pedido) {
    return db.select(
        QStringLiteral("SELECT I.PEDVI_NUMEROPED AS AUX_DOCUMENTO, I.PEDVI_PRODUTO AS AUX_PRODUTO, ") +
            kItemComProduto +
            QStringLiteral(", P.PEDV_NEGOCIACAO AS AUX_NEGOCIACAO, I.PEDVI_QTDE AS AUX_QTDE, I.PEDVI_VALORUNIT AS "
                           "AUX_VALORUNITARIO, I.PEDVI_VALORTOTAL AS AUX_VALORTOTAL FROM PEDIVEI I LEFT JOIN PRODUTO "
                           "PR ON PR.PRO_EMPRESA = I.PEDVI_EMPRESA AND PR.PRO_CODIGO = I.PEDVI_PRODUTO LEFT JOIN "
                           "PEDIVE P ON P.PEDV_EMPRESA = I.PEDVI_EMPRESA AND P.PEDV_NUMERO = I.PEDVI_NUMEROPED WHERE "
                           "I.PEDVI_EMPRESA = :E AND I.PEDVI_NUMEROPED = :N ORDER BY I.PEDVI_PRODUTO, "
                           "I.PEDVI_SEQUENCIA"),
        {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}});
  };
  const QString pedido = texto(parcela, "PEDVV_NUMEROPED");
  // Returned just as the query sorted them, without AUX_SEQUENCIA, and with the list of
  // salespersons left untouched.
  if (!pedido.isEmpty()) return itensPedido(pedido);

  std::vector<Row> lista;
  QSet<QString> vistos;
  QMap<QString, QString> vendedores;  // code -> name, in code order
  // The position in the document is part of the key, so two lines of the same product both stay:
  // order 500 with product 10 in its first two lines gives "500|10|1" and "500|10|2". When another
  // instalment brings order 500 again, the same keys come up and the lines are dropped. This
  // relies on the document's query returning its rows in the same order each time.
  auto acrescenta = [&](std::vector<Row> linhas, const QString& documento) {
    int contador = 0;
    for (Row& r : linhas) {
      ++contador;
      const QString chave = documento + u'|' + texto(r, "AUX_PRODUTO") + u'|' + QString::number(contador);
      if (vistos.contains(chave)) continue;
      vistos.insert(chave);
      r.insert(QStringLiteral("AUX_SEQUENCIA"), contador);
      lista.push_back(std::move(r));
    }
  };
  // Takes both the salesperson and the internal one of the order, each code once. An empty code or
  // one without a row in REPRESE adds no name. The codes are text, so in the map "10" comes before
  // "9".
  auto vendedoresDoPedido = [&](const QString& numero) {
    const auto p = db.selectFirst(QStringLiteral("PEDV_REPRESENTANTE, PEDV_REPRESENTANTEINTERNO"),
                                  QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"),
                                  {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), numero}});
    if (!p) return;
    for (const char* campo : {"PEDV_REPRESENTANTE", "PEDV_REPRESENTANTEINTERNO"}) {
      const QString codigo = texto(*p, campo);
      if (codigo.isEmpty() || vendedores.contains(codigo)) continue;
      if (const auto r =
              db.selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :R"),
                             {{QStringLiteral("R"), codigo}}))
        vendedores.insert(codigo, texto(*r, "REP_NOME"));
    }
  };
  // An invoice's items (the coupon rows left out) and the salespersons of the order it came from.
  auto nota = [&](const QString& numero) {
    // The negotiation column shows the invoice's number and type here, since the lines are read
    // without an order: number 1234 of type X appears as "1234 - X". The inequality on the type
    // also drops lines where it is null.
    const auto linhas = db.select(
        QStringLiteral("SELECT N.NFI_CODIGO, N.NFI_TIPO, N.NFI_PRODUTO AS AUX_PRODUTO, ") + kItemComProduto +
            QStringLiteral(", N.NFI_CODIGO || ' - ' || N.NFI_TIPO AS AUX_NEGOCIACAO, N.NFI_QTDE AS AUX_QTDE, "
                           "N.NFI_VLRUNIT AS AUX_VALORUNITARIO, N.NFI_VLRTOTAL AS AUX_VALORTOTAL FROM NFITENS N LEFT "
                           "JOIN PRODUTO PR ON PR.PRO_EMPRESA = N.NFI_EMPRESA AND PR.PRO_CODIGO = N.NFI_PRODUTO WHERE "
                           "N.NFI_EMPRESA = :E AND N.NFI_CODIGO = :N AND N.NFI_TIPO <> 'CP' ORDER BY N.NFI_SEQI"),
        {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), numero}});
    // The type of the first line stands for the invoice when its orders are looked up in PEDIVNF
    // below.
    const QString tipo = linhas.empty() ? QString() : texto(linhas.front(), "NFI_TIPO");
    // The query's rows are const, so each is copied to receive AUX_DOCUMENTO, which the final sort
    // compares first.
    std::vector<Row> itensNota;
    for (Row r : linhas) {
      r.insert(QStringLiteral("AUX_DOCUMENTO"), numero);
      itensNota.push_back(std::move(r));
    }
    acrescenta(std::move(itensNota), numero);
    // The linked orders give only their salespersons; their items are not added beside the
    // invoice's own lines.
    for (const Row& v :
         db.select(QStringLiteral("SELECT PEDVNF_PEDIDO FROM PEDIVNF WHERE PEDVNF_EMPRESA = :E AND "
                                  "PEDVNF_NFISCAL = :N AND PEDVNF_TIPO = :T"),
                   {{QStringLiteral("E"), empresa}, {QStringLiteral("N"), numero}, {QStringLiteral("T"), tipo}}))
      vendedoresDoPedido(texto(v, "PEDVNF_PEDIDO"));
  };
  const QString duplicata = texto(parcela, "PEDVV_NUMDUPLIC");
  if (!duplicata.isEmpty()) {
    // Several instalments can carry the same duplicate number and point to different documents, so
    // all of them are walked. Those that share a document are harmless, because acrescenta drops
    // its repeated lines. The order goes before the invoice, and a row with neither adds nothing.
    for (const Row& r : db.select(QStringLiteral("SELECT PEDVV_NUMEROPED, PEDVV_NOTAFISCAL FROM PEDIVEV WHERE "
                                                 "PEDVV_EMPRESA = :E AND PEDVV_NUMDUPLIC = :D ORDER BY PEDVV_VENCDATA"),
                                  {{QStringLiteral("E"), empresa}, {QStringLiteral("D"), duplicata}})) {
      const QString numeroPedido = texto(r, "PEDVV_NUMEROPED");
      if (!numeroPedido.isEmpty()) {
        acrescenta(itensPedido(numeroPedido), numeroPedido);
        vendedoresDoPedido(numeroPedido);
      } else if (!texto(r, "PEDVV_NOTAFISCAL").isEmpty()) {
        nota(texto(r, "PEDVV_NOTAFISCAL"));
      }
    }
  } else {
    // VencimentosShow has set NOTAFISCAL on its rows; the instalment's own column serves when that
    // is empty.
    const QString numeroNota =
        !texto(parcela, "NOTAFISCAL").isEmpty() ? texto(parcela, "NOTAFISCAL") : texto(parcela, "PEDVV_NOTAFISCAL");
    if (!numeroNota.isEmpty()) nota(numeroNota);
  }
  std::stable_sort(lista.begin(), lista.end(), [](const Row& a, const Row& b) {
    const auto ka = std::make_tuple(texto(a, "AUX_DOCUMENTO"), texto(a, "AUX_PRODUTO"), numero(a, "AUX_SEQUENCIA"));
    const auto kb = std::make_tuple(texto(b, "AUX_DOCUMENTO"), texto(b, "AUX_PRODUTO"), numero(b, "AUX_SEQUENCIA"));
    return ka < kb;
  });
  // QMap returns its values in key order, so the names follow the codes and not the alphabet. Two
  // codes with the same name give it twice.
  representantes = vendedores.values();
  return lista;
}

// The negotiation is joined by its description, so an order whose text matches no row of NEGOCIA
// is left out along with those not marked for reports. Product and location are left joins, and an
// item lacking either still appears.
void HistoricoCliente::ProdutosShow() {
  DBGrid3->setRowCount(0);
  const bool permitido = ::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QStringLiteral("1.07.10.012"));
  // The grid was emptied first, so without the right the page is disabled and shows nothing of an
  // earlier customer.
  Produtos->setEnabled(permitido);
  if (!permitido) return;
  titulo(PClienteProduto);
  // Every item of the customer's orders whose negotiation counts for reports, newest first.
  const auto linhas = venda_.db().select(
      QStringLiteral("SELECT I.PEDVI_PRODUTO AS AUX_PRODUTO, ") + kItemComProduto +
          QStringLiteral(", L.LOC_DESCRICAO AS AUX_LOCALIZACAO, P.PEDV_NEGOCIACAO AS AUX_NEGOCIACAO, P.PEDV_NUMERO AS "
                         "AUX_PEDIDO, P.PEDV_NOTAFISCAL AS AUX_NOTAFISCAL, P.PEDV_DATA AS AUX_DATA, I.PEDVI_QTDE AS "
                         "AUX_QTDE, I.PEDVI_VALORUNIT AS AUX_VALORUNITARIO, I.PEDVI_VALORTOTAL AS AUX_VALORTOTAL "
                         "FROM PEDIVE P JOIN NEGOCIA N ON N.NEG_DESCRICAO = P.PEDV_NEGOCIACAO AND N.NEG_RELATORIO = "
                         "'True' JOIN PEDIVEI I ON I.PEDVI_EMPRESA = P.PEDV_EMPRESA AND I.PEDVI_NUMEROPED = "
                         "P.PEDV_NUMERO LEFT JOIN PRODUTO PR ON PR.PRO_EMPRESA = I.PEDVI_EMPRESA AND PR.PRO_CODIGO = "
                         "I.PEDVI_PRODUTO LEFT JOIN LOCAL L ON L.LOC_CODIGO = PR.PRO_LOCALIZACAO WHERE "
                         "P.PEDV_EMPRESA = :E AND P.PEDV_CLIENTE = :C ORDER BY P.PEDV_DATA DESC, PR.PRO_DESCRICAO "
                         "DESC"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("C"), cliente()}});
  PreencheGrade(*DBGrid3, colunasProdutos(formatoQtde()), linhas);
}

}  // namespace riziza
