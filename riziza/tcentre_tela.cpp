// The Transaction Centre screen: its pages, the reply timers and the maintenance of a day's transactions.
#include "riziza/tcentre_tela.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QKeyEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/complproduto.h"
#include "riziza/consprodutocustb.h"
#include "riziza/consultas.h"
#include "riziza/gravacaovenda.h"
#include "riziza/tcentre_venda.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

using vd::Currency;

// Compared with esperaMs, which TimerTick raises by 1000 a tick from zero. The test is "greater
// than", so tick 120 (120000) still waits and tick 121 (121000) is the first to ask the operator
// whether to try again.
constexpr int kEsperaMaxMs = 120000;
const QString kModuloManutencao = QStringLiteral("Venda Balcão TRNCENTRE - Manutenção Pedidos");

QString texto(const Row& r, const char* c) {
  return asText(r.value(QString::fromLatin1(c)));
}

// Brazilian format with grouped thousands: 1234.5 gives "1.234,50". numero reads the same format
// back, which lets a grid cell's text be copied into an edit and saved again.
QString formata(double v) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

Currency numero(const QLineEdit* e) {
  return Currency::fromDouble(QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(e->text().trimmed())).rounded(2);
}

void avisa(const QString& t) {
  vd::messageBox(t, vd::applicationTitle(), vd::BoxIcon::Warning);
}

bool pergunta(const QString& t) {
  return ::funcoes::PerguntaSimNao(vd::applicationTitle(), t, vd::MsgDlgType::Information);
}

}  // namespace

// The order matters: mostraSo, the mode's adjustments and carregaOperadoras all act on widgets
// that montaTela makes, and filling the operator list already fires CmbOperadorChange. The sale
// form is kept by reference and is also the dialog's parent, so it must outlive the screen.
TFTrnCentre::TFTrnCentre(TFVendaRiziza& venda, Modo modo, bool manutencao, const QString& documento, Currency valor)
    : vd::SuiteDialog(&venda),
      canal_(trncentre::Canal(venda)),
      venda_(venda),
      modo_(modo),
      manutencao_(manutencao),
      documento_(documento),
      valor_(valor) {
  setObjectName(QStringLiteral("FTrnCentre"));
  setWindowTitle(titulo());
  montaTela();
  mostraSo(TabPortador);
  // A new transaction takes the company's next number; a retrieval takes the stored one's.
  if (modo_ != Modo::Recuperacao) {
    const auto ultimo = venda_.db().selectFirst(QStringLiteral("MAX(TRN_NSU) AS NSU"),
                                                QStringLiteral("FROM TRNPREAUT WHERE TRN_EMPRESA = :E"),
                                                {{QStringLiteral("E"), venda_.sessao().Empresa}});
    // With "000041" as the highest number this gives 41 and the new transaction becomes "000042".
    // A company without transactions reads as 0 and starts at "000001". The padding to six digits
    // keeps text order equal to numeric order up to 999999.
    const int n = ultimo ? texto(*ultimo, "NSU").toInt() : 0;
    NsuEstabelecimento = QStringLiteral("%1").arg(n + 1, 6, 10, QChar(u'0'));
  }
  // The terminal sent with eligibility, pre-authorisation and payment. A retrieval sends the
  // terminal stored in the transaction's row instead.
  Terminal = venda_.panel(1);
  if (modo_ == Modo::Pagamento) {
    GroupBox7->show();
    PVlrPagamento->setText(formata(valor_.toDouble()));
  }
  // Maintenance is offered when the screen is opened under the name "TFTrnCentre"; the retrieval
  // and payment openings pass false.
  BtnManutencao->setVisible(manutencao_);
  Operadora.clear();
  carregaOperadoras();
}

