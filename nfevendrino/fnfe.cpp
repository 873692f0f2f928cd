/*
 * Runs the NF-e window, taking the operator from the TXT generation through XML, signature and
 * transmission, and on to the operations, certificate, e-mail and report pages. The buttons hand
 * the work to the shared EmissorNFe and its fluxo; this class decides which tabs and buttons can
 * be reached and what happens after each outcome. FormShow must succeed before the pages are used,
 * since it fills the inner tabs. Tab changes and focus changes both start handlers, so the flags
 * montando_, entrando_, gerando_ and emTransmissao_ keep the program's own moves from starting
 * them again. Most ways out of the program go through encerra, often delayed by Timer1.
 */
#include "nfevendrino/fnfe.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "nfe/document/ws/nfewebservices.h"
#include "nfevendrino/certificado.h"
#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/consultasefaz.h"
#include "nfevendrino/danfe.h"
#include "nfevendrino/fcancelamentonfe.h"
#include "nfevendrino/fcartacorrecaoeletronica.h"
#include "nfevendrino/fenvianfe.h"
#include "nfevendrino/fexportaxml.h"
#include "nfevendrino/filial.h"
#include "nfevendrino/finutilizar.h"
#include "nfevendrino/grupodanfe.h"
#include "nfevendrino/pagcertificado.h"
#include "nfevendrino/paginaemail.h"
#include "nfevendrino/paginaoperacoes.h"
#include "nfevendrino/paginarelatorio.h"
#include "nfevendrino/utilitarios.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace nfevendrino {

namespace {

// Pages shown, hidden or chosen by the program do not run the operator's page handlers.
class Silencio {
 public:
  // Saves the earlier value instead of assuming false, so guards can be nested: within FormShow
  // montando_ is already true, and an inner guard that ends restores true, not false.
  explicit Silencio(bool& montando) : montando_(montando), antes_(montando) { montando_ = true; }
  ~Silencio() { montando_ = antes_; }

 private:
  bool& montando_;
  bool antes_;
};

}  // namespace

