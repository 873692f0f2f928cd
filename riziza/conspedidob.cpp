/*
 * Lists recent sale orders with their items and lets the user change an order's status, cancel it,
 * issue or reprint its fiscal document, or take it back into the sale. Cod_ClienteExit loads
 * pedidos_ and the grid; linhaMudou then follows the cursor, showing the items and, through
 * estadoBotoes, setting the buttons. The actions take their order from pedido(), and those that
 * change it end in recarrega. What is allowed depends on modoFiscal, modoOrcamento and pelaCaixa,
 * read from the sale form at each call. An order returns to the sale through fields of
 * venda_.sale, set before the dialog closes.
 */
#include "riziza/conspedidob.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/format.h"
#include "platform/ui/focuscontroller.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/caixa_vales.h"
#include "riziza/clienteb.h"
#include "riziza/descargapdv.h"
#include "riziza/ecf_cupom.h"
#include "riziza/funcoesnfce.h"
#include "riziza/gravacao_p.h"
#include "riziza/opcoesnota.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/notafiscalimpressao.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

QString texto(const Row& r, const char* coluna) {
  return asText(r.value(QString::fromLatin1(coluna))).trimmed();
}

// Module name given to LogOperacao with the status changes, cancellations and invoices made here.
const QString kModulo = QStringLiteral("Venda Balcão");

}  // namespace

// Builds the widgets, then connects them, then loads the list. The load comes near the end because
// it runs linhaMudou and estadoBotoes, which need the grids and buttons to exist and overwrite
// some of the states set here.
TFCons_PedidoB::TFCons_PedidoB(TFVendaRiziza& venda, QWidget* parent) : vd::SuiteDialog(parent), venda_(venda) {
  setObjectName(QStringLiteral("FCons_PedidoB"));
  setWindowTitle(QStringLiteral("[0984] VENDRINO - Consulta de Pedidos de Vendas"));
  auto* topo = new QVBoxLayout(this);
  auto* cliente = new QGroupBox(QStringLiteral("Cliente"), this);
  auto* c = new QHBoxLayout(cliente);
  Cod_Cliente = new QLineEdit(cliente);
  Cod_Cliente->setObjectName(QStringLiteral("Cod_Cliente"));
  Cod_Cliente->setEnabled(false);
  PNome = new QLabel(cliente);
  PNome->setObjectName(QStringLiteral("PNome"));
  c->addWidget(Cod_Cliente);
  c->addWidget(PNome, 1);
  topo->addWidget(cliente);
  DBGrid1 = new QTableWidget(0, 9, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->verticalHeader()->hide();
  const QString modo = modoFiscal();
  // Nine captions in the order of the cells that Cod_ClienteExit writes; the eighth, filled by
  // textoCupom, is named after the document of the current fiscal mode.
  DBGrid1->setHorizontalHeaderLabels({"Pedido", "Data", "Digitação", "Entrega", "Negociação", "N. Fiscal", "Status",
                                      modo == u"NFC-e" ? "NFC-e"
                                      : modo == u"SAT" ? "CF-e"
                                                       : "Cupom",
                                      "Vlr.Total"});
  topo->addWidget(DBGrid1, 1);
  auto* itens = new QGroupBox(QStringLiteral("Produtos do Pedido"), this);
  auto* i = new QVBoxLayout(itens);
  DBGrid2 = new QTableWidget(0, 6, itens);
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid2->verticalHeader()->hide();
  DBGrid2->setHorizontalHeaderLabels({"Código", "Descrição", "Qtde", "Atendido", "Vlr.Unit", "Vlr.Total"});
  i->addWidget(DBGrid2);
  topo->addWidget(itens);
  auto* status = new QGroupBox(QStringLiteral("Status da Venda"), this);
  auto* s = new QHBoxLayout(status);
  auto botao = [&](const char* nome, const char* legenda) {
    auto* b = new QPushButton(QString::fromUtf8(legenda), status);
    b->setObjectName(QString::fromLatin1(nome));
    // Without this, Qt could make one of these buttons the dialog's default and press it on Enter.
    b->setAutoDefault(false);
    s->addWidget(b);
    return b;
  };
  BitBtn1 = botao("BitBtn1", "Em Venda");
  BitBtn2 = botao("BitBtn2", "Cancelamento");
  BitBtn3 = botao("BitBtn3", "Sem Impressão");
  BitBtn4 = botao("BitBtn4", "Finalizado (OK)");
  BitBtn5 = botao("BitBtn5", "Gerar NFC-e");
  BitBtn6 = botao("BitBtn6", "Reimprimir CF-e");
  BCancelar = botao("BCancelar", "&Cancelar");
  Sair = botao("Sair", "&Sair");
  // The cash closing leaves the list by "&Cancelar"; both leave the same way.
  BCancelar->setVisible(pelaCaixa());
  Sair->setVisible(!pelaCaixa());
  topo->addWidget(status);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // The order of this table counts: the enabling of the actions further down picks them by
  // position.
  const std::pair<const char*, void (TFCons_PedidoB::*)()> itensMenu[] = {
      {"&Em Venda", &TFCons_PedidoB::EmVenda1Click},
      {"&Cancelamento", &TFCons_PedidoB::EmFinalizao1Click},
      {"&Sem Impressão", &TFCons_PedidoB::SemImpresso1Click},
      {"&Finalizado (OK)", &TFCons_PedidoB::FinalizadoOK1Click},
      {"Emitir Nota Fiscal", &TFCons_PedidoB::EmitirNotaFiscal1Click}};
  for (const auto& [legenda, acao] : itensMenu) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(legenda));
    connect(a, &QAction::triggered, this, [this, acao] { vd::runGuarded([this, acao] { (this->*acao)(); }); });
  }
  vd::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this](auto&&...) { EmVenda1Click(); });
  vd::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this](auto&&...) { EmFinalizao1Click(); });
  vd::connectGuarded(BitBtn3, &QPushButton::clicked, this, [this](auto&&...) { SemImpresso1Click(); });
  vd::connectGuarded(BitBtn4, &QPushButton::clicked, this, [this](auto&&...) { FinalizadoOK1Click(); });
  vd::connectGuarded(BitBtn5, &QPushButton::clicked, this, [this](auto&&...) { BitBtn5Click(); });
  vd::connectGuarded(BitBtn6, &QPushButton::clicked, this, [this](auto&&...) { BitBtn6Click(); });
  vd::connectGuarded(Sair, &QPushButton::clicked, this, [this](auto&&...) { SairClick(); });
  vd::connectGuarded(BCancelar, &QPushButton::clicked, this, [this](auto&&...) { SairClick(); });
  DBGrid1->viewport()->installEventFilter(this);
  // The lambda drops the cell arguments: linhaMudou reads the current row itself, so a move
  // between columns of one row also refreshes the items.
  connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { vd::runGuarded([this] { linhaMudou(); }); });
  // A quote chosen here is sold by the sale form once, at the product field.
  venda_.sale.PedidoRetomado.clear();
  venda_.sale.OrcamentoConsultado = true;
  // In quote mode the order is not changed from here.
  for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4}) b->setEnabled(!modoOrcamento());
  // mid(1, 3) takes positions 1 to 3: "Cancelamento", "Sem Impressão" and "Finalizado (OK)". "Em
  // Venda" at 0 and "Emitir Nota Fiscal" at 4 stay enabled. A new entry placed before them would
  // shift this range.
  for (QAction* a : PopupMenu1->actions().mid(1, 3)) a->setEnabled(!modoOrcamento());
  BitBtn5->setEnabled(modo == u"NFC-e");
  BitBtn6->setVisible(modo == u"SAT");
  // The pop-up menu (with "Emitir Nota Fiscal") belongs to the fiscal printer's list only.
  if (modo.isEmpty()) {
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(ponto)); });
  }
  // The sale's customer is shown first; when the list has orders, linhaMudou replaces it with the
  // customer of the order under the cursor.
  Cod_Cliente->setText(venda_.VPedv_Cliente->text());
  Cod_ClienteExit();
  // The NFC-e left in typing are only re-sent from here until another order is chosen.
  if (pelaCaixa())
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) b->setEnabled(false);
  ligaTeclas();
}

