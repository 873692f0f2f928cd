/*
 * Builds the management-report page in code and drives one RelatorioGerencial object from it.
 * criterio() gathers the inputs, BitBtn1Click has the report generated from them, and mostraAba
 * then fills the current tab's grid and the totals, while mostraCartas follows the grid's current
 * row. The tab index, the AbaGerencial value and the position in grades_ are the same number
 * throughout, so the three orders must change together. Entra closes the report and clears what is
 * shown; the display and print methods return early while the report has no rows to offer.
 */
#include "nfevendrino/paginarelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/consultasnfe.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "platform/ui/lookupdialog.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Caption and report field of each grid column, left to right. The constructor takes the headers
// from the first half and mostraAba the cells from the second, so adding or moving a pair here
// keeps both in step. A new money column also has to be recognised by texto(), or it is shown as
// plain text.
const std::pair<const char*, const char*> kColunas[] = {
    {"Nro. NF-e", "NF_NUMNFE"},  {"Emissão", "NF_EMISSAO"}, {"Cliente", "NF_CLIRAZAO"},
    {"Produto", "VALORPRODUTO"}, {"ICMS", "VALORICMS"},     {"ICMS-ST", "NF_ICMSSUBSTITUICAO"},
    {"IPI", "VALORIPI"},         {"PIS", "VALORPIS"},       {"COFINS", "VALORCOFINS"},
    {"ISSQN", "VALORISSQN"},     {"Tot. NF-e", "NF_VALOR"},
};

// Captions of the totals. Their order has to match the array of values in mostraAba, which pairs
// them by position alone: the third caption, freight, belongs to t.Frete, the third value.
const char* const kTotais[] = {
    "Valor total dos Produtos", "Valor total do ICMS",     "Valor total do Frete",
    "Valor total do Seguro",    "Valor total do Desconto", "Valor total de Outras Despesas",
    "Valor total do ICMS-ST",   "Valor total do PIS",      "Valor total do COFINS",
    "Valor total do IPI",       "Valor total do ISSQN",    "Valor total das NF-e",
};

// Chooses the cell's format by the value's type first and the field's name second. A date becomes
// dd/MM/yyyy, a money field gets two decimals, and anything else is trimmed text.
QString texto(const QVariant& v, const char* campo) {
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  // Money fields are known by the prefix VALOR, as in VALORICMS. NF_VALOR and NF_ICMSSUBSTITUICAO
  // do not begin with it and are therefore named one by one. An empty value converts to zero here,
  // not to a blank cell.
  if (QByteArray(campo).startsWith("VALOR") || qstrcmp(campo, "NF_VALOR") == 0 ||
      qstrcmp(campo, "NF_ICMSSUBSTITUICAO") == 0)
    return vd::formatFloat(u"0.00", v.toDouble());
  return v.toString().trimmed();
}

}  // namespace