// Builds the controls and wires them once. The inner tabs are not added here but in FormShow,
// because they depend on the invoice type that the start arguments give.
TFNFe::TFNFe(EmissorNFe& emissor, QWidget* parent) : QWidget(parent), Impressoras(emissor.componente), e_(emissor) {
  setObjectName(QStringLiteral("FNFe"));
  setWindowTitle(QStringLiteral("[001138] VENDRINO - Nota Fiscal Eletrônica"));
  auto* layout = new QVBoxLayout(this);
  PageControl2 = nomeado(new QTabWidget(this), "PageControl2");
  layout->addWidget(PageControl2);

  TGeracao = nomeado(new QWidget, "TGeracao");
  auto* form = new QFormLayout;
  PNumNota = nomeado(new QLabel(TGeracao), "PNumNota");
  NFe_caminho = nomeado(new QLineEdit(TGeracao), "NFe_caminho");
  Edt_versao = nomeado(new QLineEdit(TGeracao), "Edt_versao");
  // Qt makes radio buttons exclusive among those with the same parent. Environment and emission
  // form therefore each need a container widget of their own; in a common one, choosing
  // "Homologação" would uncheck "Normal".
  auto* grupoAmbiente = new QWidget(TGeracao);
  Rdb_ambproduc = nomeado(new QRadioButton(QStringLiteral("Produção"), grupoAmbiente), "Rdb_ambproduc");
  Rdb_ambhomol = nomeado(new QRadioButton(QStringLiteral("Homologação"), grupoAmbiente), "Rdb_ambhomol");
  auto* ambiente = new QHBoxLayout(grupoAmbiente);
  ambiente->setContentsMargins(0, 0, 0, 0);
  ambiente->addWidget(Rdb_ambproduc);
  ambiente->addWidget(Rdb_ambhomol);
  auto* grupoEmissao = new QWidget(TGeracao);
  Rdb_Eminormal = nomeado(new QRadioButton(QStringLiteral("Normal"), grupoEmissao), "Rdb_Eminormal");
  Rdb_Emiconti = nomeado(new QRadioButton(QStringLiteral("Contingência"), grupoEmissao), "Rdb_Emiconti");
  Rdb_OffLine = nomeado(new QRadioButton(QStringLiteral("Off-line"), grupoEmissao), "Rdb_OffLine");
  Rdb_EmiDPEC = nomeado(new QRadioButton(QStringLiteral("DPEC"), grupoEmissao), "Rdb_EmiDPEC");
  Rdb_EmiSCAN = nomeado(new QRadioButton(QStringLiteral("SCAN"), grupoEmissao), "Rdb_EmiSCAN");
  // Checked before the toggled handlers are connected, so this default does not write
  // e_.opcoes.modo.
  Rdb_Eminormal->setChecked(true);
  auto* emissao = new QHBoxLayout(grupoEmissao);
  emissao->setContentsMargins(0, 0, 0, 0);
  const std::pair<QRadioButton*, ModoEmissao> modos[] = {{Rdb_Eminormal, ModoEmissao::Normal},
                                                         {Rdb_Emiconti, ModoEmissao::Contingencia},
                                                         {Rdb_OffLine, ModoEmissao::OffLine},
                                                         {Rdb_EmiDPEC, ModoEmissao::DPEC},
                                                         {Rdb_EmiSCAN, ModoEmissao::SCAN}};
  for (const auto& [botao, modo] : modos) {
    emissao->addWidget(botao);
    // toggled also fires when code checks a button, which fcnValidaStatusService relies on to
    // change the mode. A change fires it twice, once for the button being unchecked, hence the
    // test on marcado.
    connect(botao, &QRadioButton::toggled, this, [this, modo = modo](bool marcado) {
      if (marcado) e_.opcoes.modo = modo;
    });
  }
  form->addRow(QStringLiteral("Nota Fiscal"), PNumNota);
  form->addRow(QStringLiteral("Caminho"), NFe_caminho);
  form->addRow(QStringLiteral("Versão"), Edt_versao);
  form->addRow(QStringLiteral("Ambiente"), grupoAmbiente);
  form->addRow(QStringLiteral("Forma de Emissão"), grupoEmissao);
  BtnGerar = nomeado(new QPushButton(QStringLiteral("Gerar NFe"), TGeracao), "BtnGerar");
  Spd_IniciaEmissor = nomeado(new QPushButton(QStringLiteral("Iniciar Emissor NF-e"), TGeracao), "Spd_IniciaEmissor");
  Merros = nomeado(new QPlainTextEdit(TGeracao), "Merros");
  Merros->setReadOnly(true);
  auto* pagina = new QVBoxLayout(TGeracao);
  pagina->addLayout(form);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(BtnGerar);
  botoes->addWidget(Spd_IniciaEmissor);
  botoes->addStretch();
  pagina->addLayout(botoes);
  pagina->addWidget(Merros);

  TbNotaFiscEletronica = nomeado(new QWidget, "TbNotaFiscEletronica");
  PageControl1 = nomeado(new QTabWidget(TbNotaFiscEletronica), "PageControl1");
  auto* interna = new QVBoxLayout(TbNotaFiscEletronica);
  interna->addWidget(PageControl1);
  TabNFe = nomeado(new QWidget, "TabNFe");
  BtnGerarxml = nomeado(new QPushButton(QStringLiteral("Gerar XML"), TabNFe), "BtnGerarxml");
  BtnValidarAssinar = nomeado(new QPushButton(QStringLiteral("Validar / Assinar"), TabNFe), "BtnValidarAssinar");
  BtnTransmitir = nomeado(new QPushButton(QStringLiteral("Transmitir/Impressão"), TabNFe), "BtnTransmitir");
  // The steps are opened one at a time: each handler enables the next button once its own work has
  // succeeded.
  for (QPushButton* b : {BtnGerarxml, BtnValidarAssinar, BtnTransmitir}) b->setEnabled(false);
  PTransmissao = nomeado(new QLabel(TabNFe), "PTransmissao");
  LblAguarde = nomeado(new QLabel(QStringLiteral("Aguarde Por Favor - Nota Fiscal Sendo Transmitida..."), TabNFe),
                       "LblAguarde");
  LblDicaImpressao = nomeado(new QLabel(QStringLiteral("Caso não esteja visualizando a opção para impressão utilize "
                                                       "as teclas [Alt + TAB], Até chegar \r\nao Emissor ou utilize "
                                                       "a opção de Reempreensão em Operações."),
                                        TabNFe),
                             "LblDicaImpressao");
  for (QLabel* l : {PTransmissao, LblAguarde, LblDicaImpressao}) l->hide();
  MemoResp = nomeado(new QPlainTextEdit(TabNFe), "MemoResp");
  MemoResp->setReadOnly(true);
  auto* nfePagina = new QVBoxLayout(TabNFe);
  auto* etapas = new QHBoxLayout;
  etapas->addWidget(BtnGerarxml);
  etapas->addWidget(BtnValidarAssinar);
  etapas->addWidget(BtnTransmitir);
  etapas->addStretch();
  nfePagina->addLayout(etapas);
  nfePagina->addWidget(MemoResp);
  nfePagina->addWidget(PTransmissao);
  nfePagina->addWidget(LblAguarde);
  nfePagina->addWidget(LblDicaImpressao);
  nfePagina->addStretch();
  PageControl2->addTab(TGeracao, QStringLiteral("Geração"));
  PageControl2->addTab(TbNotaFiscEletronica, QStringLiteral("Nota Fiscal Eletrônica"));

  connect(BtnGerar, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnGerarClick(); }); });
  connect(Spd_IniciaEmissor, &QPushButton::clicked, this,
          [this] { vd::runGuarded([this] { Spd_IniciaEmissorClick(); }); });
  connect(BtnGerarxml, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnGerarxmlClick(); }); });
  connect(BtnValidarAssinar, &QPushButton::clicked, this,
          [this] { vd::runGuarded([this] { BtnValidarAssinarClick(); }); });
  connect(BtnTransmitir, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnTransmitirClick(); }); });
  // The signal covers the whole application, so focoMudou itself drops widgets that belong to
  // other windows.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) { focoMudou(agora); });
  Timer1 = nomeado(new QTimer(this), "Timer1");
  // One shot after 100 ms: a handler that calls start() can still return and finish its work
  // before encerra closes the window.
  Timer1->setSingleShot(true);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { encerra(); });
  TCertificado = new PaginaCertificado(e_, e_.componente);
  TCertificado->irParaOperacoes = [this] { mostraPagina(Operacoes); };
  // setChecked does not emit clicked, so the environment has to be applied explicitly after the
  // button is set.
  TCertificado->aoMudarAmbiente = [this](bool producao) {
    (producao ? Rdb_ambproduc : Rdb_ambhomol)->setChecked(true);
    aplicaAmbiente(producao);
  };
  TEmail = new PaginaEmail(e_);
  // Connected after the two outer tabs are in place, because adding the first tab already emits
  // currentChanged.
  connect(PageControl2, &QTabWidget::currentChanged, this,
          [this] { vd::runGuarded([this] { PageControl2Change(); }); });
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this] { vd::runGuarded([this] { PageControl1Change(); }); });
  // clicked, unlike toggled, comes only from the operator or click(), so FormShow can set these
  // buttons without applying the environment again.
  connect(Rdb_ambproduc, &QRadioButton::clicked, this, [this] { aplicaAmbiente(true); });
  connect(Rdb_ambhomol, &QRadioButton::clicked, this, [this] { aplicaAmbiente(false); });
  // The status query of the generation switches the emission form on this page.
  e_.validaStatusServico = [this] { fcnValidaStatusService(true); };
  // Called by the component as its state changes, also in the middle of a request, so the status
  // window can follow the work.
  e_.componente.OnStatusChange = [this] { OrbeNFe1StatusChange(); };
}