// Builds the pages, the messages and footer buttons that stay visible under every page, the timers
// and the signal connections. Widgets are created with the dialog as parent and handed to their
// page by the layouts, so Qt deletes them with the dialog and nothing here is freed by hand.
void TFTrnCentre::montaTela() {
  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  raiz->addWidget(PageControl1);
  auto pagina = [this](QWidget*& p, const char* nome, const QString& titulo) {
    p = new QWidget;
    p->setObjectName(QString::fromLatin1(nome));
    PageControl1->addTab(p, titulo);
    return new QVBoxLayout(p);
  };
  auto botao = [this](QPushButton*& b, const char* nome, const QString& t) {
    b = new QPushButton(t, this);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
  };
  auto edit = [this](QLineEdit*& e, const char* nome) {
    e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
  };
  // Whole rows are selected and cells can't be edited, because the handlers work on the current
  // row and change data through the edits and the database, not through the grid.
  auto grade = [this](QTableWidget*& g, const char* nome, const QStringList& titulos) {
    g = new QTableWidget(0, titulos.size(), this);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
  };

  // A titled group of a page, its contents one under the other.
  auto grupo = [](QVBoxLayout* pagina, const QString& titulo) {
    auto* g = new QGroupBox(titulo);
    pagina->addWidget(g);
    return new QVBoxLayout(g);
  };
  auto rotulo = [](QVBoxLayout* l, const QString& texto) { l->addWidget(new QLabel(texto)); };

  QVBoxLayout* p = pagina(TabPortador, "TabPortador", QStringLiteral("&Portador"));
  QVBoxLayout* l = grupo(p, QStringLiteral("Identificação do Portador"));
  rotulo(l, QStringLiteral("Operadora"));
  CmbOperador = new QComboBox(this);
  CmbOperador->setObjectName(QStringLiteral("CmbOperador"));
  l->addWidget(CmbOperador);
  l->addWidget(botao(Btn_Ok, "Btn_Ok", QStringLiteral("OK")));
  p->addWidget(botao(BtnManutencao, "BtnManutencao", QStringLiteral("&Manutenção de Pedidos")));
  // Enabled by CmbOperadorChange once an operator is chosen.
  Btn_Ok->setEnabled(false);

  p = pagina(TabCartao, "TabCartao", QStringLiteral("&Cartão"));
  l = grupo(p, QStringLiteral("Identificação do Cartão"));
  rotulo(l, QStringLiteral("Passe o cartão na leitora ou digite o Nº do cartão"));
  l->addWidget(edit(Edt_NCartao, "Edt_NCartao"));
  l->addWidget(botao(Btn_OK2, "Btn_OK2", QStringLiteral("OK")));
  // Enabled by Edt_NCartaoExit once there is a card number.
  Btn_OK2->setEnabled(false);
  GroupBox7 = new QGroupBox(QStringLiteral("Valor Pagamento"), this);
  PVlrPagamento = new QLabel(GroupBox7);
  PVlrPagamento->setObjectName(QStringLiteral("PVlrPagamento"));
  (new QVBoxLayout(GroupBox7))->addWidget(PVlrPagamento);
  GroupBox7->hide();
  p->addWidget(GroupBox7);

  p = pagina(TabProdutos, "TabProdutos", QStringLiteral("Produtos"));
  l = grupo(p, QStringLiteral("Produto para pré-autorização"));
  rotulo(l, QStringLiteral("Código de Barras"));
  l->addWidget(edit(Edt_CodBarra, "Edt_CodBarra"));
  Edt_CodBarra->setMaxLength(13);
  l->addWidget(botao(BtnConsProduto, "BtnConsProduto", QStringLiteral("...")));
  rotulo(l, QStringLiteral("Descrição"));
  PDescProd = new QLabel(this);
  PDescProd->setObjectName(QStringLiteral("PDescProd"));
  l->addWidget(PDescProd);
  rotulo(l, QStringLiteral("Preço Bruto"));
  l->addWidget(edit(Edt_PrecoB, "Edt_PrecoB"));
  // The gross price comes from the product's record and can't be typed over; the net price below
  // stays editable.
  Edt_PrecoB->setReadOnly(true);
  rotulo(l, QStringLiteral("Preço Líquido"));
  l->addWidget(edit(Edt_PrecoL, "Edt_PrecoL"));
  rotulo(l, QStringLiteral("Quantidade"));
  l->addWidget(edit(Edt_Qtde, "Edt_Qtde"));
  l->addWidget(botao(Btn_EnvPreAut, "Btn_EnvPreAut", QStringLiteral("Enviar Pré-Autorização")));
  rotulo(l, QStringLiteral("Total"));
  PTotal = new QLabel(this);
  PTotal->setObjectName(QStringLiteral("PTotal"));
  l->addWidget(PTotal);
  // The titles must keep the order of the column list that atualizaProdutos gives to preenche.
  // DBGrid1DblClick also reads columns 0, 2, 3 and 4 by position, so moving a column means
  // changing all three places.
  p->addWidget(grade(DBGrid1, "DBGrid1",
                     {QStringLiteral("Código Barra"), QStringLiteral("Descrição"), QStringLiteral("Qtde."),
                      QStringLiteral("Preço Bruto"), QStringLiteral("Preço Líq."), QStringLiteral("Qtde. Aprov.")}));

  p = pagina(TabRepProdutos, "TabRepProdutos", QStringLiteral("Produtos Recuperados"));
  l = grupo(p, QStringLiteral("Produtos Recuperados"));
  l->addWidget(grade(DBGrid2, "DBGrid2",
                     {QStringLiteral("Produto"), QString(), QStringLiteral("Qtde. Ap."), QStringLiteral("Vlr. Bruto"),
                      QStringLiteral("Desc. (%)"), QStringLiteral("Vlr. Liq."), QStringLiteral("Vlr. Loja")}));
  rotulo(l, QStringLiteral("Total"));
  PTotalRecup = new QLabel(this);
  PTotalRecup->setObjectName(QStringLiteral("PTotalRecup"));
  l->addWidget(PTotalRecup);

  p = pagina(TabManutencao, "TabManutencao", QStringLiteral("Manutenção de Pedidos"));
  l = grupo(p, QStringLiteral("Pedidos"));
  rotulo(l, QStringLiteral("Data"));
  l->addWidget(edit(Edt_PedData, "Edt_PedData"));
  // A date left blank keeps the two slashes in the text, which is no valid date, so
  // BtnPesquisarClick refuses it.
  Edt_PedData->setInputMask(QStringLiteral("99/99/0000;_"));
  RbPendente = new QRadioButton(QStringLiteral("Pendentes"), this);
  RbConfirmado = new QRadioButton(QStringLiteral("Confirmados"), this);
  RbCancelado = new QRadioButton(QStringLiteral("Cancelados"), this);
  RbConfirmado->setChecked(true);
  // The three buttons end up under the same group box, which is what makes them exclude one
  // another. Confirmed transactions are the starting choice.
  for (auto* r : {RbPendente, RbConfirmado, RbCancelado}) l->addWidget(r);
  l->addWidget(botao(BtnPesquisar, "BtnPesquisar", QStringLiteral("Pesquisar")));
  l->addWidget(botao(BtnConfirm, "BtnConfirm", QStringLiteral("Confirmar")));
  l->addWidget(botao(BtnCancel, "BtnCancel", QStringLiteral("Anular")));
  // Fourteen titles for the fourteen columns listed in BtnPesquisarClick; the untitled last one
  // shows the status. confirmaOuAnula takes the transaction's two numbers from columns 0 and 1.
  l->addWidget(grade(
      DBGrid3, "DBGrid3",
      {QStringLiteral("Código"), QStringLiteral("NSU Administ."), QStringLiteral("Data"), QStringLiteral("Hora"),
       QStringLiteral("Código Barras"), QStringLiteral("Produto"), QStringLiteral("Qtde."),
       QStringLiteral("Preço Bruto"), QStringLiteral("Preço Liq."), QStringLiteral("Qtde. Aprovada"),
       QStringLiteral("Qtde. Item Aprovada"), QStringLiteral("Desconto (%)"), QStringLiteral("Vlr. Loja"), QString()}));

  PMensagem = new QLabel(this);
  PMensagem->setObjectName(QStringLiteral("PMensagem"));
  PAguarde = new QLabel(QStringLiteral("Efetuando pesquisa aguarde..."), this);
  PAguarde->setStyleSheet(QStringLiteral("color: red; font: bold"));
  PAguarde->hide();
  raiz->addWidget(PMensagem);
  raiz->addWidget(PAguarde);
  auto* rodape = new QHBoxLayout;
  raiz->addLayout(rodape);
  for (auto* b : {botao(Btn_Voltar, "Btn_Voltar", QStringLiteral("Voltar")),
                  botao(Btn_Avancar, "Btn_Avancar", QStringLiteral("Avançar")),
                  botao(Sair, "Sair", QStringLiteral("Sair")), botao(BtnSalvar, "BtnSalvar", QStringLiteral("Gravar")),
                  botao(BtnExcluir, "BtnExcluir", QStringLiteral("Excluir"))}) {
    rodape->addWidget(b);
    // Everything in the footer starts disabled except the exit; mostraSo and the page handlers
    // enable the others as each page allows.
    b->setEnabled(b == Sair);
  }
  for (QPushButton* b : {Sair, BtnSalvar, BtnExcluir}) b->setToolTip(b->text());
  // One timer for each kind of reply: Timer1 for eligibility, Timer2 for pre-authorisation, Timer3
  // for retrieval. They share TimerTick, which knows what it is waiting for by the timer that
  // fired.
  for (QTimer** t : {&Timer1, &Timer2, &Timer3}) {
    *t = new QTimer(this);
    (*t)->setInterval(1000);
    // A copy of the pointer for the lambda to capture, since t is the loop's own variable and is
    // gone when the timer fires.
    QTimer* timer = *t;
    connect(timer, &QTimer::timeout, this, [this, timer] { vd::runGuarded([&] { TimerTick(timer); }); });
  }

  // Handlers such as BtnSalvarClick end a refused action by throwing vd::SilentAbort. Qt doesn't
  // support exceptions leaving a slot, so the call goes through vd::runGuarded.
  auto liga = [this](QPushButton* b, void (TFTrnCentre::*f)()) {
    connect(b, &QPushButton::clicked, this, [this, f] { vd::runGuarded([&] { (this->*f)(); }); });
  };
  liga(Btn_Ok, &TFTrnCentre::Btn_OkClick);
  liga(Btn_OK2, &TFTrnCentre::Btn_OK2Click);
  liga(Btn_Avancar, &TFTrnCentre::Btn_AvancarClick);
  liga(Btn_Voltar, &TFTrnCentre::Btn_VoltarClick);
  liga(BtnManutencao, &TFTrnCentre::BtnManutencaoClick);
  liga(BtnSalvar, &TFTrnCentre::BtnSalvarClick);
  liga(BtnExcluir, &TFTrnCentre::BtnExcluirClick);
  liga(Btn_EnvPreAut, &TFTrnCentre::Btn_EnvPreAutClick);
  liga(BtnPesquisar, &TFTrnCentre::BtnPesquisarClick);
  liga(BtnConfirm, &TFTrnCentre::BtnConfirmClick);
  liga(BtnCancel, &TFTrnCentre::BtnCancelClick);
  liga(Sair, &TFTrnCentre::SairClick);
  liga(BtnConsProduto, &TFTrnCentre::BtnConsProdutoClick);
  // Needed for F2 in the barcode field, which eventFilter turns into a product search.
  Edt_CodBarra->installEventFilter(this);
  connect(CmbOperador, &QComboBox::currentTextChanged, this, [this] { CmbOperadorChange(); });
  connect(Edt_NCartao, &QLineEdit::editingFinished, this, [this] { Edt_NCartaoExit(); });
  // editingFinished comes on Enter or when the focus leaves, not on setText. Code that fills the
  // barcode itself must therefore load the product too, or put the focus in the field so that
  // leaving it does.
  connect(Edt_CodBarra, &QLineEdit::editingFinished, this, [this] { vd::runGuarded([&] { Edt_CodBarraExit(); }); });
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
}

