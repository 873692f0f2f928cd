#pragma once
// The main form of the issuing program: the generation page for the invoice of the command line, or the
// management pages when none was given. Its work is done by EmissorNFe.
#include <QPointer>
#include <QWidget>

#include "nfevendrino/cancelamento.h"
#include "nfevendrino/emissornfe.h"
#include "nfevendrino/frmstatus.h"
#include "nfevendrino/impressaonfce.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace nfevendrino {

class PaginaCertificado;
class PaginaEmail;
class PaginaOperacoes;
class PaginaRelatorio;

class TFNFe : public QWidget {
  Q_OBJECT
 public:
  explicit TFNFe(EmissorNFe& emissor, QWidget* parent = nullptr);
  ~TFNFe() override;

  // The show handler's work; false when the start is refused (the program ends).
  bool FormShow();
  void BtnGerarClick();
  void BtnGerarxmlClick();
  void BtnValidarAssinarClick();
  void BtnTransmitirClick();
  // Entering the inner page control (the focus coming to it from outside, or a generation just made), nothing
  // while a transmission runs: a missing DANFE template is told and the program ends; without the e-mail settings the
  // operator is sent to "Conf. &Email" (told when an invoice is being issued), without the company's certificate to its
  // page, with the invoice transmitted to
  // "&Operações"; false then. Otherwise an invoice generated goes on at "Gerar XML", which takes the focus
  // unless the document is signed already.
  bool PageControl1Enter();
  // Entering the outer page "Nota Fiscal Eletrônica": the management report's filters cleared.
  void TbNotaFiscEletronicaEnter();
  // "Gerar XML" receiving the focus: pressed at once in the simplified mode (4.18.462 "Sim") while it is
  // enabled and "Validar / Assinar" is not.
  void BtnGerarxmlEnter();
  // The generation page's folder edit receiving the focus: an NFC-e of the command line is generated at once in
  // the simplified mode (4.18.462 "Sim"), which runs the counter sale's whole chain without the operator.
  void NFe_caminhoEnter();
  // After an authorisation: the e-mail to the recipient offered (sent without asking for an NFC-e in the
  // simplified mode), else the invoice handed to a branch when its customer is one.
  void EnviaEmailAposAutorizacao();

  // The operations of the management page on the invoice selected in its list (NF_NUMERO).
  // "Inutilização de Faixas": the right, the preparation and the service status, then the voiding dialog for the
  // operator.
  void Btn_InutilizarClick();
  // The automatic voiding of the NFC-e number of the command line (argument 7); the program ends after it.
  void pcdInutNFe();
  // "Cancelar NFe": the cancellation dialog for the selected invoice.
  void BtnCancelamentoClick(const QString& numeroNota);
  // "Carta de Correção Eletrônica": the checks, then the correction-letter dialog for the selected invoice.
  void CartaCorrecaoClick(const QString& numeroNota);
  // "Enviar NFe por Email": the recipient chosen (asked for when missing), then the e-mail dialog.
  void BtnEmailClick(const QString& numeroNota);
  // "Exportar Nota Fiscal Eletrônica para Filial": the invoice handed to the branch whose CNPJ is its
  // customer's; the program ends once the import program started.
  void ExportarFilialClick(const QString& numeroNota);
  // "Exportar Arquivos XML": the listed invoices' XML files copied by the export dialog.
  void BTExportarXMLClick();
  // The DANFE preview is offered once per generation in the simplified mode.
  bool PerguntaVisualizarDANFE = false;
  // Ends the program 100 ms after it is started (the runs that end by themselves).
  QTimer* Timer1 = nullptr;
  // The recipient address of the last sending.
  QString EmailDestinatario;
  // The options of the last cancellation, kept until the next one.
  OpcoesCancelamento opcoesCancelamento;