// The status window is made at the first status that has a text and reused afterwards. A status
// without a text leaves the window as it is, and stParado hides it.
void TFNFe::OrbeNFe1StatusChange() {
  const vd::nfe::TStatusNFe status = e_.componente.Status();
  if (status == vd::nfe::stParado) {
    if (frmStatus) frmStatus->hide();
  } else if (const QString texto = TextoStatusNFe(status, e_.argumentos.TipoNota); !texto.isEmpty()) {
    if (!frmStatus) frmStatus = std::make_unique<TfrmStatus>();
    frmStatus->lblStatus->setText(texto);
    frmStatus->show();
    frmStatus->raise();
  }
  // The window stays painted while the request blocks this thread; the operator's clicks wait for its end.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The environment shows in three places: the options, the certificate page and the window title.
// Change it through here so that they stay in agreement.
void TFNFe::aplicaAmbiente(bool producao) {
  e_.opcoes.producao = producao;
  TCertificado->MostraAmbiente(producao);
  setWindowTitle(e_.titulo());
}

// Both callbacks capture this, while e_ is only a reference to an object owned elsewhere. They are
// removed so that the emitter cannot call into a destroyed form.
TFNFe::~TFNFe() {
  e_.validaStatusServico = nullptr;
  e_.componente.OnStatusChange = nullptr;
}

// Puts the loaded options on the page and rebuilds the inner tabs. False means that prepara
// failed, and then no control has been touched. The order matters: tabs first, then their texts
// and visibility, then the page to open.
bool TFNFe::FormShow() {
  if (!e_.prepara()) return false;
  // Allows the automatic start of a simplified NFC-e once more for this showing; NFe_caminhoEnter
  // sets it when it uses that start.
  geradoAoMostrar_ = false;
  PNumNota->setText(e_.argumentos.NumeroNota.trimmed());
  NFe_caminho->setText(e_.opcoes.pastaTXT);
  Edt_versao->setText(e_.opcoes.versao);
  (e_.opcoes.producao ? Rdb_ambproduc : Rdb_ambhomol)->setChecked(true);
  Rdb_OffLine->setEnabled(e_.argumentos.TipoNota == u"NC");
  TCertificado->MostraAmbiente(e_.opcoes.producao);
  setWindowTitle(e_.titulo());
  // Held until the end of the method, since clearing, adding and choosing tabs all emit
  // currentChanged and would run the operator's handlers on a half-built form.
  montando_ = true;
  // QTabWidget::clear removes the tabs but does not delete their pages, so the same widgets can be
  // added again below on a second showing.
  PageControl1->clear();
  // Made once and kept, so its callbacks are set a single time. They lead the page's actions back
  // to this form, which tests the rights and opens the dialogs.
  if (!Operacoes) {
    Operacoes = new PaginaOperacoes(e_, e_.componente, this);
    Operacoes->aoCancelar = [this](const QString& numero) { BtnCancelamentoClick(numero); };
    Operacoes->aoInutilizar = [this](const QString&) { Btn_InutilizarClick(); };
    Operacoes->aoCartaCorrecao = [this](const QString& numero) { CartaCorrecaoClick(numero); };
    Operacoes->aoReimprimir = [this](const QString& numero) { Reimprimir(e_, Impressoras, numero); };
    Operacoes->aoEnviarEmail = [this](const QString& numero) { BtnEmailClick(numero); };
    Operacoes->aoExportarXML = [this](const QString&) { BTExportarXMLClick(); };
    Operacoes->aoExportarFilial = [this](const QString& numero) { ExportarFilialClick(numero); };
  }
  PageControl1->addTab(TabNFe, QStringLiteral("&NFe"));
  PageControl1->addTab(Operacoes, QStringLiteral("&Operações"));
  PageControl1->addTab(TCertificado, QStringLiteral("Conf. &Certificado / Danfe"));
  PageControl1->addTab(TEmail, QStringLiteral("Conf. &Email"));
  // The report page exists only after a start with "NF". For other types RelGerencial may be null,
  // which is why the code using it tests the pointer.
  if (e_.argumentos.TipoNota == u"NF") {
    if (!RelGerencial) RelGerencial = new PaginaRelatorio(e_, this);
    PageControl1->addTab(RelGerencial, QStringLiteral("Relatório Gerencial"));
  }
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
  setWindowTitle(e_.titulo());
  mostraDanfe();
  const bool emite = emitePeloPrograma();
  // The button for the external issuer is offered when the program does not issue by itself; in
  // that case mostraEtapasNFe below hides the issuing page too.
  Spd_IniciaEmissor->setVisible(!emite);
  HabilitaPaletas(e_.argumentos.NumeroNota);
  if (e_.modoGestao()) {
    mostraPagina(Operacoes);
  } else {
    mostraEtapasNFe(emite);
    mostraPagina(TGeracao);
    // The generation page opens on its folder, whose entry starts a simplified NFC-e by itself.
    NFe_caminho->setFocus();
  }
  montando_ = false;
  return true;
}

// With a number, say "123", the generation tab and TabNFe are shown while Operacoes and the report
// are hidden; with a blank one it is the reverse. The certificate and e-mail pages are shown in
// both cases.
void TFNFe::HabilitaPaletas(const QString& numeroNota) {
  Silencio s(montando_);
  const bool comNota = !numeroNota.trimmed().isEmpty();
  PageControl2->setTabVisible(PageControl2->indexOf(TGeracao), comNota);
  mostraAbaInterna(TabNFe, comNota);
  mostraAbaInterna(Operacoes, !comNota);
  mostraAbaInterna(RelGerencial, !comNota);
  mostraAbaInterna(TCertificado, true);
  mostraAbaInterna(TEmail, true);
}

// Accepts a null page or one that was not added: indexOf gives -1 for the latter, and nothing
// happens. This lets callers loop over paginasInternas, whose report page may be null.
void TFNFe::mostraAbaInterna(QWidget* pagina, bool visivel) {
  Silencio s(montando_);
  if (const int i = pagina ? PageControl1->indexOf(pagina) : -1; i >= 0) PageControl1->setTabVisible(i, visivel);
}

QList<QWidget*> TFNFe::paginasInternas() const {
  return {TabNFe, Operacoes, TCertificado, TEmail, RelGerencial};
}

// Leaves a single inner page reachable, used to hold the operator on a missing setting. The others
// come back when BtnGerarClick shows them all, or singly through mostraPagina.
void TFNFe::deixaSo(QWidget* pagina) {
  for (QWidget* p : paginasInternas()) mostraAbaInterna(p, p == pagina);
}

bool TFNFe::abaInternaVisivel(QWidget* pagina) const {
  const int i = pagina ? PageControl1->indexOf(pagina) : -1;
  return i >= 0 && PageControl1->isTabVisible(i);
}

// Moves to a page without running the tab-change handlers, so a caller that needs what those
// handlers do must call it itself. For an inner page the outer one has to be shown and chosen too.
// A page that was never added changes nothing.
void TFNFe::mostraPagina(QWidget* pagina) {
  if (!pagina) return;
  Silencio s(montando_);
  // A page the program leads to is offered, with its outer page.
  if (pagina == TGeracao || pagina == TbNotaFiscEletronica) {
    PageControl2->setTabVisible(PageControl2->indexOf(pagina), true);
    PageControl2->setCurrentWidget(pagina);
  } else if (PageControl1->indexOf(pagina) >= 0) {
    PageControl2->setTabVisible(PageControl2->indexOf(TbNotaFiscEletronica), true);
    PageControl2->setCurrentWidget(TbNotaFiscEletronica);
    mostraAbaInterna(pagina, true);
    PageControl1->setCurrentWidget(pagina);
  }
}

// The issuing page is only a frame, so its current inner tab is the answer; the generation page
// answers for itself.
QWidget* TFNFe::PaginaAtiva() const {
  QWidget* externa = PageControl2->currentWidget();
  return externa == TbNotaFiscEletronica ? PageControl1->currentWidget() : externa;
}

// Chooses the DANFE template and checks it before anything is printed. False also starts Timer1,
// so the program closes shortly afterwards; callers just stop.
bool TFNFe::confereRelatorioDANFE() {
  QComboBox* lista = TCertificado->Danfe->cbTipoRelatorio;
  QStringList relatorios;
  for (int i = 0; i < lista->count(); ++i) relatorios << lista->itemText(i);
  const QString tipo = e_.argumentos.TipoNota;
  QString nome = SelecionaRelatorioDANFEPadrao(tipo, relatorios, lista->currentText());
  if (tipo == u"NC") {
    // The NFC-e's model decides its template, whatever the operator chose.
    Impressoras.Param = LeParamNFCe(e_.pastaPrograma());
    nome = RelatorioNFCe(Impressoras.Param);
  }
  // A name that is not in the list leaves the operator's choice on screen, while the check below
  // still uses nome.
  if (const int i = lista->findText(nome); i >= 0) lista->setCurrentIndex(i);
  if (ConfereRelatorioDANFE(Impressoras.Relatorio, e_.pastaPrograma(), tipo, nome)) return true;
  Timer1->start();
  return false;
}

// Fills the settings group on the certificate page and the printers from the same e_.config, so
// what is shown and what is printed match. Without a change amount in the arguments, a zero
// Currency is passed.
void TFNFe::mostraDanfe() {
  const QString tipo = e_.argumentos.TipoNota;
  TCertificado->Danfe->Carrega(
      e_.config, CarregaRelatoriosDANFE(tipo, QDir(e_.pastaPrograma()).filePath(QStringLiteral("Report"))));
  AplicaConfiguracaoDanfe(Impressoras, e_.config, tipo, e_.argumentos.troco().value_or(vd::Currency()));
}

// Reads the company's settings again, completes the margins and then applies them. On false
// nothing was refreshed, and the callers end the program.
bool TFNFe::recarregaDanfe() {
  if (!e_.carregaConfiguracao(false)) return false;
  MargensPadrao(e_.config);
  mostraDanfe();
  return true;
}

bool TFNFe::temCertificado() const {
  return e_.conexao()
             .selectValue(QStringLiteral("SELECT COUNT(*) FROM CERTIFICADONFE WHERE CERT_EMPRESA = :E"),
                          {{"E", e_.argumentos.Empresa}})
             .toInt() > 0;
}

bool TFNFe::temConfiguracaoEmail() const {
  return QFile::exists(QDir(e_.pastaPrograma()).filePath(QStringLiteral("CONFIGEMAIL.TXT")));
}

// The operator on the outer pages: without an invoice there is nothing to generate; the issuing pages lead to
// the settings they still miss.
void TFNFe::PageControl2Change() {
  if (montando_) return;
  if (emitePeloPrograma()) {
    if (PageControl2->currentWidget() == TGeracao && e_.modoGestao()) {
      funcoes::MensagemSistema(QStringLiteral("Atenção! Permitido apenas para geração de Nota Fiscal Eletrônica."));
      // After this move the current page is TbNotaFiscEletronica, so the next test holds as well
      // and picks the inner page.
      mostraPagina(TbNotaFiscEletronica);
    }
    if (PageControl2->currentWidget() == TbNotaFiscEletronica) {
      const bool certificado = temCertificado();
      if (certificado && temConfiguracaoEmail()) {
        PageControl1->setEnabled(true);
        mostraPagina(e_.caminhoArquivoTXT.isEmpty() ? static_cast<QWidget*>(Operacoes) : TabNFe);
      } else {
        QWidget* unica = certificado ? static_cast<QWidget*>(TEmail) : TCertificado;
        deixaSo(unica);
        mostraPagina(unica);
      }
    }
  }
  // Without its steps the issuing page is not offered (a start without an invoice keeps its management pages).
  Silencio s(montando_);
  if (!e_.modoGestao() && !abaInternaVisivel(TabNFe))
    PageControl2->setTabVisible(PageControl2->indexOf(TbNotaFiscEletronica), false);
}

// The operator on the inner pages (nothing while a transmission runs): each management page under its right.
void TFNFe::PageControl1Change() {
  // Events are still processed during a transmission, so without the second flag a tab change
  // could reset the step buttons meanwhile.
  if (montando_ || emTransmissao_) return;
  QWidget* pagina = PageControl1->currentWidget();
  if (pagina == TabNFe) {
    // Coming to this page starts the steps over: all three are closed, and only "Gerar XML" opens
    // again, provided there is a TXT file and the invoice was not transmitted.
    for (QPushButton* b : {BtnGerarxml, BtnValidarAssinar, BtnTransmitir}) b->setEnabled(false);
    if (e_.caminhoArquivoTXT.isEmpty()) {
      mostraPagina(Operacoes);
      return;
    }
    // notaJaTransmitida has already shown the notice and moved to Operacoes, so there is nothing
    // left to do here.
    if (notaJaTransmitida()) return;
    BtnGerarxml->setEnabled(true);
  } else if (Operacoes && pagina == Operacoes) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02"))) return;
    Operacoes->EscolheOpcao(OpcaoBusca::CodigoNFe);
    // Where the installation keeps "NFe.ini", the reprint and the other prints of this page go out with the
    // DANFE settings as the company's file holds them now.
    if (QFile::exists(QDir(e_.pastaPrograma()).filePath(QStringLiteral("NFe.ini"))) && !recarregaDanfe()) encerra();
  } else if (RelGerencial && pagina == RelGerencial) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.05"))) return;
    RelGerencial->Entra();
  } else if (pagina == TCertificado) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.03"))) return;
    TCertificado->TCertificadoEnter();
    // The DANFE settings as the company's file holds them now, for the group and the next print.
    if (!recarregaDanfe()) encerra();  // no settings file to be had: the program ends after the notice
  } else if (pagina == TEmail) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.04"))) return;
    TEmail->Carrega();
  }
}