// True when the cash closing opened the list. It is read during the dialog's whole life, for the
// query as well as the buttons, so the caller's name must stay set until the dialog has closed.
bool TFCons_PedidoB::pelaCaixa() const {
  return venda_.sale.ChamadorConsultaPedido == u"FMovimentoCaixaRiziza";
}

// The form sees the keys first: Enter moves on (as the installation says) and never presses a button; the mini
// keyboard's exit key leaves by "&Sair", its arrows move the list on the order grid and the focus between the
// buttons.
void TFCons_PedidoB::ligaTeclas() {
  auto* teclas = new vd::FocusController(this);
  // Read once, when the dialog is built; a change of the setting takes effect the next time it
  // opens.
  const bool muda = EnterMudaCampo(venda_);
  teclas->onKeyDown = [this, teclas, muda](int& key, Qt::KeyboardModifiers mods) {
    if (key == vd::vk::Return) {
      if (muda) teclas->selectNext(!(mods & Qt::ShiftModifier));
      // Setting key to 0 swallows the key. This happens even when Enter does not move the focus,
      // which is what keeps it from pressing a button.
      key = 0;
      return;
    }
    if (venda_.TeclaMini(key, venda_.mini.TeclaSairSistema)) {
      key = 0;
      // click() needs an enabled button, not a visible one, so the exit key also works when the
      // cash closing shows "&Cancelar" instead.
      Sair->click();
      return;
    }
    const bool esquerda = venda_.TeclaMini(key, venda_.mini.TeclaSetaEsquerda);
    const bool direita = venda_.TeclaMini(key, venda_.mini.TeclaSetaDireita);
    if (!esquerda && !direita) return;
    key = 0;
    QWidget* foco = focusWidget();
    if (foco == DBGrid1) {
      // Right goes one row down and left one row up. On row 0, left gives -1 and is ignored; on an
      // empty list the current row is -1, right gives 0, and the size test rejects it.
      const int linha = linhaAtual() + (direita ? 1 : -1);
      if (linha >= 0 && linha < pedidos_.size()) defineLinhaAtual(linha);
    } else if (auto* botao = qobject_cast<QPushButton*>(foco)) {
      if (QPushButton* alvo = vizinho(botao, direita)) alvo->setFocus(Qt::TabFocusReason);
    }
  };
}

