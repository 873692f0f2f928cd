/*
 * Runs the pre-sale window of the sale screen: it reserves a number by writing a COMANDA row,
 * records priced products as COMANDAI rows and hands the finished pre-sale back to the sale.
 * AbrePreVenda builds the window, asks for the seller and shows it; from then on the work hangs on
 * leaving fields, in the order product, quantity, cash price, term price, and leaving the last one
 * saves the item. Numero holds the number last reserved here, while Edt_Comanda shows the one
 * being worked on, which may be another after a search. The outcome travels through venda_.sale:
 * finaliza sets its flags before closing, and closeEvent reads them to fill or clear the sale's
 * product field. A pre-sale gets its customer with its first recorded item, so a row without a
 * customer is dropped on closing or when a new one is started.
 */
#include "riziza/prevenda.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/data/dberror.h"
#include "platform/ui/focuscontroller.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/conscomanda.h"
#include "riziza/entradaitens_p.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using itens::dataColuna;
using itens::numero;
using itens::texto;
using itens::verdadeiro;

namespace {

// The tab type that sets pre-sales apart in COMANDA and COMANDAI. The SQL texts repeat it as the
// literal '99', so both forms must change together.
const QString kTipo = QStringLiteral("99");

// Pads with zeros to six places, 42 giving "000042", so that a number is written and looked up in
// the same form. A longer number is not cut.
QString seisDigitos(qint64 n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// For labels, the grid and audit texts, with a thousands separator and two decimals; entry fields
// are filled by poeValor instead.
QString dinheiro(double v) {
  return vd::formatFloat(u",0.00", v);
}

// Quantities in the audit texts: the shortest decimal form.
QString quantidade(double v) {
  // Three fixed decimals, then trailing zeros and a bare point are dropped: 1.5 goes "1.500",
  // "1.5", "1,5", and 2 ends as "2". Testing for the point in the loop keeps 10 from shrinking to
  // "1".
  QString t = QString::number(v, 'f', 3);
  while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.'))) t.chop(1);
  return t.replace(u'.', u',');
}

// Reads a typed number in the local form. Blank or unreadable text counts as 0, which gravaItem
// then refuses as not informed.
double valor(const QLineEdit* e) {
  QString t = e->text().trimmed();
  // The dot is a thousands separator here, so "1.234,50" becomes "1234,50" before conversion. A
  // dot typed as a decimal point is dropped too: "1.5" reads as 15.
  t.remove(u'.');
  return vd::strToFloat(t).value_or(0);
}

// Writes without a thousands separator, in a form that valor reads back. Three decimals are for
// quantities; another value of casas gives two, for prices.
void poeValor(QLineEdit* e, double v, int casas) {
  e->setText(vd::formatFloat(casas == 3 ? u"0.000" : u"0.00", v));
}

// The validator restricts typing but not setText, so values set by code are not filtered. It is a
// child of the field and is deleted with it.
QLineEdit* campo(const char* nome, const char* validacao, QWidget* pai) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(validacao)), e));
  return e;
}

}  // namespace