void TFNFe::BtnGerarClick() {
  // Its SEFAZ query lets events run: the folder edit getting the focus meanwhile starts nothing.
  const QScopedValueRollback<bool> guarda(gerando_, true);
  // The edits are copied into the options first because GerarNFe works from the options, not from
  // the controls.
  e_.opcoes.pastaTXT = NFe_caminho->text();
  e_.opcoes.versao = Edt_versao->text();
  // Every issuing and management page may be reached once a generation starts (the report not for an NFC-e).
  mostraEtapasNFe(true);
  // Undoes any earlier deixaSo. The report page appears here too if it exists; PageControl1Enter
  // hides it again for an NFC-e.
  for (QWidget* p : paginasInternas()) mostraAbaInterna(p, true);
  for (QPushButton* b : {BtnGerarxml, BtnValidarAssinar, BtnTransmitir}) b->setEnabled(false);
  auto g = e_.GerarNFe();
  if (!g) {
    // gerando_ is still true here, so giving the focus back to the folder does not start the
    // simplified generation again through NFe_caminhoEnter.
    NFe_caminho->setFocus();
    return;
  }
  Edt_versao->setText(g->opcoes.versao);
  Merros->setPlainText(g->Merros.join(u'\n'));
  // Re-armed with each generation, so the simplified flow offers the preview once for every new
  // document.
  PerguntaVisualizarDANFE = true;
  // With validation errors the operator stays on the generation page, where Merros lists them.
  if (g->QtdeErrosValidacao != 0) return;
  // Said "Não" outright, the TXT is the end product, for the government's own issuer.
  if (funcoes::ParametroIgual(QStringLiteral("4.18.286"), QStringLiteral("Não"))) {
    mostraEtapasNFe(false);
    mostraPagina(TGeracao);
    return;
  }
  mostraEtapasNFe(true);
  mostraPagina(TabNFe);
  // Called by hand because mostraPagina is silent. If the focus has moved and started it as well,
  // the guard entrando_ stops a nested run, and a second one finds the same state.
  PageControl1Enter();
}

