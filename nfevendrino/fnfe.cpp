#include "nfevendrino/fnfe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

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

TFNFe::TFNFe(EmissorNFe& emissor, QWidget* parent) : QWidget(parent), Impressoras(emissor.componente), e_(emissor) {
  setObjectName(QStringLiteral("FNFe"));
  setWindowTitle(QStringLiteral("[001138] VENDRINO - Nota Fiscal Eletrônica"));
  auto* layout = new QVBoxLayout(this);
  PageControl = nomeado(new QTabWidget(this), "PageControl");
  layout->addWidget(PageControl);

  TGeracao = nomeado(new QWidget, "TGeracao");
  auto* form = new QFormLayout;
  PNumNota = nomeado(new QLabel(TGeracao), "PNumNota");
  NFe_caminho = nomeado(new QLineEdit(TGeracao), "NFe_caminho");
  Edt_versao = nomeado(new QLineEdit(TGeracao), "Edt_versao");
  Rdb_ambproduc = nomeado(new QRadioButton(QStringLiteral("Produção"), TGeracao), "Rdb_ambproduc");
  Rdb_ambhomol = nomeado(new QRadioButton(QStringLiteral("Homologação"), TGeracao), "Rdb_ambhomol");
  auto* ambiente = new QHBoxLayout;
  ambiente->addWidget(Rdb_ambproduc);
  ambiente->addWidget(Rdb_ambhomol);
  form->addRow(QStringLiteral("Nota Fiscal"), PNumNota);
  form->addRow(QStringLiteral("Caminho"), NFe_caminho);
  form->addRow(QStringLiteral("Versão"), Edt_versao);
  form->addRow(QStringLiteral("Ambiente"), ambiente);
  BtnGerar = nomeado(new QPushButton(QStringLiteral("Gerar NFe"), TGeracao), "BtnGerar");
  Spd_IniciaEmissor = nomeado(new QPushButton(QStringLiteral("Iniciar Emissor NF-e"), TGeracao), "Spd_IniciaEmissor");
  BtnGerarxml = nomeado(new QPushButton(QStringLiteral("Gerar XML"), TGeracao), "BtnGerarxml");
  BtnValidarAssinar = nomeado(new QPushButton(QStringLiteral("Validar / Assinar"), TGeracao), "BtnValidarAssinar");
  BtnTransmitir = nomeado(new QPushButton(QStringLiteral("Transmitir/Impressão"), TGeracao), "BtnTransmitir");
  for (QPushButton* b : {BtnGerarxml, BtnValidarAssinar, BtnTransmitir}) b->setEnabled(false);
  Merros = nomeado(new QPlainTextEdit(TGeracao), "Merros");
  Merros->setReadOnly(true);
  auto* pagina = new QVBoxLayout(TGeracao);
  pagina->addLayout(form);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(BtnGerar);
  botoes->addWidget(Spd_IniciaEmissor);
  botoes->addWidget(BtnGerarxml);
  botoes->addWidget(BtnValidarAssinar);
  botoes->addWidget(BtnTransmitir);
  botoes->addStretch();
  pagina->addLayout(botoes);
  pagina->addWidget(Merros);

  connect(BtnGerar, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnGerarClick(); }); });
  connect(Spd_IniciaEmissor, &QPushButton::clicked, this,
          [this] { vd::runGuarded([this] { Spd_IniciaEmissorClick(); }); });
  connect(BtnGerarxml, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnGerarxmlClick(); }); });
  connect(BtnValidarAssinar, &QPushButton::clicked, this,
          [this] { vd::runGuarded([this] { BtnValidarAssinarClick(); }); });
  connect(BtnTransmitir, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnTransmitirClick(); }); });
  BtnGerarxml->installEventFilter(this);
  Timer1 = nomeado(new QTimer(this), "Timer1");
  Timer1->setSingleShot(true);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { encerra(); });
  TCertificado = new PaginaCertificado(e_, e_.componente);
  TCertificado->irParaOperacoes = [this] {
    for (int i = 0; i < PageControl->count(); ++i)
      if (PageControl->tabText(i) == u"&Operações") PageControl->setCurrentIndex(i);
  };
  TCertificado->aoMudarAmbiente = [this](bool producao) {
    (producao ? Rdb_ambproduc : Rdb_ambhomol)->setChecked(true);
    aplicaAmbiente(producao);
  };
  TEmail = new PaginaEmail(e_);
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { vd::runGuarded([this] { PageControlChange(); }); });
  connect(Rdb_ambproduc, &QRadioButton::clicked, this, [this] { aplicaAmbiente(true); });
  connect(Rdb_ambhomol, &QRadioButton::clicked, this, [this] { aplicaAmbiente(false); });
}