// The button the arrows reach from `botao`, or null to leave the focus where it is. Going right
// the path is BitBtn1, 2, 3, 4, then the button of the fiscal mode (5 for NFC-e, 6 for SAT), then
// Sair. Going left from Sair jumps straight to BitBtn4.
QPushButton* TFCons_PedidoB::vizinho(QPushButton* botao, bool direita) const {
  const QString modo = modoFiscal();
  if (botao == BitBtn1) return direita ? BitBtn2 : nullptr;
  if (botao == BitBtn2) return direita ? BitBtn3 : BitBtn1;
  if (botao == BitBtn3) return direita ? BitBtn4 : BitBtn2;
  if (botao == BitBtn4) {
    if (!direita) return modo.isEmpty() ? nullptr : BitBtn3;
    return modo == u"NFC-e" ? BitBtn5 : modo == u"SAT" ? BitBtn6 : nullptr;
  }
  if (botao == BitBtn5 || botao == BitBtn6) return direita ? Sair : BitBtn4;
  if (botao == Sair) return direita ? nullptr : BitBtn4;
  return nullptr;
}

// Reduces the station's printer model to "NFC-e", "SAT" or empty. Every other model counts as the
// fiscal printer, so callers test isEmpty() for that case.
QString TFCons_PedidoB::modoFiscal() const {
  const QString m = venda_.estacao().ModeloImpressora.trimmed();
  return m == u"NFC-e" || m == u"SAT" ? m : QString();
}

// Loads the list and rebuilds the grid. Despite the name, the customer code takes no part in the
// query: the orders are those of the company marked PEDV_NF, narrowed by register, days and kind
// of document. recarrega calls it again after each change.
void TFCons_PedidoB::Cod_ClienteExit() {
  Database& db = venda_.db();
  const QDate data = gravacao::dataTrabalho(venda_);
  QString condicao = QStringLiteral(" AND PEDV_CAIXA = :X");
  QVariantMap parametros{{QStringLiteral("E"), venda_.sessao().Empresa},
                         {QStringLiteral("D1"), data.addDays(-1)},
                         {QStringLiteral("D2"), data},
                         {QStringLiteral("X"), venda_.panel(1).trimmed()}};
  if (pelaCaixa()) {
    // The company's NFC-e issued on those days and still in typing, whichever register sold them.
    condicao = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM NFISCAL WHERE NF_EMPRESA = PEDV_EMPRESA AND NF_PEDIDO = PEDV_NUMERO AND NF_TIPO = "
        ":T AND NF_TIPO IN ('NC', 'CE') AND NF_EMISSAO BETWEEN :D1 AND :D2 AND (NF_STATUSNFE = 'T' OR NF_STATUSNFE = "
        "''))");
    // The replaced condition no longer mentions :X, so its value goes too, keeping the parameters
    // in step with the placeholders. D1 and D2 stay because the subquery uses them on the issue
    // date.
    parametros.remove(QStringLiteral("X"));
    parametros.insert(QStringLiteral("T"), TipoNFCeEmpresa(db, venda_.sessao().Empresa, venda_.sessao().UsuarioLogado));
  } else if (modoFiscal() == u"NFC-e")
    condicao += QStringLiteral(
        " AND EXISTS (SELECT 1 FROM NFISCAL WHERE NF_EMPRESA = PEDV_EMPRESA AND NF_PEDIDO = PEDV_NUMERO AND NF_TIPO "
        "IN ('NC', 'CE'))");
  else if (modoFiscal() == u"SAT")
    condicao += QStringLiteral(
        " AND EXISTS (SELECT 1 FROM NFISCAL WHERE NF_EMPRESA = PEDV_EMPRESA AND NF_PEDIDO = PEDV_NUMERO AND NF_TIPO "
        "LIKE 'S%')");
  // From the cash closing the days apply to the document's issue, inside the subquery, and not to
  // the order's date.
  const QString datas = pelaCaixa() ? QString() : QStringLiteral(" AND PEDV_DATA BETWEEN :D1 AND :D2");
  const auto lidos = db.select(QStringLiteral("SELECT * FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NF = 'True'") +
                                   datas + condicao + QStringLiteral(" ORDER BY PEDV_DATA, PEDV_NUMERO"),
                               parametros);
  // Rows of pedidos_ and rows of the grid share the same index, and pedido() relies on it: the
  // grid must not be sorted or filtered on its own.
  pedidos_ = QList<Row>(lidos.begin(), lidos.end());
  // Filling the grid and moving the cursor would fire currentCellChanged and query items for a
  // list still being built. The signals stay blocked, and linhaMudou is called once at the end
  // instead.
  const QSignalBlocker bloqueio(DBGrid1);
  DBGrid1->setRowCount(int(pedidos_.size()));
  for (int i = 0; i < pedidos_.size(); ++i) {
    const Row& p = pedidos_[i];
    const auto soma = db.selectFirst(
        QStringLiteral("SUM(PEDVI_VALORTOTAL) AS T"),
        QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"),
        {{QStringLiteral("E"), texto(p, "PEDV_EMPRESA")}, {QStringLiteral("P"), texto(p, "PEDV_NUMERO")}});
    // The total is worked out from the items and not read from the order: items of 100 and 50 with
    // a discount of 10 give 140. An order without items counts as 0 before the discount.
    const double total = (soma ? soma->value(QStringLiteral("T")).toDouble() : 0) -
                         p.value(QStringLiteral("PEDV_VLRDESCONTO")).toDouble();
    auto data = [&](const char* c) { return asDate(p.value(QString::fromLatin1(c))).toString("dd/MM/yyyy"); };
    const QStringList celulas = {
        texto(p, "PEDV_NUMERO"),
        data("PEDV_DATA"),
        data("PEDV_DATADIGITACAO"),
        data("PEDV_PRAZOENTREGA"),
        texto(p, "PEDV_NEGOCIACAO"),
        texto(p, "PEDV_NOTAFISCAL"),
        texto(p, "PEDV_ATENDIMENTOPEDIDO") == u"S" ? QStringLiteral("Atendido") : QStringLiteral("Pendente"),
        textoCupom(p),
        vd::formatFloat(u"#,0.00", total)};
    for (int c = 0; c < celulas.size(); ++c) DBGrid1->setItem(i, c, new QTableWidgetItem(celulas[c]));
  }
  // The list moves to its last order.
  if (!pedidos_.isEmpty()) DBGrid1->setCurrentCell(int(pedidos_.size()) - 1, 0);
  linhaMudou();
}