// True only for an outright "Sim". BtnGerarClick tests the same parameter for "Não" instead, so
// with any other value a generation still goes on to the issuing page although this returns false.
bool TFNFe::emitePeloPrograma() const {
  return funcoes::ParametroIgual(QStringLiteral("4.18.286"), QStringLiteral("Sim"));
}

// Also enables PageControl1 again, whichever way the outer tab is set.
void TFNFe::mostraEtapasNFe(bool mostra) {
  Silencio s(montando_);
  PageControl2->setTabVisible(PageControl2->indexOf(TbNotaFiscEletronica), mostra);
  PageControl1->setEnabled(true);
}

// Read from the row at each call, because the fluxo changes the status between the steps; a copy
// kept in the form would be out of date after a signature or a transmission.
QString TFNFe::statusNFe() const {
  return e_.conexao()
      .selectValue(QStringLiteral("SELECT NF_STATUSNFE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND "
                                  "NF_TIPO = :T"),
                   {{"E", e_.argumentos.Empresa.trimmed()},
                    {"N", e_.argumentos.NumeroNota.trimmed()},
                    {"T", e_.argumentos.TipoNota}})
      .toString()
      .trimmed();
}

// "T", "I" and "C" are the same three statuses at which FluxoNFe::GerarXML refuses to read the TXT
// again, so the two tests must be kept alike. A true result means the operator was told and taken
// to Operacoes.
bool TFNFe::notaJaTransmitida() {
  const QString status = statusNFe();
  if (status != u"T" && status != u"I" && status != u"C") return false;
  funcoes::MensagemSistema(e_.argumentos.TipoNota == u"NC"
                               ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica já Transmitida!")
                               : QStringLiteral("Nota Fiscal Eletrônica já Transmitida!"));
  mostraPagina(Operacoes);
  return true;
}

// Checks what issuing needs, in a fixed order: DANFE template, e-mail settings, certificate, then
// whether the invoice was already sent. The first one that fails ends the run with false, usually
// on the page where it can be put right.
bool TFNFe::PageControl1Enter() {
  // Showing pages and setting the focus below can bring focoMudou back here, so a call made while
  // one is running leaves at once.
  if (emTransmissao_ || entrando_) return false;
  const QScopedValueRollback<bool> guarda(entrando_, true);
  if (!confereRelatorioDANFE()) return false;
  if (!temConfiguracaoEmail()) {
    // The text speaks of being redirected, so it is shown only when the operator was on the way to
    // the issuing page.
    if (abaInternaVisivel(TabNFe))
      funcoes::MensagemSistema(
          QStringLiteral("Configuração de e-mail para envio da NFe não encontrado, você foi "
                         "redirecionado para a tela de configuração.\rConfigure antes de "
                         "continuar!"));
    // With an invoice in hand the other pages are closed until the settings exist; in management
    // mode they stay reachable.
    if (!e_.modoGestao()) deixaSo(TEmail);
    mostraPagina(TEmail);
    TEmail->PedeConfiguracao();
    return false;
  }
  if (!LeCertificado(e_)) {
    if (abaInternaVisivel(TCertificado)) {
      deixaSo(TCertificado);
      mostraPagina(TCertificado);
      TCertificado->RbA1->setFocus();
    }
    return false;
  }
  if (e_.argumentos.TipoNota == u"NC") mostraAbaInterna(RelGerencial, false);
  if (e_.modoGestao()) return true;
  if (notaJaTransmitida()) return false;
  // The invoice generated goes on from "Gerar XML", unless it is signed already.
  if (e_.caminhoArquivoTXT.isEmpty() || !abaInternaVisivel(TabNFe)) return true;
  mostraPagina(TabNFe);
  // If "Validar / Assinar" is open, the XML has already been made, and making it again is not
  // offered.
  BtnGerarxml->setEnabled(!BtnValidarAssinar->isEnabled());
  // The focus alone may be enough to go on: focoMudou calls BtnGerarxmlEnter, which clicks the
  // button in simplified mode.
  if (BtnGerarxml->isEnabled()) BtnGerarxml->setFocus();
  return true;
}

void TFNFe::TbNotaFiscEletronicaEnter() {
  if (RelGerencial) RelGerencial->LimpaFiltros();
}

// The focus moving between the form's controls: a page control or page it comes into from outside runs its entry
// handler (the outer page's first), then the control its own. The focus coming back from a dialog enters nothing.
void TFNFe::focoMudou(QWidget* agora) {
  // When the application loses the focus, agora is null, and for a dialog it lies in another
  // window. Both leave ultimoFoco_ unchanged, so coming back to the same control is recognised
  // below as no move.
  if (!agora || agora->window() != this) return;
  QWidget* antes = ultimoFoco_;
  ultimoFoco_ = agora;
  if (antes == agora) return;
  // True when the new control lies inside the box and the previous one did not. From NFe_caminho
  // to BtnGerarxml both boxes are entered; from BtnGerarxml on to BtnValidarAssinar neither is.
  const auto entra = [&](QWidget* caixa) {
    return caixa->isAncestorOf(agora) && !(antes && caixa->isAncestorOf(antes));
  };
  if (entra(TbNotaFiscEletronica)) vd::runGuarded([this] { TbNotaFiscEletronicaEnter(); });
  // An entry handler may move the focus itself. That move has had its own call of this method, so
  // the rest of this one would act on a control that no longer has the focus.
  if (QApplication::focusWidget() != agora) return;
  if (entra(PageControl1)) vd::runGuarded([this] { PageControl1Enter(); });
  if (QApplication::focusWidget() != agora) return;
  if (agora == BtnGerarxml) vd::runGuarded([this] { BtnGerarxmlEnter(); });
  if (agora == NFe_caminho) vd::runGuarded([this] { NFe_caminhoEnter(); });
}

bool TFNFe::simplificado() const {
  return funcoes::ParametroIgual(QStringLiteral("4.18.462"), QStringLiteral("Sim"));
}

void TFNFe::NFe_caminhoEnter() {
  // Starts a generation by itself only for an NFC-e with a number in simplified mode, and once per
  // showing; later visits to the folder edit are ordinary edits.
  if (gerando_ || geradoAoMostrar_ || e_.argumentos.TipoNota != u"NC" || !e_.argumentos.temNumeroNota() ||
      !simplificado())
    return;
  // Set before the click, because the generation processes events and puts the focus back on this
  // edit when it fails.
  geradoAoMostrar_ = true;
  BtnGerar->click();
}