// Besides choosing the page this sets the footer buttons and runs the page's opening step, so it
// isn't a neutral call. Showing the card page clears the number and, with a pin pad, reads a card
// again. A caller that wants other button states must set them afterwards, as Btn_VoltarClick
// does.
void TFTrnCentre::mostraSo(QWidget* pagina) {
  for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, PageControl1->widget(i) == pagina);
  // The page is made current before its opening step runs, because TabCartaoShow and
  // TabProdutosShow move the focus into it.
  PageControl1->setCurrentWidget(pagina);
  if (pagina == TabPortador) {
    Btn_Voltar->setEnabled(false);
    BtnSalvar->setEnabled(false);
    BtnExcluir->setEnabled(false);
  }
  if (pagina == TabCartao) TabCartaoShow();
  if (pagina == TabProdutos) TabProdutosShow();
  if (pagina == TabRepProdutos) Btn_Avancar->setEnabled(false);
}

void TFTrnCentre::carregaOperadoras() {
  CmbOperador->clear();
  // The blank first entry means that no operator is chosen at the start, which keeps Btn_Ok and
  // Btn_Avancar disabled. When the table can't be read it is the sole entry, so no request can be
  // started from the operator page.
  CmbOperador->addItem(QString());
  const auto lista = canal_.CarregaOperadoras();
  if (!lista) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Não foi possível ler a tabela de operadoras do Transaction Centre "
                       "(TCTB_OPR.TXT)."));
    return;
  }
  operadoras_ = *lista;
  // Names are shown in capitals, so CmbOperadorExit has to compare without regard to case to find
  // the record again. Records without a name are not offered.
  for (const auto& o : operadoras_)
    if (!o.Nome.trimmed().isEmpty()) CmbOperador->addItem(o.Nome.toUpper());
}

// Runs on every change of the list's text, including those made while carregaOperadoras fills it.
void TFTrnCentre::CmbOperadorChange() {
  const bool escolhida = !CmbOperador->currentText().trimmed().isEmpty();
  Btn_Ok->setEnabled(escolhida);
  Btn_Avancar->setEnabled(escolhida);
}

void TFTrnCentre::CmbOperadorExit() {
  // Both are dropped before the search, so that data typed for one operator isn't sent with
  // another's name.
  DadosPortador.clear();
  registroOperadora.reset();
  const QString nome = CmbOperador->currentText().trimmed();
  if (nome.isEmpty()) return;
  // The loop doesn't stop at the first match: if two records share a name, the later one is used.
  for (const auto& o : operadoras_)
    if (o.Nome.trimmed().compare(nome, Qt::CaseInsensitive) == 0) registroOperadora = o;
  pedeDadosPortador();
}

// Asked when the operator is accepted, and again when a reply refuses the cardholder data. The
// earlier data is dropped first; an operator that asks for neither datum leaves it empty and no
// dialog opens.
void TFTrnCentre::pedeDadosPortador() {
  DadosPortador.clear();
  if (!registroOperadora) return;
  const auto& o = *registroOperadora;
  if (o.SolicitaPortador1.trimmed().isEmpty() && o.SolicitaPortador2.trimmed().isEmpty()) return;
  // While a reply is being applied, TimerTick hasn't yet given the keyboard back. Without this the
  // operator couldn't type in the dialog.
  vd::inputGate().unblock();
  // The cardholder's data as typed, datum 1 followed by datum 2, each within the operator's lengths.
  TFComplPort d(venda_, {o.RotuloPortador1, o.TamMinPortador1, o.TamMaxPortador1},
                {o.RotuloPortador2, o.TamMinPortador2, o.TamMaxPortador2});
  vd::dialogHost().exec(d);
  DadosPortador = d.Complemento;
}

void TFTrnCentre::pedeComplementoProduto() {
  if (!registroOperadora) return;
  // Unblocked for the same reason as in pedeDadosPortador, since this can also be asked for
  // through the screen's interface while a reply is handled.
  vd::inputGate().unblock();
  const auto& o = *registroOperadora;
  TFComplProduto d(venda_, {o.RotuloProduto, o.TamMinProduto, o.TamMaxProduto});
  vd::dialogHost().exec(d);
  // Cut to 16 characters whatever the operator's maximum length is. BtnSalvarClick stores the
  // value with the product.
  ComplementoProduto = d.Complemento.left(16);
}

void TFTrnCentre::Btn_OkClick() {
  Operadora = CmbOperador->currentText();
  if (Operadora.trimmed().isEmpty()) {
    avisa(QStringLiteral("Por Favor informe a operadora!"));
    CmbOperador->setFocus();
    return;
  }
  // The cardholder data must be complete before the card page opens, because the requests sent
  // from there carry it.
  CmbOperadorExit();
  mostraSo(TabCartao);
}

// Each showing starts with an empty card number and with Avançar closed; a successful eligibility
// or retrieval reply opens it again in TimerTick.
void TFTrnCentre::TabCartaoShow() {
  BtnSalvar->setEnabled(false);
  BtnExcluir->setEnabled(false);
  Btn_Avancar->setEnabled(false);
  Btn_Voltar->setEnabled(true);
  Edt_NCartao->clear();
  Edt_NCartao->setEchoMode(QLineEdit::Normal);
  // Lets the cleared page be painted before the pin pad read, which runs in this thread and holds
  // up drawing until it returns.
  QApplication::processEvents();
  if (venda_.estacao().PinPadTrnCentre) {
    // The card passed on the pin pad, never shown as read.
    Edt_NCartao->setFocus();
    Edt_NCartao->setEchoMode(QLineEdit::Password);
    // A failed read gives an empty text, and the number can then be typed in the same field.
    // setText doesn't fire editingFinished, so Btn_OK2 is enabled by Edt_NCartaoExit when the
    // operator presses Enter or leaves the field.
    Edt_NCartao->setText(trncentre::LeCartaoMagnetico(venda_, Operadora.trimmed()));
    QApplication::processEvents();
  }
}

