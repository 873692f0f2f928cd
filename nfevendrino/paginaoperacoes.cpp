/*
 * Searches the company's electronic invoices, lists them and offers the operations allowed for the
 * selected one. A radio button sets opcao_ through EscolheOpcao; Btn_ConsultarClick packs the
 * inputs with criterio, stores the found rows in lista_ and has mostraLista fill the grid.
 * Details, button states and the number passed to an operation come from lista_ and not from the
 * grid's texts, so grid row i must stay row i of lista_. Each row change goes through linhaMudou,
 * which also calls botoes. Operations run through opera are followed by a new search, so the list
 * shows their effect.
 */
#include "nfevendrino/paginaoperacoes.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/consultasefaz.h"
#include "platform/core/format.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "shared/contexto.h"

namespace nfevendrino {

namespace {

// The list's columns: title and NFISCAL column.
const std::pair<const char*, const char*> kColunas[] = {
    {"Código NFe", "NF_NUMNFE"}, {"Emissão", "NF_EMISSAO"},  {"Cliente", "NF_CLIRAZAO"},
    {"Valor", "NF_VALOR"},       {"Status", "NF_STATUSNFE"}, {"Chave de Acesso", "NF_CHAVEACESSONFE"},
};

}  // namespace

// Builds the inputs, the grid, the details and the buttons, then connects them. The option and the
// button states are set at the very end, because EscolheOpcao and botoes touch widgets created
// throughout this constructor.
PaginaOperacoes::PaginaOperacoes(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, QWidget* parent)
    : QWidget(parent), e_(emissor), nfe_(componente) {
  setObjectName(QStringLiteral("TDanfe"));
  auto* busca = nomeado(new QGroupBox(QStringLiteral("Consulta Nota Fiscal Eletrônica"), this), "GroupBusca");
  RDData = nomeado(new QRadioButton(QStringLiteral("Data Emissão "), busca), "RDData");
  RDNumNFe = nomeado(new QRadioButton(QStringLiteral("Código NFe"), busca), "RDNumNFe");
  RDStatus = nomeado(new QRadioButton(QStringLiteral("Status NFe"), busca), "RDStatus");
  RDChaveAcesso = nomeado(new QRadioButton(QStringLiteral("Chave de Acesso"), busca), "RDChaveAcesso");
  RD_GERAL = nomeado(new QRadioButton(QStringLiteral("Geral"), busca), "RD_GERAL");
  RDCnpj = nomeado(new QRadioButton(QStringLiteral("CNPJ"), busca), "RDCnpj");
  RdRazSocial = nomeado(new QRadioButton(QStringLiteral("Razão Social"), busca), "RdRazSocial");
  Edt_DataEmissao = nomeado(new vd::MaskEdit(busca), "Edt_DataEmissao");
  Edt_DataAutorizacao = nomeado(new vd::MaskEdit(busca), "Edt_DataAutorizacao");
  for (vd::MaskEdit* d : {Edt_DataEmissao, Edt_DataAutorizacao}) d->setEditMask(QStringLiteral("99/99/9999;1;_"));
  Edt_CodigoNFe = nomeado(new QLineEdit(busca), "Edt_CodigoNFe");
  // At most nine digits; the validator adds the digits-only rule and still accepts an empty text.
  Edt_CodigoNFe->setMaxLength(9);
  Edt_CodigoNFe->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), Edt_CodigoNFe));
  CB_StatusNFe = nomeado(new QComboBox(busca), "CB_StatusNFe");
  CB_StatusNFe->addItems({QStringLiteral("ASSINADA"), QStringLiteral("IMPRESSA"), QStringLiteral("CANCELADA"),
                          QStringLiteral("INUTILIZADA")});
  // A combo box selects its first item when filled; clearing that leaves currentText() empty until
  // the operator picks a status.
  CB_StatusNFe->setCurrentIndex(-1);
  Edt_ChaveAcesso = nomeado(new QLineEdit(busca), "Edt_ChaveAcesso");
  Edt_ChaveAcesso->setMaxLength(200);
  EdtCnpj = nomeado(new QLineEdit(busca), "EdtCnpj");
  // Fourteen characters hold a CNPJ without its punctuation.
  EdtCnpj->setMaxLength(14);
  EdtRazSocial = nomeado(new QLineEdit(busca), "EdtRazSocial");
  EdtRazSocial->setMaxLength(50);
  vd::forceUpperCase(EdtRazSocial);
  Btn_Consultar = nomeado(new QPushButton(QStringLiteral("Buscar"), busca), "Btn_Consultar");
  auto* gb = new QGridLayout(busca);
  // Counts the radio buttons as they are placed in row 0. With seven of them it ends at 7, which
  // is then the column span of the row of inputs below, so both rows have the same width.
  int coluna = 0;
  for (QRadioButton* r : {RDData, RDNumNFe, RDStatus, RDChaveAcesso, RD_GERAL, RDCnpj, RdRazSocial})
    gb->addWidget(r, 0, coluna++);
  const auto rotulo = [busca](const char* nome, const char* texto) {
    return nomeado(new QLabel(QString::fromUtf8(texto), busca), nome);
  };
  // The labels are kept as members because EscolheOpcao shows and hides each one together with its
  // input.
  LblDataInicial = rotulo("LblDataInicial", "Período Inicial");
  LblDataFinal = rotulo("LblDataFinal", "Período Final");
  LblCodigoNFe = rotulo("LblCodigoNFe", "Código NFe");
  LblStatusNFe = rotulo("LblStatusNFe", "Status NFe");
  LblChaveAcesso = rotulo("LblChaveAcesso", "Chave de Acesso");
  LblCnpj = rotulo("LblCnpj", "CNPJ");
  LblRazSocial = rotulo("LblRazSocial", "Razão Social");
  auto* entradas = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{LblDataInicial, Edt_DataEmissao, LblDataFinal, Edt_DataAutorizacao,
                                                    LblCodigoNFe, Edt_CodigoNFe, LblStatusNFe, CB_StatusNFe,
                                                    LblChaveAcesso, Edt_ChaveAcesso, LblCnpj, EdtCnpj, LblRazSocial,
                                                    EdtRazSocial})
    entradas->addWidget(w);
  // Only these four inputs pass the focus on to "Buscar" when left by Tab; the dates and the code
  // keep the normal tab order.
  for (QWidget* w : std::initializer_list<QWidget*>{CB_StatusNFe, Edt_ChaveAcesso, EdtCnpj, EdtRazSocial})
    w->installEventFilter(this);
  entradas->addWidget(Btn_Consultar);
  gb->addLayout(entradas, 1, 0, 1, coluna);

  DBGrid2 = nomeado(new QTableWidget(this), "DBGrid2");
  // The count, the titles and the cells are all taken from kColunas, so a new column needs just an
  // entry there, provided the search returns its field.
  DBGrid2->setColumnCount(int(std::size(kColunas)));
  QStringList titulos;
  for (const auto& c : kColunas) titulos << QString::fromUtf8(c.first);
  DBGrid2->setHorizontalHeaderLabels(titulos);
  // Whole rows, one at a time, because the details and the operations concern a single invoice.
  // Editing is off since the cells are only formatted copies of lista_.
  DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid2->horizontalHeader()->setStretchLastSection(true);

  auto* detalhes = new QFormLayout;
  PCodigoNFe = nomeado(new QLabel(this), "PCodigoNFe");
  MChaveAcesso = nomeado(new QPlainTextEdit(this), "MChaveAcesso");
  // Read-only, yet the key can still be selected and copied.
  MChaveAcesso->setReadOnly(true);
  MChaveAcesso->setMaximumHeight(40);
  PDataEmissao = nomeado(new QLabel(this), "PDataEmissao");
  PDataAutorizacao = nomeado(new QLabel(this), "PDataAutorizacao");
  PClienteNFE = nomeado(new QLabel(this), "PClienteNFE");
  // Created apart from its row because linhaMudou changes its caption to suit the selected
  // customer.
  LblCNPJCPF = nomeado(new QLabel(QStringLiteral("CNPJ"), this), "LblCNPJCPF");
  PCNPJ = nomeado(new QLabel(this), "PCNPJ");
  PValor = nomeado(new QLabel(this), "PValor");
  PStatus = nomeado(new QLabel(this), "PStatus");
  detalhes->addRow(QStringLiteral("Código NFe"), PCodigoNFe);
  detalhes->addRow(QStringLiteral("Chave de Acesso"), MChaveAcesso);
  detalhes->addRow(QStringLiteral("Data Emissão"), PDataEmissao);
  detalhes->addRow(QStringLiteral("Data Autorização"), PDataAutorizacao);
  detalhes->addRow(QStringLiteral("Cliente"), PClienteNFE);
  detalhes->addRow(LblCNPJCPF, PCNPJ);
  detalhes->addRow(QStringLiteral("Valor"), PValor);
  detalhes->addRow(QStringLiteral("Status"), PStatus);

  const auto botao = [this](const char* nome, const char* texto) {
    return nomeado(new QPushButton(QString::fromUtf8(texto), this), nome);
  };
  Btn_Cancelar = botao("Btn_Cancelar", "Cancelar NFe");
  BtnReimpressao = botao("BtnReimpressao", "Reimpressão de NFe");
  BtnEmail = botao("BtnEmail", "Enviar NFe por Email");
  BtnExportar = botao("BtnExportar", "Exportar Arquivos XML");
  BtnInutilizacao = botao("BtnInutilizacao", "Inutilização de Faixas");
  Btn_ConsNFe = botao("Btn_ConsNFe", "Consultar NFe");
  Btn_ConsultarPorChave = botao("Btn_ConsultarPorChave", "Consultar NFe por Chave Acesso");
  Btn_EnviarDPEC = botao("Btn_EnviarDPEC", "Enviar Arquivo DPEC");
  Btn_ConsDPEC = botao("Btn_ConsDPEC", "Consultar Arquivo DPEC");
  Btn_EnviarDPEC->setEnabled(false);
  Btn_ConsDPEC->setEnabled(false);
  auto* acoes = new QVBoxLayout;
  for (QPushButton* b : {Btn_Cancelar, BtnReimpressao, BtnEmail, BtnExportar, BtnInutilizacao, Btn_ConsNFe,
                         Btn_ConsultarPorChave, Btn_EnviarDPEC, Btn_ConsDPEC})
    acoes->addWidget(b);
  acoes->addStretch();

  auto* baixo = new QHBoxLayout;
  baixo->addLayout(detalhes, 1);
  baixo->addLayout(acoes);
  auto* l = new QVBoxLayout(this);
  l->addWidget(busca);
  l->addWidget(DBGrid2, 1);
  l->addLayout(baixo);

  // Connected to clicked, which setChecked does not emit, so EscolheOpcao can check a radio button
  // without calling itself again.
  for (const auto& [r, o] : radios()) {
    // A plain copy for the lambda to hold: a structured binding cannot be captured before C++20,
    // and the value must outlive this loop.
    const OpcaoBusca opcao = o;
    connect(r, &QRadioButton::clicked, this, [this, opcao] { EscolheOpcao(opcao); });
  }
  vd::connectGuarded(Btn_Consultar, &QPushButton::clicked, this, [this](auto&&...) { Btn_ConsultarClick(); });
  vd::connectGuarded(Btn_ConsNFe, &QPushButton::clicked, this, [this](auto&&...) { Btn_ConsNFeClick(); });
  vd::connectGuarded(Btn_ConsultarPorChave, &QPushButton::clicked, this,
                     [this](auto&&...) { Btn_ConsultarPorChaveClick(); });
  // The callback member is read at the time of the click, so it may be assigned after the page is
  // built. While it is unset, opera does nothing.
  vd::connectGuarded(Btn_Cancelar, &QPushButton::clicked, this, [this](auto&&...) { opera(aoCancelar); });
  vd::connectGuarded(BtnReimpressao, &QPushButton::clicked, this, [this](auto&&...) { opera(aoReimprimir); });
  vd::connectGuarded(BtnEmail, &QPushButton::clicked, this, [this](auto&&...) { opera(aoEnviarEmail); });
  vd::connectGuarded(BtnExportar, &QPushButton::clicked, this, [this](auto&&...) { opera(aoExportarXML); });
  vd::connectGuarded(BtnInutilizacao, &QPushButton::clicked, this, [this](auto&&...) { opera(aoInutilizar); });
  // Also raised when only the column changes; linhaMudou then just shows the same row again.
  connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this] { linhaMudou(); });
  // With this policy the actions added to the grid form its context menu, with no menu code
  // needed.
  DBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* cartaCorrecao = new QAction(QStringLiteral("Carta de Correção Eletrônica"), DBGrid2);
  cartaCorrecao->setObjectName(QStringLiteral("CartaCorrecaoEletronica1"));
  DBGrid2->addAction(cartaCorrecao);
  vd::connectGuarded(cartaCorrecao, &QAction::triggered, this, [this](auto&&...) {
    // Called even with no row selected, then with an empty number; the callback has to accept
    // that. The export to a branch below requires a row instead.
    if (aoCartaCorrecao) aoCartaCorrecao(LinhaAtual() < 0 ? QString() : NumeroSelecionado());
  });
  ExportarFilial = new QAction(QStringLiteral("Exportar Nota Fiscal Eletrônica para Filial"), DBGrid2);
  ExportarFilial->setObjectName(QStringLiteral("ExportarNotaFilial1"));
  ExportarFilial->setToolTip(QStringLiteral("Exportar Nota Fiscal Eletrônica selecionada para Filial"));
  DBGrid2->addAction(ExportarFilial);
  vd::connectGuarded(ExportarFilial, &QAction::triggered, this, [this](auto&&...) {
    if (aoExportarFilial && LinhaAtual() >= 0) aoExportarFilial(NumeroSelecionado());
  });
  EscolheOpcao(OpcaoBusca::CodigoNFe);
  botoes();
}

