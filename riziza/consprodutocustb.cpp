// The configurable product lookup as a whole: its controls, the grid built from the user's columns, the
// window from the user's row, the computed prices and stock of the current row, and what callers take back.
#include "riziza/consprodutocustb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/estoquefilial.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using namespace consprodutocust;

namespace {

// A negative count gives an empty string instead of reaching the QString constructor.
// atualizaEstoque appends the result to "#0.", so 2 yields the mask "#0.00".
QString zeros(int n) {
  return QString(qMax(0, n), u'0');
}

// ",0." followed by the installation's price decimals.
QString mascaraPreco() {
  // Without price decimals the mask must drop the point as well, so an empty string gives ",0",
  // while "00" gives ",0.00".
  const QString z = ::funcoes::MascaraDecimaisPreco();
  return z.isEmpty() ? QStringLiteral(",0") : QStringLiteral(",0.") + z;
}

QLabel* painel(const QString& texto, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Raised);
  return l;
}

}  // namespace

// The three calls depend on their order: constroi creates the controls that FormCreate fills, and
// FormShow needs the user's configuration already loaded by FormCreate. FormShow is run from here
// and not from a show event, so it happens once per dialog object.
TFCons_ProdutoCustB::TFCons_ProdutoCustB(TFVendaRiziza& venda, const QString& chamador, QWidget* parent)
    : vd::SuiteDialog(parent), venda_(venda), chamador_(chamador), cursor_(venda.db().conexao(), 50) {
  setObjectName(QStringLiteral("FCons_ProdutoCustB"));
  setWindowTitle(QStringLiteral("[0016] VENDRINO - Consulta de Produto Parametrizável"));
  constroi();
  FormCreate();
  FormShow();
}

// Reads the user's configuration and sets up the screen from it. When the user has no window row
// it shows a message and returns early, leaving the default filter, the geometry and the
// description title unset; the constructor still goes on to FormShow.
void TFCons_ProdutoCustB::FormCreate() {
  Database& db = venda_.db();
  for (const Row& m : db.select(QStringLiteral("SELECT MAR_DESCRICAO FROM MARCA ORDER BY MAR_DESCRICAO")))
    Edt_Marca->addItem(asText(m.value(QStringLiteral("MAR_DESCRICAO"))));
  // This must come before escolheCategoria, which ends in MontaColunas, and that walks
  // config_.colunas to build the grid.
  config_ = LeConfiguracao(db, venda_.sessao().UsuarioLogado);
  // No radio button is checked yet at this point, so escolheCategoria does not take its early
  // return and the grid columns get built here for the first time.
  escolheCategoria(::funcoes::LeParametroG(QStringLiteral("4.18.087")) == u"Sim" ? Categoria::ProdGrade
                                                                                 : Categoria::ProdAcabado);
  // One column asking for all sale prices or all wholesale prices is enough to show the price-type
  // grid and to make aplicaLayout split the height between the two grids.
  for (const ColunaConfigurada& c : config_.colunas)
    if (c.campo == kTodosValoresVenda || c.campo == kTodosValoresAtacado) layoutPrecos_ = true;
  DBGrid2->setVisible(layoutPrecos_);
  // The visibility of this panel also acts as a switch: atualizaEstoque skips the total stock
  // query while the panel is hidden.
  Panel6->setVisible(::funcoes::LeParametroG(QStringLiteral("4.18.056")) == u"Sim");
  if (!config_.temJanela) {
    vd::messageBox(QStringLiteral("Não há configuração de tela para esse usuário!"), QStringLiteral("VENDRINO"),
                   vd::BoxIcon::Error);
    return;
  }
  // The default may be the complement filter, which MontaColunas adds to the combo, so the columns
  // must be built before this line. A text that is not in the list gives -1 and leaves the combo
  // without a selection.
  Con_filpadrao->setCurrentIndex(Con_filpadrao->findText(config_.filtroPadrao));
  aplicaLayout();
  for (const ColunaConfigurada& c : config_.colunas)
    if (c.campo == kComplemento) GroupDesc->setTitle(c.titulo);
}

TFCons_ProdutoCustB::~TFCons_ProdutoCustB() = default;

// Applies what depends on the caller and the logged-in user: whether products can be registered
// from here, whether the user has a product restriction, and whether rows can be deleted.
void TFCons_ProdutoCustB::FormShow() {
  Cadastra->setEnabled(chamador_ != u"Prodrapido");
  // One row for this company and user is enough to set the flag; the product code that is read is
  // not kept.
  restringeProdutoUsuario_ =
      venda_.db()
          .selectFirst(
              QStringLiteral("PROUS_PRODUTO"),
              QStringLiteral("FROM PRODUTOUSUARIO WHERE PROUS_EMPRESA = :E AND PROUS_USUARIO = :U"),
              {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("U"), venda_.sessao().UsuarioLogado}})
          .has_value();
  ConfCampo(true);
  // The pop-up menu holds just the delete action, so without the permission the policy is
  // NoContextMenu and the grid never emits the signal that opens it.
  podeExcluir_ = ::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QStringLiteral("1.10.10.008"));
  DBGrid1->setContextMenuPolicy(podeExcluir_ ? Qt::CustomContextMenu : Qt::NoContextMenu);
  // The last search comes back once, when the dialog opens (not at every activation, which would write the
  // remembered code over a code just chosen in a lookup opened from here).
  CarregaParametrosPesquisa();
}