void TFNFe::aplicaAmbiente(bool producao) {
  e_.opcoes.producao = producao;
  TCertificado->MostraAmbiente(producao);
  setWindowTitle(e_.titulo());
}

bool TFNFe::FormShow() {
  if (!e_.prepara()) return false;
  PNumNota->setText(e_.argumentos.NumeroNota.trimmed());
  NFe_caminho->setText(e_.opcoes.pastaTXT);
  Edt_versao->setText(e_.opcoes.versao);
  (e_.opcoes.producao ? Rdb_ambproduc : Rdb_ambhomol)->setChecked(true);
  TCertificado->MostraAmbiente(e_.opcoes.producao);
  setWindowTitle(e_.titulo());
  montando_ = true;
  PageControl->clear();
  if (!e_.modoGestao()) PageControl->addTab(TGeracao, QStringLiteral("Geração"));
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
  PageControl->addTab(Operacoes, QStringLiteral("&Operações"));
  if (e_.argumentos.TipoNota == u"NF") {
    if (!RelGerencial) RelGerencial = new PaginaRelatorio(e_, this);
    PageControl->addTab(RelGerencial, QStringLiteral("Relatório Gerencial"));
  }
  PageControl->addTab(TCertificado, QStringLiteral("Conf. &Certificado / Danfe"));
  PageControl->addTab(TEmail, QStringLiteral("Conf. &Email"));
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
  setWindowTitle(e_.titulo());
  const bool emite = emitePeloPrograma();
  Spd_IniciaEmissor->setVisible(!emite);
  if (!e_.modoGestao()) mostraEtapasNFe(emite);
  montando_ = false;
  return true;
}

// Entering a management page needs its right; the list starts at the search by number, the report closed.
void TFNFe::PageControlChange() {
  if (montando_) return;
  QWidget* pagina = PageControl->currentWidget();
  if (Operacoes && pagina == Operacoes) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02"))) return;
    Operacoes->EscolheOpcao(OpcaoBusca::CodigoNFe);
  } else if (RelGerencial && pagina == RelGerencial) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.05"))) return;
    RelGerencial->Entra();
  } else if (pagina == TCertificado) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.03"))) return;
    TCertificado->TCertificadoEnter();
    // The DANFE settings as the company's file holds them now, for the group and the next print.
    if (!e_.carregaConfiguracao(false)) {
      encerra();  // no settings file to be had: the program ends after the notice
      return;
    }
    TCertificado->Danfe->Carrega(
        e_.config, CarregaRelatoriosDANFE(e_.argumentos.TipoNota,
                                          QDir(e_.pastaPrograma()).filePath(QStringLiteral("Report"))));
  } else if (pagina == TEmail) {
    if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.04"))) return;
    TEmail->Carrega();
  }
}

void TFNFe::BtnGerarClick() {
  e_.opcoes.pastaTXT = NFe_caminho->text();
  e_.opcoes.versao = Edt_versao->text();
  auto g = e_.GerarNFe();
  if (!g) {
    NFe_caminho->setFocus();
    return;
  }
  Edt_versao->setText(g->opcoes.versao);
  Merros->setPlainText(g->Merros.join(u'\n'));
  PerguntaVisualizarDANFE = true;
  BtnValidarAssinar->setEnabled(false);
  BtnTransmitir->setEnabled(false);
  BtnGerarxml->setEnabled(false);
  if (g->QtdeErrosValidacao != 0) return;
  // Said "Não" outright, the TXT is the end product, for the government's own issuer.
  if (funcoes::ParametroIgual(QStringLiteral("4.18.286"), QStringLiteral("Não"))) {
    PageControl->setCurrentWidget(TGeracao);
    return;
  }
  mostraEtapasNFe(true);
  BtnGerarxml->setEnabled(PageControl1Enter());
  if (BtnGerarxml->isEnabled()) BtnGerarxml->setFocus();
}

bool TFNFe::emitePeloPrograma() const {
  return funcoes::ParametroIgual(QStringLiteral("4.18.286"), QStringLiteral("Sim"));
}

void TFNFe::mostraEtapasNFe(bool mostra) {
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->widget(i) != TGeracao) PageControl->setTabVisible(i, mostra);
  for (QPushButton* b : {BtnGerarxml, BtnValidarAssinar, BtnTransmitir}) b->setVisible(mostra);
}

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

bool TFNFe::notaJaTransmitida() {
  const QString status = statusNFe();
  if (status != u"T" && status != u"I" && status != u"C") return false;
  funcoes::MensagemSistema(e_.argumentos.TipoNota == u"NC"
                               ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica já Transmitida!")
                               : QStringLiteral("Nota Fiscal Eletrônica já Transmitida!"));
  PageControl->setCurrentWidget(Operacoes);
  return true;
}