// Enables the button but doesn't disable it when the number is erased later, which is why
// Btn_OK2Click tests for an empty field again.
void TFTrnCentre::Edt_NCartaoExit() {
  if (Edt_NCartao->text().trimmed().isEmpty()) return;
  Btn_OK2->setEnabled(true);
}

// One button serves the three modes: payment and retrieval have their own requests, and
// pre-authorisation begins with eligibility. TimerTick also clicks this button to repeat a request
// that went unanswered.
void TFTrnCentre::Btn_OK2Click() {
  if (Edt_NCartao->text().trimmed().isEmpty()) return;
  if (modo_ == Modo::Pagamento) return enviaPagamento();
  if (modo_ == Modo::Recuperacao) return enviaRecuperacao();
  enviaElegibilidade();
}

void TFTrnCentre::enviaElegibilidade() {
  if (!pergunta(QStringLiteral("Deseja enviar os dados do portador para eligibilidade?"))) return;
  if (Operadora.trimmed().isEmpty()) {
    avisa(QStringLiteral("Por favor a operadora do cartão está em branco, verifique!"));
    mostraSo(TabPortador);
    return;
  }
  Btn_OK2->setEnabled(false);
  vd::inputGate().block();
  mensagem(QStringLiteral("Enviando mensagem ao Transaction Centre..."));
  // The wait is counted from zero for each request. The timer is stopped first and started after
  // the request has been handed over, so a failed hand-over leaves nothing polling for its reply.
  esperaMs = 0;
  Timer1->stop();
  if (!trncentre::EnviaElegibilidade(venda_, canal_, Operadora, Edt_NCartao->text(), DadosPortador, NsuEstabelecimento,
                                     Terminal)) {
    Btn_OK2->setEnabled(true);
    return;
  }
  Timer1->start();
}

// Finds the stored transaction by the card, takes over its numbers and asks the Transaction Centre
// for it again. The reply is applied by TimerTick through Timer3.
void TFTrnCentre::enviaRecuperacao() {
  if (!pergunta(QStringLiteral("Deseja recuperar os dados da Pré-Autorização?"))) return;
  Btn_OK2->setEnabled(false);
  // The last transaction stored today for this company and card.
  const auto linha = venda_.db().selectFirst(
      QStringLiteral("TRN_NSU, TRN_OPERADORA, TRN_NSUADMIN, TRN_CODIGOTERMINAL"),
      QStringLiteral("FROM TRNPREAUT WHERE TRN_EMPRESA = :E AND TRN_TRILHACARTAO = :C AND TRN_DATA = :D ORDER BY "
                     "TRN_NSU DESC"),
      {{QStringLiteral("E"), venda_.sessao().Empresa},
       {QStringLiteral("C"), trncentre::ChaveCartao(Edt_NCartao->text())},
       {QStringLiteral("D"), dataVenda()}});
  // The operator is checked on that latest row and is not part of the search. If the card's last
  // transaction today is "000042" with another operator, the retrieval is refused even when
  // "000041" was made with the chosen one.
  if (!linha || texto(*linha, "TRN_OPERADORA") != CmbOperador->currentText()) {
    avisa(
        QStringLiteral("Não foi possível localizar a Pré-Autorização no banco de dados,\r por favor verique a "
                       "operadora e o número do cartão"));
    return;
  }
  vd::inputGate().block();
  mensagem(QStringLiteral("Enviando mensagem ao Transaction Centre..."));
  esperaMs = 0;
  Timer3->stop();
  // The stored number replaces the screen's and is put on the sale as well, so that the later
  // steps of the sale refer to the retrieved transaction. It must be set before the request, which
  // is written with it.
  NsuEstabelecimento = venda_.sale.NsuTrnCentre = texto(*linha, "TRN_NSU");
  if (!trncentre::EnviaRecuperacaoPreAutorizacao(venda_, canal_, Operadora, Edt_NCartao->text(), DadosPortador,
                                                 NsuEstabelecimento, texto(*linha, "TRN_NSUADMIN"),
                                                 texto(*linha, "TRN_CODIGOTERMINAL"))) {
    Btn_OK2->setEnabled(true);
    return;
  }
  Timer3->start();
  trncentre::AtualizaTotalPreAutorizacao(venda_, this, NsuEstabelecimento);
}

// Unlike the other two requests this one uses no timer: EnviaTransacaoPagamento waits for the
// reply itself and returns the outcome. It stays in pagamento, from where PagamentoTrnCentre hands
// it to the sale once the dialog has closed.
void TFTrnCentre::enviaPagamento() {
  if (!pergunta(QStringLiteral("Deseja enviar os dados de pagamento?"))) return;
  Btn_OK2->setEnabled(false);
  vd::inputGate().block();
  mensagem(QStringLiteral("Enviando mensagem ao Transaction Centre..."));
  venda_.sale.NsuTrnCentre = NsuEstabelecimento;
  pagamento = trncentre::EnviaTransacaoPagamento(venda_, this, Operadora.trimmed(), NsuEstabelecimento, Terminal,
                                                 Edt_NCartao->text(), documento_, DadosPortador, valor_);
  // Whatever the outcome, the keyboard is given back; a refusal lets the card be sent again.
  vd::inputGate().unblock();
  if (!pagamento.aprovado) Btn_OK2->setEnabled(true);
}

// The polling step shared by the three timers. While there is no reply it counts the wait and,
// past the limit, offers a new attempt. Once a reply is there it stops the timer, applies the
// reply to the transaction and sets the buttons for the next step.
void TFTrnCentre::TimerTick(QTimer* timer) {
  // The question below is a modal dialog with its own event loop, so the timer goes on firing
  // behind it. Those ticks end here, uncounted.
  if (perguntando_) return;
  esperaMs += timer->interval();
  if (!canal_.existeResposta()) {
    if (esperaMs > kEsperaMaxMs) {
      // The question must reach the operator: the keyboard is given back and no other tick asks it meanwhile.
      perguntando_ = true;
      const bool denovo = trncentre::PerguntaNovaTentativa();
      perguntando_ = false;
      if (denovo) {
        timer->stop();
        // The unanswered request is removed before the new one is written, so the two can't both
        // be waiting in the exchange folder. The button is enabled before the click because
        // QPushButton::click does nothing on a disabled button. The click goes through the whole
        // handler again, including its confirmation question.
        QFile::remove(canal_.arquivoRequisicao());
        (timer == Timer2 ? Btn_EnvPreAut : Btn_OK2)->setEnabled(true);
        (timer == Timer2 ? Btn_EnvPreAut : Btn_OK2)->click();
      } else {
        vd::inputGate().block();
      }
    }
    return;
  }
  esperaMs = 0;
  // Stopped before the reply is read and applied, since applying it can open dialogs, and a tick
  // during one of them would enter this code a second time.
  timer->stop();
  const auto r = canal_.leResposta();
  bool ok = false;
  if (!r) {
    // Given back before the message, so that the operator can close it from the keyboard.
    vd::inputGate().unblock();
    vd::messageBox(canal_.erro, QStringLiteral("VENDRINO - TRNCENTRE"), vd::BoxIcon::Warning);
  } else if (timer == Timer1) {
    // The screen passes itself as the TelaTrnCentre, so applying a reply may already have changed
    // the page or asked for data by the time this returns.
    ok = trncentre::RecebeElegibilidade(venda_, this, *r, NsuEstabelecimento);
  } else if (timer == Timer2) {
    ok = trncentre::RecebePreAutorizacao(venda_, this, *r, NsuEstabelecimento);
  } else {
    ok = trncentre::RecebeRecuperacaoPreAutorizacao(venda_, this, *r, NsuEstabelecimento);
  }
  vd::inputGate().unblock();
  mensagem(ok ? QStringLiteral("Mensagem recebida e processada com sucesso!")
              : QStringLiteral("Mensagem recebida e processada com erro. Reenviar a Mensagem!"));
  // After success the operator can go on, and after a refusal the same request can be sent again.
  // An approved eligibility or retrieval opens Avançar. For a pre-authorisation, which has no next
  // page, just its own send button changes.
  if (timer == Timer1) {
    Btn_OK2->setEnabled(!ok);
    Btn_Avancar->setEnabled(ok);
  } else if (timer == Timer2) {
    Btn_EnvPreAut->setEnabled(!ok);
  } else {
    Btn_Avancar->setEnabled(ok);
    if (!ok) Btn_OK2->setEnabled(true);
  }
  // Read again because applying the reply can have changed the transaction's products, from which
  // the total is summed.
  trncentre::AtualizaTotalPreAutorizacao(venda_, this, NsuEstabelecimento);
}