// Besides building the window this writes to the database: a number is reserved before the window
// is shown, so an instance must go through closeEvent or its empty row stays behind.
TFPreVenda::TFPreVenda(TFVendaRiziza& venda)
    : vd::SuiteDialog(&venda), venda_(venda), db_(venda.db()), empresa_(venda.sessao().Empresa) {
  setObjectName(QStringLiteral("FPreVenda"));
  setWindowTitle(QStringLiteral("[1029] VENDRINO - Pré-Venda"));
  auto* layout = new QVBoxLayout(this);
  auto* campos = new QGridLayout;
  Edt_Comanda = campo("Edt_Comanda", "[0-9]{0,6}", this);
  // With parameter 4.18.185 at "Não" the product field takes digits, asterisk and comma; otherwise
  // it takes any characters, in both cases up to 13.
  Edt_produto = campo(
      "Edt_produto", ::funcoes::LeParametroG(QStringLiteral("4.18.185")) == u"Não" ? "[0-9*,]{0,13}" : ".{0,13}", this);
  Edt_Quantidade = campo("Edt_Quantidade", "-?[0-9.]*(,[0-9]{0,3})?", this);
  edt_valorvista = campo("edt_valorvista", "[0-9.]*(,[0-9]{0,2})?", this);
  edt_valorprazo = campo("edt_valorprazo", "[0-9.]*(,[0-9]{0,2})?", this);
  const std::pair<const char*, QLineEdit*> rotulos[] = {{"Pré-Venda", Edt_Comanda},
                                                        {"Produto", Edt_produto},
                                                        {"Qtde.", Edt_Quantidade},
                                                        {"Vlr. Vista", edt_valorvista},
                                                        {"Vlr. Prazo", edt_valorprazo}};
  int c = 0;
  for (const auto& [rotulo, e] : rotulos) {
    campos->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, c);
    campos->addWidget(e, 1, c++);
  }
  layout->addLayout(campos);
  auto painel = [&](const char* nome) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
  };
  PDescricao = painel("PDescricao");
  PCodCliente = painel("PCodCliente");
  PNomeCliente = painel("PNomeCliente");
  layout->addWidget(PDescricao);
  auto* cliente = new QHBoxLayout;
  cliente->addWidget(PCodCliente);
  cliente->addWidget(PNomeCliente, 1);
  layout->addLayout(cliente);
  DBGrid1 = new QTableWidget(0, 6, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Qtde."), QStringLiteral("Vlr. Vista"),
                                      QStringLiteral("Vlr. Prazo"), QStringLiteral("Total Vista"),
                                      QStringLiteral("Total Prazo")});
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu action runs under runGuarded because the deletion can raise database errors, which
  // must not escape through Qt's signal delivery.
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu;
    menu.addAction(QStringLiteral("&Excluir Produto"), this,
                   [this] { vd::runGuarded([this] { ExcluirItem1Click(); }); });
    menu.exec(DBGrid1->viewport()->mapToGlobal(p));
  });
  layout->addWidget(DBGrid1, 1);
  auto* totais = new QHBoxLayout;
  PValorVista = painel("PValorVista");
  PValorPrazo = painel("PValorPrazo");
  PValorVista->setText(QStringLiteral("0,00"));
  PValorPrazo->setText(QStringLiteral("0,00"));
  totais->addWidget(PValorVista);
  totais->addWidget(PValorPrazo);
  layout->addLayout(totais);
  auto* comandos = new QHBoxLayout;
  PCancelaItem = painel("PCancelaItem");
  PCancelaItem->setText(QStringLiteral("F7 - Exclui Item"));
  PCancelaItem->setStyleSheet(QStringLiteral("color:green"));
  comandos->addWidget(PCancelaItem);
  const std::pair<const char*, void (TFPreVenda::*)()> botoes[] = {
      {"F8 - Novo", &TFPreVenda::PNovoClick},
      {"Cancelar", &TFPreVenda::PCancelarClick},
      {"Finalizar à Vista", &TFPreVenda::PFinalizaVistaClick},
      {"Finalizar à Prazo", &TFPreVenda::PFinalizaPrazoClick},
      {"Sair", &TFPreVenda::PSairClick},
      {"Pesquisar", &TFPreVenda::PPesquisarClick}};
  for (const auto& [rotulo, acao] : botoes) {
    auto* b = new QPushButton(QString::fromUtf8(rotulo), this);
    // Without this, Enter in a field of the dialog could press a button.
    b->setAutoDefault(false);
    // A button that takes no focus leaves the cursor in its field, so clicking "Cancelar" from the
    // term price does not run that field's exit handler and record the item first.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, acao] { vd::runGuarded([this, acao] { (this->*acao)(); }); });
    comandos->addWidget(b);
  }
  layout->addLayout(comandos);

  auto* teclas =
      LigaTeclasDialogo(*this, venda, {.escFecha = false, .proprias = [this](int& key, Qt::KeyboardModifiers m) {
                                         // Esc does not close this window, so leaving goes through
                                         // F12 or the other closing paths. F2 searches when the
                                         // number field has the focus; elsewhere it falls to the
                                         // final else and stays unhandled.
                                         const bool alt = m & Qt::AltModifier;
                                         if (alt && key == 'N')
                                           Edt_Comanda->setFocus();
                                         else if (alt && key == 'P')
                                           Edt_produto->setFocus();
                                         else if (key == vd::vk::F(7))
                                           PCancelaItemClick();
                                         else if (key == vd::vk::F(8))
                                           PNovoClick();
                                         else if (key == vd::vk::F(9))
                                           PCancelarClick();
                                         else if (key == vd::vk::F(10))
                                           PFinalizaVistaClick();
                                         else if (key == vd::vk::F(11))
                                           PFinalizaPrazoClick();
                                         else if (key == vd::vk::F(12))
                                           PSairClick();
                                         else if (key == vd::vk::F(2) && Edt_Comanda->hasFocus())
                                           PPesquisarClick();
                                         else
                                           return;
                                         // Zeroing the key, passed by reference, marks it as used.
                                         // The else branch returns before this and leaves unknown
                                         // keys to the normal handling.
                                         key = 0;
                                       }});
  // Entering the number field blanks the previous pre-sale's data. Edt_ComandaExit loads customer
  // and items again, and the totals come back when the product field is entered.
  teclas->onEnter(Edt_Comanda, [this] {
    limpaEntrada();
    PValorVista->setText(QStringLiteral("0,00"));
    PValorPrazo->setText(QStringLiteral("0,00"));
    PCodCliente->clear();
    PNomeCliente->clear();
  });
  teclas->onExit(Edt_Comanda, [this] { Edt_ComandaExit(); });
  teclas->onEnter(Edt_produto, [this] { Edt_produtoEnter(); });
  teclas->onExit(Edt_produto, [this] { Edt_produtoExit(); });
  teclas->onExit(Edt_Quantidade, [this] { Edt_QuantidadeExit(); });
  teclas->onExit(edt_valorvista, [this] { edt_valorvistaExit(); });
  // Leaving the term price is what saves the item, so this field has to remain the last of the
  // entry sequence.
  teclas->onExit(edt_valorprazo, [this] { edt_valorprazoExit(); });

  // The creation: the next number reserved by its tab row, the customer of the sale.
  venda.sale.PreVendaFinalizada = false;
  venda.sale.PreVendaPrazo = false;
  // The seller is not known yet, so the row is reserved without one and FormShow fills it in
  // afterwards.
  Numero = reservaNumero({}, QStringLiteral("Inclusão da Pré-Venda "));
  Edt_Comanda->setText(Numero);
  mostraItens();
  // The customer is shown here but not yet stored in the tab; gravaItem writes it with the first
  // item. Until then the row counts as abandoned for descartaSemCliente.
  const QString codigo = venda.VPedv_Cliente->text().trimmed();
  if (const auto cli =
          db_.selectFirst(QStringLiteral("CLI_RAZAO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                          {{QStringLiteral("C"), codigo}})) {
    PCodCliente->setText(codigo);
    PNomeCliente->setText(texto(*cli, "CLI_RAZAO"));
  }
}

TFPreVenda::~TFPreVenda() {
  // A window destroyed without having been closed still goes through closeEvent, which discards
  // the reserved row. The call reaches this class's version because its own destructor is running,
  // and the guard is there because an exception leaving a destructor would end the program.
  if (!fechado_) vd::runGuarded([this] { close(); });
}

// A refusal shows the text and returns the focus to the product. The caller must still stop by
// itself: the commands return, while gravaItem aborts.
bool TFPreVenda::permite(const char* codigo, const QString& recusa) {
  if (::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QString::fromLatin1(codigo))) return true;
  ::funcoes::MensagemSistema(recusa);
  Edt_produto->setFocus();
  return false;
}

void TFPreVenda::log(const QString& t, const QString& cliente) {
  // Without a gravacao object on the sale the audit entry is skipped and the operation goes on.
  if (venda_.gravacao) venda_.gravacao->LogOperacao(venda_, {}, cliente, t, QStringLiteral("Venda Balcão"));
}

// For pre-sales the sequence is the number itself, "000042" going with sequence 42, and the key
// needs both. The number must come already padded to six digits.
std::optional<Row> TFPreVenda::comanda(const QString& n) {
  return db_.selectFirst(QStringLiteral("*"),
                         QStringLiteral("FROM COMANDA WHERE COM_EMPRESA = :E AND COM_TIPOCOMANDA = '99' AND "
                                        "COM_COMANDA = :C AND COM_SEQUENCIA = :S"),
                         {{QStringLiteral("E"), empresa_}, {QStringLiteral("C"), n}, {QStringLiteral("S"), n.toInt()}});
}

// An empty result covers two cases, no such tab and a tab without a customer; Edt_ComandaExit
// treats them alike.
QString TFPreVenda::clienteDaComanda(const QString& n) {
  const auto c = comanda(n);
  return c ? texto(*c, "COM_CLIENTE") : QString();
}

// Callers try this before gradePorBarra, so a barcode present in both tables is taken as the plain
// product.
std::optional<Row> TFPreVenda::produtoPorBarra(const QString& barra) {
  return db_.selectFirst(QStringLiteral("*"),
                         QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
                         {{QStringLiteral("E"), empresa_}, {QStringLiteral("B"), barra}});
}