void TFNFe::BtnGerarxmlEnter() {
  // The test on BtnValidarAssinar keeps the focus from making the XML a second time when the flow
  // has already moved on to signing.
  if (BtnGerarxml->isEnabled() && !BtnValidarAssinar->isEnabled() && simplificado()) BtnGerarxml->click();
}

void TFNFe::BtnGerarxmlClick() {
  // The template chosen on the certificate page goes into the options before the XML is made, so
  // the later printing steps find the current choice there.
  e_.opcoes.relatorioDANFE = TCertificado->Danfe->cbTipoRelatorio->currentText();
  // False has several causes, such as a refused right or a cancelled justification. Only the
  // operator's answer in manutencao leads anywhere else; with Nenhuma the page stays as it is.
  if (!e_.GerarXML()) {
    // The invoice is in transmission, authorised or cancelled: looked after on the operations page, or the end.
    const auto manutencao = e_.fluxo ? e_.fluxo->manutencao : FluxoNFe::Manutencao::Nenhuma;
    if (manutencao == FluxoNFe::Manutencao::Operacoes) {
      mostraPagina(Operacoes);
      Operacoes->EscolheOpcao(OpcaoBusca::CodigoNFe);
    } else if (manutencao == FluxoNFe::Manutencao::Encerrar) {
      encerra();
    }
    return;
  }
  Merros->appendPlainText(e_.fluxo->ArquivoXML);
  // The XML as written, for the operator to look at before signing it.
  QFile xml(e_.fluxo->ArquivoXML);
  // If the file cannot be opened the box is emptied, so it does not go on showing the XML of an
  // earlier invoice.
  MemoResp->setPlainText(xml.open(QIODevice::ReadOnly) ? QString::fromUtf8(xml.readAll()) : QString());
  // The status is read once more, after the XML was made, so an invoice marked as sent in the
  // meantime is not offered for signing.
  const QString status = statusNFe();
  if (status == u"T" || status == u"I" || status == u"C") {
    if (funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                QStringLiteral("Nota Fiscal Eletronica Já Transmitita, Deseja Efetuar Manutenção "
                                               "Dessa NFe?!"))) {
      mostraPagina(Operacoes);
    } else {
      e_.componente.NotasFiscais().Clear();
      encerra();
    }
    return;
  }
  if (simplificado()) {
    // Must come before click(), which does nothing on a disabled button.
    BtnValidarAssinar->setEnabled(true);
    BtnValidarAssinar->click();
    return;
  }
  // A "Não" leaves signing closed and "Gerar XML" open, so the XML can be made again.
  if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                               QStringLiteral("XML Criado Com Sucesso. Deseja Validar e Assinar o Arquivo Gerado?")))
    return;
  BtnValidarAssinar->setEnabled(true);
  BtnValidarAssinar->setFocus();
}

// A failure of the component (certificate, signature, schema) is its message; the invoice row stays as it was.
void TFNFe::BtnValidarAssinarClick() {
  // Closed before signing starts and not opened again on a failure: the existing XML can be
  // validated again, since this step's own button stays enabled until it succeeds.
  BtnGerarxml->setEnabled(false);
  try {
    e_.fluxo->ValidarAssinar();
  } catch (const std::exception& e) {
    funcoes::MensagemSistema(QString::fromUtf8(e.what()));
    return;
  }
  BtnValidarAssinar->setEnabled(false);
  const bool nfce = e_.argumentos.TipoNota == u"NC";
  const QString previa = QStringLiteral("Deseja visualizar o DANFE antes da transmissão?");
  // Contingência and Off-line end here without opening "Transmitir". For an NFC-e the PDF and the
  // extra copy question are asked for and the program closes afterwards; for an NF-e it only
  // prints and the window stays open.
  if (e_.opcoes.modo == ModoEmissao::Contingencia || e_.opcoes.modo == ModoEmissao::OffLine) {
    // No transmission: the document is printed now; an NFC-e waits, printed, to be sent later.
    imprimeDanfe(nfce, nfce);
    if (nfce) Timer1->start();
    return;
  }
  if (simplificado()) {
    // The flag is lowered for an NFC-e too, though only an NF-e is asked, and it stays down until
    // the next generation. Signing the same document again therefore does not repeat the question.
    if (PerguntaVisualizarDANFE) {
      PerguntaVisualizarDANFE = false;
      if (!nfce && funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), previa)) visualizaDanfe();
    }
    BtnTransmitir->setEnabled(true);
    if (nfce)
      BtnTransmitir->click();
    else
      BtnTransmitir->setFocus();  // the operator confirms an NF-e's transmission
    return;
  }
  if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                               nfce ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica validada com sucesso. "
                                                     "Deseja transmiti-la?")
                                    : QStringLiteral("Nota fiscal eletrônica validada com sucesso. Deseja "
                                                     "transmiti-la?")))
    return;
  if (funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), previa)) visualizaDanfe();
  BtnTransmitir->setEnabled(true);
  BtnTransmitir->setFocus();
}

// The document loaded in the component on the type's printers; a failed print is told and changes nothing.
void TFNFe::imprimeDanfe(bool gravaPDF, bool perguntaVia) {
  // Without prepared printers nothing is printed, and the caller goes on as it would after a
  // print.
  if (!PreparaImpressoras(e_, Impressoras)) return;
  try {
    if (e_.argumentos.TipoNota == u"NC")
      ImprimirNFCe(Impressoras, gravaPDF, perguntaVia);
    else
      ImprimirNF(Impressoras.Relatorio, gravaPDF);
  } catch (const std::exception& ex) {
    funcoes::MensagemSistema(QString::fromUtf8(ex.what()));
  }
}

void TFNFe::visualizaDanfe() {
  try {
    VisualizarDANFE(e_, Impressoras);
  } catch (const std::exception& ex) {
    funcoes::MensagemSistema(QString::fromUtf8(ex.what()));
  }
}