void TFTrnCentre::Btn_AvancarClick() {
  QWidget* atual = PageControl1->currentWidget();
  // A payment ends on the card page; there is no product page to go on to.
  if (atual == TabCartao && modo_ == Modo::Pagamento) return;
  if (atual == TabPortador) {
    mensagem({});
    // The operator page may be left without its OK: the choice is taken as it stands.
    if (Operadora.trimmed().isEmpty()) Operadora = CmbOperador->currentText();
    mostraSo(TabCartao);
  } else if (atual == TabCartao) {
    mensagem({});
    // A retrieval shows the approved products in their own grid, while a new transaction goes to
    // the page where products are entered.
    mostraSo(modo_ == Modo::Recuperacao ? TabRepProdutos : TabProdutos);
  }
}

void TFTrnCentre::Btn_VoltarClick() {
  QWidget* atual = PageControl1->currentWidget();
  // From the operator and maintenance pages there is nothing to go back to.
  if (atual != TabCartao && atual != TabProdutos && atual != TabRepProdutos) return;
  mensagem({});
  if (atual == TabCartao) {
    mostraSo(TabPortador);
  } else {
    mostraSo(TabCartao);
    // Coming back from the products, their tab stays visible beside the card page, so the operator
    // can return with a click on it. That way TabProdutosShow doesn't run.
    if (atual == TabProdutos) PageControl1->setTabVisible(PageControl1->indexOf(TabProdutos), true);
  }
  // Has to come after mostraSo, because showing the card page disables this button.
  Btn_Avancar->setEnabled(true);
}

void TFTrnCentre::TabProdutosShow() {
  // No reply is awaited any more once products are being entered; Btn_EnvPreAutClick starts Timer2
  // again when it sends.
  for (auto* t : {Timer1, Timer2, Timer3}) t->stop();
  for (auto* b : {Btn_EnvPreAut, BtnSalvar, BtnExcluir, Btn_Voltar}) b->setEnabled(true);
  Btn_Avancar->setEnabled(false);
  atualizaProdutos();
  Edt_CodBarra->setFocus();
}

void TFTrnCentre::BtnManutencaoClick() {
  mostraSo(TabManutencao);
}

// The day shown on the sale form, day before month, or the clock's date when that panel holds no
// valid date. Stored products, the retrieval search and the promotion test use this same day.
QDate TFTrnCentre::dataVenda() const {
  const QDate d = QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? d : vd::clock().now().date();
}

void TFTrnCentre::Edt_CodBarraExit() {
  const QString barra = Edt_CodBarra->text().trimmed();
  if (barra.isEmpty()) return;
  // Replaced even when nothing is found, so a product from an earlier barcode can't be saved under
  // the new one.
  produto_ = venda_.db().selectFirst(
      QStringLiteral("PRO_CODIGO, PRO_DESCRICAO, PRO_VALORVISTA, PRO_VALORPROMOCAO, PRO_PROMOCAO, PRO_DATAPROMOCAO, "
                     "PRO_DATAFINAL"),
      QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("B"), barra}});
  if (!produto_) {
    ::funcoes::MensagemSistema(QStringLiteral("Código de barras do produto não encontrado, por favor verifique!"));
    // The field is emptied so that leaving it again returns at once instead of repeating the
    // message. The exception then ends the action.
    Edt_CodBarra->clear();
    throw vd::SilentAbort();
  }
  const Row& p = *produto_;
  PDescProd->setText(texto(p, "PRO_DESCRICAO"));
  Edt_PrecoB->setText(formata(p.value(QStringLiteral("PRO_VALORVISTA")).toDouble()));
  const QDate hoje = dataVenda();
  // The promotion price needs the flag and a sale day within the period, both ends included. With
  // a price of 20,00 and a promotion of 15,00 from the 1st to the 10th, the 10th still gives 15,00
  // and the 11th gives 20,00.
  const bool promocao = texto(p, "PRO_PROMOCAO") == u"True" &&
                        asDate(p.value(QStringLiteral("PRO_DATAPROMOCAO"))) <= hoje &&
                        hoje <= asDate(p.value(QStringLiteral("PRO_DATAFINAL")));
  Edt_PrecoL->setText(
      formata(p.value(promocao ? QStringLiteral("PRO_VALORPROMOCAO") : QStringLiteral("PRO_VALORVISTA")).toDouble()));
  // Asked as soon as the product is known, when the operator's record calls for it, so that the
  // answer is ready when BtnSalvarClick stores the product.
  if (registroOperadora && !registroOperadora->SolicitaProduto.trimmed().isEmpty()) pedeComplementoProduto();
}

bool TFTrnCentre::eventFilter(QObject* o, QEvent* e) {
  // Edt_CodBarraKeyDown: F2 looks the product up.
  if (o == Edt_CodBarra && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
    BtnConsProduto->click();
    // The key is consumed here, so the edit doesn't see it.
    return true;
  }
  return vd::SuiteDialog::eventFilter(o, e);
}

void TFTrnCentre::BtnConsProdutoClick() {
  std::optional<QString> barra;
  // The parameter chooses between two product searches: "Não" opens the first, any other value the
  // second.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.049")) == u"Não") {
    barra = ConsultaProdutoB(venda_, QStringLiteral("PRO_CODIGOBARRA"), this);
  } else {
    TFCons_ProdutoCustB consulta(venda_, QStringLiteral("ProTrnCentre"), this);
    vd::dialogHost().exec(consulta);
    barra = consulta.produtoEscolhido(QStringLiteral("CODIGOBARRA"));
  }
  // Without a choice the barcode stays as it was. Setting the text doesn't look the product up;
  // the focus set next makes that happen when the field is left.
  if (barra) Edt_CodBarra->setText(*barra);
  Edt_CodBarra->setFocus();
}