// The page keeps a reference to the emissor, which must outlive it. The report takes its
// connection, company and note type once, here, from the emissor's arguments. The remaining work
// runs in a fixed order: widgets, layouts, connections, and last Entra(), which needs all of them.
PaginaRelatorio::PaginaRelatorio(EmissorNFe& emissor, QWidget* parent)
    : QWidget(parent),
      e_(emissor),
      relatorio_(emissor.conexao(), emissor.auditoria, emissor.argumentos.Empresa, emissor.argumentos.TipoNota) {
  setObjectName(QStringLiteral("TRelGerencial"));
  Edt_DataInicial = nomeado(new vd::MaskEdit(this), "Edt_DataInicial");
  Edt_DataFinal = nomeado(new vd::MaskEdit(this), "Edt_DataFinal");
  // The text has to keep its slashes, because BitBtn1Click parses the start date as d/M/yyyy.
  for (vd::MaskEdit* d : {Edt_DataInicial, Edt_DataFinal}) d->setEditMask(QStringLiteral("99/99/0000;1;_"));
  CBDigitacao = nomeado(new QCheckBox(QStringLiteral("Digitação / Aguardando Trans."), this), "CBDigitacao");
  CBAssinada = nomeado(new QCheckBox(QStringLiteral("Ass."), this), "CBAssinada");
  CBCancelada = nomeado(new QCheckBox(QStringLiteral("Canc."), this), "CBCancelada");
  CBImpressa = nomeado(new QCheckBox(QStringLiteral("Impressa"), this), "CBImpressa");
  for (QCheckBox* c : {CBDigitacao, CBAssinada, CBCancelada, CBImpressa}) c->setChecked(true);

  auto* filtros = nomeado(new QGroupBox(QStringLiteral("Filtros"), this), "GroupFiltros");
  Rd_CFOP = nomeado(new QRadioButton(QStringLiteral("CFOP"), filtros), "Rd_CFOP");
  Rd_Estados = nomeado(new QRadioButton(QStringLiteral("Estados"), filtros), "Rd_Estados");
  Rd_Cliente = nomeado(new QRadioButton(QStringLiteral("Cliente"), filtros), "Rd_Cliente");
  Rd_Cidade = nomeado(new QRadioButton(QStringLiteral("Cidade"), filtros), "Rd_Cidade");
  RdTodos = nomeado(new QRadioButton(QStringLiteral("Todos"), filtros), "RdTodos");
  RdTodos->setChecked(true);
  auto* fl = new QHBoxLayout(filtros);
  for (QRadioButton* r : {Rd_CFOP, Rd_Estados, Rd_Cliente, Rd_Cidade, RdTodos}) fl->addWidget(r);
  GR_Filtros = nomeado(new QGroupBox(this), "GR_Filtros");
  Edt_Cfop = nomeado(new vd::MaskEdit(GR_Filtros), "Edt_Cfop");
  Edt_Cfop->setEditMask(QStringLiteral("9.999;1;_"));
  PCFOP = nomeado(new QLabel(GR_Filtros), "PCFOP");
  CB_Estados = nomeado(new QComboBox(GR_Filtros), "CB_Estados");
  CB_Cidade = nomeado(new QComboBox(GR_Filtros), "CB_Cidade");
  Edt_CodCliente = nomeado(new QLineEdit(GR_Filtros), "Edt_CodCliente");
  // Six digits at most: Edt_CodClienteExit pads the code to the same width before looking it up.
  Edt_CodCliente->setMaxLength(6);
  Edt_CodCliente->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), Edt_CodCliente));
  Edt_DescricaoCliente = nomeado(new QLineEdit(GR_Filtros), "Edt_DescricaoCliente");
  Edt_DescricaoCliente->setReadOnly(true);
  BtnConsultaCfop = nomeado(new QPushButton(QStringLiteral("..."), GR_Filtros), "BtnConsultaCfop");
  BtnConsultaCliente = nomeado(new QPushButton(QStringLiteral("..."), GR_Filtros), "BtnConsultaCliente");
  // Inside a dialog Qt makes push buttons auto-default, and Enter in an edit could then open a
  // lookup.
  for (QPushButton* b : {BtnConsultaCfop, BtnConsultaCliente}) b->setAutoDefault(false);
  // Sends these two edits' events through eventFilter, where F2 opens the matching lookup.
  for (QWidget* w : {static_cast<QWidget*>(Edt_Cfop), static_cast<QWidget*>(Edt_CodCliente)})
    w->installEventFilter(this);
  auto* gl = new QHBoxLayout(GR_Filtros);
  for (QWidget* w : std::initializer_list<QWidget*>{Edt_Cfop, BtnConsultaCfop, PCFOP, CB_Estados, Edt_CodCliente,
                                                    BtnConsultaCliente, Edt_DescricaoCliente, CB_Cidade})
    gl->addWidget(w);
  BitBtn1 = nomeado(new QPushButton(QStringLiteral("Gerar Relatório"), this), "BitBtn1");
  BTNImprimir = nomeado(new QPushButton(QStringLiteral("&Imprimir Relatório"), this), "BTNImprimir");

  PageControl3 = nomeado(new QTabWidget(this), "PageControl3");
  // The order is that of AbaGerencial, since AbaAtual and BitBtn1Click cast between index and
  // value. The fifth page, index 4, is also addressed by number below and in Entra.
  const std::pair<const char*, const char*> abas[] = {{"Digitacao", "Digitação / Aguardando Transmissão"},
                                                      {"Assinada", "Assinada"},
                                                      {"Impressa", "Impressa"},
                                                      {"Cancelada", "Cancelada"},
                                                      {"tsCartaCorrecao", "Carta de Correção"}};
  for (const auto& [nome, titulo] : abas) {
    auto* pagina = nomeado(new QWidget, nome);
    auto* grade = new QTableWidget(pagina);
    grade->setColumnCount(int(std::size(kColunas)));
    QStringList t;
    for (const auto& c : kColunas) t << QString::fromUtf8(c.first);
    grade->setHorizontalHeaderLabels(t);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* pl = new QVBoxLayout(pagina);
    pl->addWidget(grade);
    grades_ << grade;
    // Moving to another invoice reloads its correction letters. The handler reads the current
    // tab's grid, not the one captured here, so it needs no argument.
    connect(grade, &QTableWidget::currentCellChanged, this, [this] { mostraCartas(); });
    PageControl3->addTab(pagina, QString::fromUtf8(titulo));
  }
  // The letters' grid goes below the invoice grid on the fifth page. It is created after the loop
  // because that page has to exist first, and before any grid has rows that could trigger
  // mostraCartas.
  GridCartas = nomeado(new QTableWidget(PageControl3->widget(4)), "GridCartas");
  GridCartas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PageControl3->widget(4)->layout()->addWidget(GridCartas);

  auto* totais = new QGridLayout;
  // Four caption and value pairs to a row, each pair taking two columns. For i = 5 the row is 5 /
  // 4 = 1 and the pair starts at column (5 % 4) * 2 = 2, so the caption is in column 2, the value
  // in column 3, and the label is named PTotal6.
  for (int i = 0; i < int(std::size(kTotais)); ++i) {
    auto* valor = new QLabel(this);
    valor->setObjectName(QStringLiteral("PTotal%1").arg(i + 1));
    Totais << valor;
    totais->addWidget(new QLabel(QString::fromUtf8(kTotais[i]), this), i / 4, (i % 4) * 2);
    totais->addWidget(valor, i / 4, (i % 4) * 2 + 1);
  }

  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("Período"), this));
  topo->addWidget(Edt_DataInicial);
  topo->addWidget(Edt_DataFinal);
  for (QCheckBox* c : {CBDigitacao, CBAssinada, CBImpressa, CBCancelada}) topo->addWidget(c);
  topo->addWidget(BitBtn1);
  topo->addWidget(BTNImprimir);
  auto* l = new QVBoxLayout(this);
  l->addLayout(topo);
  l->addWidget(filtros);
  l->addWidget(GR_Filtros);
  l->addWidget(PageControl3, 1);
  l->addLayout(totais);

  const std::pair<QRadioButton*, FiltroGerencial> opcoes[] = {{Rd_CFOP, FiltroGerencial::CFOP},
                                                              {Rd_Estados, FiltroGerencial::Estados},
                                                              {Rd_Cliente, FiltroGerencial::Cliente},
                                                              {Rd_Cidade, FiltroGerencial::Cidade},
                                                              {RdTodos, FiltroGerencial::Todos}};
  for (const auto& [r, f] : opcoes) {
    // A plain copy for the lambda, since a structured binding cannot be captured by name before
    // C++20. The signal is clicked, which setChecked does not emit, so EscolheFiltro can check the
    // radio button itself without being called again.
    const FiltroGerencial filtro = f;
    vd::connectGuarded(r, &QRadioButton::clicked, this, [this, filtro](auto&&...) { EscolheFiltro(filtro); });
  }
  vd::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this](auto&&...) { BitBtn1Click(); });
  vd::connectGuarded(BTNImprimir, &QPushButton::clicked, this, [this](auto&&...) { BTNImprimirClick(); });
  vd::connectGuarded(Edt_CodCliente, &QLineEdit::editingFinished, this, [this](auto&&...) { Edt_CodClienteExit(); });
  vd::connectGuarded(Edt_Cfop, &QLineEdit::editingFinished, this, [this](auto&&...) { Edt_CfopExit(); });
  vd::connectGuarded(BtnConsultaCfop, &QPushButton::clicked, this, [this](auto&&...) { ConsultaNaturezaClick(); });
  vd::connectGuarded(BtnConsultaCliente, &QPushButton::clicked, this, [this](auto&&...) { ConsultaClienteClick(); });
  // Connected only after the tabs were added: adding the first one changes the current index and
  // would already call mostraAba.
  connect(PageControl3, &QTabWidget::currentChanged, this, [this] { mostraAba(); });
  Entra();
}