void TFNFe::BtnTransmitirClick() {
  // Closed before events are processed, so no step can be started a second time while the request
  // runs.
  for (QPushButton* b : {BtnValidarAssinar, BtnTransmitir, BtnGerarxml}) b->setEnabled(false);
  PTransmissao->setText(QStringLiteral("Transmitindo. . . aguarde por favor"));
  PTransmissao->show();
  LblAguarde->show();
  // Transmitir blocks this thread, so the panel has to be painted now; user input is left waiting.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Once authorised: the notice goes, the panel follows the records and the print, the hint stays with it.
  e_.fluxo->Andamento = [this](const QString& texto) {
    LblAguarde->hide();
    PTransmissao->setText(texto);
    LblDicaImpressao->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // Gone once the road is over (before the e-mail is offered), also when it fails.
  struct Painel {
    TFNFe& f;
    // May run more than once, and normally does: by hand right after Transmitir, then again from
    // the destructor. Clearing Andamento also keeps later steps from bringing the panel back.
    void esconde() {
      f.e_.fluxo->Andamento = nullptr;
      for (QLabel* l : {f.PTransmissao, f.LblAguarde, f.LblDicaImpressao}) l->hide();
    }
    ~Painel() { esconde(); }
  } painel{*this};
  // Raised before the transmission, because its event processing could otherwise let the page
  // handlers reset buttons or change pages.
  emTransmissao_ = true;
  // An authorised invoice is printed right away on the printers its settings name.
  if (PreparaImpressoras(e_, Impressoras)) {
    // Sets the pointer that FluxoNFe tests for this invoice type. If the printers could not be
    // prepared it is not set here, and preparing them is no condition for transmitting.
    if (e_.argumentos.TipoNota == u"NC")
      e_.fluxo->ImpressorasNFCe = &Impressoras;
    else
      e_.fluxo->Danfe = &Impressoras.Relatorio;
  }
  const bool autorizada = e_.fluxo->Transmitir();
  painel.esconde();
  if (!autorizada) {
    funcoes::MensagemSistema(e_.fluxo->Mensagem);
    // The row stays at "T" after a rejection, but the document is still loaded, so the same one
    // can be sent again from here.
    BtnTransmitir->setEnabled(true);
    return;
  }
  Merros->appendPlainText(e_.argumentos.TipoNota == u"NC"
                              ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica Transmitida com Sucesso...")
                              : QStringLiteral("Nota Fiscal Eletrônica Transmitida com Sucesso..."));
  if (!e_.fluxo->Mensagem.isEmpty()) funcoes::MensagemSistema(e_.fluxo->Mensagem);  // the print failed
  // Comes after painel.esconde(), so the panel does not stand behind the e-mail question or
  // dialog.
  EnviaEmailAposAutorizacao();
  BtnGerarxml->setEnabled(false);
  if (e_.argumentos.TipoNota == u"NF") {
    // Lowered before moving on, so that the operator's next page changes are handled again.
    emTransmissao_ = false;
    mostraPagina(Operacoes);
  }
  Timer1->start();
}

// Asks for the service status and always passes a failure on. The exception is kept first, because
// with trocaModo the form has to be switched, and the invoice generated again, before the caller
// hears of it.
bool TFNFe::fcnValidaStatusService(bool trocaModo) {
  std::exception_ptr falha;
  try {
    e_.componente.WebServices().StatusServico.Processar();
  } catch (const std::exception&) {
    falha = std::current_exception();
  }
  // Checking a button changes e_.opcoes.modo through its toggled handler. On a failure OffLine is
  // chosen and BtnGerar clicked from inside the running generation; FluxoNFe::ValidaStatus does
  // not ask for the service status in that mode, so the nested run does not return here.
  if (trocaModo) {
    (falha ? Rdb_OffLine : Rdb_Eminormal)->setChecked(true);
    // Generated again, now for off-line emission; the failure is told once that run is over.
    if (falha) BtnGerar->click();
  }
  // The outer generation, begun for normal emission, ends with this exception; without it, it
  // would carry on after the off-line run had done the work.
  if (falha) std::rethrow_exception(falha);
  return true;
}

void TFNFe::EnviaEmailAposAutorizacao() {
  const bool nfce = e_.argumentos.TipoNota == u"NC";
  const QString numero = e_.argumentos.NumeroNota.trimmed();
  // Read before any question, because both the branch import and the check for a missing invoice
  // use this row.
  const auto r = e_.conexao().select(
      QStringLiteral("SELECT NF_EMPRESA, NF_TIPO, NF_NUMERO, NF_CLICGC FROM NFISCAL WHERE NF_EMPRESA = :E AND "
                     "NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"E", e_.argumentos.Empresa.trimmed()}, {"N", numero}, {"T", e_.argumentos.TipoNota}});
  // Fields are taken by position, so l[0] to l[3] follow the SELECT's order: company, type,
  // number, NF_CLICGC. Changing that list means changing this too. A true result from the import
  // ends the program.
  const auto filial = [&] {
    if (r.rows.isEmpty()) return;
    const QVariantList& l = r.rows[0];
    const NotaFilial nota{l[0].toString().trimmed(), e_.banco.TipoBanco,        e_.argumentos.Usuario,
                          l[1].toString().trimmed(), l[2].toString().trimmed(), l[3].toString().trimmed()};
    if (ImportaNotaFilial(e_.conexao(), e_.pastaPrograma(), nota)) encerra();
  };
  // Only a simplified NFC-e goes without the operator; a simplified NF-e still gets the question
  // and the dialog.
  const bool automatico = nfce && simplificado();
  if (!automatico && !funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                              QStringLiteral("Deseja Enviar Email Para o Destinatário?"))) {
    filial();
    return;
  }
  if (r.rows.isEmpty()) {
    funcoes::MensagemSistema(QStringLiteral("Nota Fiscal não localizada!"));
    return;
  }
  if (EscolheDestinatario(e_, numero, EmailDestinatario) != EscolhaDestinatario::Escolhido)
    funcoes::MensagemSistema(QStringLiteral("EMAIL NÃO CADASTRADO!"));
  if (!EmailDestinatario.trimmed().isEmpty()) {
    if (automatico) {
      // The simplified NFC-e is mailed as the dialog would send it by itself, without the operator.
      EmailNFe email(e_);
      email.Enviar(numero, EmailDestinatario.trimmed(), email.PDFdaNota(numero), email.XMLdaNota(numero));
    } else {
      TFEnviaNFe d(e_, numero, EmailDestinatario, this);
      vd::dialogHost().exec(d);
    }
    // An NF-e gets the message in any case, an NFC-e only when the parameter is outright "Não", so
    // the automatic flow is not held up by a box.
    if (!nfce || funcoes::ParametroIgual(QStringLiteral("4.18.462"), QStringLiteral("Não")))
      vd::messageBox(QStringLiteral("EMAIL ENVIADO COM SUCESSO!"), QStringLiteral("VENDRINO"),
                     vd::BoxIcon::Information);
  }
  // The automatic flow stops here, without the operations page or the branch import; the caller
  // then starts the timer that closes the program.
  if (automatico) {
    BtnGerarxml->setEnabled(false);
    return;
  }
  if (Operacoes) {
    mostraPagina(Operacoes);
    Operacoes->EscolheOpcao(OpcaoBusca::CodigoNFe);
  }
  filial();
}

void TFNFe::Spd_IniciaEmissorClick() {
  const QString linha =
      e_.conexao()
          .selectValue(e_.conexao().selectFirst(1, QStringLiteral("CAMINHOAPLNFE"), QStringLiteral("FROM INF_CLIENTE")))
          .toString();
  // Without a configured external issuer the operator is left with this program's own generation,
  // so its button is made available.
  if (IniciaEmissorExterno(linha, e_.argumentos.TipoNota) == InicioEmissor::NaoConfigurado) BtnGerar->setEnabled(true);
}

// Common start of both ways into the invalidation dialog: settings read again, the component's
// folders set, then the template checked. Each false has already arranged for the program to end,
// at once or through Timer1.
bool TFNFe::preparaInutilizacao() {
  if (!recarregaDanfe()) {
    encerra();  // no settings file to be had (told)
    return false;
  }
  ApontaPastasEmissor(e_.componente, PastaEmissor(e_));
  return confereRelatorioDANFE();
}

void TFNFe::Btn_InutilizarClick() {
  // The right is tested first and the || stops there, so a refusal reloads no settings.
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.006")) || !preparaInutilizacao()) return;
  // The dialog works with inut, so inut is declared first and is destroyed after the dialog.
  Inutilizacao inut(e_, e_.componente);
  if (!inut.PodeAbrir()) return;
  TFInutilizar d(e_, inut, this);
  vd::dialogHost().exec(d);
}

void TFNFe::pcdInutNFe() {
  if (!preparaInutilizacao()) return;
  PreparaComponente(e_, e_.componente);
  Inutilizacao inut(e_, e_.componente);
  TFInutilizar d(e_, inut, this);
  // The mode has to be set before exec, which does not return until the dialog is closed.
  d.modo = QStringLiteral("Automatico");
  vd::dialogHost().exec(d);
}

void TFNFe::BtnCancelamentoClick(const QString& numeroNota) {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.001"))) return;
  TFCancelamentoNFe d(e_, e_.componente, numeroNota, opcoesCancelamento, this);
  vd::dialogHost().exec(d);
}

void TFNFe::CartaCorrecaoClick(const QString& numeroNota) {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.010"))) return;
  PreparaComponente(e_, e_.componente);
  // The dialog and its callbacks refer to carta. It is declared before the dialog and exec blocks,
  // so it is still there for every callback.
  CartaCorrecao carta(e_, e_.componente, numeroNota);
  if (!carta.PodeAbrir()) return;
  TFCartaCorrecaoEletronica d(e_, carta, this);
  d.consulta = [this](const CartaCorrecaoNFe& c) { ConsultaSEFAZ(e_, e_.componente).ConsultarCarta(c.chaveAcesso); };
  d.imprime = [&carta](const CartaCorrecaoNFe& c) { carta.Imprime(c); };
  d.enviaEmail = [this, &carta, numeroNota](const CartaCorrecaoNFe& c) {
    if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                 QStringLiteral("Deseja Enviar Email Para o Destinatário?")))
      return;
    const auto escolha = EscolheDestinatario(e_, numeroNota, EmailDestinatario);
    // Only Cancelado gets the notice; Recusado ends silently, and Escolhido alone goes on to the
    // mail dialog.
    if (escolha == EscolhaDestinatario::Cancelado) funcoes::MensagemSistema(QStringLiteral("EMAIL NÃO CADASTRADO!"));
    if (escolha != EscolhaDestinatario::Escolhido) return;
    const QString pdf = carta.ArquivoPDF(c);
    // If the PDF was not made, an empty path is passed in its place, so the dialog is not given a
    // file that does not exist; the XML path is passed as recorded.
    TFEnviaNFe email(e_, numeroNota, EmailDestinatario, this, QStringLiteral("CC"),
                     QFileInfo::exists(pdf) ? pdf : QString(), c.caminhoXML);
    vd::dialogHost().exec(email);
  };
  vd::dialogHost().exec(d);
}