// Stores the product on the screen under the transaction's number, as a new row or over the
// existing one. The pre-authorisation request later finds the products by that number.
void TFTrnCentre::BtnSalvarClick() {
  // Throws after telling the operator, so a failed check ends the save there and the checks below
  // need no return.
  auto recusa = [](const QString& t, QWidget* campo) {
    ::funcoes::MensagemSistema(t);
    campo->setFocus();
    throw vd::SilentAbort();
  };
  // Both transaction numbers are needed: the establishment's is part of the row's key and the
  // administrator's is stored in it.
  if (NsuAdministradora.trimmed().isEmpty())
    recusa(QStringLiteral("NSU da Administradora não informado por favor verifique!"), Edt_CodBarra);
  if (NsuEstabelecimento.trimmed().isEmpty())
    recusa(QStringLiteral("NSU do estabelecimento não informado por favor verifique!"), Edt_CodBarra);
  if (Edt_CodBarra->text().trimmed().isEmpty() || !produto_)
    recusa(QStringLiteral("Por favor informe um produto!"), Edt_CodBarra);
  // The same message is used for the quantity and both prices; the focus shows which field is
  // meant.
  for (QLineEdit* e : {Edt_Qtde, Edt_PrecoB, Edt_PrecoL})
    if (numero(e) == Currency()) recusa(QStringLiteral("Por favor informe uma quantidade!"), e);
  const QVariantMap chave{{QStringLiteral("E"), venda_.sessao().Empresa},
                          {QStringLiteral("N"), NsuEstabelecimento},
                          {QStringLiteral("P"), produto_->value(QStringLiteral("PRO_CODIGO"))}};
  // A transaction keeps one row per product. Saving 2 units and then 3 of the same product leaves
  // 3, not 5.
  const bool existe =
      venda_.db()
          .selectFirst(
              QStringLiteral("TRNI_PRODUTO"),
              QStringLiteral("FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = :E AND TRNI_NSU = :N AND TRNI_PRODUTO = :P"),
              chave)
          .has_value();
  const int gravados =
      venda_.db()
          .select(QStringLiteral("SELECT TRNI_PRODUTO FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = :E AND "
                                 "TRNI_NSU = :N"),
                  {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("N"), NsuEstabelecimento}})
          .size();
  // The limit counts products, not units, and applies to new ones. With 12 stored, a 13th is
  // refused, but any of the 12 can still be changed.
  if (!existe && gravados >= 12) recusa(QStringLiteral("Não é possível gravar mais que 12 produtos!"), Edt_CodBarra);
  // The approved quantities are not among these values, so changing a stored product leaves what
  // an earlier reply wrote there.
  const std::vector<std::pair<QString, QVariant>> valores{
      {QStringLiteral("TRNI_NSUADMIN"), NsuAdministradora},
      {QStringLiteral("TRNI_DATA"), dataVenda()},
      {QStringLiteral("TRNI_HORA"), vd::clock().now().time()},
      {QStringLiteral("TRNI_CODIGOBARRAS"), Edt_CodBarra->text().trimmed()},
      {QStringLiteral("TRNI_QTDE"), numero(Edt_Qtde).toDouble()},
      {QStringLiteral("TRNI_PRECOBRUTO"), numero(Edt_PrecoB).toDouble()},
      {QStringLiteral("TRNI_PRECOLIQUIDO"), numero(Edt_PrecoL).toDouble()},
      {QStringLiteral("TRNI_COMPLEMENTOPROD"), ComplementoProduto}};
  const std::vector<std::pair<QString, QVariant>> chaveItem{
      {QStringLiteral("TRNI_EMPRESA"), chave[QStringLiteral("E")]},
      {QStringLiteral("TRNI_NSU"), NsuEstabelecimento},
      {QStringLiteral("TRNI_PRODUTO"), chave[QStringLiteral("P")]}};
  if (existe) {
    venda_.db().atualiza(QStringLiteral("TRNPREAUTITEM"), valores, chaveItem);
  } else {
    auto linha = chaveItem;
    linha.insert(linha.end(), valores.begin(), valores.end());
    venda_.db().insere(QStringLiteral("TRNPREAUTITEM"), linha);
  }
  atualizaProdutos();
  trncentre::AtualizaTotalPreAutorizacao(venda_, this, NsuEstabelecimento);
  Edt_CodBarra->clear();
  // Makes the next save depend on a new product lookup, even if a barcode is present in the field.
  produto_.reset();
  Edt_CodBarra->setFocus();
}

void TFTrnCentre::BtnExcluirClick() {
  const int linha = DBGrid1->currentRow();
  if (linha < 0) return;
  if (!pergunta(QStringLiteral("Deseja realmente excluir este produto?"))) return;
  // The product's code, kept by preenche in the first cell's user data. The text of that cell is
  // the barcode and isn't the row's key.
  const QString produto = DBGrid1->item(linha, 0)->data(Qt::UserRole).toString();
  const QVariantMap chave{{QStringLiteral("E"), venda_.sessao().Empresa},
                          {QStringLiteral("N"), NsuEstabelecimento},
                          {QStringLiteral("P"), produto}};
  // Looked up again because the grid may be out of date. If the row is already gone, the grid and
  // the total are just refreshed.
  if (venda_.db()
          .selectFirst(
              QStringLiteral("TRNI_PRODUTO"),
              QStringLiteral("FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = :E AND TRNI_NSU = :N AND TRNI_PRODUTO = :P"),
              chave)
          .has_value()) {
    if (!pergunta(
            QStringLiteral("Este produto já foi enviado, deseja realmente excluir este produto? \rSerá necessário "
                           "enviar novamente a Pré-Autorização!")))
      return;
    // The products no longer match the last request, so it must be possible to send the
    // pre-authorisation again.
    Btn_EnvPreAut->setEnabled(true);
    venda_.db().exec(
        QStringLiteral("DELETE FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = :E AND TRNI_NSU = :N AND TRNI_PRODUTO = :P"),
        chave);
  }
  atualizaProdutos();
  trncentre::AtualizaTotalPreAutorizacao(venda_, this, NsuEstabelecimento);
  Edt_CodBarra->clear();
  Edt_CodBarra->setFocus();
}

// Brings a stored product back into the fields to be changed. Quantity and prices come from the
// grid row, not from the product's record, so prices agreed earlier are kept and no promotion is
// worked out. Saving then updates the existing row.
void TFTrnCentre::DBGrid1DblClick() {
  const int linha = DBGrid1->currentRow();
  if (linha < 0) return;
  Edt_CodBarra->setText(DBGrid1->item(linha, 0)->text());
  produto_ = venda_.db().selectFirst(
      QStringLiteral("PRO_CODIGO, PRO_DESCRICAO"),
      QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("B"), Edt_CodBarra->text().trimmed()}});
  if (produto_) PDescProd->setText(texto(*produto_, "PRO_DESCRICAO"));
  Edt_Qtde->setText(DBGrid1->item(linha, 2)->text());
  Edt_PrecoB->setText(DBGrid1->item(linha, 3)->text());
  Edt_PrecoL->setText(DBGrid1->item(linha, 4)->text());
}