// The one table pairing buttons with options, used both to connect the clicks and to check the
// right button in EscolheOpcao.
QList<std::pair<QRadioButton*, OpcaoBusca>> PaginaOperacoes::radios() const {
  return {{RDData, OpcaoBusca::DataEmissao},        {RDNumNFe, OpcaoBusca::CodigoNFe}, {RDStatus, OpcaoBusca::Status},
          {RDChaveAcesso, OpcaoBusca::ChaveAcesso}, {RD_GERAL, OpcaoBusca::Geral},     {RDCnpj, OpcaoBusca::Cnpj},
          {RdRazSocial, OpcaoBusca::RazaoSocial}};
}

// Makes `opcao` the current search: remembers it, checks its radio button and shows only its
// inputs. It serves clicks as well as calls from code, which is why the button is checked here
// too.
void PaginaOperacoes::EscolheOpcao(OpcaoBusca opcao) {
  opcao_ = opcao;
  for (const auto& [r, o] : radios())
    if (o == opcao) r->setChecked(true);
  const std::tuple<OpcaoBusca, QWidget*, QLabel*> entradas[] = {
      {OpcaoBusca::DataEmissao, Edt_DataEmissao, LblDataInicial},
      {OpcaoBusca::DataEmissao, Edt_DataAutorizacao, LblDataFinal},
      {OpcaoBusca::CodigoNFe, Edt_CodigoNFe, LblCodigoNFe},
      {OpcaoBusca::Status, CB_StatusNFe, LblStatusNFe},
      {OpcaoBusca::ChaveAcesso, Edt_ChaveAcesso, LblChaveAcesso},
      {OpcaoBusca::Cnpj, EdtCnpj, LblCnpj},
      {OpcaoBusca::RazaoSocial, EdtRazSocial, LblRazSocial}};
  QWidget* primeira = nullptr;
  // The date option has two entries, so both dates appear and the first in the table gets the
  // focus. OpcaoBusca::Geral has none: every input is hidden, `primeira` stays null and the focus
  // does not move.
  for (const auto& [o, entrada, rotulo] : entradas) {
    entrada->setVisible(o == opcao);
    rotulo->setVisible(o == opcao);
    if (o == opcao && !primeira) primeira = entrada;
  }
  // The code's edit is the operator's only in the management mode; an issuing run keeps its focus.
  if (opcao == OpcaoBusca::CodigoNFe && e_.argumentos.temNumeroNota()) return;
  if (primeira && primeira->isEnabled()) primeira->setFocus();
}