  // The two nested page controls: outside, "Geração" and "Nota Fiscal Eletrônica"; inside the second, the
  // issuing steps "&NFe" and the management and settings pages.
  QTabWidget* PageControl2 = nullptr;
  QWidget* TGeracao = nullptr;
  QWidget* TbNotaFiscEletronica = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabNFe = nullptr;
  QLabel* PNumNota = nullptr;
  QLineEdit* NFe_caminho = nullptr;
  QLineEdit* Edt_versao = nullptr;
  QRadioButton* Rdb_ambproduc = nullptr;
  QRadioButton* Rdb_ambhomol = nullptr;
  // The emission form: "Off-line" only for an NFC-e.
  QRadioButton* Rdb_Eminormal = nullptr;
  QRadioButton* Rdb_Emiconti = nullptr;
  QRadioButton* Rdb_OffLine = nullptr;
  QRadioButton* Rdb_EmiDPEC = nullptr;
  QRadioButton* Rdb_EmiSCAN = nullptr;
  QPushButton* BtnGerar = nullptr;
  QPushButton* Spd_IniciaEmissor = nullptr;
  // The chain after the TXT file on "&NFe": each step enables the next.
  QPushButton* BtnGerarxml = nullptr;
  QPushButton* BtnValidarAssinar = nullptr;
  QPushButton* BtnTransmitir = nullptr;
  // The transmission panel of "&NFe", shown while "Transmitir/Impressão" runs: what the road is doing, the notice
  // to wait, and, once authorised, the hint on where the print went.
  QLabel* PTransmissao = nullptr;
  QLabel* LblAguarde = nullptr;
  QLabel* LblDicaImpressao = nullptr;
  // The XML "Gerar XML" wrote.
  QPlainTextEdit* MemoResp = nullptr;
  QPlainTextEdit* Merros = nullptr;
  PaginaCertificado* TCertificado = nullptr;
  PaginaEmail* TEmail = nullptr;
  // The management pages "&Operações" and "Relatório Gerencial" (NF-e only).
  PaginaOperacoes* Operacoes = nullptr;
  PaginaRelatorio* RelGerencial = nullptr;
  // The DANFE printers of the component (the reprint, the NFC-e's print).
  ImpressorasDANFE Impressoras;

  // The component's status changes: what it is doing with SEFAZ in the status window (made on first use),
  // the window hidden when it is idle; pending events run either way, so the form stays painted.
  void OrbeNFe1StatusChange();
  std::unique_ptr<TfrmStatus> frmStatus;

  // The page in view: "Geração", or the inner page shown under "Nota Fiscal Eletrônica".
  QWidget* PaginaAtiva() const;
  // SEFAZ's service status before an NFC-e is generated: it answers, "Normal" is chosen; it does not,
  // "Off-line" is chosen and the invoice generated again for off-line emission, and the failure is raised on.
  bool fcnValidaStatusService(bool trocaModo);

 private:
  void focoMudou(QWidget* agora);
  bool simplificado() const;
  // 4.18.286 "Sim": this program builds, signs and sends the document; otherwise the TXT serves the
  // government's own issuer, started from the generation page.
  bool emitePeloPrograma() const;
  // The pages and buttons of the issuing steps shown or hidden (only the generation page stays).
  void mostraEtapasNFe(bool mostra);
  // The invoice already transmitted, printed or cancelled cannot be issued again: told, sent to "&Operações".
  bool notaJaTransmitida();
  QString statusNFe() const;  // NF_STATUSNFE of the command line's invoice
  void imprimeDanfe(bool gravaPDF, bool perguntaVia);
  // The preview the operator may ask for before the transmission.
  void visualizaDanfe();
  void aplicaAmbiente(bool producao);
  // The program's end (the caller's wait returns).
  void encerra();
  void Spd_IniciaEmissorClick();
  // Which pages a start with or without an invoice shows.
  void HabilitaPaletas(const QString& numeroNota);
  // The operator changing the outer or the inner page (a page shown by the program changes silently).
  void PageControl2Change();
  void PageControl1Change();
  // Shows `pagina` (an outer page or an inner one, with its outer page) without the change handlers.
  void mostraPagina(QWidget* pagina);
  void mostraAbaInterna(QWidget* pagina, bool visivel);
  bool abaInternaVisivel(QWidget* pagina) const;
  // The inner pages in their order (the report's is null for an NFC-e); only `pagina` of them offered.
  QList<QWidget*> paginasInternas() const;
  void deixaSo(QWidget* pagina);
  // The template check of the issuing pages: the report folder and the chosen template (an NFC-e's by its
  // model in "ParamNFCe.ini"); a missing one is told and the program ends by its timer.
  bool confereRelatorioDANFE();
  // The DANFE settings as `e_.config` holds them, in the certificate page's group and on both printers.
  void mostraDanfe();
  // The company's settings file read again for a page (a margin of zero taken as never set); false when there
  // is no file to be had (after its notice).
  bool recarregaDanfe();
  // Before a voiding: the company's settings read again (the environment chosen stays), the issuer folder with
  // the component's folders in it, and the DANFE template (missing: told, the program ends by its timer).
  bool preparaInutilizacao();
  bool temCertificado() const;
  bool temConfiguracaoEmail() const;
  bool montando_ = false;
  bool entrando_ = false;         // the inner page control's entry runs
  bool gerando_ = false;          // "Gerar NFe" runs
  // The folder edit's entry generated once since the form showed: the focus coming back to the edit while or after
  // "Gerar NFe" runs (its SEFAZ query lets events run) does not start another generation.
  bool geradoAoMostrar_ = false;
  QPointer<QWidget> ultimoFoco_;  // the form's control that had the focus last
  bool emTransmissao_ = false;    // the page handlers wait while a transmission runs
  EmissorNFe& e_;
};

}  // namespace nfevendrino