// Sends the products already stored for this transaction: the call passes the transaction's
// numbers and no products, so anything typed but not saved is left out. The reply is awaited by
// Timer2.
void TFTrnCentre::Btn_EnvPreAutClick() {
  if (!pergunta(QStringLiteral("Tem certeza que deseja enviar a Pré-Autorização?"))) return;
  Btn_EnvPreAut->setEnabled(false);
  vd::inputGate().block();
  mensagem(QStringLiteral("Enviando mensagem ao Transaction Centre..."));
  esperaMs = 0;
  Timer2->stop();
  if (!trncentre::EnviaPreAutorizacao(venda_, canal_, Operadora, Edt_NCartao->text(), NsuAdministradora,
                                      NsuEstabelecimento, Terminal)) {
    Btn_EnvPreAut->setEnabled(true);
    return;
  }
  Timer2->start();
  trncentre::AtualizaTotalPreAutorizacao(venda_, this, NsuEstabelecimento);
}

// Columns are filled in the order of the names given, and the old rows are discarded first, so the
// current row is lost on every refresh.
void TFTrnCentre::preenche(QTableWidget* grade, const std::vector<Row>& linhas, const QStringList& colunas) {
  grade->setRowCount(0);
  for (const Row& r : linhas) {
    const int i = grade->rowCount();
    grade->insertRow(i);
    for (int c = 0; c < colunas.size(); ++c) {
      const QVariant v = r.value(colunas[c]);
      // Doubles and 64-bit integers are shown with two decimals, so a quantity of 3 reads "3,00".
      // A column whose cell text is used as a key, such as TRNI_NSU in the maintenance grid, must
      // therefore arrive as text.
      const bool numerico = v.typeId() == QMetaType::Double || v.metaType().id() == QMetaType::LongLong;
      auto* item = new QTableWidgetItem(numerico ? formata(v.toDouble()) : asText(v));
      // Keeps the product's code with the row whatever the first column shows; BtnExcluirClick
      // needs it.
      if (c == 0) item->setData(Qt::UserRole, r.value(QStringLiteral("TRNI_PRODUTO")));
      grade->setItem(i, c, item);
    }
  }
}

void TFTrnCentre::atualizaProdutos() {
  // The description is fetched by a subquery, not a join, so a stored product whose record is
  // missing still appears in the grids.
  const auto linhas = venda_.db().select(
      QStringLiteral("SELECT I.*, (SELECT FIRST 1 PRO_DESCRICAO FROM PRODUTO WHERE PRO_EMPRESA = I.TRNI_EMPRESA AND "
                     "PRO_CODIGO = I.TRNI_PRODUTO) AS DESCRICAO FROM TRNPREAUTITEM I WHERE TRNI_EMPRESA = :E AND "
                     "TRNI_NSU = :N ORDER BY TRNI_EMPRESA, TRNI_NSU, TRNI_PRODUTO"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("N"), NsuEstabelecimento}});
  // Both grids show the same rows. This one shows the quantity asked for beside the approved one;
  // the retrieved-products grid below shows the approved quantity with discount and store price.
  preenche(DBGrid1, linhas,
           {QStringLiteral("TRNI_CODIGOBARRAS"), QStringLiteral("DESCRICAO"), QStringLiteral("TRNI_QTDE"),
            QStringLiteral("TRNI_PRECOBRUTO"), QStringLiteral("TRNI_PRECOLIQUIDO"),
            QStringLiteral("TRNI_QTDEITEMAPROVADA")});
  preenche(DBGrid2, linhas,
           {QStringLiteral("TRNI_CODIGOBARRAS"), QStringLiteral("DESCRICAO"), QStringLiteral("TRNI_QTDEITEMAPROVADA"),
            QStringLiteral("TRNI_PRECOBRUTO"), QStringLiteral("TRNI_DESCONTO"), QStringLiteral("TRNI_PRECOLIQUIDO"),
            QStringLiteral("TRNI_VLRLOJA")});
}

void TFTrnCentre::BtnPesquisarClick() {
  const QDate data = QDate::fromString(Edt_PedData->text(), QStringLiteral("dd/MM/yyyy"));
  if (!data.isValid()) {
    ::funcoes::MensagemSistema(QStringLiteral("Data inválida!"));
    Edt_PedData->setFocus();
    throw vd::SilentAbort();
  }
  PAguarde->setText(QStringLiteral("Efetuando pesquisa aguarde..."));
  PAguarde->show();
  // Paints the waiting label now, because the query below holds this thread until it ends.
  QApplication::processEvents();
  // Pending means effected but neither confirmed nor annulled (F). Transactions that never reached
  // the effect are not found by any of the three choices.
  const QString status = RbPendente->isChecked()    ? QStringLiteral("F")
                         : RbCancelado->isChecked() ? QStringLiteral("N")
                                                    : QStringLiteral("C");
  std::vector<Row> linhas;
  try {
    // One line for each product, so a transaction with three products appears three times.
    // Confirming or annulling from any of these lines acts on the whole transaction.
    linhas = venda_.db().select(
        QStringLiteral("SELECT TRNPREAUTITEM.*, PRO_DESCRICAO AS DESCPRODUTO, case TRN_STATUS when 'N' then 'Anulado' "
                       "when 'C' then 'Confirmado' when 'F' then 'Pendente' else 'Desconhecido' end as Status FROM "
                       "TRNPREAUTITEM INNER JOIN TRNPREAUT ON TRN_EMPRESA = TRNI_EMPRESA AND TRN_NSU = TRNI_NSU INNER "
                       "JOIN PRODUTO ON PRO_EMPRESA = TRNI_EMPRESA AND PRO_CODIGO = TRNI_PRODUTO WHERE TRNI_EMPRESA = "
                       ":EMP AND TRNI_DATA BETWEEN :DATAI AND :DATAF AND TRN_STATUS = :STATUS order by TRNI_EMPRESA, "
                       "TRNI_DATA "),
        {{QStringLiteral("EMP"), venda_.sessao().Empresa},
         {QStringLiteral("DATAI"), data},
         {QStringLiteral("DATAF"), data},
         {QStringLiteral("STATUS"), status}});
  } catch (const std::exception&) {
    // The list stays empty; the search is told below like one without result.
  }
  preenche(DBGrid3, linhas,
           {QStringLiteral("TRNI_NSU"), QStringLiteral("TRNI_NSUADMIN"), QStringLiteral("TRNI_DATA"),
            QStringLiteral("TRNI_HORA"), QStringLiteral("TRNI_CODIGOBARRAS"), QStringLiteral("DESCPRODUTO"),
            QStringLiteral("TRNI_QTDE"), QStringLiteral("TRNI_PRECOBRUTO"), QStringLiteral("TRNI_PRECOLIQUIDO"),
            QStringLiteral("TRNI_QTDEAPROVADA"), QStringLiteral("TRNI_QTDEITEMAPROVADA"),
            QStringLiteral("TRNI_DESCONTO"), QStringLiteral("TRNI_VLRLOJA"), QStringLiteral("STATUS")});
  if (linhas.empty())
    vd::messageBox(QStringLiteral("Nenhum registro encontrado com estes filtros, verifique!"), vd::applicationTitle(),
                   vd::BoxIcon::Information);
  // With a first row current, confirming and annulling work without the operator having to choose
  // one.
  if (!linhas.empty()) DBGrid3->setCurrentCell(0, 0);
  PAguarde->hide();
}

void TFTrnCentre::BtnConfirmClick() {
  confirmaOuAnula(true);
}

void TFTrnCentre::BtnCancelClick() {
  confirmaOuAnula(false);
}