void TFNFe::BtnEmailClick(const QString& numeroNota) {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.003"))) return;
  const auto escolha = EscolheDestinatario(e_, numeroNota, EmailDestinatario);
  // Recusado means leaving without a message, while Cancelado is told that there is no address;
  // only a chosen one opens the dialog.
  if (escolha == EscolhaDestinatario::Recusado) return;
  if (escolha == EscolhaDestinatario::Cancelado) {
    funcoes::MensagemSistema(QStringLiteral("EMAIL NÃO CADASTRADO!"));
    return;
  }
  TFEnviaNFe d(e_, numeroNota, EmailDestinatario, this);
  vd::dialogHost().exec(d);
}

void TFNFe::ExportarFilialClick(const QString& numeroNota) {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.011"))) return;
  const auto r = e_.conexao().select(
      QStringLiteral("SELECT NF_EMPRESA, NF_TIPO, NF_NUMERO, NF_CLICGC FROM NFISCAL WHERE NF_EMPRESA = :E AND "
                     "NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"E", e_.argumentos.Empresa}, {"N", numeroNota}, {"T", e_.argumentos.TipoNota}});
  // With no such row there is nothing to hand over, and the l[0] to l[3] below need one.
  if (r.rows.isEmpty()) return;
  const QVariantList& l = r.rows[0];
  const NotaFilial nota{l[0].toString().trimmed(), e_.banco.TipoBanco,        e_.argumentos.Usuario,
                        l[1].toString().trimmed(), l[2].toString().trimmed(), l[3].toString().trimmed()};
  if (ImportaNotaFilial(e_.conexao(), e_.pastaPrograma(), nota)) encerra();
}

void TFNFe::encerra() {
  close();
  // close() alone might leave the event loop running, so quit() is asked for as well. quit() takes
  // effect when control returns to the loop, which means that code after a call of encerra still
  // runs.
  QCoreApplication::quit();
}

void TFNFe::BTExportarXMLClick() {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.005"))) return;
  const QString origem = PastaEmissor(e_);
  QStringList chaves;
  if (Operacoes) {
    // The export takes the invoices of the list as it stands on the operations page. If the list
    // lacks the key column, columnIndex is expected to be negative; no keys are gathered and the
    // notice below is shown.
    const int coluna = Operacoes->Lista().columnIndex(QStringLiteral("NF_CHAVEACESSONFE"));
    for (const QVariantList& l : Operacoes->Lista().rows)
      if (coluna >= 0) chaves << l.value(coluna).toString().trimmed();
  }
  if (chaves.isEmpty()) {
    funcoes::MensagemSistema(QStringLiteral("Não há nenhuma ") + TextoDocumento(e_.argumentos.TipoNota) +
                             QStringLiteral(" para ser exportado! Verifique o período informado!"));
    return;
  }
  // Operacoes cannot be null here: chaves is filled only when the page exists, and an empty list
  // has already returned.
  TFExportaXML d(e_, origem, chaves, Operacoes->Edt_DataEmissao->text(), Operacoes->Edt_DataAutorizacao->text(), this);
  vd::dialogHost().exec(d);
}

}  // namespace nfevendrino