// The text of the document column. Order statuses I, E and V win in every mode; after them NFC-e
// mode reads the document's own status, while the other modes go by the order's. estadoBotoes
// compares these very strings, so changing a text here changes which buttons are enabled.
QString TFCons_PedidoB::textoCupom(const Row& p) const {
  const QString status = texto(p, "PEDV_STATUS");
  if (status == u"I") return QStringLiteral("Sem Impressão");
  if (status == u"E") return QStringLiteral("Finalização");
  if (status == u"V") return QStringLiteral("Em Venda");
  if (modoFiscal() == u"NFC-e") {
    const auto nf = venda_.db().selectFirst(
        QStringLiteral("NF_STATUSNFE"),
        QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_PEDIDO = :P AND NF_TIPO IN ('NC', 'CE')"),
        {{QStringLiteral("E"), texto(p, "PEDV_EMPRESA")}, {QStringLiteral("P"), texto(p, "PEDV_NUMERO")}});
    // No document for the order: the cell stays empty.
    if (!nf) return {};
    const QString s = texto(*nf, "NF_STATUSNFE");
    return s == u"A"   ? QStringLiteral("Assinada")
           : s == u"I" ? QStringLiteral("Impressa")
           : s == u"C" ? QStringLiteral("Cancelada")
                       : QStringLiteral("Em Digitação");
  }
  if (modoFiscal() == u"SAT") {
    // For the SAT a finished order is only "Impressa" once it has a document number; until then it
    // is "Pendente", the state from which estadoBotoes offers "Finalizar CF-e".
    if (status == u"F") return texto(p, "PEDV_NOTAFISCAL").isEmpty() ? QStringLiteral("Pendente") : "Impressa";
    if (status == u"C") return QStringLiteral("Cancelada");
    return {};
  }
  if (status == u"F") return QStringLiteral("Finalizado");
  if (status == u"C") return QStringLiteral("Cancelado");
  return {};
}

int TFCons_PedidoB::linhaAtual() const {
  return DBGrid1->currentRow();
}

void TFCons_PedidoB::defineLinhaAtual(int linha) {
  DBGrid1->setCurrentCell(linha, 0);
}

// The order under the cursor, or null when there is none. The pointer goes into pedidos_ and dies
// when Cod_ClienteExit replaces the list, so an action that needs the row for longer copies it.
const Row* TFCons_PedidoB::pedido() const {
  const int l = linhaAtual();
  return l >= 0 && l < pedidos_.size() ? &pedidos_[l] : nullptr;
}