// Finds a grade and colour variant by its own barcode. The row brings its own prices and points to
// the base product through PRG_PRODUTO.
std::optional<Row> TFPreVenda::gradePorBarra(const QString& barra) {
  return db_.selectFirst(QStringLiteral("*"),
                         QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_CODIGOBARRAS = :B"),
                         {{QStringLiteral("E"), empresa_}, {QStringLiteral("B"), barra}});
}

// The next number of the company's pre-sales, taken by writing its tab row in the same transaction: a
// number another register took first is refused by the tab's key, and the next one is tried.
QString TFPreVenda::reservaNumero(const QString& representante, const QString& textoAuditoria) {
  for (int tentativa = 0;; ++tentativa) {
    // Declared outside the transaction so that the number is still at hand for the log and the
    // return after the commit.
    QString n;
    try {
      db_.transaction([&] {
        const auto ultimo =
            db_.selectFirst(QStringLiteral("MAX(COM_COMANDA) AS N"),
                            QStringLiteral("FROM COMANDA WHERE COM_EMPRESA = :E AND COM_TIPOCOMANDA = '99'"),
                            {{QStringLiteral("E"), empresa_}});
        // With no pre-sale yet the maximum is read as 0 and the first number is "000001"; after
        // "000041" comes "000042".
        n = seisDigitos((ultimo ? asText(ultimo->value(QStringLiteral("N"))).trimmed().toLongLong() : 0) + 1);
        db_.insere(QStringLiteral("COMANDA"), {{QStringLiteral("COM_EMPRESA"), empresa_},
                                               {QStringLiteral("COM_TIPOCOMANDA"), kTipo},
                                               {QStringLiteral("COM_COMANDA"), n},
                                               {QStringLiteral("COM_SEQUENCIA"), n.toInt()},
                                               {QStringLiteral("COM_STATUS"), QStringLiteral("A")},
                                               {QStringLiteral("COM_REPRESENTANTE"), representante}});
      });
    } catch (const vd::DbError& e) {
      // A key violation or a locked record means that another register got there first, so the
      // maximum is read again. Attempts 0 to 99 are retried and the next such failure is passed
      // on; other database errors are passed on at once.
      const bool tomado = e.code() == vd::DbErrorCode::KeyViolation || e.code() == vd::DbErrorCode::RecordLocked;
      if (tomado && tentativa < 100) continue;
      throw;
    }
    // Logged after the commit, so refused attempts leave no audit entry.
    log(textoAuditoria + n, {});
    return n;
  }
}

QString TFPreVenda::vendedorEscolhido() {
  // When the sale has a mostraVendedor function it takes the place of the modal dialog. Either way
  // the answer is read from the dialog's field afterwards, and a blank one is accepted.
  TFVendedor vendedor(venda_);
  if (venda_.mostraVendedor)
    venda_.mostraVendedor(vendedor);
  else
    vd::dialogHost().exec(vendedor);
  return vendedor.VVendedor->text().trimmed();
}

// This is not a Qt event: AbrePreVenda calls it between construction and display, because it needs
// the number that the constructor reserved.
void TFPreVenda::FormShow() {
  const QString vendedor = vendedorEscolhido();
  if (comanda(Edt_Comanda->text().trimmed()))
    db_.exec(QStringLiteral("UPDATE COMANDA SET COM_REPRESENTANTE = :R WHERE COM_EMPRESA = :E AND "
                            "COM_TIPOCOMANDA = '99' AND COM_COMANDA = :C"),
             {{QStringLiteral("R"), vendedor},
              {QStringLiteral("E"), empresa_},
              {QStringLiteral("C"), Edt_Comanda->text().trimmed()}});
}

void TFPreVenda::mostraItens() {
  const QString n = Edt_Comanda->text().trimmed();
  // The left joins keep an item in the list even when its product, grade or colour is no longer
  // registered. The variant is found by the barcode stored in the item, since COMI_PRODUTO names
  // just the base product.
  const auto linhas = db_.select(
      QStringLiteral("SELECT I.*, P.PRO_DESCRICAO, G.PRG_GRADE, G.PRG_COR, GG.GRG_DESCRICAO, CG.CRG_DESCRICAO "
                     "FROM COMANDAI I LEFT JOIN PRODUTO P ON P.PRO_EMPRESA = I.COMI_EMPRESA AND P.PRO_CODIGO = "
                     "I.COMI_PRODUTO LEFT JOIN PRODUTOG G ON G.PRG_EMPRESA = I.COMI_EMPRESA AND G.PRG_CODIGOBARRAS = "
                     "I.COMI_CODIGOBARRA LEFT JOIN GRADEG GG ON GG.GRG_EMPRESA = G.PRG_EMPRESA AND GG.GRG_CODIGO = "
                     "G.PRG_GRADE LEFT JOIN CORG CG ON CG.CRG_EMPRESA = G.PRG_EMPRESA AND CG.CRG_CODIGO = G.PRG_COR "
                     "WHERE I.COMI_EMPRESA = :E AND I.COMI_TIPOCOMANDA = '99' AND I.COMI_COMANDA = :C "
                     "ORDER BY I.COMI_SEQUENCIAITEM"),
      {{QStringLiteral("E"), empresa_}, {QStringLiteral("C"), n}});
  DBGrid1->setRowCount(int(linhas.size()));
  for (int i = 0; i < int(linhas.size()); ++i) {
    const Row& r = linhas[size_t(i)];
    QString descricao = texto(r, "PRO_DESCRICAO");
    // Grade and colour follow in parentheses, as in "Camisa (M) (Azul)". An item without a product
    // description stays blank instead of showing parentheses alone.
    if (!texto(r, "PRG_GRADE").isEmpty() && !descricao.isEmpty()) {
      descricao += QStringLiteral(" (") + texto(r, "GRG_DESCRICAO") + u')';
      if (!texto(r, "PRG_COR").isEmpty() && !texto(r, "CRG_DESCRICAO").isEmpty())
        descricao += QStringLiteral(" (") + texto(r, "CRG_DESCRICAO") + u')';
    }
    const double q = numero(r, "COMI_QTDE"), vista = numero(r, "COMI_VLRUNITVISTA"),
                 prazo = numero(r, "COMI_VLRUNITPRAZO");
    const QStringList celulas = {descricao,       quantidade(q),       dinheiro(vista),
                                 dinheiro(prazo), dinheiro(q * vista), dinheiro(q * prazo)};
    for (int c = 0; c < celulas.size(); ++c) {
      auto* item = new QTableWidgetItem(celulas[c]);
      // The item's sequence and, in the next role, its product code travel with the cells.
      // ExcluirItem1Click reads them from column 0 to build the key of the row to delete.
      item->setData(Qt::UserRole, r.value(QStringLiteral("COMI_SEQUENCIAITEM")));
      item->setData(Qt::UserRole + 1, r.value(QStringLiteral("COMI_PRODUTO")));
      if (q < 0) item->setForeground(Qt::red);
      DBGrid1->setItem(i, c, item);
    }
  }
}