// Creates the controls with their layouts and connects the signals. Apart from the radio buttons,
// the connections come at the end, after the combo, the model and the tabs are filled, so building
// the window does not run those handlers.
void TFCons_ProdutoCustB::constroi() {
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  auto* topo = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl1"));
  topo->addWidget(PageControl, 1);

  auto* geral = new QWidget(PageControl);
  geral->setObjectName(QStringLiteral("TabSheet1"));
  auto* g = new QVBoxLayout(geral);
  auto* linha1 = new QHBoxLayout;
  auto* grupoFiltro = new QGroupBox(QStringLiteral("Filtro Padrão"), geral);
  auto* gf = new QHBoxLayout(grupoFiltro);
  Con_filpadrao = new QComboBox(grupoFiltro);
  Con_filpadrao->setObjectName(QStringLiteral("Con_filpadrao"));
  Con_filpadrao->addItems(TiposFiltro(false));
  // Adding items to an empty combo selects the first one; -1 undoes that, so no filter is chosen
  // until FormCreate sets the user's default.
  Con_filpadrao->setCurrentIndex(-1);
  gf->addWidget(Con_filpadrao);
  linha1->addWidget(grupoFiltro);
  GroupBox1 = new QGroupBox(geral);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* g1 = new QHBoxLayout(GroupBox1);
  Vcodigo = new QLineEdit(GroupBox1);
  Vcodigo->setObjectName(QStringLiteral("Vcodigo"));
  Cons_Codigo = new QPushButton(QStringLiteral("..."), GroupBox1);
  Cons_Codigo->setObjectName(QStringLiteral("Cons_Codigo"));
  Cons_Codigo->setToolTip(QStringLiteral("Clique aqui ou tecle F2 para pesquisar"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and would then compete for
  // the Enter key, which keyPressEvent uses to move the focus.
  Cons_Codigo->setAutoDefault(false);
  PFornece = painel({}, GroupBox1);
  PFornece->setObjectName(QStringLiteral("PFornece"));
  Edt_Marca = new QComboBox(GroupBox1);
  Edt_Marca->setObjectName(QStringLiteral("Edt_Marca"));
  Edt_Marca->setToolTip(QStringLiteral("Selecione a Marca do Produto para continuar..."));
  Edt_Marca->hide();
  g1->addWidget(Vcodigo);
  g1->addWidget(Cons_Codigo);
  g1->addWidget(PFornece, 1);
  g1->addWidget(Edt_Marca, 1);
  linha1->addWidget(GroupBox1, 1);
  GroupBox3 = new QGroupBox(QStringLiteral("Filtros"), geral);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* g3 = new QHBoxLayout(GroupBox3);
  // The buttons share GroupBox3 as parent, which makes them mutually exclusive. The connected
  // signal is clicked, which setChecked does not emit, so code that selects a category must call
  // categoriaClicada itself, as escolheCategoria does.
  auto radio = [&](const char* nome, const char* legenda) {
    auto* r = new QRadioButton(QString::fromUtf8(legenda), GroupBox3);
    r->setObjectName(QString::fromLatin1(nome));
    g3->addWidget(r);
    vd::connectGuarded(r, &QRadioButton::clicked, this, [this](auto&&...) { categoriaClicada(); });
    return r;
  };
  RadioButton1 = radio("RadioButton1", "&Tudo");
  RadioButton2 = radio("RadioButton2", "&Mat. Prima");
  RadioButton3 = radio("RadioButton3", "&Prod. Acabado");
  rbGrade = radio("rbGrade", "Produto com &Grade");
  linha1->addWidget(GroupBox3);
  g->addLayout(linha1);

  auto* linha2 = new QHBoxLayout;
  linha2->addWidget(new QLabel(QStringLiteral("Pesquisa"), geral));
  Descricao = new QLineEdit(geral);
  Descricao->setObjectName(QStringLiteral("Descricao"));
  linha2->addWidget(Descricao, 1);
  BitBtn1 = new QPushButton(QStringLiteral("F&iltrar"), geral);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  linha2->addWidget(BitBtn1);
  g->addLayout(linha2);

  DBGrid1 = new QTableView(geral);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->verticalHeader()->hide();
  // The model reads its rows from cursor_ and starts without columns; MontaColunas supplies them
  // and abreBusca supplies the rows.
  modelo_ = new vd::LookupModel(cursor_, {}, this);
  DBGrid1->setModel(modelo_);
  g->addWidget(DBGrid1, 1);
  // Column 0 is the price type, 1 the sale price and 2 the wholesale price. The last two stay
  // hidden until MontaColunas finds a configured column for them and takes its title and width.
  DBGrid2 = new QTableWidget(0, 3, geral);
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid2->verticalHeader()->hide();
  DBGrid2->setHorizontalHeaderLabels({QStringLiteral("DESCRICAO"), {}, {}});
  DBGrid2->setColumnHidden(1, true);
  DBGrid2->setColumnHidden(2, true);
  DBGrid2->hide();
  g->addWidget(DBGrid2);
  GroupDesc = new QGroupBox(geral);
  GroupDesc->setObjectName(QStringLiteral("GroupDesc"));
  auto* gd = new QVBoxLayout(GroupDesc);
  MemoDesc = new QPlainTextEdit(GroupDesc);
  MemoDesc->setObjectName(QStringLiteral("MemoDesc"));
  MemoDesc->setReadOnly(true);
  gd->addWidget(MemoDesc);
  g->addWidget(GroupDesc);

  auto* estoques = new QHBoxLayout;
  // Adds a caption and an empty value label side by side and returns the value label, which
  // atualizaEstoque later fills and colours.
  auto figura = [&](const char* legenda, const char* nome) {
    estoques->addWidget(painel(QString::fromUtf8(legenda), geral));
    auto* l = new QLabel(geral);
    l->setObjectName(QString::fromLatin1(nome));
    estoques->addWidget(l);
    return l;
  };
  DBtext1 = figura("   Estoque Livre:", "DBtext1");
  DBtext2 = figura("   Consignado:", "DBtext2");
  DBtext3 = figura("   Estoque Físico:", "DBtext3");
  Panel6 = new QWidget(geral);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  auto* p6 = new QHBoxLayout(Panel6);
  p6->setContentsMargins(0, 0, 0, 0);
  p6->addWidget(painel(QStringLiteral("   Estoque Total:"), Panel6));
  EstTotal = new QLabel(Panel6);
  EstTotal->setObjectName(QStringLiteral("EstTotal"));
  p6->addWidget(EstTotal);
  SpeedButton1 = new QPushButton(QStringLiteral("..."), Panel6);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setAutoDefault(false);
  p6->addWidget(SpeedButton1);
  estoques->addWidget(Panel6);
  g->addLayout(estoques);
  PageControl->addTab(geral, QStringLiteral("Consulta Geral"));

  tabTabPreco = new QWidget(PageControl);
  tabTabPreco->setObjectName(QStringLiteral("tabTabPreco"));
  auto* tp = new QVBoxLayout(tabTabPreco);
  pnlProdutoTabPreco = painel({}, tabTabPreco);
  pnlProdutoTabPreco->setObjectName(QStringLiteral("pnlProdutoTabPreco"));
  tp->addWidget(pnlProdutoTabPreco);
  dbgTabPreco = new QTableWidget(0, 3, tabTabPreco);
  dbgTabPreco->setObjectName(QStringLiteral("dbgTabPreco"));
  dbgTabPreco->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgTabPreco->verticalHeader()->hide();
  dbgTabPreco->setHorizontalHeaderLabels(
      {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor Venda")});
  dbgTabPreco->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  dbgTabPreco->setColumnWidth(0, 45);
  dbgTabPreco->setColumnWidth(1, 600);
  dbgTabPreco->setColumnWidth(2, 100);
  tp->addWidget(dbgTabPreco, 1);
  PageControl->addTab(tabTabPreco, QStringLiteral("Tabela de Preços"));

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  Cadastra = new QPushButton(QStringLiteral("&Cadastra Produto"), this);
  Cadastra->setObjectName(QStringLiteral("Cadastra"));
  Cadastra->setAutoDefault(false);
  sair = new QPushButton(QStringLiteral("&Sair"), this);
  sair->setObjectName(QStringLiteral("sair"));
  sair->setAutoDefault(false);
  botoes->addWidget(Cadastra);
  botoes->addWidget(sair);
  topo->addLayout(botoes);

  const auto inf = venda_.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
  enterMudaCampo_ = inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False";
  // Leaving a field runs its check; entering the search text checks the code first. The handlers are the
  // dialog's own (an application-wide key filter installed while the sale form handles a key would see that
  // key again).
  vd::connectGuarded(Vcodigo, &QLineEdit::editingFinished, this, [this](auto&&...) { VcodigoExit(); });
  vd::connectGuarded(Descricao, &QLineEdit::editingFinished, this, [this](auto&&...) { DescricaoExit(); });
  Descricao->installEventFilter(this);
  Vcodigo->installEventFilter(this);
  vd::connectGuarded(Con_filpadrao, &QComboBox::activated, this, [this](int) { ConfCampo(); });
  vd::connectGuarded(Cons_Codigo, &QPushButton::clicked, this, [this](auto&&...) { Cons_CodigoClick(); });
  vd::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this](auto&&...) { BitBtn1Click(); });
  vd::connectGuarded(Cadastra, &QPushButton::clicked, this, [this](auto&&...) { CadastraClick(); });
  // Leaving by this button gives the same result as a double click on a row. The opener at the end
  // ignores the result and reads the current row, so the row is taken over in both cases.
  vd::connectGuarded(sair, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrOk); });
  vd::connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this](auto&&...) { SpeedButton1Click(); });
  vd::connectGuarded(DBGrid1, &QTableView::doubleClicked, this, [this](auto&&...) { done(vd::mrOk); });
  // The page is compared by widget and not by index, so the price table still loads on opening its
  // tab if the tabs change order.
  vd::connectGuarded(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
    if (PageControl->widget(i) == tabTabPreco) tabTabPrecoShow();
  });
  vd::connectGuarded(DBGrid1, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
    // Dismissing the menu makes exec return null, which differs from the action, so nothing is
    // deleted.
    QMenu menu(this);
    QAction* excluir = menu.addAction(QStringLiteral("Excluir"));
    if (menu.exec(DBGrid1->viewport()->mapToGlobal(p)) == excluir) Excluir1Click();
  });
  // The selection model exists only after setModel, and giving the grid another model would
  // replace it and lose this connection. Everything shown for the current row hangs on this
  // signal.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { vd::runGuarded([this] { linhaMudou(); }); });
}