// Brings everything that depends on the cursor up to date: customer, items and buttons. With no
// current order the item grid is left empty and estadoBotoes still runs, so that it can switch the
// buttons off.
void TFCons_PedidoB::linhaMudou() {
  const Row* p = pedido();
  DBGrid2->setRowCount(0);
  if (p) {
    Cod_Cliente->setText(texto(*p, "PEDV_CLIENTE"));
    const auto cli =
        venda_.db().selectFirst(QStringLiteral("CLI_RAZAO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                {{QStringLiteral("C"), texto(*p, "PEDV_CLIENTE")}});
    if (cli) PNome->setText(texto(*cli, "CLI_RAZAO"));
    // FIRST 1 holds the description to one row, as a subquery used as a column must return no more
    // than that.
    const auto itens = venda_.db().select(
        QStringLiteral("SELECT I.*, (SELECT FIRST 1 PRO_DESCRICAO FROM PRODUTO WHERE PRO_EMPRESA = PEDVI_EMPRESA AND "
                       "PRO_CODIGO = PEDVI_PRODUTO) AS DESCRICAO FROM PEDIVEI I WHERE PEDVI_EMPRESA = :E AND "
                       "PEDVI_NUMEROPED = :P ORDER BY PEDVI_SEQUENCIA"),
        {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("P"), texto(*p, "PEDV_NUMERO")}});
    DBGrid2->setRowCount(int(itens.size()));
    for (int i = 0; i < int(itens.size()); ++i) {
      const Row& it = itens[size_t(i)];
      auto n = [&](const char* c, const char16_t* m) {
        return vd::formatFloat(m, it.value(QString::fromLatin1(c)).toDouble());
      };
      const QStringList celulas = {texto(it, "PEDVI_PRODUTO"),     texto(it, "DESCRICAO"),
                                   n("PEDVI_QTDE", u",0.000"),     n("PEDVI_ATENDIDO", u",0.000"),
                                   n("PEDVI_VALORUNIT", u",0.00"), n("PEDVI_VALORTOTAL", u",0.00")};
      for (int c = 0; c < celulas.size(); ++c) DBGrid2->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
  }
  estadoBotoes();
}

// Sets the buttons for the order under the cursor from its document text and number. It acts in
// NFC-e and SAT modes only; with a fiscal printer the states given by the constructor stand.
void TFCons_PedidoB::estadoBotoes() {
  const QString modo = modoFiscal();
  if (modo.isEmpty()) return;
  const Row* p = pedido();
  if (!p) {
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) b->setEnabled(false);
    return;
  }
  const QString cupom = textoCupom(*p);
  const bool semNumero = texto(*p, "PEDV_NOTAFISCAL").isEmpty();
  // g: "Gerar NFC-e" in NFC-e mode, the CF-e button in SAT mode (with its caption).
  auto poe = [&](bool v, bool c, bool g, const char* legendaCFe = nullptr) {
    BitBtn1->setEnabled(v);
    BitBtn2->setEnabled(c);
    BitBtn3->setEnabled(false);
    BitBtn4->setEnabled(false);
    BitBtn5->setEnabled(g && modo == u"NFC-e");
    BitBtn6->setEnabled(g && modo == u"SAT");
    if (legendaCFe) BitBtn6->setText(QString::fromUtf8(legendaCFe));
  };
  if (modo == u"NFC-e") {
    // An order with no number yet may go back to sale, be cancelled or be issued. Once it has one,
    // a document in typing or signed can only be sent again, and a printed or cancelled one allows
    // nothing here.
    if (semNumero)
      poe(true, true, true);
    else if (cupom == u"Sem Status")
      poe(false, true, true);
    else if (cupom == u"Em Digitação" || cupom == u"Assinada")
      poe(false, false, true);
    else if (cupom == u"Impressa" || cupom == u"Cancelada")
      poe(false, false, false);
  } else {
    // The SAT button serves two purposes, and its caption follows the state: it finalises a
    // pending order and reprints a printed or cancelled one. BitBtn6Click makes the same
    // distinction from the same text.
    if (semNumero && cupom == u"Pendente")
      poe(false, true, true, "Finalizar CF-e");
    else if (cupom == u"Sem Status" || cupom == u"Em Digitação" || cupom == u"Assinada")
      poe(false, cupom == u"Sem Status", false);
    else if (cupom == u"Impressa")
      poe(false, true, true, "Reimprimir CF-e");
    else if (cupom == u"Cancelada")
      poe(false, false, true, "Reimprimir CF-e");
  }
}

// Common end of the plain status changes: refuses a cancelled order, writes the letter, logs the
// audit text and reloads. It touches only PEDV_STATUS; cancelling goes through EmFinalizao1Click,
// which also undoes the sale.
void TFCons_PedidoB::gravaStatus(const QString& letra, const QString& auditoria) {
  const Row* p = pedido();
  if (!p) return;
  // A cancelled order has given its stock and payments back: another status would count it as a sale again.
  if (texto(*p, "PEDV_STATUS") == u"C") {
    ::funcoes::MensagemSistema(QStringLiteral("O pedido ") + texto(*p, "PEDV_NUMERO") +
                               QStringLiteral(" está cancelado e seu status não pode ser alterado."));
    return;
  }
  // Copied out of the row, as both are still needed for the log after the update.
  const QString numero = texto(*p, "PEDV_NUMERO"), cliente = texto(*p, "PEDV_CLIENTE");
  Database& db = venda_.db();
  db.transaction([&] {
    db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = :S WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
            {{QStringLiteral("S"), letra},
             {QStringLiteral("E"), texto(*p, "PEDV_EMPRESA")},
             {QStringLiteral("P"), numero}});
  });
  venda_.gravacao->LogOperacao(venda_, numero, cliente, auditoria, kModulo);
  recarrega();
}

// Has two meanings. In quote mode it hands the order to the sale and closes, without writing a
// status; otherwise it puts the order back to V. The permission call returns nothing that is
// tested, so a refusal can stop the action only by throwing.
void TFCons_PedidoB::EmVenda1Click() {
  ::funcoes::VerificaPermissaoSupervisor(
      QStringLiteral("4.19.02.021"),
      QStringLiteral("Usuário sem permissão para alterar status do pedido - (4.19.02.021 - Permitir alterar status do "
                     "pedido para Em Venda)"));
  if (modoOrcamento()) {
    if (const Row* p = pedido()) escolheOrcamento(*p);
    venda_.VPedv_Cliente->setFocus();
    done(vd::mrOk);
    return;
  }
  // Cleared before the status changes, as reabre also does when an order goes back into the sale.
  venda_.sale.ClienteUltimoPedido.clear();
  gravaStatus(QStringLiteral("V"), QStringLiteral("Alteração do status do pedido para Em Venda"));
}

void TFCons_PedidoB::SemImpresso1Click() {
  ::funcoes::VerificaPermissaoSupervisor(
      QStringLiteral("4.19.02.023"),
      QStringLiteral("Usuário sem permissão para alterar o status do pedido - (4.19.02.023 - Permitir alterar status "
                     "do pedido para Sem Impressão)"));
  gravaStatus(QStringLiteral("I"), QStringLiteral("Alteração do status do pedido para Sem Impressão"));
}

void TFCons_PedidoB::FinalizadoOK1Click() {
  ::funcoes::VerificaPermissaoSupervisor(
      QStringLiteral("4.19.02.024"),
      QStringLiteral("Usuário sem permissão para alterar o status do pedido - (4.19.02.024 - Permitir alterar status "
                     "do pedido para Finalizado)"));
  gravaStatus(QStringLiteral("F"), QStringLiteral("Alteração do status do pedido para Finalizado"));
}