// Removal mode is left as it is; callers that end it reset removendo_ and the colours themselves.
void TFPreVenda::limpaEntrada() {
  for (QLineEdit* e : {Edt_produto, Edt_Quantidade, edt_valorvista, edt_valorprazo}) e->clear();
  PDescricao->clear();
}

void TFPreVenda::atualizaTotais() {
  // Summed from quantity and unit prices because COMI_TOTAL is not filled until finaliza. Two at
  // 10,00 plus 1,5 at 4,00 give 26,00.
  const auto t = db_.selectFirst(
      QStringLiteral("SUM(COMI_QTDE * COMI_VLRUNITVISTA) AS V, SUM(COMI_QTDE * COMI_VLRUNITPRAZO) AS P"),
      QStringLiteral("FROM COMANDAI WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = '99' AND COMI_COMANDA = :C AND "
                     "COMI_SEQUENCIA = :S"),
      {{QStringLiteral("E"), empresa_},
       {QStringLiteral("C"), Edt_Comanda->text().trimmed()},
       {QStringLiteral("S"), Edt_Comanda->text().trimmed().toInt()}});
  PValorVista->setText(dinheiro(t ? numero(*t, "V") : 0));
  PValorPrazo->setText(dinheiro(t ? numero(*t, "P") : 0));
}

void TFPreVenda::Edt_ComandaExit() {
  QString n = Edt_Comanda->text().trimmed();
  if (!n.isEmpty()) {
    // Short numbers may be typed: "42" is completed to "000042" before the lookup.
    n = seisDigitos(n.toLongLong());
    Edt_Comanda->setText(n);
    const auto c = comanda(n);
    // A status other than 'A' means the pre-sale is closed to changes. The field goes back to the
    // reserved number and the method carries on, so the customer and items loaded below belong to
    // that one.
    if (c && texto(*c, "COM_STATUS") != u"A") {
      ::funcoes::MensagemSistema(QStringLiteral("Não é possível reabrir Pré-Venda já Finalizada!"));
      Edt_Comanda->setText(Numero);
      Edt_Comanda->setFocus();
    }
  } else {
    // A field left blank falls back to the number reserved by this window.
    Edt_Comanda->setText(Numero);
  }
  n = Edt_Comanda->text().trimmed();
  // A number past the last pre-sale is a new one, which only F8 creates.
  const auto ultimo = db_.selectFirst(QStringLiteral("MAX(COM_COMANDA) AS N"),
                                      QStringLiteral("FROM COMANDA WHERE COM_EMPRESA = :E AND COM_TIPOCOMANDA = '99'"),
                                      {{QStringLiteral("E"), empresa_}});
  const QString maior = ultimo ? asText(ultimo->value(QStringLiteral("N"))).trimmed() : QString();
  // With 000041 as the last one, typing 50 shows the message, puts 000041 in the field and ends
  // the handler before anything is loaded. A number at or below the maximum passes even if its row
  // was discarded; gravaItem then creates the row again.
  if (n.toLongLong() > maior.toLongLong()) {
    ::funcoes::MensagemSistema(QStringLiteral("USE O BOTÃO NOVO[F8] PARA CRIAR UMA NOVA PRÉ-VENDA"));
    Edt_Comanda->setText(maior);
    Edt_Comanda->setFocus();
    vd::abortSilently();
  }
  // The customer stored in the tab comes first. If there is none, or it is not registered, the
  // sale's current customer is shown.
  const QString cliente = clienteDaComanda(n);
  const auto cli = cliente.isEmpty() ? std::nullopt
                                     : db_.selectFirst(QStringLiteral("CLI_RAZAO"),
                                                       QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                                       {{QStringLiteral("C"), cliente}});
  if (cli) {
    PCodCliente->setText(cliente);
    PNomeCliente->setText(texto(*cli, "CLI_RAZAO"));
  } else {
    PCodCliente->setText(venda_.VPedv_Cliente->text().trimmed());
    PNomeCliente->setText(venda_.PCliente->text());
  }
  mostraItens();
}

void TFPreVenda::Edt_QuantidadeExit() {
  const double q = valor(Edt_Quantidade);
  // The sign follows the mode whatever was typed: 3 becomes -3 during removal, and -3 becomes 3
  // otherwise. gravaItem later chooses between inserting and deleting by this sign.
  if ((removendo_ && q > 0) || (!removendo_ && q < 0)) poeValor(Edt_Quantidade, -q, 3);
}

void TFPreVenda::Edt_produtoEnter() {
  atualizaTotais();
}