// Refills the combo from the first column of the query. The earlier choice is dropped: the first
// entry becomes current, or none (-1) when the query gives no rows.
void PaginaRelatorio::preencheCombo(QComboBox* combo, const QString& sql) {
  combo->clear();
  for (const QVariantList& l : e_.conexao().select(sql).rows) combo->addItem(l.value(0).toString().trimmed());
  combo->setCurrentIndex(combo->count() ? 0 : -1);
}

// Makes one filter current: its inputs are shown, the others hidden, and its radio button checked
// even when the call came from code. Hiding an input does not clear it, so filtro_ is what tells
// which one counts.
void PaginaRelatorio::EscolheFiltro(FiltroGerencial filtro) {
  filtro_ = filtro;
  const char* titulos[] = {"", "Filtro: CFOP", "Filtro: Estados", "Filtro: Cliente", "Filtro: Cidade"};
  GR_Filtros->setTitle(QString::fromUtf8(titulos[int(filtro)]));
  Edt_Cfop->setVisible(filtro == FiltroGerencial::CFOP);
  PCFOP->setVisible(filtro == FiltroGerencial::CFOP);
  BtnConsultaCfop->setVisible(filtro == FiltroGerencial::CFOP);
  BtnConsultaCliente->setVisible(filtro == FiltroGerencial::Cliente);
  CB_Estados->setVisible(filtro == FiltroGerencial::Estados);
  Edt_CodCliente->setVisible(filtro == FiltroGerencial::Cliente);
  Edt_DescricaoCliente->setVisible(filtro == FiltroGerencial::Cliente);
  CB_Cidade->setVisible(filtro == FiltroGerencial::Cidade);
  (filtro == FiltroGerencial::Todos     ? RdTodos
   : filtro == FiltroGerencial::CFOP    ? Rd_CFOP
   : filtro == FiltroGerencial::Estados ? Rd_Estados
   : filtro == FiltroGerencial::Cliente ? Rd_Cliente
                                        : Rd_Cidade)
      ->setChecked(true);
  // The state and city lists are read afresh each time they are offered.
  if (filtro == FiltroGerencial::Estados) preencheCombo(CB_Estados, QStringLiteral("SELECT EST_SIGLA FROM ESTADOS"));
  if (filtro == FiltroGerencial::Cidade) preencheCombo(CB_Cidade, QStringLiteral("SELECT CID_DESCRICAO FROM CIDADE"));
}