// Checks made on the order itself before anything is undone. An order with no register recorded
// passes; one with a register must match the current one. This matters most from the cash closing,
// whose list brings orders from any register.
bool TFCons_PedidoB::cancelamentoPermitido(const Row& p) {
  const QString numero = texto(p, "PEDV_NUMERO");
  // The guard is the action's own, not only the buttons': a cancelled order is not cancelled again (its stock
  // would return twice), and a fiscal document already issued is cancelled where it was issued.
  if (texto(p, "PEDV_STATUS") == u"C") {
    ::funcoes::MensagemSistema(QStringLiteral("O pedido ") + numero + QStringLiteral(" já está cancelado."));
    return false;
  }
  const QString caixa = texto(p, "PEDV_CAIXA");
  if (!caixa.isEmpty() && caixa != venda_.panel(1).trimmed()) {
    ::funcoes::MensagemSistema(QStringLiteral("O pedido ") + numero + QStringLiteral(" é do caixa ") + caixa +
                               QStringLiteral(" e não pode ser cancelado neste caixa."));
    return false;
  }
  return true;
}

// Cancels the order, whatever the name suggests. The sequence is question, permission, checks,
// fiscal device, database, log, upload, reload. The device comes before the database because its
// refusal must leave the rows untouched.
void TFCons_PedidoB::EmFinalizao1Click() {
  const Row* atual = pedido();
  if (!atual) return;
  // A copy, not the pointer: dialogs and a device call run before the row is used for the last
  // time.
  const Row p = *atual;
  const QString modo = modoFiscal();
  const QString pergunta = modo == u"SAT" ? QStringLiteral("Você tem certeza de que deseja cancelar este CFe SAT ?")
                           : modo == u"NFC-e" ? QStringLiteral("Você tem certeza de que deseja cancelar esta NFC-e ?")
                                              : QStringLiteral("Você tem certeza de que deseja cancelar este cupom ?");
  if (!::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao, pergunta, vd::MsgDlgType::Confirmation, true)) return;
  ::funcoes::VerificaPermissaoSupervisor(
      QStringLiteral("4.19.02.022"),
      QStringLiteral(
          "Usuário sem permissão para cancelar pedido - (4.19.02.022 - Permitir cancelar o Pedido de Venda)"));
  // The short circuit matters: cancelaDocumentoFiscal acts on the device, so it must not run for
  // an order the first check refuses.
  if (!cancelamentoPermitido(p) || !cancelaDocumentoFiscal(p)) return;
  const QString numero = texto(p, "PEDV_NUMERO");
  // The order's rows in one transaction: its NFC-e not yet authorised or its SAT document not yet sent, the
  // order's own document, status, payments, commission, raw materials, stock. An NFC-e already authorised
  // refuses the whole cancellation.
  Database& db = venda_.db();
  db.transaction([&] {
    if (modo == u"NFC-e") CancelaNFCePedido(db, venda_.sessao().Empresa, numero, venda_.sessao().UsuarioLogado);
    // Only a document with no number is deleted, as it never went out. One that has a number was
    // cancelled on the SAT by cancelaDocumentoFiscal, and its row stays.
    if (modo == u"SAT" && gravacao::fiscal(venda_) && texto(p, "PEDV_NOTAFISCAL").isEmpty())
      db.exec(QStringLiteral("DELETE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_PEDIDO = :P AND NF_TIPO = 'SA'"),
              {{QStringLiteral("E"), texto(p, "PEDV_EMPRESA")}, {QStringLiteral("P"), numero}});
    venda_.CancelaPedido(numero);
  });
  // After the transaction, so that a cancellation that was rolled back by an exception is neither
  // logged nor sent to the server.
  venda_.gravacao->LogOperacao(venda_, numero, texto(p, "PEDV_CLIENTE"),
                               QStringLiteral("Alteração do status do pedido para Cancelado"), kModulo);
  descargaOnline(numero);
  recarrega();
}

// An off-line point of sale (4.18.405) sends the changed order to the server at once.
void TFCons_PedidoB::descargaOnline(const QString& numero) {
  if (!::funcoes::ParametroIgual(QStringLiteral("4.18.405"), QStringLiteral("Sim"))) return;
  DescargaPDVOnline(venda_, QStringLiteral("PEDIDO"), numero, venda_.panel(6), venda_.panel(1), {}, true);
}