// Applies the user's window rectangle and derives the minimum sizes from it. With a height of 601,
// the half rounds up to 301: the product grid gets 201 and the price grid 151 when both are shown;
// otherwise the product grid gets 337. The qMax calls keep small windows from producing negative
// sizes.
void TFCons_ProdutoCustB::aplicaLayout() {
  const int W = config_.largura, H = config_.altura;
  setGeometry(config_.esquerda, config_.topo, W, H);
  const auto metade = [](int v) { return int(std::floor(v / 2.0 + 0.5)); };
  DBGrid1->setMinimumHeight(qMax(0, layoutPrecos_ ? metade(H) - 100 : H - 264));
  if (layoutPrecos_) DBGrid2->setMinimumHeight(qMax(0, metade(H) - 150));
  Descricao->setMinimumWidth(qMax(0, W - 192));
}

// With no button checked the answer is the finished product, the same as for RadioButton3.
Categoria TFCons_ProdutoCustB::categoria() const {
  if (RadioButton1->isChecked()) return Categoria::Tudo;
  if (RadioButton2->isChecked()) return Categoria::MatPrima;
  if (rbGrade->isChecked()) return Categoria::ProdGrade;
  return Categoria::ProdAcabado;
}

// Selects a category from code and has the same effect as a click. If the button is already
// checked nothing happens, which spares a rebuild of the columns and a new search.
void TFCons_ProdutoCustB::escolheCategoria(Categoria c) {
  QRadioButton* r = c == Categoria::Tudo        ? RadioButton1
                    : c == Categoria::MatPrima  ? RadioButton2
                    : c == Categoria::ProdGrade ? rbGrade
                                                : RadioButton3;
  if (r->isChecked()) return;
  r->setChecked(true);
  categoriaClicada();
}