void PaginaRelatorio::Entra() {
  EscolheFiltro(FiltroGerencial::Todos);
  GR_Filtros->setTitle({});
  // The report is closed before the grids are emptied. Removing rows can move a grid's current
  // cell, which runs mostraCartas, and that should no longer find an open report.
  relatorio_.Fecha();
  for (QTableWidget* g : grades_) g->setRowCount(0);
  // The correction letter tab is offered for the note type NF only. This holds until a report is
  // generated, when BitBtn1Click sets the visibility of each tab.
  PageControl3->setTabVisible(4, e_.argumentos.TipoNota == u"NF");
  for (QLabel* t : Totais) t->clear();
}

// EscolheFiltro replaces the group's caption, so it is saved before the call and put back after
// it. Unlike Entra, this leaves the report, grids and totals as they are.
void PaginaRelatorio::LimpaFiltros() {
  const QString titulo = GR_Filtros->title();
  EscolheFiltro(FiltroGerencial::Todos);
  GR_Filtros->setTitle(titulo);
}

// Takes a snapshot of the inputs, dates as typed text. Inputs of hidden filters are copied too,
// with whatever they last held; the field filtro says which option is chosen.
CriterioGerencial PaginaRelatorio::criterio() const {
  CriterioGerencial k;
  k.dataInicial = Edt_DataInicial->maskedText();
  k.dataFinal = Edt_DataFinal->maskedText();
  k.Digitacao = CBDigitacao->isChecked();
  k.Assinada = CBAssinada->isChecked();
  k.Impressa = CBImpressa->isChecked();
  k.Cancelada = CBCancelada->isChecked();
  k.filtro = filtro_;
  k.cfop = Edt_Cfop->maskedText();
  k.estado = CB_Estados->currentText();
  k.cliente = Edt_CodCliente->text();
  k.nomeCliente = Edt_DescricaoCliente->text();
  k.cidade = CB_Cidade->currentText();
  return k;
}