// The order's fiscal document before its rows: the fiscal printer's coupon, the CF-e on the SAT. A device
// that refuses leaves the order as it was.
bool TFCons_PedidoB::cancelaDocumentoFiscal(const Row& p) {
  const QString modo = modoFiscal();
  const QString numero = texto(p, "PEDV_NUMERO");
  if (modo.isEmpty()) {
    // The printer can still cancel only its last coupon; an order whose coupon is an earlier one is not
    // cancelled here.
    const QString coo = texto(p, "PEDV_COO");
    // No coupon was recorded for the order, so the printer has nothing to cancel.
    if (coo.isEmpty()) return true;
    const auto ultimo = UltimoCooImpressora(venda_);
    // When the printer gives no last number the user is told, and the order is still cancelled,
    // without its coupon.
    if (!ultimo) {
      ::funcoes::MensagemSistema(QStringLiteral("Cancelamento não será executado no ECF !"));
      return true;
    }
    // Compared as numbers so that leading zeros do not matter: "000123" and "123" are the same
    // coupon.
    if (ultimo->toInt() != coo.toInt()) {
      ::funcoes::MensagemSistema(QStringLiteral("O cupom fiscal COO ") + coo + QStringLiteral(" do pedido ") + numero +
                                 QStringLiteral(" não é o último da impressora fiscal e não pode mais ser cancelado "
                                                "nela; o pedido não foi cancelado."));
      return false;
    }
    CancelaUltimoCupomImpressora(venda_, numero);
    return true;
  }
  // Leaves early for NFC-e and for a SAT order whose CF-e has no number yet; from here on there is
  // a sent CF-e to cancel.
  if (modo != u"SAT" || texto(p, "PEDV_NOTAFISCAL").isEmpty()) return true;
  // A CF-e already sent stays valid at the tax authority until the SAT cancels it: without the SAT the
  // order is not cancelled.
  if (!gravacao::fiscal(venda_)) {
    ::funcoes::MensagemSistema(QStringLiteral("O CF-e do pedido ") + numero +
                               QStringLiteral(" só pode ser cancelado com o SAT em uso; o pedido não foi cancelado."));
    return false;
  }
  const bool cancelado = ::funcoes::CarregaBPL(::funcoes::kPacoteSat, numero, {}, {}, QStringLiteral("C"), false);
  vd::inputGate().unblock();
  return cancelado;
}

// Reloads and puts the cursor back on the same row number, or on the last row if the list became
// shorter: row 4 of a list cut to 4 orders becomes min(4, 3) = 3. When the list is empty this
// gives -1, which leaves no current row.
void TFCons_PedidoB::recarrega() {
  const int linha = linhaAtual();
  Cod_ClienteExit();
  defineLinhaAtual(std::min(linha, int(pedidos_.size()) - 1));
}

// Issues the order's NFC-e or sends it again. The document number decides: without one a new NFC-e
// is generated, with one the existing document is re-issued under that number.
void TFCons_PedidoB::BitBtn5Click() {
  // Issuing an NFC-e is the right of whoever may issue the order's invoice.
  ::funcoes::VerificaPermissaoSupervisor(
      QStringLiteral("4.19.02.025"),
      QStringLiteral("Usuário sem permissão para emitir Nota Fiscal do pedido - (4.19.02.025 - Permitir emitir Nota "
                     "Fiscal para o Pedido)"));
  const Row* atual = pedido();
  if (!atual) return;
  const Row p = *atual;
  const QString numero = texto(p, "PEDV_NUMERO"), nota = texto(p, "PEDV_NOTAFISCAL"),
                cliente = texto(p, "PEDV_CLIENTE"), empresa = texto(p, "PEDV_EMPRESA");
  const QString usuario = venda_.sessao().UsuarioLogado;
  vd::inputGate().unblock();
  if (nota.isEmpty()) {
    // Customer form that GeraNFCePedido receives; it lives only for this call.
    TFClienteB cadastro(venda_);
    GeraNFCePedido(venda_.db(), cliente, empresa, usuario, numero, 0, cadastro);
  } else {
    ReemiteNFCePedido(venda_.db(), cliente, empresa, usuario, numero, nota, 0);
  }
  recarrega();
}

void TFCons_PedidoB::BitBtn6Click() {
  ::funcoes::ExigePermissao(QStringLiteral("4.19.02.030"));
  const Row* atual = pedido();
  if (!atual) return;
  const Row p = *atual;
  const QString numero = texto(p, "PEDV_NUMERO"), empresa = texto(p, "PEDV_EMPRESA");
  // Releases the input gate in its destructor, so that happens on each way out from here: the
  // reprint, a refused CF-e, an exception or the normal end.
  struct Libera {
    ~Libera() { vd::inputGate().unblock(); }
  } libera;
  const QString cupom = textoCupom(p);
  // An order whose CF-e is already out is only reprinted. Nothing on it changes, so there is no
  // upload and no reload.
  if (cupom == u"Impressa" || cupom == u"Cancelada") {
    ::funcoes::CarregaBPL(::funcoes::kPacoteSat, numero, {}, {}, QStringLiteral("I"), false);
    return;
  }
  // A CF-e that was not issued stops here, before vouchers are printed or the order is uploaded.
  if (!::funcoes::CarregaBPL(::funcoes::kPacoteSat, numero, {}, {}, QStringLiteral("G"), false)) return;
  // The CF-e is out: a voucher the printer fails to print does not keep the drawer shut.
  ImprimeValesDocumento(venda_.db(), true, empresa, numero, venda_.db().isFirebird(),
                        venda_.sale.pagamento.EmiteContraVale);
  descargaOnline(numero);
  venda_.Panel8Click();
  recarrega();
}