// The columns come first because the field names depend on the category; the search then runs
// again for the new category. isVisibleTo asks whether the field would show once the dialog does,
// so the test also works before the dialog is on screen.
void TFCons_ProdutoCustB::categoriaClicada() {
  MontaColunas();
  if (Descricao->isVisibleTo(this) && Descricao->isEnabled()) DescricaoExit();
}

// Returns the multiplier of a price type, with NaN meaning that there is no such type. Callers
// must test it with std::isnan, since NaN compares unequal even to itself.
double TFCons_ProdutoCustB::indicePreco(const QString& tipo) const {
  if (tipo.isEmpty()) return std::nan("");
  if (const auto i = indices_.constFind(tipo); i != indices_.constEnd()) return *i;
  const auto r =
      venda_.db().selectFirst(QStringLiteral("PRE_INDICE"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"),
                              {{QStringLiteral("D"), tipo}});
  const double indice = r ? r->value(QStringLiteral("PRE_INDICE")).toDouble() : std::nan("");
  // Misses are cached too, so an unknown type costs one query per dialog. An index changed in the
  // table meanwhile is not seen here, whereas atualizaTiposPreco reads the table again at each row
  // change.
  indices_.insert(tipo, indice);
  return indice;
}

// Finds the description for a code in a related table and caches it, because the grid asks for it
// cell by cell. A code without a row is cached as an empty text.
QString TFCons_ProdutoCustB::descricaoDe(const QString& tabela, const QString& chave, const QString& coluna,
                                         const QString& valor) const {
  if (valor.trimmed().isEmpty()) return {};
  // The line break keeps table and value apart, so two different pairs cannot run together into
  // one key. The description column is not part of the key, which works because each table occurs
  // once in the list in MontaColunas; a second column from the same table would need it added.
  const QString k = tabela + u'\n' + valor;
  if (const auto i = descricoes_.constFind(k); i != descricoes_.constEnd()) return *i;
  // Table and column names come from the fixed list of the grid's looked-up fields.
  const auto r =
      venda_.db().selectFirst(vd::quoteIdentifier(coluna),
                              QStringLiteral("FROM ") + vd::quoteIdentifier(tabela) + QStringLiteral(" WHERE ") +
                                  vd::quoteIdentifier(chave) + QStringLiteral(" = :V"),
                              {{QStringLiteral("V"), valor}});
  const QString d = r ? asText(r->value(coluna)) : QString();
  descricoes_.insert(k, d);
  return d;
}

// Multiplies the row's stored base price by the index of the configured price type: a base of
// 10.00 with index 1.2 gives 12.00. The base is chosen twice, by the kind of query (grade or
// product) and by the "ATAC" ending of the field (wholesale or sale). An invalid QVariant means no
// price, which is different from a price of zero.
QVariant TFCons_ProdutoCustB::precoDaLinha(const QString& campo, int linha) const {
  // The list query holds no computed prices.
  if (linha < 0 || consulta_ == Consulta::Lista || consulta_ == Consulta::Nenhuma) return {};
  const bool grade = consulta_ == Consulta::Grade;
  const bool atacado = campo.endsWith(QLatin1String("ATAC"));
  const double base =
      cursor_
          .value(linha, grade ? (atacado ? QStringLiteral("PRG_VENDAATAC") : QStringLiteral("PRG_VALORVENDA"))
                              : (atacado ? QStringLiteral("PRO_VENDAATAC") : QStringLiteral("PRO_VALORVISTA")))
          .toDouble();
  // A later configured column for the same price overwrites an earlier one; one without an existing price
  // type keeps no value.
  QVariant valor;
  for (const ColunaConfigurada& c : config_.colunas) {
    const auto e = CampoDe(c.campo, grade);
    const double indice = indicePreco(c.relacionamento);
    // If two columns lead to the same field with indices 1.2 and then 1.5, the second decides and
    // a base of 10.00 shows 15.00 in both. A later column without a known price type leaves the
    // earlier value in place.
    if (e && e->coluna == campo && !std::isnan(indice)) valor = base * indice;
  }
  return valor;
}

// The missing price that precoDaLinha reports as an invalid value becomes 0 here.
double TFCons_ProdutoCustB::precoCalculado(const QString& campo) const {
  return precoDaLinha(campo, linhaAtual()).toDouble();
}

// The name follows the selected radio button, whereas the values are read according to consulta_,
// the query that was last opened. The two can differ between a category change and the next
// search.
QString TFCons_ProdutoCustB::campoDoGrid(const ColunaConfigurada& c) const {
  const auto e = CampoDe(c.campo, categoria() == Categoria::ProdGrade);
  return e ? e->campoGrid : QString();
}

// Rebuilds the columns of both grids from the user's configuration for the selected category. It
// runs again at each category change, so it first undoes what the previous run showed.
void TFCons_ProdutoCustB::MontaColunas() {
  DBGrid2->setColumnHidden(1, true);
  DBGrid2->setColumnHidden(2, true);
  temComplemento_ = false;
  for (const ColunaConfigurada& c : config_.colunas)
    if (c.campo == kComplemento) temComplemento_ = true;
  // The search for the text prevents a second entry when this runs again for another category.
  if (temComplemento_ && Con_filpadrao->findText(kComplemento) < 0) Con_filpadrao->addItem(kComplemento);
  GroupDesc->setVisible(temComplemento_);

  // Looked-up descriptions: the table, its key column and the row's column holding the code.
  struct Pesquisa {
    const char *campo, *tabela, *chave, *descricao, *codigo;
  };
  // For a new looked-up description, add a row here. The first name is the grid's field and the
  // fourth the table's column; they differ for the grade and the colour, where GRADE_DESCRICAO is
  // read from GRG_DESCRICAO.
  static const Pesquisa pesquisas[] = {
      {"GRU_DESCRICAO", "GRUPO", "GRU_CODIGO", "GRU_DESCRICAO", "PRO_GRUPO"},
      {"SGRU_DESCRICAO", "SGRUPO", "SGRU_CODIGO", "SGRU_DESCRICAO", "PRO_SUBGRUPO"},
      {"FOR_RAZAO", "FORNECE", "FOR_CODIGO", "FOR_RAZAO", "PRO_FABRICANTE"},
      {"LOC_DESCRICAO", "LOCAL", "LOC_CODIGO", "LOC_DESCRICAO", "PRO_LOCALIZACAO"},
      {"PAT_DESCRICAO", "PATOLOGIA", "PAT_CODIGO", "PAT_DESCRICAO", "PRO_PATOLOGIA"},
      {"PRI_DESCRICAO", "PRINCIPIO", "PRI_CODIGO", "PRI_DESCRICAO", "PRO_PRINCIPIOATIVO"},
      {"GRADE_DESCRICAO", "GRADEG", "GRG_CODIGO", "GRG_DESCRICAO", "PRG_GRADE"},
      {"COR_DESCRICAO", "CORG", "CRG_CODIGO", "CRG_DESCRICAO", "PRG_COR"}};
  QList<vd::LookupColumn> colunas;
  const QString precos = mascaraPreco();
  for (const ColunaConfigurada& c : config_.colunas) {
    // This stands before the skips below, so columns that do not become part of the product grid
    // count as well. The flag is not cleared on a rebuild.
    if (!std::isnan(indicePreco(c.relacionamento))) temRelacionamentoPreco_ = true;
    // The complement is shown in the memo below the grid by linhaMudou, so it gets no column.
    if (c.campo == kComplemento) continue;
    const Qt::Alignment alinhamento = c.alinhamento == u"Direita"        ? Qt::AlignRight
                                      : c.alinhamento == u"Esquerda"     ? Qt::AlignLeft
                                      : c.alinhamento == u"Centralizado" ? Qt::AlignHCenter
                                                                         : Qt::Alignment();
    if (c.campo == kTodosValoresVenda || c.campo == kTodosValoresAtacado) {
      const int col = c.campo == kTodosValoresVenda ? 1 : 2;
      DBGrid2->setColumnHidden(col, false);
      DBGrid2->setHorizontalHeaderItem(col, new QTableWidgetItem(c.titulo));
      DBGrid2->setColumnWidth(col, c.largura);
      continue;
    }
    vd::LookupColumn col;
    col.field = campoDoGrid(c);
    col.title = c.titulo;
    col.width = c.largura;
    col.alignment = alinhamento;
    if (CampoPreco(col.field)) {
      // The lambda outlives this loop pass and needs its own copy of the name. It calls
      // precoDaLinha when a cell is computed, so it follows the query open at that moment.
      const QString campo = col.field;
      col.mask = precos;
      col.compute = [this, campo](const vd::KeysetCursor&, int linha) { return precoDaLinha(campo, linha); };
    } else if (col.field == u"CODIGOBARRA") {
      // The query kind is checked on each call and not when the column is built, because the same
      // column may be asked for rows before and after a new search.
      col.compute = [this](const vd::KeysetCursor& k, int linha) -> QVariant {
        return k.value(linha, consulta_ == Consulta::Grade ? QStringLiteral("PRG_CODIGOBARRAS")
                                                           : QStringLiteral("PRO_CODIGOBARRA"));
      };
    } else {
      for (const Pesquisa& p : pesquisas) {
        if (col.field != QLatin1String(p.campo)) continue;
        // The entry is captured by value; its pointers refer to string literals and stay valid
        // after this method returns.
        col.compute = [this, p](const vd::KeysetCursor& k, int linha) -> QVariant {
          return descricaoDe(QString::fromLatin1(p.tabela), QString::fromLatin1(p.chave),
                             QString::fromLatin1(p.descricao), asText(k.value(linha, QString::fromLatin1(p.codigo))));
        };
      }
      if (col.field == u"PRO_VALORVISTA" || col.field == u"PRG_VALORVENDA" || col.field == u"PRO_IPI")
        col.mask = precos;
    }
    colunas << col;
  }
  modelo_->setColumns(colunas);
  modelo_->applyWidths(*DBGrid1);
  // The price rows belong to the previous row and layout; the next linhaMudou fills them again
  // through atualizaTiposPreco.
  DBGrid2->setRowCount(0);
}

// Returns -1 when no row is current; the methods that read the cursor test for this before using
// the row.
int TFCons_ProdutoCustB::linhaAtual() const {
  const QModelIndex i = DBGrid1->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// A row outside the loaded range is ignored and the current one stays. A real change of row
// triggers linhaMudou through the selection model.
void TFCons_ProdutoCustB::defineLinhaAtual(int linha) {
  if (linha >= 0 && linha < modelo_->rowCount()) DBGrid1->setCurrentIndex(modelo_->index(linha, 0));
}

// Reads a field of the current row by name, computed fields included. No value means that there is
// no row or that the open query lacks the field; a field that exists but is empty still returns a
// value, so callers can tell the two apart.
std::optional<QVariant> TFCons_ProdutoCustB::valor(const QString& campo) const {
  const int linha = linhaAtual();
  if (consulta_ == Consulta::Nenhuma || linha < 0) return std::nullopt;
  if (campo == u"CODIGOBARRA") {
    if (consulta_ == Consulta::Lista) return std::nullopt;
    // The computed bar code holds the row's bar code only when a "Código de Barras" column is configured.
    for (const ColunaConfigurada& c : config_.colunas)
      if (c.campo == u"Código de Barras")
        return cursor_.value(linha, consulta_ == Consulta::Grade ? QStringLiteral("PRG_CODIGOBARRAS")
                                                                 : QStringLiteral("PRO_CODIGOBARRA"));
    return QVariant(QString());
  }
  if (CampoPreco(campo)) {
    if (consulta_ == Consulta::Lista) return std::nullopt;
    // For a price field that no configured column supplies, this returns 0 and not an absent
    // value.
    return QVariant(precoCalculado(campo));
  }
  if (cursor_.columnIndex(campo) < 0) return std::nullopt;
  return cursor_.value(linha, campo);
}

// Translates the field the caller wants into one the open query can supply. A request for
// PRO_CODIGO passes unchanged. Any other field becomes the computed bar code in a grade search and
// PRO_CODIGOBARRA in a list search; the full query is asked for the caller's own field.
std::optional<QString> TFCons_ProdutoCustB::produtoEscolhido(const QString& campoDoChamador) const {
  QString campo = campoDoChamador;
  if (campoDoChamador != u"PRO_CODIGO") {
    if (categoria() == Categoria::ProdGrade && consulta_ == Consulta::Grade)
      campo = QStringLiteral("CODIGOBARRA");
    else if (consulta_ != Consulta::Completa)
      campo = QStringLiteral("PRO_CODIGOBARRA");
  }
  const auto v = valor(campo);
  if (!v) return std::nullopt;
  return v->toString().trimmed();
}

// Refreshes everything that depends on the current row. It must also cope with row -1, because
// abreBusca calls it for an empty result to clear the previous product's figures.
void TFCons_ProdutoCustB::linhaMudou() {
  const int linha = linhaAtual();
  if (temComplemento_) MemoDesc->setPlainText(linha < 0 ? QString() : asText(cursor_.value(linha, "PRO_COMPLEDES")));
  atualizaTiposPreco();
  atualizaEstoque();
}

// Lists each price type with the current product's sale and wholesale prices multiplied by its
// index: a sale price of 10.00 and an index of 1.1 show 11.00. setItem hands the new cells to the
// table, which deletes those they replace.
void TFCons_ProdutoCustB::atualizaTiposPreco() {
  const auto tipos =
      venda_.db().select(QStringLiteral("SELECT PRE_DESCRICAO, PRE_INDICE FROM TPRECOS ORDER BY "
                                        "PRE_DESCRICAO"));
  DBGrid2->setRowCount(int(tipos.size()));
  // The prices are those of the full query's current row; after a list or grade search they are zero.
  const int linha = consulta_ == Consulta::Completa ? linhaAtual() : -1;
  const double vista = linha < 0 ? 0 : cursor_.value(linha, QStringLiteral("PRO_VALORVISTA")).toDouble();
  const double atacado = linha < 0 ? 0 : cursor_.value(linha, QStringLiteral("PRO_VENDAATAC")).toDouble();
  const QString mascara = mascaraPreco();
  for (int i = 0; i < int(tipos.size()); ++i) {
    const double indice = tipos[size_t(i)].value(QStringLiteral("PRE_INDICE")).toDouble();
    DBGrid2->setItem(i, 0, new QTableWidgetItem(asText(tipos[size_t(i)].value(QStringLiteral("PRE_DESCRICAO")))));
    auto* venda = new QTableWidgetItem(vd::formatFloat(mascara, vista * indice));
    auto* atac = new QTableWidgetItem(vd::formatFloat(mascara, atacado * indice));
    venda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    atac->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid2->setItem(i, 1, venda);
    DBGrid2->setItem(i, 2, atac);
  }
}

// Shows the three stock figures of the current row and, if its panel is in use, the total. Grade
// searches read the PRG_ columns and the others the PRO_ columns.
void TFCons_ProdutoCustB::atualizaEstoque() {
  const int linha = linhaAtual();
  const bool grade = consulta_ == Consulta::Grade;
  auto numero = [&](const char* produto, const char* daGrade) {
    return linha < 0 ? 0.0 : cursor_.value(linha, QString::fromLatin1(grade ? daGrade : produto)).toDouble();
  };
  const QString decimais = ::funcoes::LeParametroG(QStringLiteral("4.18.438"));
  // An unset parameter means three decimals, giving "#0.000"; a value of 2 gives "#0.00".
  const QString mascara = QStringLiteral("#0.") + zeros(decimais.isEmpty() ? 3 : decimais.toInt());
  // Each figure is blue when it is 0 or more and red otherwise.
  auto mostra = [&](QLabel* l, double v) {
    l->setText(linha < 0 ? QString() : vd::formatFloat(mascara, v));
    l->setStyleSheet(v >= 0 ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
  };
  mostra(DBtext1, numero("PRO_ESTOQUELIVRE", "PRG_ESTOQUELIVRE"));
  mostra(DBtext2, numero("PRO_ATENDER", "PRG_ATENDER"));
  mostra(DBtext3, numero("PRO_ESTOQUEATUAL", "PRG_ESTOQUE"));
  // Leaving here saves a SUM query at each row change when the total is not shown. isVisibleTo is
  // used because isVisible would be false until the dialog itself is on screen.
  if (!Panel6->isVisibleTo(this) || linha < 0) {
    EstTotal->clear();
    return;
  }
  // The branches' stock of the same bar code, summed over every company.
  const QString barra = asText(cursor_.value(linha, grade ? "PRG_CODIGOBARRAS" : "PRO_CODIGOBARRA"));
  const auto soma = grade ? venda_.db().selectFirst(QStringLiteral("SUM(PRG_ESTOQUE) AS T"),
                                                    QStringLiteral("FROM PRODUTOG WHERE PRG_CODIGOBARRAS = :B"),
                                                    {{QStringLiteral("B"), barra}})
                          : venda_.db().selectFirst(QStringLiteral("SUM(PRO_ESTOQUEATUAL) AS T"),
                                                    QStringLiteral("FROM PRODUTO WHERE PRO_CODIGOBARRA = :B"),
                                                    {{QStringLiteral("B"), barra}});
  // SUM over no matching rows still returns a row, holding NULL, which converts to 0.
  const double total = soma ? soma->value(QStringLiteral("T")).toDouble() : 0;
  EstTotal->setText(vd::formatFloat(u",0.000", total));
  EstTotal->setStyleSheet(total >= 0 ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
}

// Entries whose window no longer exists test false and are left out, so the list holds just
// windows that can still be used.
QList<QWidget*> TFCons_ProdutoCustB::janelasEstoque() const {
  QList<QWidget*> l;
  for (const auto& j : janelasEstoque_)
    if (j) l << j.data();
  return l;
}

void TFCons_ProdutoCustB::SpeedButton1Click() {
  const int linha = linhaAtual();
  QString barra;
  if (linha >= 0)
    barra = asText(cursor_.value(
        linha, consulta_ == Consulta::Grade ? QStringLiteral("PRG_CODIGOBARRAS") : QStringLiteral("PRO_CODIGOBARRA")));
  // Each click opens another window, and they are not modal, so several products can be compared.
  // Without a current row the bar code passed is empty. The list kept here lets done close them
  // with the dialog.
  auto* janela = new TFEstoqueFilial(venda_, barra, this);
  janelasEstoque_ << janela;
  vd::dialogHost().showModeless(*janela);
}

// Opens a new search in the grid. consulta_ is set before the reset because computed columns use
// it to pick the field names, and cells may be asked for as soon as the new rows are in place.
void TFCons_ProdutoCustB::abreBusca(const vd::KeysetSource& fonte, Consulta consulta) {
  consulta_ = consulta;
  modelo_->reset([&] {
    cursor_.setSource(fonte);
    cursor_.openAtStart();
  });
  // A model reset drops the current row without a currentRowChanged signal. Choosing row 0 brings
  // the signal, and with it linhaMudou; an empty result has no row to choose, so linhaMudou is
  // called directly.
  if (cursor_.rowCount() > 0) {
    defineLinhaAtual(0);
    DBGrid1->scrollToTop();
  } else {
    linhaMudou();
  }
}

// The focus events are observed and passed on, so the fields still receive them. F2 on the code is
// consumed after opening the lookup. The handlers run inside runGuarded because exceptions must
// not pass through Qt's event dispatch.
bool TFCons_ProdutoCustB::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn && o == Descricao) vd::runGuarded([this] { ValidaCodigo(); });
  if (e->type() == QEvent::FocusIn && o == Vcodigo) PFornece->clear();
  if (e->type() == QEvent::KeyPress && o == Vcodigo && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
    vd::runGuarded([this] { Cons_CodigoClick(); });
    return true;
  }
  return vd::SuiteDialog::eventFilter(o, e);
}

// Neither Enter nor Esc reaches the base class, where QDialog would press the default button or
// reject the dialog.
void TFCons_ProdutoCustB::keyPressEvent(QKeyEvent* e) {
  // Enter moves to the next control when the installation says so; Esc has no binding.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (enterMudaCampo_ && !venda_.VPedvv_Valor->hasFocus()) focusNextChild();
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  vd::SuiteDialog::keyPressEvent(e);
}

// Closing by button, double click or window frame all ends here, so the search is saved and the
// stock windows are closed in one place. The base call comes last because it ends the modal loop.
void TFCons_ProdutoCustB::done(int r) {
  guardaPesquisa();
  for (const auto& j : janelasEstoque_)
    if (j) j->close();
  vd::SuiteDialog::done(r);
}

}  // namespace riziza

namespace riziza {

// Registers the opener under the name of the dialog. The lambda holds the sale form by reference,
// so the form must outlive any call through its own telas registry.
void RegistraConsultaProdutoCust(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFCons_ProdutoCustB"), [&v] {
    // The price check ("Consulta") reads nothing back; the product field takes the row's bar code.
    const QString chamador = v.sale.ModoConsultaProduto;
    // The mode applies to one opening. It is copied and cleared before the dialog runs, so the
    // next opening does not inherit it.
    v.sale.ModoConsultaProduto.clear();
    // The dialog lives on the stack, so the chosen row can still be read after exec returns and
    // everything is released when the lambda ends.
    TFCons_ProdutoCustB consulta(v, chamador, &v);
    vd::dialogHost().exec(consulta);
    if (chamador == u"Consulta") return;
    const auto produto = consulta.produtoEscolhido(QStringLiteral("PRO_CODIGOBARRA"));
    // Without a current row, for example after a search that found nothing, the sale's product
    // field keeps its text.
    if (!produto) return;
    v.VPedvi_Produto->setText(*produto);
    v.VPedvi_Produto->setFocus();
  });
}

}  // namespace riziza