// Generates the report and shows it. When Gerar refuses the criteria, the displayed tabs stay
// untouched and only the focus moves, to the input that most likely needs attention.
void PaginaRelatorio::BitBtn1Click() {
  const CriterioGerencial k = criterio();
  if (!relatorio_.Gerar(k)) {
    // Picks the input to focus. With no status checked it is the first check box. Otherwise a
    // start date that parses sends the focus to the end date, and one that does not keeps it on
    // the start: 31/02/2024 is no real date, so Edt_DataInicial gets the focus.
    const QDate inicio = QDate::fromString(k.dataInicial.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!k.Digitacao && !k.Assinada && !k.Impressa && !k.Cancelada)
      CBDigitacao->setFocus();
    else
      (inicio.isValid() ? Edt_DataFinal : Edt_DataInicial)->setFocus();
    return;
  }
  abas_ = relatorio_.AbasVisiveis(k);
  for (int i = 0; i < PageControl3->count(); ++i) PageControl3->setTabVisible(i, abas_.contains(AbaGerencial(i)));
  // If the tab that was current is not among the report's tabs, the first one that is takes its
  // place. With an empty list the index is left alone.
  if (!abas_.contains(AbaAtual()) && !abas_.isEmpty()) PageControl3->setCurrentIndex(int(abas_.first()));
  // Called explicitly because currentChanged is not emitted when the same tab stays current, and
  // its grid would keep the previous report's rows. After a change of tab this fills it a second
  // time, with the same content.
  mostraAba();
}

AbaGerencial PaginaRelatorio::AbaAtual() const {
  return AbaGerencial(PageControl3->currentIndex());
}

// Fills the current tab from the report: rows, totals, then the letters of its first invoice. Only
// the visible tab is filled; the others are filled when they are opened, through currentChanged.
void PaginaRelatorio::mostraAba() {
  if (!relatorio_.Linhas()) return;
  QTableWidget* grade = grades_.value(PageControl3->currentIndex());
  if (!grade) return;
  const QList<int> linhas = relatorio_.LinhasDaAba(AbaAtual());
  // Resizing the grid and setting its current cell would each run mostraCartas. The signals are
  // held back and it is called once at the end, when rows and selection are complete.
  const QSignalBlocker b(grade);
  grade->setRowCount(int(linhas.size()));
  // linhas holds row numbers of the whole report, not of the grid. If it is {2, 5}, grid row 1
  // shows report row 5.
  for (int i = 0; i < linhas.size(); ++i) {
    int col = 0;
    for (const auto& c : kColunas)
      grade->setItem(
          i, col++,
          new QTableWidgetItem(texto(relatorio_.Linhas()->value(linhas[i], QString::fromLatin1(c.second)), c.second)));
  }
  // Selects the first invoice so that mostraCartas has a row to work from. An empty tab has no
  // current row, and the letters' grid then stays empty.
  if (!linhas.isEmpty()) grade->setCurrentCell(0, 0);
  const TotaisGerencial t = relatorio_.Totais(AbaAtual());
  // Same order as kTotais, and as many values as there are labels, since the loop below indexes
  // this array by label.
  const double valores[] = {t.Produtos, t.ICMS, t.Frete,  t.Seguro, t.Desconto, t.OutrasDespesas,
                            t.ICMSST,   t.PIS,  t.COFINS, t.IPI,    t.ISSQN,    t.NFe};
  for (int i = 0; i < Totais.size(); ++i) Totais[i]->setText(vd::formatFloat(u",0.00", valores[i]));
  mostraCartas();
}