bool TFNFe::PageControl1Enter() {
  if (!QFile::exists(QDir(e_.pastaPrograma()).filePath(QStringLiteral("CONFIGEMAIL.TXT")))) {
    if (!e_.modoGestao())
      funcoes::MensagemSistema(QStringLiteral("Configuração de e-mail para envio da NFe não encontrado, você foi "
                                              "redirecionado para a tela de configuração.\rConfigure antes de "
                                              "continuar!"));
    PageControl->setCurrentWidget(TEmail);
    TEmail->PedeConfiguracao();
    return false;
  }
  if (!LeCertificado(e_)) {
    PageControl->setCurrentWidget(TCertificado);
    TCertificado->RbA1->setFocus();
    return false;
  }
  return e_.modoGestao() || !notaJaTransmitida();
}

bool TFNFe::simplificado() const {
  return funcoes::ParametroIgual(QStringLiteral("4.18.462"), QStringLiteral("Sim"));
}

bool TFNFe::eventFilter(QObject* o, QEvent* ev) {
  if (o == BtnGerarxml && ev->type() == QEvent::FocusIn) vd::runGuarded([this] { BtnGerarxmlEnter(); });
  return QWidget::eventFilter(o, ev);
}

void TFNFe::BtnGerarxmlEnter() {
  if (BtnGerarxml->isEnabled() && !BtnValidarAssinar->isEnabled() && simplificado()) BtnGerarxml->click();
}

void TFNFe::BtnGerarxmlClick() {
  if (!e_.GerarXML()) return;
  Merros->appendPlainText(e_.fluxo->ArquivoXML);
  const QString status = statusNFe();
  if (status == u"T" || status == u"I" || status == u"C") {
    if (funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                QStringLiteral("Nota Fiscal Eletronica Já Transmitita, Deseja Efetuar Manutenção "
                                               "Dessa NFe?!"))) {
      PageControl->setCurrentWidget(Operacoes);
    } else {
      e_.componente.NotasFiscais().Clear();
      encerra();
    }
    return;
  }
  if (simplificado()) {
    BtnValidarAssinar->setEnabled(true);
    BtnValidarAssinar->click();
    return;
  }
  if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                               QStringLiteral("XML Criado Com Sucesso. Deseja Validar e Assinar o Arquivo Gerado?")))
    return;
  BtnValidarAssinar->setEnabled(true);
  BtnValidarAssinar->setFocus();
}

// A failure of the component (certificate, signature, schema) is its message; the invoice row stays as it was.
void TFNFe::BtnValidarAssinarClick() {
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
  if (e_.opcoes.modo == ModoEmissao::Contingencia || e_.opcoes.modo == ModoEmissao::OffLine) {
    // No transmission: the document is printed now; an NFC-e waits, printed, to be sent later.
    imprimeDanfe(nfce, nfce);
    if (nfce) Timer1->start();
    return;
  }
  if (simplificado()) {
    if (PerguntaVisualizarDANFE) {
      PerguntaVisualizarDANFE = false;
      if (!nfce && funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), previa)) imprimeDanfe(false, false);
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
  if (funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), previa)) imprimeDanfe(false, false);
  BtnTransmitir->setEnabled(true);
  BtnTransmitir->setFocus();
}