// Reached from the pop-up menu. Prints the order's invoice if it has one, and otherwise opens the
// options to issue it.
void TFCons_PedidoB::EmitirNotaFiscal1Click() {
  ::funcoes::VerificaPermissaoSupervisor(
      QStringLiteral("4.19.02.025"),
      QStringLiteral("Usuário sem permissão para emitir Nota Fiscal do pedido - (4.19.02.025 - Permitir emitir Nota "
                     "Fiscal para o Pedido)"));
  const Row* atual = pedido();
  if (!atual) return;
  const Row p = *atual;
  const QString numero = texto(p, "PEDV_NUMERO"), nota = texto(p, "PEDV_NOTAFISCAL");
  // A number on the order is not enough: it must belong to a document of type NF, since the same
  // field also carries the numbers of other kinds of document.
  const bool temNota =
      !nota.isEmpty() &&
      venda_.db()
          .selectFirst(QStringLiteral("NF_NUMERO"),
                       QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = 'NF'"),
                       {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("N"), nota}})
          .has_value();
  if (temNota) {
    venda_.sale.NotaPelaConsultaPedido = false;
    impressao::ImprimeNotaFiscal(impressao::ContextoDaVenda(venda_), nota, QStringLiteral("NF"));
  } else {
    // Tells the sale form that the invoice was started from this list; RegistraConsultaPedido sets
    // it back to false when the list closes.
    venda_.sale.NotaPelaConsultaPedido = true;
    TFOpcoesNota opcoes(venda_, numero);
    vd::dialogHost().exec(opcoes);
  }
  venda_.gravacao->LogOperacao(venda_, numero, texto(p, "PEDV_CLIENTE"),
                               QStringLiteral("Emissão de Nota Fiscal pela tela de Consulta de Pedido de Vendas"),
                               kModulo);
}

// Quote mode is recognised by the caption of a group box on the sale form, so changing that title
// there also changes the behaviour here.
bool TFCons_PedidoB::modoOrcamento() const {
  return venda_.GroupBox2->title() == u"Venda com Orçamento";
}

bool TFCons_PedidoB::eventFilter(QObject* alvo, QEvent* evento) {
  // A table receives its mouse events on the viewport, hence the filter there. Returning true ends
  // the event, so the table does not handle the double click after the dialog has acted on it.
  if (alvo == DBGrid1->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
    vd::runGuarded([this] { DBGrid1DblClick(); });
    return true;
  }
  return vd::SuiteDialog::eventFilter(alvo, evento);
}

// Prepares the sale form to go on with an existing order: number, customer and fiscal mode. It
// neither moves the focus nor closes the dialog; the callers do that afterwards, once these fields
// are in place.
void TFCons_PedidoB::reabre(const Row& p) {
  const QString numero = texto(p, "PEDV_NUMERO");
  venda_.sale.ClienteUltimoPedido.clear();
  venda_.sale.RecuperaPedido = true;
  venda_.sale.NumeroPedido = venda_.sale.PedidoAtual = venda_.sale.PedidoRetomado = numero;
  venda_.VPedv_Cliente->setText(texto(p, "PEDV_CLIENTE"));
  venda_.DefineModoFiscal(texto(p, "PEDV_NF") == u"True");
}

// The order is not changed here: the sale sells its items when the product field is entered.
void TFCons_PedidoB::escolheOrcamento(const Row& p) {
  venda_.sale.PedidoRetomado = texto(p, "PEDV_NUMERO");
  venda_.VPedv_Cliente->setText(texto(p, "PEDV_CLIENTE"));
}

// Takes the order under the cursor into the sale. A quote is handed over, an order neither
// finished nor cancelled is reopened, and a finished one (F) just closes the list. A cancelled one
// is the only case that keeps the dialog open, so that another can be chosen.
void TFCons_PedidoB::DBGrid1DblClick() {
  const Row* p = pedido();
  if (!p) {
    venda_.VPedv_Cliente->setFocus();
  } else if (modoOrcamento()) {
    escolheOrcamento(*p);
    venda_.VPedv_Cliente->setFocus();
  } else if (texto(*p, "PEDV_STATUS") == u"C") {
    // Its stock and payments were given back: items sold into it again would be counted twice.
    ::funcoes::MensagemSistema(QStringLiteral("O pedido ") + texto(*p, "PEDV_NUMERO") +
                               QStringLiteral(" está cancelado e não pode ser reaberto."));
    return;
  } else if (texto(*p, "PEDV_STATUS") != u"F") {
    reabre(*p);
    venda_.VPedvi_Produto->setFocus();
  }
  done(vd::mrOk);
}

// Leaving is not neutral: outside quote mode an order under the cursor that is neither F nor C is
// reopened, and the sale continues at the product. Otherwise the sale goes back to the customer
// field. In quote mode nothing is chosen.
void TFCons_PedidoB::SairClick() {
  const Row* p = pedido();
  if (modoOrcamento()) {
    venda_.VPedv_Cliente->setFocus();
  } else if (p && texto(*p, "PEDV_STATUS") != u"F" && texto(*p, "PEDV_STATUS") != u"C") {
    // Before the next two calls, which start the product step and need the order number already
    // set.
    reabre(*p);
    venda_.TrataCabecalho(QStringLiteral("PRODUTO"));
    venda_.VPedvi_ProdutoEnter();
  } else {
    venda_.TrataCabecalho(QStringLiteral("CLIENTE"));
    venda_.VPedv_Cliente->setFocus();
  }
  done(vd::mrOk);
}

// Registers how the list is opened under its name. The lambda keeps a reference to the sale form,
// whose own registry holds it.
void RegistraConsultaPedido(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFCons_PedidoB"), [&v] {
    TFCons_PedidoB lista(v, &v);
    vd::dialogHost().exec(lista);
    // Cleared only after exec, as pelaCaixa reads it while the list is open. Left set, it would
    // make the next opening behave as if it came from the cash closing.
    v.sale.ChamadorConsultaPedido.clear();
    v.sale.NotaPelaConsultaPedido = false;
  });
}

}  // namespace riziza