// Confirms or annuls the transaction of the current row. Permission, a selected row, the
// operator's agreement and the stored status are checked in that order before anything is sent.
void TFTrnCentre::confirmaOuAnula(bool confirma) {
  if (!::funcoes::TemPermissao(venda_.sessao().UsuarioLogado,
                               confirma ? QStringLiteral("4.19.02.014") : QStringLiteral("4.19.02.015"))) {
    vd::messageBox(confirma ? QStringLiteral("Usuário sem Permissão para confirmar transação!")
                            : QStringLiteral("Usuário sem Permissão para anular transação!"),
                   QStringLiteral("VENDRINO - Venda Balcão"), vd::BoxIcon::Warning);
    return;
  }
  const int linha = DBGrid3->currentRow();
  if (DBGrid3->rowCount() == 0 || linha < 0) return;
  if (!::funcoes::PerguntaSimNao(vd::applicationTitle(),
                                 confirma ? QStringLiteral("Você tem certeza que deseja confirmar está transação?")
                                          : QStringLiteral("Você tem certeza que deseja anular está transação?")))
    return;
  const QString nsu = DBGrid3->item(linha, 0)->text(), nsuAdmin = DBGrid3->item(linha, 1)->text();
  // The status is read from the database, not from the grid, which may be older. The grid isn't
  // searched again after a confirmation or annulment, so this also stops a second attempt on the
  // same row.
  const auto trn = venda_.db().selectFirst(
      QStringLiteral("TRN_STATUS"), QStringLiteral("FROM TRNPREAUT WHERE TRN_EMPRESA = :E AND TRN_NSU = :N"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("N"), nsu}});
  const QString status = trn ? texto(*trn, "TRN_STATUS") : QString();
  // A confirmation is refused for a confirmed or annulled transaction, an annulment just for an
  // annulled one. A confirmed transaction can therefore still be annulled.
  if (confirma && status == u"C")
    return avisa(QStringLiteral("Está transação já está confirmada não é possível confirmar novamente!"));
  if (status == u"N")
    return avisa(confirma ? QStringLiteral("Está transação já está anulada não é possível confirma-la!")
                          : QStringLiteral("Está transação já está anulada não é possível anular novamente!"));
  PAguarde->setText(confirma ? QStringLiteral("Enviando mensagem de efetivação da transação!")
                             : QStringLiteral("Enviando mensagem de anulação da transação!"));
  PAguarde->show();
  QApplication::processEvents();
  // Confirming a transaction with status "C" has already been refused above, so a failure with
  // that status can come only from an annulment. That is why the status is written back without
  // testing which operation ran.
  const bool feito = confirma ? EnviaConfirmacaoTransacao(venda_, nsu) : EnviaAnulacaoTransacao(venda_, nsu);
  // A confirmed transaction whose annulment was refused is still confirmed, not pending.
  if (!feito && status == u"C")
    venda_.db().atualiza(QStringLiteral("TRNPREAUT"), {{QStringLiteral("TRN_STATUS"), status}},
                         {{QStringLiteral("TRN_EMPRESA"), venda_.sessao().Empresa}, {QStringLiteral("TRN_NSU"), nsu}});
  PAguarde->hide();
  // A refused annulment (or a confirmation the client never saw) was told and ends here, with no audit row.
  if (!feito) return;
  const QDateTime agora = vd::clock().now();
  // The operation is logged when the sale form has its recording object; without it the success is
  // still told.
  if (venda_.gravacao)
    venda_.gravacao->LogOperacao(
        venda_, QString(), QString(),
        (confirma ? QStringLiteral("Confirmação da transação pelo TRNCENTRE feito pelo usuário : ")
                  : QStringLiteral("Anulação da transação pelo TRNCENTRE feito pelo usuário : ")) +
            venda_.sessao().UsuarioLogado + QStringLiteral(" Dia: ") +
            dataVenda().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Hora: ") +
            agora.time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" NSU: ") + nsu +
            QStringLiteral(" NSU Administradora: ") + nsuAdmin,
        kModuloManutencao);
  ::funcoes::MensagemSistema(confirma ? QStringLiteral("Confirmação da transação efetuada com sucesso!")
                                      : QStringLiteral("Anulação da transação efetuada com sucesso!"));
}

// Leaves the sale form ready for the next entry, in the product field when the sale works with the
// Transaction Centre and in the customer field otherwise. The result is mrCancel, while a close
// asked by the operations through fecha gives mrOk.
void TFTrnCentre::SairClick() {
  if (venda_.sale.HabilitaTrnCentre) {
    venda_.TrataCabecalho(QStringLiteral("PRODUTO"));
    venda_.VPedvi_Produto->setFocus();
  } else {
    venda_.TrataCabecalho(QStringLiteral("CLIENTE"));
    venda_.VPedv_Cliente->setFocus();
  }
  done(vd::mrCancel);
}

void TFTrnCentre::mensagem(const QString& t) {
  PMensagem->setText(t);
}

void TFTrnCentre::total(const QString& t, bool recuperados) {
  (recuperados ? PTotalRecup : PTotal)->setText(t);
}

void TFTrnCentre::pedeCartao() {
  // Showing the page also empties the card number and, on a workstation with a pin pad, reads the
  // card again.
  mostraSo(TabCartao);
  Edt_NCartao->setFocus();
}

void TFTrnCentre::escondeAguarde() {
  PAguarde->hide();
}

void TFTrnCentre::fecha() {
  // Stopped before closing, so no tick can start handling a reply while the dialog is ending.
  for (auto* t : {Timer1, Timer2, Timer3}) t->stop();
  done(vd::mrOk);
}

// Runs the screen modally for one payment. If the operator leaves without paying, the outcome
// keeps its initial value, not approved and without voucher lines, so the caller needs no separate
// test for a cancelled screen.
trncentre::Pagamento PagamentoTrnCentre(TFVendaRiziza& venda, const QString& documento, Currency valor) {
  vd::inputGate().unblock();
  TFTrnCentre tela(venda, TFTrnCentre::Modo::Pagamento, false, documento, valor);
  vd::dialogHost().exec(tela);
  return tela.pagamento;
}

void RegistraTrnCentre(TFVendaRiziza& venda) {
  // The screen is made when it is opened, not when it is registered, so each opening works out a
  // fresh transaction number and reads the operators again. The lambdas hold the sale form by
  // reference.
  venda.telas.registra(QStringLiteral("TFTrnCentre"), [&venda] {
    TFTrnCentre tela(venda, TFTrnCentre::Modo::PreAutorizacao, true);
    vd::dialogHost().exec(tela);
  });
  venda.telas.registra(QStringLiteral("TrnCentreRecuperacao"), [&venda] {
    // The transaction of the sale is the one retrieved now.
    auto& s = venda.sale;
    // Cleared before the screen opens because enviaRecuperacao sets the number only after finding
    // a stored transaction. If the operator leaves without one, the sale keeps no number, voucher
    // or subsidy from an earlier transaction.
    s.NsuTrnCentre.clear();
    s.TrnAnulada = s.ComprovanteTCPendente = false;
    s.CupomEfetivacaoTrn.clear();
    s.ValorSubsidio = 0;
    vd::inputGate().unblock();
    TFTrnCentre tela(venda, TFTrnCentre::Modo::Recuperacao, false);
    vd::dialogHost().exec(tela);
  });
}

}  // namespace riziza