// Reloads the letters of the invoice under the current tab's cursor. The old content is cleared
// before the checks, so that no letter of another invoice remains when there is no report or no
// selected row.
void PaginaRelatorio::mostraCartas() {
  GridCartas->clear();
  GridCartas->setRowCount(0);
  QTableWidget* grade = grades_.value(PageControl3->currentIndex());
  if (!relatorio_.Linhas() || !grade || grade->currentRow() < 0) return;
  const QList<int> linhas = relatorio_.LinhasDaAba(AbaAtual());
  // Translates the grid row to the report's row through the same list mostraAba filled the grid
  // from. A grid row beyond that list gives -1.
  const vd::ResultSet cartas = relatorio_.CartasCorrecao(linhas.value(grade->currentRow(), -1));
  const QStringList campos{"NFCC_SEQUENCIA", "NFCC_DATA", "NFCC_HORA", "NFCC_CORRECAO1", "NFCC_PROTOCOLO"};
  GridCartas->setColumnCount(int(campos.size()));
  GridCartas->setHorizontalHeaderLabels(campos);
  GridCartas->setRowCount(int(cartas.rows.size()));
  // Columns are found by name, so the query's own column order does not matter. A name that gave
  // index -1 would yield an empty cell, because value() tolerates an index out of range.
  for (int i = 0; i < cartas.rows.size(); ++i)
    for (int j = 0; j < campos.size(); ++j)
      GridCartas->setItem(i, j, new QTableWidgetItem(cartas.rows[i].value(cartas.columnIndex(campos[j])).toString()));
}

// F2 in the CFOP or customer edit opens the same lookup as the button beside it. Returning true
// ends the key's handling there; other events go on to the base class.
bool PaginaRelatorio::eventFilter(QObject* o, QEvent* ev) {
  if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_F2) {
    if (o == Edt_Cfop) {
      vd::runGuarded([this] { ConsultaNaturezaClick(); });
      return true;
    }
    if (o == Edt_CodCliente) {
      vd::runGuarded([this] { ConsultaClienteClick(); });
      return true;
    }
  }
  return QWidget::eventFilter(o, ev);
}

void PaginaRelatorio::ConsultaClienteClick() {
  vd::LookupDialog d(e_.conexao(), ConsultaCliente(), this);
  AjustaTextosNFCe(&d, e_.argumentos.TipoNota);
  // The city is one of the register's, offered as it is typed.
  QStringList cidades;
  // The city list is read before the dialog runs and handed to a completer owned by the dialog's
  // edit, so it goes away with the dialog. The edit is looked up by name and may be absent, hence
  // the test.
  for (const QVariantList& l : e_.conexao().select(QStringLiteral("SELECT CID_DESCRICAO FROM CIDADE")).rows)
    cidades << l.value(0).toString().trimmed();
  if (QLineEdit* cidade = d.edit(QStringLiteral("Edt_Cidade"))) cidade->setCompleter(new QCompleter(cidades, cidade));
  vd::dialogHost().exec(d);
  // Code and name are set together here because setText does not emit editingFinished, so
  // Edt_CodClienteExit is not run by it.
  Edt_CodCliente->setText(d.value(QStringLiteral("CLI_CODIGO")).toString().trimmed());
  Edt_DescricaoCliente->setText(d.value(QStringLiteral("CLI_RAZAO")).toString().trimmed());
}