void TFPreVenda::Edt_produtoExit() {
  const QString barra = Edt_produto->text().trimmed();
  // A blank product lets the user move away without a lookup; gravaItem refuses it if the entry
  // gets that far.
  if (barra.isEmpty()) return;
  const QDate hoje = vd::clock().now().date();
  if (const auto p = produtoPorBarra(barra)) {
    PDescricao->setText(texto(*p, "PRO_DESCRICAO"));
    // One unit is proposed, negative during removal so that recording the entry deletes instead of
    // inserting.
    poeValor(Edt_Quantidade, removendo_ ? -1 : 1, 3);
    const QDate de = dataColuna(*p, "PRO_DATAPROMOCAO"), ate = dataColuna(*p, "PRO_DATAFINAL");
    // Both dates must be valid and both ends count: a promotion from the 1st to the 10th still
    // holds on the 10th. A marked product with a missing date sells at its normal price.
    promocao_ = verdadeiro(*p, "PRO_PROMOCAO") && de.isValid() && ate.isValid() && de <= hoje && hoje <= ate;
    // The promotion changes the cash price alone; the term price comes from PRO_VENDAATAC either
    // way.
    poeValor(edt_valorvista, numero(*p, promocao_ ? "PRO_VALORPROMOCAO" : "PRO_VALORVISTA"), 2);
    poeValor(edt_valorprazo, numero(*p, "PRO_VENDAATAC"), 2);
  } else if (const auto g = gradePorBarra(barra)) {
    poeValor(Edt_Quantidade, removendo_ ? -1 : 1, 3);
    // Variants have no promotion here, so the mark left by an earlier product is cleared.
    promocao_ = false;
    if (const auto p = db_.selectFirst(
            QStringLiteral("PRO_DESCRICAO"), QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
            {{QStringLiteral("E"), empresa_}, {QStringLiteral("C"), g->value(QStringLiteral("PRG_PRODUTO"))}})) {
      // Composes the same text as the grid: the base product's description, then the grade and, if
      // the variant has one, the colour.
      QString d = texto(*p, "PRO_DESCRICAO");
      const auto gr = db_.selectFirst(
          QStringLiteral("GRG_DESCRICAO"), QStringLiteral("FROM GRADEG WHERE GRG_EMPRESA = :E AND GRG_CODIGO = :C"),
          {{QStringLiteral("E"), empresa_}, {QStringLiteral("C"), g->value(QStringLiteral("PRG_GRADE"))}});
      d += QStringLiteral(" (") + (gr ? texto(*gr, "GRG_DESCRICAO") : QString()) + u')';
      const auto cor = texto(*g, "PRG_COR").isEmpty()
                           ? std::nullopt
                           : db_.selectFirst(QStringLiteral("CRG_DESCRICAO"),
                                             QStringLiteral("FROM CORG WHERE CRG_EMPRESA = :E AND CRG_CODIGO = :C"),
                                             {{QStringLiteral("E"), empresa_},
                                              {QStringLiteral("C"), g->value(QStringLiteral("PRG_COR"))}});
      if (cor) d += QStringLiteral(" (") + texto(*cor, "CRG_DESCRICAO") + u')';
      PDescricao->setText(d);
    }
    poeValor(edt_valorvista, numero(*g, "PRG_VALORVENDA"), 2);
    poeValor(edt_valorprazo, numero(*g, "PRG_VENDAATAC"), 2);
  } else {
    ::funcoes::MensagemSistema(QStringLiteral("Produto não Cadastrado!"));
    // The focus goes back and the abort ends the handler, so an unknown barcode does not pass on
    // to the quantity.
    Edt_produto->setFocus();
    vd::abortSilently();
  }
}

// The typed price against the registered one: a discount beyond the margin needs a supervisor. A
// registered price of zero has no discount to measure.
bool TFPreVenda::confereMargem(bool vista) {
  const auto paramp = venda_.linhaParametros("PARAMP");
  const double margem = paramp ? numero(*paramp, "PAR_MARGEMSUP") : 0;
  // A missing parameter row or a margin of zero or less switches the check off.
  if (margem <= 0) return true;
  const QString barra = Edt_produto->text().trimmed();
  if (barra.isEmpty()) return true;
  QLineEdit* campo = vista ? edt_valorvista : edt_valorprazo;
  std::optional<double> cadastro;
  // The typed price is measured against the regular registered price of the same kind, cash or
  // term, with the same product-then-variant lookup as Edt_produtoExit.
  if (const auto p = produtoPorBarra(barra))
    cadastro = numero(*p, vista ? "PRO_VALORVISTA" : "PRO_VENDAATAC");
  else if (const auto g = gradePorBarra(barra))
    cadastro = numero(*g, vista ? "PRG_VALORVENDA" : "PRG_VENDAATAC");
  if (cadastro) {
    // Kept so that a refusal can put the registered price back into the field.
    precoCadastro_ = *cadastro;
    if (!vista && *cadastro == 0)
      ::funcoes::MensagemSistema(QStringLiteral("\"Informação:\" Valor à prazo no Cadastro do Produto está zerado!"));
    if (*cadastro == 0) return true;
    // Registered at 50,00 and typed as 45,00, the discount is 100 - 45 * 100 / 50 = 10 percent. A
    // price above the registered one gives a negative value and passes.
    percentualDesconto_ = 100 - valor(campo) * 100 / *cadastro;
  }
  // The small tolerance absorbs floating-point rounding, so a discount exactly equal to the margin
  // is accepted.
  if (percentualDesconto_ <= margem + 1e-9) return true;
  const auto lib = ::funcoes::PedeSenhaSupervisor(QStringLiteral("4.01.10.008"),
                                                  QStringLiteral("VENDRINO - Valor do desconto ultrapassado"));
  if (lib.Liberado) return true;
  vd::messageBox(QStringLiteral("Desconto superior ao permitido!"), QStringLiteral("Venda Balcão"), vd::BoxIcon::Error);
  // After a refusal the registered price replaces the typed one, and the false result makes the
  // exit handlers abort.
  poeValor(campo, precoCadastro_, 2);
  campo->setFocus();
  return false;
}

void TFPreVenda::edt_valorvistaExit() {
  if (!confereMargem(true)) vd::abortSilently();
}

void TFPreVenda::edt_valorprazoExit() {
  // The check must come before recording: its abort skips gravaItem, so a refused discount is not
  // saved.
  if (!confereMargem(false)) vd::abortSilently();
  gravaItem();
}