// Looks only at focus leaving the watched inputs, and returns the base result so that the input
// still processes the event itself.
bool PaginaOperacoes::eventFilter(QObject* o, QEvent* ev) {
  if (ev->type() == QEvent::FocusOut) {
    // Left by the keyboard (Tab, or Enter moving on); a click elsewhere goes where the operator clicked.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(ev)->reason();
    if ((motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason) && Btn_Consultar->isEnabled())
      Btn_Consultar->setFocus();
  }
  return QWidget::eventFilter(o, ev);
}

CriterioBusca PaginaOperacoes::criterio() const {
  CriterioBusca k;
  k.opcao = opcao_;
  k.dataInicial = Edt_DataEmissao->maskedText();
  k.dataFinal = Edt_DataAutorizacao->maskedText();
  k.codigoNFe = Edt_CodigoNFe->text();
  k.status = CB_StatusNFe->currentText();
  k.chaveAcesso = Edt_ChaveAcesso->text();
  k.cnpj = EdtCnpj->text();
  k.razaoSocial = EdtRazSocial->text();
  return k;
}

void PaginaOperacoes::Btn_ConsultarClick() {
  // The last argument is true for any database other than Firebird. An empty result means that no
  // list was produced, which differs from a list with no rows.
  auto r = BuscaNotas(e_.conexao(), e_.argumentos.Empresa, e_.argumentos.TipoNota, criterio(),
                      e_.banco.TipoBanco != funcoes::kBancoFirebird);
  if (!r) {
    (opcao_ == OpcaoBusca::DataEmissao ? Edt_DataEmissao : Edt_DataAutorizacao)->setFocus();
    // lista_ and the grid are left as they were, still matching each other.
    return;
  }
  if (opcao_ == OpcaoBusca::DataEmissao) Btn_Consultar->setFocus();
  // Replaced before mostraLista, which fills the grid from it and then reads it again for the
  // details.
  lista_ = std::move(*r);
  mostraLista();
  // The issuer folder made where missing, the component's folders in it.
  ApontaPastasEmissor(nfe_, PastaEmissor(e_));
}