// The document loaded in the component on the type's printers; a failed print is told and changes nothing.
void TFNFe::imprimeDanfe(bool gravaPDF, bool perguntaVia) {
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

void TFNFe::BtnTransmitirClick() {
  BtnTransmitir->setEnabled(false);
  // An authorised invoice is printed right away on the printers its settings name.
  if (PreparaImpressoras(e_, Impressoras)) {
    if (e_.argumentos.TipoNota == u"NC")
      e_.fluxo->ImpressorasNFCe = &Impressoras;
    else
      e_.fluxo->Danfe = &Impressoras.Relatorio;
  }
  if (!e_.fluxo->Transmitir()) {
    funcoes::MensagemSistema(e_.fluxo->Mensagem);
    BtnTransmitir->setEnabled(true);
    return;
  }
  Merros->appendPlainText(e_.argumentos.TipoNota == u"NC"
                              ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica Transmitida com Sucesso...")
                              : QStringLiteral("Nota Fiscal Eletrônica Transmitida com Sucesso..."));
  if (!e_.fluxo->Mensagem.isEmpty()) funcoes::MensagemSistema(e_.fluxo->Mensagem);  // the print failed
  EnviaEmailAposAutorizacao();
  BtnGerarxml->setEnabled(false);
  if (e_.argumentos.TipoNota == u"NF") PageControl->setCurrentWidget(Operacoes);
  Timer1->start();
}

void TFNFe::EnviaEmailAposAutorizacao() {
  const bool nfce = e_.argumentos.TipoNota == u"NC";
  const QString numero = e_.argumentos.NumeroNota.trimmed();
  const auto r = e_.conexao().select(
      QStringLiteral("SELECT NF_EMPRESA, NF_TIPO, NF_NUMERO, NF_CLICGC FROM NFISCAL WHERE NF_EMPRESA = :E AND "
                     "NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"E", e_.argumentos.Empresa.trimmed()}, {"N", numero}, {"T", e_.argumentos.TipoNota}});
  const auto filial = [&] {
    if (r.rows.isEmpty()) return;
    const QVariantList& l = r.rows[0];
    const NotaFilial nota{l[0].toString().trimmed(), e_.banco.TipoBanco, e_.argumentos.Usuario,
                          l[1].toString().trimmed(), l[2].toString().trimmed(), l[3].toString().trimmed()};
    if (ImportaNotaFilial(e_.conexao(), e_.pastaPrograma(), nota)) encerra();
  };
  const bool automatico = nfce && simplificado();
  if (!automatico &&
      !funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), QStringLiteral("Deseja Enviar Email Para o Destinatário?"))) {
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
    if (!nfce || funcoes::ParametroIgual(QStringLiteral("4.18.462"), QStringLiteral("Não")))
      vd::messageBox(QStringLiteral("EMAIL ENVIADO COM SUCESSO!"), QStringLiteral("VENDRINO"),
                     vd::BoxIcon::Information);
  }
  if (automatico) {
    BtnGerarxml->setEnabled(false);
    return;
  }
  if (Operacoes) {
    PageControl->setCurrentWidget(Operacoes);
    Operacoes->EscolheOpcao(OpcaoBusca::CodigoNFe);
  }
  filial();
}

void TFNFe::Spd_IniciaEmissorClick() {
  const QString linha =
      e_.conexao()
          .selectValue(e_.conexao().selectFirst(1, QStringLiteral("CAMINHOAPLNFE"), QStringLiteral("FROM INF_CLIENTE")))
          .toString();
  if (IniciaEmissorExterno(linha, e_.argumentos.TipoNota) == InicioEmissor::NaoConfigurado) BtnGerar->setEnabled(true);
}

void TFNFe::Btn_InutilizarClick() {
  Inutilizacao inut(e_, e_.componente);
  if (!inut.PodeAbrir()) return;
  TFInutilizar d(e_, inut, this);
  vd::dialogHost().exec(d);
}

void TFNFe::pcdInutNFe() {
  PreparaComponente(e_, e_.componente);
  Inutilizacao inut(e_, e_.componente);
  TFInutilizar d(e_, inut, this);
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
    if (escolha == EscolhaDestinatario::Cancelado) funcoes::MensagemSistema(QStringLiteral("EMAIL NÃO CADASTRADO!"));
    if (escolha != EscolhaDestinatario::Escolhido) return;
    const QString pdf = carta.ArquivoPDF(c);
    TFEnviaNFe email(e_, numeroNota, EmailDestinatario, this, QStringLiteral("CC"),
                     QFileInfo::exists(pdf) ? pdf : QString(), c.caminhoXML);
    vd::dialogHost().exec(email);
  };
  vd::dialogHost().exec(d);
}

void TFNFe::BtnEmailClick(const QString& numeroNota) {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.003"))) return;
  const auto escolha = EscolheDestinatario(e_, numeroNota, EmailDestinatario);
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
  if (r.rows.isEmpty()) return;
  const QVariantList& l = r.rows[0];
  const NotaFilial nota{l[0].toString().trimmed(), e_.banco.TipoBanco, e_.argumentos.Usuario,
                        l[1].toString().trimmed(), l[2].toString().trimmed(), l[3].toString().trimmed()};
  if (ImportaNotaFilial(e_.conexao(), e_.pastaPrograma(), nota)) encerra();
}

void TFNFe::encerra() {
  close();
  QCoreApplication::quit();
}

void TFNFe::BTExportarXMLClick() {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.005"))) return;
  const QString origem = PastaEmissor(e_);
  QStringList chaves;
  if (Operacoes) {
    const int coluna = Operacoes->Lista().columnIndex(QStringLiteral("NF_CHAVEACESSONFE"));
    for (const QVariantList& l : Operacoes->Lista().rows)
      if (coluna >= 0) chaves << l.value(coluna).toString().trimmed();
  }
  if (chaves.isEmpty()) {
    funcoes::MensagemSistema(QStringLiteral("Não há nenhuma ") + TextoDocumento(e_.argumentos.TipoNota) +
                             QStringLiteral(" para ser exportado! Verifique o período informado!"));
    return;
  }
  TFExportaXML d(e_, origem, chaves, Operacoes->Edt_DataEmissao->text(), Operacoes->Edt_DataAutorizacao->text(), this);
  vd::dialogHost().exec(d);
}

}  // namespace nfevendrino