void TFPreVenda::gravaItem() {
  // One permission covers both outcomes of this method, insertion for a positive quantity and
  // deletion for a negative one.
  if (!permite("4.19.07.005", QStringLiteral("Gravar Item - Operação Bloqueada."))) vd::abortSilently();
  // It ends with an abort, so the checks below need no return after a refusal.
  auto recusa = [](const QString& t, QLineEdit* campo) {
    ::funcoes::MensagemSistema(t);
    campo->setFocus();
    vd::abortSilently();
  };
  const QString barra = Edt_produto->text().trimmed();
  const double q = valor(Edt_Quantidade), vista = valor(edt_valorvista), prazo = valor(edt_valorprazo);
  if (barra.isEmpty()) recusa(QStringLiteral("Produto não Informado!"), Edt_produto);
  // Only zero is refused; a negative quantity is a valid request to remove an item.
  if (q == 0) recusa(QStringLiteral("Quantidade do Produto não Informada, não informá-la!"), Edt_Quantidade);
  if (vista == 0) recusa(QStringLiteral("Valor a Vista do Produto não Informado, favor informá-lo!"), edt_valorvista);
  if (prazo == 0) recusa(QStringLiteral("Valor a Prazo do Produto não Informado, favor informá-lo!"), edt_valorprazo);
  const QString n = Edt_Comanda->text().trimmed();
  const QString cliente = venda_.VPedv_Cliente->text().trimmed();
  // A variant is stored under its base product's code. The barcode goes into the item as well, and
  // mostraItens uses it to recover grade and colour.
  QString produto;
  if (const auto p = produtoPorBarra(barra))
    produto = texto(*p, "PRO_CODIGO");
  else if (const auto g = gradePorBarra(barra))
    produto = texto(*g, "PRG_PRODUTO");
  const QVariantMap chave{{QStringLiteral("E"), empresa_}, {QStringLiteral("C"), n}, {QStringLiteral("S"), n.toInt()}};
  const QString daComanda = QStringLiteral(
      " WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = '99' AND COMI_COMANDA = :C AND COMI_SEQUENCIA = :S");
  auto fimDoItem = [&] {
    limpaEntrada();
    mostraItens();
    Edt_produto->setFocus();
    atualizaTotais();
  };
  // Besides warning, this takes the window out of removal mode, so the next entry is a normal one.
  // It ends by aborting, and what follows the call does not run.
  auto semNegativa = [&] {
    ::funcoes::MensagemSistema(QStringLiteral("Não é possível vender um produto com Quantidade Negativa!"));
    limpaEntrada();
    removendo_ = false;
    PCancelaItem->setStyleSheet(QStringLiteral("color:green"));
    Edt_produto->setFocus();
    vd::abortSilently();
  };
  // Read before the transaction and used three times: to refuse a removal from a missing tab, to
  // choose between update and insert, and to decide whether a creation is logged.
  const bool existe = comanda(n).has_value();
  if (!existe && q < 0) semNegativa();
  QString auditoria;
  QString clienteAuditoria = cliente;
  // Header and item change together, so a failure in the item also undoes the header. Audit texts
  // are just prepared inside and written after the commit.
  db_.transaction([&] {
    // Date, seller and opening time come from the sale screen's panels 6, 3 and 8 and are written
    // again with every item, over what the header held.
    const QVariantMap cabecalho{{QStringLiteral("CL"), cliente},
                                {QStringLiteral("D"), QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy"))},
                                {QStringLiteral("R"), venda_.panel(3)},
                                {QStringLiteral("H"), QTime::fromString(venda_.panel(8), QStringLiteral("HH:mm:ss"))}};
    if (existe) {
      QVariantMap m = chave;
      m.insert(cabecalho);
      db_.exec(QStringLiteral("UPDATE COMANDA SET COM_CLIENTE = :CL, COM_STATUS = 'A', COM_DATA = :D, "
                              "COM_REPRESENTANTE = :R, COM_HORAABERTURA = :H WHERE COM_EMPRESA = :E AND "
                              "COM_TIPOCOMANDA = '99' AND COM_COMANDA = :C AND COM_SEQUENCIA = :S"),
               m);
    } else {
      db_.insere(QStringLiteral("COMANDA"),
                 {{QStringLiteral("COM_EMPRESA"), empresa_},
                  {QStringLiteral("COM_TIPOCOMANDA"), kTipo},
                  {QStringLiteral("COM_COMANDA"), n},
                  {QStringLiteral("COM_SEQUENCIA"), n.toInt()},
                  {QStringLiteral("COM_CLIENTE"), cliente},
                  {QStringLiteral("COM_STATUS"), QStringLiteral("A")},
                  {QStringLiteral("COM_DATA"), cabecalho.value(QStringLiteral("D"))},
                  {QStringLiteral("COM_REPRESENTANTE"), venda_.panel(3)},
                  {QStringLiteral("COM_HORAABERTURA"), cabecalho.value(QStringLiteral("H"))}});
    }
    if (q < 0) {
      QVariantMap m = chave;
      m.insert(QStringLiteral("P"), produto);
      for (const Row& r : db_.select(QStringLiteral("SELECT * FROM COMANDAI") + daComanda +
                                         QStringLiteral(" AND COMI_PRODUTO = :P ORDER BY COMI_SEQUENCIAITEM"),
                                     m)) {
        // The whole item must match: -2 deletes an item of 2, while one of 3 is passed over and
        // not reduced. The tolerance allows for floating-point values.
        if (std::abs(numero(r, "COMI_QTDE") - (-q)) > 1e-9) continue;
        m.insert(QStringLiteral("I"), r.value(QStringLiteral("COMI_SEQUENCIAITEM")));
        db_.exec(QStringLiteral("DELETE FROM COMANDAI") + daComanda +
                     QStringLiteral(" AND COMI_PRODUTO = :P AND COMI_SEQUENCIAITEM = :I"),
                 m);
        auditoria = QStringLiteral("Exclusão do produto ") + produto + QStringLiteral(", com qtde ") + quantidade(-q) +
                    QStringLiteral(", com vlr à vista R$ ") + dinheiro(numero(r, "COMI_VLRUNITVISTA")) +
                    QStringLiteral(" e vlr à prazo R$ ") + dinheiro(numero(r, "COMI_VLRUNITPRAZO")) +
                    QStringLiteral(" da Pré-Venda ") + n;
        // Leaves the lambda after the first match, so a single item goes even if several are
        // equal. With no match the audit text stays empty, which is how the code after the
        // transaction knows.
        return;
      }
      return;
    }
    const auto ultimo = db_.selectFirst(QStringLiteral("MAX(COMI_SEQUENCIAITEM) AS N"),
                                        QStringLiteral("FROM COMANDAI") + daComanda, chave);
    // One past the highest sequence in the tab: after items 1, 2 and 4 the next is 5, and an empty
    // tab starts at 1.
    const int item = (ultimo ? ultimo->value(QStringLiteral("N")).toInt() : 0) + 1;
    // Quantities are stored with three decimals and prices with two. COMI_TOTAL is left out
    // because the unit price that applies is not known until finaliza.
    db_.insere(QStringLiteral("COMANDAI"), {{QStringLiteral("COMI_EMPRESA"), empresa_},
                                            {QStringLiteral("COMI_TIPOCOMANDA"), kTipo},
                                            {QStringLiteral("COMI_COMANDA"), n},
                                            {QStringLiteral("COMI_SEQUENCIA"), n.toInt()},
                                            {QStringLiteral("COMI_PRODUTO"), produto},
                                            {QStringLiteral("COMI_SEQUENCIAITEM"), item},
                                            {QStringLiteral("COMI_SEQIMPRESSAO"), item},
                                            {QStringLiteral("COMI_QTDE"), vd::roundDecimalText(q, 3)},
                                            {QStringLiteral("COMI_VLRUNITVISTA"), vd::roundDecimalText(vista, 2)},
                                            {QStringLiteral("COMI_VLRUNITPRAZO"), vd::roundDecimalText(prazo, 2)},
                                            {QStringLiteral("COMI_OBSERVACAO"), QString()},
                                            {QStringLiteral("COMI_FLAG"), QString()},
                                            {QStringLiteral("COMI_STATUS"), QStringLiteral("A")},
                                            {QStringLiteral("COMI_CODIGOBARRA"), barra},
                                            {QStringLiteral("COMI_PROMOCAO"), QStringLiteral("False")}});
    auditoria = QStringLiteral("Inclusão do produto ") + produto + QStringLiteral(", qtde ") + quantidade(q) +
                QStringLiteral(", vlr unit à vista R$ ") + dinheiro(vista) + QStringLiteral(" e vlr unit à prazo R$ ") +
                dinheiro(prazo) + QStringLiteral(" na Pré-Venda ") + n;
  });
  if (!existe) log(QStringLiteral("Inclusão da Pré-Venda ") + n, cliente);
  // Nothing matched the removal. The header update is already committed at this point; the warning
  // ends the method before an empty audit entry could be written.
  if (q < 0 && auditoria.isEmpty()) semNegativa();
  log(auditoria, cliente);
  // Removal mode lasts for one item; F7 has to be pressed again for the next.
  if (q < 0) {
    removendo_ = false;
    PCancelaItem->setStyleSheet(QStringLiteral("color:green"));
    Edt_Quantidade->setStyleSheet(QStringLiteral("color:black"));
  }
  fimDoItem();
}

void TFPreVenda::PCancelaItemClick() {
  if (!permite("4.19.07.006", QStringLiteral("F7 - Excluir Item - Operação Bloqueada."))) return;
  // The same command switches the mode on and off, and the colours show which one holds. A
  // quantity already in the field changes sign at once: 1,000 becomes -1,000, so F7 also works
  // after the product was read.
  removendo_ = !removendo_;
  PCancelaItem->setStyleSheet(removendo_ ? QStringLiteral("color:red") : QStringLiteral("color:green"));
  Edt_Quantidade->setStyleSheet(removendo_ ? QStringLiteral("color:red") : QStringLiteral("color:black"));
  const double q = valor(Edt_Quantidade);
  if ((removendo_ && q > 0) || (!removendo_ && q < 0)) poeValor(Edt_Quantidade, -q, 3);
}

void TFPreVenda::ExcluirItem1Click() {
  if (!permite("4.19.07.006", QStringLiteral("F7 - Excluir Item - Operação Bloqueada."))) return;
  const int linha = DBGrid1->currentRow();
  // The current row is -1 when no row is selected.
  if (linha < 0) return;
  const QString n = Edt_Comanda->text().trimmed();
  // Deletes the chosen row by its item sequence, so equal items are told apart, unlike the removal
  // in gravaItem, which searches by product and quantity.
  db_.exec(QStringLiteral("DELETE FROM COMANDAI WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = '99' AND COMI_COMANDA = "
                          ":C AND COMI_SEQUENCIA = :S AND COMI_PRODUTO = :P AND COMI_SEQUENCIAITEM = :I"),
           {{QStringLiteral("E"), empresa_},
            {QStringLiteral("C"), n},
            {QStringLiteral("S"), n.toInt()},
            {QStringLiteral("P"), DBGrid1->item(linha, 0)->data(Qt::UserRole + 1)},
            {QStringLiteral("I"), DBGrid1->item(linha, 0)->data(Qt::UserRole)}});
  limpaEntrada();
  mostraItens();
  Edt_produto->setFocus();
}

void TFPreVenda::PNovoClick() {
  if (!permite("4.19.07.007", QStringLiteral("F8 - Novo - Operação Bloqueada."))) return;
  limpaEntrada();
  PValorVista->setText(QStringLiteral("0,00"));
  PValorPrazo->setText(QStringLiteral("0,00"));
  PCodCliente->clear();
  PNomeCliente->clear();
  venda_.sale.PreVendaFinalizada = false;
  // The pre-sale left without a customer is not kept: closing would no longer know its number.
  descartaSemCliente(Numero);
  const QString vendedor = vendedorEscolhido();
  // The seller is asked first, so the new row is reserved with its representative already filled
  // in. Numero then moves to the new pre-sale.
  Numero = reservaNumero(vendedor, QStringLiteral("Inclusão da nova Pré-Venda "));
  Edt_Comanda->setText(Numero);
  mostraItens();
}

void TFPreVenda::PCancelarClick() {
  if (!permite("4.19.07.002", QStringLiteral("Cancelar - Operação Bloqueada."))) return;
  venda_.sale.PreVendaFinalizada = false;
  const QString n = Edt_Comanda->text().trimmed();
  if (const auto c = comanda(n)) {
    // Items and header are reset together. The row itself stays, so the number remains usable in
    // this window, but with its customer blank it is discarded on closing unless another item is
    // recorded.
    db_.transaction([&] {
      const QVariantMap chave{
          {QStringLiteral("E"), empresa_}, {QStringLiteral("C"), n}, {QStringLiteral("S"), n.toInt()}};
      db_.exec(QStringLiteral("DELETE FROM COMANDAI WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = '99' AND "
                              "COMI_COMANDA = :C"),
               chave);
      db_.exec(QStringLiteral("UPDATE COMANDA SET COM_CLIENTE = '', COM_OBSERVACAO = '', COM_REPRESENTANTE = '', "
                              "COM_FLAG = '', COM_PEDIDO = '', COM_CAIXA = '', COM_EDICAO = '', COM_STATUS = 'A', "
                              "COM_DATA = :D, COM_HORAABERTURA = :H, COM_HORAFECHAMENTO = :H, COM_VLRDESCONTO = 0, "
                              "COM_PORDESCONTO = 0 WHERE COM_EMPRESA = :E AND COM_TIPOCOMANDA = '99' AND "
                              "COM_COMANDA = :C AND COM_SEQUENCIA = :S"),
               {{QStringLiteral("E"), empresa_},
                {QStringLiteral("C"), n},
                {QStringLiteral("S"), n.toInt()},
                {QStringLiteral("D"), QDate(1900, 1, 1)},
                {QStringLiteral("H"), QTime(0, 0)}});
    });
    // The row was read before the update, so the log still names the customer that has just been
    // erased.
    log(QStringLiteral("Cancelamento dos produtos da Pré-Venda ") + n, texto(*c, "COM_CLIENTE"));
  }
  limpaEntrada();
  PValorVista->setText(QStringLiteral("0,00"));
  PValorPrazo->setText(QStringLiteral("0,00"));
  mostraItens();
}

void TFPreVenda::finaliza(bool vista) {
  // Cleared first so that a choice left from an earlier attempt does not reach AbrePreVenda when
  // no negotiation screen is opened.
  Negociacao.clear();
  TipoPreco.clear();
  const QString n = Edt_Comanda->text().trimmed();
  const auto c = comanda(n);
  if (c) {
    const QVariantMap chave{
        {QStringLiteral("E"), empresa_}, {QStringLiteral("C"), n}, {QStringLiteral("S"), n.toInt()}};
    const auto itens =
        db_.select(QStringLiteral("SELECT * FROM COMANDAI WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = "
                                  "'99' AND COMI_COMANDA = :C AND COMI_SEQUENCIA = :S ORDER BY "
                                  "COMI_SEQUENCIAITEM"),
                   chave);
    // An empty pre-sale is not finished: the window stays open and the sale's flags are not
    // touched.
    if (itens.empty()) {
      ::funcoes::MensagemSistema(QStringLiteral("Não há nenhum produto na Pré-Venda para finalizá-la!"));
      Edt_produto->setFocus();
      return;
    }
    double total = 0;
    db_.transaction([&] {
      for (const Row& i : itens) {
        // The method chosen, cash or term, decides which unit price counts. Two at 10,00 and 1,5
        // at 4,00 store totals of 20 and 6, and the log reports 26,00.
        const double t = numero(i, "COMI_QTDE") * numero(i, vista ? "COMI_VLRUNITVISTA" : "COMI_VLRUNITPRAZO");
        total += t;
        QVariantMap m = chave;
        m.insert(QStringLiteral("T"), t);
        m.insert(QStringLiteral("P"), i.value(QStringLiteral("COMI_PRODUTO")));
        m.insert(QStringLiteral("I"), i.value(QStringLiteral("COMI_SEQUENCIAITEM")));
        db_.exec(QStringLiteral("UPDATE COMANDAI SET COMI_TOTAL = :T WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = "
                                "'99' AND COMI_COMANDA = :C AND COMI_SEQUENCIA = :S AND COMI_PRODUTO = :P AND "
                                "COMI_SEQUENCIAITEM = :I"),
                 m);
      }
    });
    log((vista ? QStringLiteral("Finalização à Vista da Pré-Venda ")
               : QStringLiteral("Finalização à Prazo da Pré-Venda ")) +
            n + QStringLiteral(", no valor de R$ ") + dinheiro(total),
        texto(*c, "COM_CLIENTE"));
  }
  // Both flags must be set before close(), because closeEvent decides by the first whether to hand
  // the pre-sale over.
  venda_.sale.PreVendaFinalizada = true;
  venda_.sale.PreVendaPrazo = !vista;
  // The negotiation and price type of the sale, where the installation has their choice.
  if (venda_.telas.registrada(QStringLiteral("TFNegociaB"))) {
    // The screen leaves its answers in venda_.sale. They are copied to this window's own fields,
    // from which AbrePreVenda applies them once the window is gone through.
    venda_.telas.abre(QStringLiteral("TFNegociaB"));
    Negociacao = venda_.sale.Negociacao;
    TipoPreco = venda_.sale.TabelaPrecoIndice;
  }
  close();
}

void TFPreVenda::PFinalizaVistaClick() {
  if (permite("4.19.07.003", QStringLiteral("Finalizar à Vista - Operação Bloqueada."))) finaliza(true);
}

void TFPreVenda::PFinalizaPrazoClick() {
  if (permite("4.19.07.004", QStringLiteral("Finalizar à Prazo - Operação Bloqueada."))) finaliza(false);
}

void TFPreVenda::PSairClick() {
  // With the flag down closeEvent clears the sale's product field instead of passing the number
  // on; items already recorded stay in the tab.
  venda_.sale.PreVendaFinalizada = false;
  close();
}

void TFPreVenda::PPesquisarClick() {
  if (const auto n = ConsultaPreVenda(venda_, this)) {
    // Only the number is placed here. Customer and items are loaded when the field is left, with
    // the same checks as for a typed number.
    Edt_Comanda->setText(*n);
    Edt_Comanda->setFocus();
  }
}

// A pre-sale that never got a customer (no item was recorded) is not kept.
void TFPreVenda::descartaSemCliente(const QString& n) {
  const auto c = comanda(n);
  // A missing row or one with a customer ends the call, so repeating it for the same number does
  // no harm.
  if (!c || !texto(*c, "COM_CLIENTE").isEmpty()) return;
  // Items go before their header, and both in one transaction, so no items are left without a tab.
  db_.transaction([&] {
    const QVariantMap chave{
        {QStringLiteral("E"), empresa_}, {QStringLiteral("C"), n}, {QStringLiteral("S"), n.toInt()}};
    db_.exec(QStringLiteral("DELETE FROM COMANDAI WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = '99' AND "
                            "COMI_COMANDA = :C AND COMI_SEQUENCIA = :S"),
             chave);
    db_.exec(QStringLiteral("DELETE FROM COMANDA WHERE COM_EMPRESA = :E AND COM_TIPOCOMANDA = '99' AND "
                            "COM_COMANDA = :C AND COM_SEQUENCIA = :S"),
             chave);
  });
}

void TFPreVenda::closeEvent(QCloseEvent* e) {
  // The destructor and a repeated close can come here again; the discard and the hand-over must
  // run once.
  if (fechado_) {
    vd::SuiteDialog::closeEvent(e);
    return;
  }
  fechado_ = true;
  if (Edt_Comanda->text().trimmed().isEmpty()) Edt_Comanda->setText(Numero);
  // The reserved and the displayed number differ after a search, so both are examined. When they
  // are equal, the second pass finds the row already gone or kept for its customer.
  for (const QString& n : {Numero, Edt_Comanda->text().trimmed()}) descartaSemCliente(n);
  // The hand-over to the sale screen.
  if (venda_.sale.PreVendaFinalizada) {
    venda_.TrataCabecalho(QStringLiteral("COMANDA"));
    venda_.VPedvi_Produto->setText(Edt_Comanda->text().trimmed());
    const QString n = Edt_Comanda->text().trimmed();
    // The complete tab key for the sale: company, type, number and the number again as sequence.
    venda_.sale.ResultadoConsultaComanda = {empresa_, kTipo, n, n.toInt()};
  } else {
    venda_.VPedvi_Produto->clear();
  }
  vd::SuiteDialog::closeEvent(e);
}

void AbrePreVenda(TFVendaRiziza& venda) {
  TFPreVenda d(venda);
  d.FormShow();
  vd::dialogHost().exec(d);
  // Without a finished pre-sale the sale keeps its negotiation and price table.
  if (!venda.sale.PreVendaFinalizada) return;
  // An empty choice does not overwrite what the sale already had.
  if (!d.Negociacao.isEmpty()) venda.sale.Negociacao = d.Negociacao;
  if (!d.TipoPreco.isEmpty()) venda.sale.TabelaPrecoIndice = d.TipoPreco;
}

}  // namespace riziza