void PaginaOperacoes::mostraLista() {
  // Resizing and moving the current cell would raise currentCellChanged while the rows are still
  // being filled. Signals stay blocked until the method ends, and linhaMudou is called once by
  // hand.
  const QSignalBlocker b(DBGrid2);
  DBGrid2->setRowCount(int(lista_.rows.size()));
  for (int i = 0; i < lista_.rows.size(); ++i) {
    int col = 0;
    for (const auto& c : kColunas) {
      // Looked up by field name, so the order of the columns in the search result does not matter.
      const QVariant v = lista_.rows[i].value(lista_.columnIndex(QString::fromLatin1(c.second)));
      QString texto = v.toString().trimmed();
      if (v.typeId() == QMetaType::QDate) texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
      // Comes last so that it overrides the plain text for the amount. Dates were handled just
      // above: 5 March 2024 shows as 05/03/2024.
      if (qstrcmp(c.second, "NF_VALOR") == 0) texto = vd::formatFloat(u",0.00", v.toDouble());
      DBGrid2->setItem(i, col++, new QTableWidgetItem(texto));
    }
  }
  // The list moves to its last row.
  if (!lista_.rows.isEmpty()) DBGrid2->setCurrentCell(int(lista_.rows.size()) - 1, 0);
  // Needed because the signals are blocked; with an empty list it also clears the previous
  // invoice's details and updates the buttons.
  linhaMudou();
}