// Fills only the code. The description in PCFOP comes from Edt_CfopExit, which looks it up when
// editing of the code finishes.
void PaginaRelatorio::ConsultaNaturezaClick() {
  vd::LookupDialog d(e_.conexao(), ConsultaNatureza(), this);
  vd::dialogHost().exec(d);
  // The edit shows the code with its point, as typed: 5102 is "5.102".
  const QString codigo = d.value(QStringLiteral("NAT_CODIGO")).toString().trimmed();
  // Only a code of four characters gets the point; any other length, including the empty text
  // without a row, is set as it is.
  Edt_Cfop->setMaskedText(codigo.size() == 4 ? codigo.left(1) + u'.' + codigo.mid(1) : codigo);
  Edt_Cfop->setFocus();
}

// Completes and checks a typed customer code, then shows the customer's name. An empty code is
// accepted without a message, so the field can be left blank.
void PaginaRelatorio::Edt_CodClienteExit() {
  const QString codigo = Edt_CodCliente->text().trimmed();
  if (codigo.isEmpty()) return;
  // Pads with zeros to six digits, 42 becoming 000042, and writes the result back to the edit. The
  // query below uses that padded text as its parameter. The validator lets only digits in, so the
  // number conversion has nothing else to handle.
  Edt_CodCliente->setText(QStringLiteral("%1").arg(codigo.toLongLong(), 6, 10, QLatin1Char('0')));
  const auto r = e_.conexao().select(QStringLiteral("SELECT CLI_RAZAO FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                     {{"C", Edt_CodCliente->text()}});
  if (r.rows.isEmpty()) {
    funcoes::MensagemSistema(QStringLiteral("Atenção! \rCliente não localizado, verifique!"));
    Edt_CodCliente->setFocus();
    return;
  }
  Edt_DescricaoCliente->setText(r.rows[0][0].toString().trimmed());
}

// Looks up the description of the typed CFOP. NATOPER is searched without the point that the edit
// shows, so 5.102 is sought as 5102. The trim makes an input of blanks count as empty, and no
// message appears for it.
void PaginaRelatorio::Edt_CfopExit() {
  const QString cfop = CFOPSemPonto(Edt_Cfop->maskedText());
  if (cfop.trimmed().isEmpty()) return;
  const auto r =
      e_.conexao().select(QStringLiteral("SELECT NAT_DESCRICAO FROM NATOPER WHERE NAT_CODIGO = :C"), {{"C", cfop}});
  if (r.rows.isEmpty()) {
    funcoes::MensagemSistema(QStringLiteral("Atenção! \rCFOP não localizada, verifique!"));
    Edt_Cfop->setFocus();
    return;
  }
  PCFOP->setText(r.rows[0][0].toString().trimmed());
}

// Prints the tab that is current, and does nothing while there is no report. The company's
// description is read at each print and comes out empty when EMPRESA has no such row.
void PaginaRelatorio::BTNImprimirClick() {
  if (!relatorio_.Linhas()) return;
  const QString descricao = e_.conexao()
                                .selectValue(QStringLiteral("SELECT EMP_DESCRICAO FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                             {{"E", e_.argumentos.Empresa}})
                                .toString()
                                .trimmed();
  // Filled by position, so the values must follow the field order of ContextoGerencial: company,
  // note type, description, criteria and the time of printing.
  const ContextoGerencial g{e_.argumentos.Empresa, e_.argumentos.TipoNota, descricao, criterio(),
                            vd::clock().now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))};
  ImprimeRelatorioGerencial(relatorio_, g, AbaAtual(), PastaEmissor(e_), e_.auditoria, mostra);
}

}  // namespace nfevendrino