// Gives the grid's row only if lista_ has it, otherwise -1. With three rows, row 2 is returned as
// 2, while no current cell or a row 3 gives -1. The other methods take -1 as "nothing selected".
int PaginaOperacoes::LinhaAtual() const {
  const int r = DBGrid2->currentRow();
  return r >= 0 && r < lista_.rows.size() ? r : -1;
}

// Returns NF_NUMERO, not the NF_NUMNFE shown in the first column; this is the value the operations
// receive. Empty when no row is selected.
QString PaginaOperacoes::NumeroSelecionado() const {
  const int r = LinhaAtual();
  return r < 0 ? QString() : lista_.rows[r].value(lista_.columnIndex(QStringLiteral("NF_NUMERO"))).toString().trimmed();
}

void PaginaOperacoes::linhaMudou() {
  // The row may be -1 here. Below, the amount and the status are then blanked explicitly, and the
  // CNPJ label keeps its last caption.
  const DetalhesNota d = DetalhesDaNota(lista_, LinhaAtual());
  PCodigoNFe->setText(d.CodigoNFe);
  MChaveAcesso->setPlainText(d.ChaveAcesso);
  PDataEmissao->setText(d.DataEmissao);
  PDataAutorizacao->setText(d.DataAutorizacao);
  PClienteNFE->setText(d.Cliente);
  if (LinhaAtual() >= 0) LblCNPJCPF->setText(d.RotuloCNPJ);
  PCNPJ->setText(d.CNPJ);
  PValor->setText(LinhaAtual() >= 0 ? d.Valor : QString());
  PStatus->setText(LinhaAtual() >= 0 ? d.Status : QString());
  botoes();
}

// Derives the button states from the row's status in lista_ and the run's TipoNota, with an empty
// status when nothing is selected. The rules themselves are in EstadoDasOperacoes; this method
// only applies them.
void PaginaOperacoes::botoes() {
  const int r = LinhaAtual();
  const QString status =
      r < 0 ? QString() : lista_.rows[r].value(lista_.columnIndex(QStringLiteral("NF_STATUSNFE"))).toString().trimmed();
  const EstadoOperacoes e = EstadoDasOperacoes(r < 0, status, e_.argumentos.TipoNota);
  Btn_Cancelar->setEnabled(e.Cancelar);
  BtnReimpressao->setEnabled(e.Reimpressao);
  BtnEmail->setEnabled(e.Email);
  BtnExportar->setEnabled(e.ExportarXML);
  BtnInutilizacao->setEnabled(e.Inutilizacao);
  Btn_ConsNFe->setEnabled(e.Consultar);
  Btn_ConsultarPorChave->setEnabled(e.ConsultarPorChave);
  if (ExportarFilial) ExportarFilial->setEnabled(e.ExportarFilial);
}

// Runs an operation on the selected invoice, then searches again and returns to the same position.
// Without a row or a callback it does nothing, not even the search.
void PaginaOperacoes::opera(const std::function<void(const QString&)>& operacao) {
  if (LinhaAtual() < 0 || !operacao) return;
  operacao(NumeroSelecionado());
  // Taken before the search, because mostraLista moves the selection to the last row.
  const int r = LinhaAtual();
  Btn_ConsultarClick();  // the operation may have changed the row
  // Restores the position, not the invoice. If row 4 was selected and the new list has only three
  // rows, the test fails and the selection stays on the last row, 2.
  if (r >= 0 && r < DBGrid2->rowCount()) DBGrid2->setCurrentCell(r, 0);
}

void PaginaOperacoes::Btn_ConsNFeClick() {
  // Goes through opera, so the list is read again after the query.
  opera([this](const QString& numero) { ConsultaSEFAZ(e_, nfe_).ConsultarNFe(numero); });
}

// Does not go through opera: it needs a selected row just the same, but the list is not searched
// again afterwards.
void PaginaOperacoes::Btn_ConsultarPorChaveClick() {
  if (LinhaAtual() < 0) return;
  ConsultaSEFAZ(e_, nfe_).ConsultarPorChave(NumeroSelecionado());
}

}  // namespace nfevendrino
