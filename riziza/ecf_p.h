#pragma once
// The model branches behind the coupon routines of ecf_cupom.h: one table entry per printer model, and what
// the models share (item values, the seller line, the debt acknowledgement, the card undo).
#include <functional>
#include <optional>

#include "riziza/db.h"
#include "riziza/ecf_cupom.h"
#include "riziza/operacoesfiscais.h"

namespace vd::devices {
class FiscalPrinterCore;
}

namespace riziza::ecf {

struct DocumentosECF;

// The cancellation of the register's last coupon asked from the fiscal operations screen: the coupon's order,
// and the screen's panel and button.
struct CancelamentoCupom {
  QString pedido;
  TelaRelatorio tela;
};

// One printer model: what its maker's library does at each coupon step. Every step shows the model's message
// and aborts silently when the printer refuses.
struct ModeloECF {
  const char* nome;  // the workstation's ModeloImpressora
  // Opens the coupon at the first item (when none is open) and prints the item.
  ItemCupom (*imprimeItem)(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                           const CompradorCupom& comprador);
  // One payment; the first prints the subtotal adjustment, the one that covers the sale closes the coupon.
  FechamentoCupom (*imprimeFinal)(TFVendaRiziza& v, const PagamentoCupom& pagamento, const Row& cobranca);
  void (*cancelaItem)(TFVendaRiziza& v, int numeroItem);
  void (*cancelaCupom)(TFVendaRiziza& v);
  void (*abreGaveta)(TFVendaRiziza& v);
  // The number (COO) of the coupon open on the printer; nullopt when none is open.
  std::optional<QString> (*cupomAberto)(TFVendaRiziza& v);
  // The coupon counter (CCF) read from the printer after the closing; 0 when it cannot be read.
  int (*ccf)(TFVendaRiziza& v);
  // The emulated printer behind the model's library; null when a real library is bound.
  vd::devices::FiscalPrinterCore* (*emulador)(const TFVendaRiziza& v);
  // The number (COO) of the printer's last document; null for a model that cannot read it.
  std::optional<QString> (*ultimoCoo)(TFVendaRiziza& v) = nullptr;
  // The customer's statement as a managerial report, its lines in order; null for a model on which the
  // statement is not printed.
  void (*relatorioGerencial)(TFVendaRiziza& v, const QStringList& linhas) = nullptr;
  // The linked voucher of the last coupon's payment form (its description) and the managerial report, for
  // the vouchers printed after the coupon; null for a model that prints none.
  DocumentosECF (*documentos)(TFVendaRiziza& v, const QString& forma) = nullptr;
  // The day reports and the clock of the fiscal operations screen, after its right and questions; each shows
  // the printer's refusal and aborts silently.
  void (*leituraX)(TFVendaRiziza& v, const TelaRelatorio& tela) = nullptr;
  void (*reducaoZ)(TFVendaRiziza& v, const TelaRelatorio& tela) = nullptr;
  void (*horarioVerao)(TFVendaRiziza& v, bool verao) = nullptr;
  // The cancellation of the last coupon, open or closed, for the models that reverse the closed coupon's credit
  // or debit voucher first; null: `cancelaCupom`.
  void (*cancelaUltimoCupom)(TFVendaRiziza& v, const CancelamentoCupom& c) = nullptr;
  // The close prints the contra-vale of a payment form that gives its change as one.
  bool imprimeContraVale = false;
};

// The entry of the workstation's model; null when the model prints no fiscal coupon here.
const ModeloECF* modeloECF(const TFVendaRiziza& v);

extern const ModeloECF kBematech;
extern const ModeloECF kOrbe;
extern const ModeloECF kSweda;
extern const ModeloECF kUrano;
extern const ModeloECF kDataregis;
extern const ModeloECF kDataregisMFD;
extern const ModeloECF kTermoprinter;
extern const ModeloECF kEpson;
extern const ModeloECF kQuattro;
extern const ModeloECF kDigiarte;
extern const ModeloECF kDaruma;
extern const ModeloECF kElgin;

ItemCupom ImprimeItemBematech(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                              const CompradorCupom& comprador);
FechamentoCupom ImprimeFinalBematech(TFVendaRiziza& v, const PagamentoCupom& pagamento, const Row& cobranca);
void CancelaItemBematech(TFVendaRiziza& v, int numeroItem);
void CancelaCupomBematech(TFVendaRiziza& v);
std::optional<QString> UltimoCooBematech(TFVendaRiziza& v);
void AbreGavetaBematech(TFVendaRiziza& v);
std::optional<QString> CupomAbertoBematech(TFVendaRiziza& v);
void RelatorioGerencialBematech(TFVendaRiziza& v, const QStringList& linhas);
DocumentosECF DocumentosBematech(TFVendaRiziza& v, const QString& forma);
DocumentosECF DocumentosOrbe(TFVendaRiziza& v, const QString& forma);
// The closing message of a coupon on the "ORBE" printer, whether the sale form or the TEF component closes it: the
// approximate taxes, then the customer's lines when the customer takes them on the coupon (else the shop's
// message), the seller line and the order's notes; each line cut to the printer's width (50 columns on its Epson
// model, 48 on the others) and left out when blank, the lines ending in line feeds. The card component's close
// (`sitef`) writes the taxes' source and key together in its long words whatever the width, and a FiscNET printer
// takes 384 characters of it (336 of the sale form's).
QString MensagemFechamentoOrbe(TFVendaRiziza& v, bool sitef = false);
// A document the "ORBE" printer prints after the coupon, tried until it prints or the operator gives it up: a report
// a refused attempt left open is closed first; after a refusal (its text in `tentativa`'s answer) keyboard and mouse
// are free for the question (`titulo`, `pergunta` of the printer's text), and Yes waits for the printer and tries
// again. Printed, the paper is fed and cut. False when given up.
bool ImprimeDocumentoOrbe(TFVendaRiziza& v, const std::function<std::optional<QString>()>& tentativa,
                          const QString& titulo, const std::function<QString(const QString&)>& pergunta);
// The contra-vale of a coupon just closed on the "ORBE" printer, when the payment form (`cobranca`, with
// COB_HABILITACONTRAVALE and COB_MENSAGEM) gives its change `troco` as one: the printer's "CONTRA-VALE" form
// (programmed when missing), the voucher in two copies of `w` columns and an audit row. Leaves in the sale's
// payment whether the change went as a contra-vale (given up or not possible: in cash) and its amount and message.
void ContraValeOrbe(TFVendaRiziza& v, const Row& cobranca, double troco, int w);
// The debt acknowledgements after a coupon closed on the "ORBE" printer by the payment `p` on the form `cobranca`
// (with COB_CODIGO, COB_DESCRICAO, COB_HABILITATEF, COB_TRNCENTRE): one per linked payment already recorded
// (with "4.18.436"), one for the customer for the sale's linked amount, in "4.18.330" copies, as managerial reports
// retried while the operator asks ("4.18.327" "REL. GERENCIAL", or after a card voucher failed) or as linked vouchers
// of the coupon ("CDC", whose refusal ends the close's documents); the order's items with "4.18.316", the due date
// with "4.18.518". Lines of `w` columns where cut.
// True when the sale had such documents to print (printed, given up or not set up to print).
bool ReconhecimentoDividaOrbe(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca, int w);
// The voucher flags of a coupon just closed that have nothing to print go off: Farmácia Popular without the order's
// PEDIVEIFP rows, e-Pharma without its voucher file, PharmaLink without its text.
void PendenciasConvenioOrbe(TFVendaRiziza& v);
// The first of the documents after a coupon closed on the "ORBE" printer by `p` that applies: the Farmácia Popular
// voucher (in "4.18.204" copies; none printed without that parameter), the debt acknowledgements, the e-Pharma
// voucher, the PharmaLink voucher. A pharmacy voucher is a linked voucher of the closing payment's form for what was
// left to pay before it, managerial reports on a retry; given up, the printer is put right. False when none applied.
bool VinculadosConvenioOrbe(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca, int w);
// The linked voucher and managerial report of the other makers, for the vouchers after the coupon (the card
// vouchers): each call judged by the maker's own result.
DocumentosECF DocumentosDaruma(TFVendaRiziza& v, const QString& forma);
DocumentosECF DocumentosElgin(TFVendaRiziza& v, const QString& forma);
DocumentosECF DocumentosEpson(TFVendaRiziza& v, const QString& forma);
DocumentosECF DocumentosSweda(TFVendaRiziza& v, const QString& forma);
// One command of the Sweda language (without its ESC "."), sent once; the reply is kept as the last one.
QString EnviaSweda(TFVendaRiziza& v, const QString& comando);
// The Sweda status query: kind 1 (ESC ".23}", the last command) or kind 2 (ESC ".28}", the printer) and, for kind 2,
// the item tested (1 little paper, 2 no paper, 3 a coupon open). True when the printer is not ready or the tested
// condition is present; any other kind sends nothing and is false.
bool VerificaStatusSweda(TFVendaRiziza& v, int tipo, int item);
DocumentosECF DocumentosDataregisMFD(TFVendaRiziza& v, const QString& forma);
DocumentosECF DocumentosDigiarte(TFVendaRiziza& v, const QString& forma);

ItemCupom ImprimeItemEpson(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                           const CompradorCupom& comprador);
FechamentoCupom ImprimeFinalEpson(TFVendaRiziza& v, const PagamentoCupom& pagamento, const Row& cobranca);
void CancelaItemEpson(TFVendaRiziza& v, int numeroItem);
void CancelaCupomEpson(TFVendaRiziza& v);
// Opens the drawer through the printer when the workstation uses one; its refusal is shown, not fatal.
void AbreGavetaEpson(TFVendaRiziza& v);
std::optional<QString> CupomAbertoEpson(TFVendaRiziza& v);
// The coupon counter: characters 7-12 of the printer's counters.
int CCFEpson(TFVendaRiziza& v);

// The Epson check after talking to the printer: opens the library's port when it is closed (seven tries),
// reads the printer's state and decodes the part `tipo` names (1 parameter error, 2 port result, 3 status
// word, 4 last command). With `mostra` the text goes to a box titled "EPSON". 0 when there is nothing to
// report, 1 otherwise. A printer that does not answer while a payment is registered undoes a pending card
// payment.
int VerEpson(TFVendaRiziza& v, int tipo, bool mostra);
// The text of one part of the printer's 20-character state (empty when that part reports nothing).
QString TextoEstadoEpson(const QString& estado, int tipo);
QString TextoComandoEpson(int codigo);
QString TextoPalavraEstadoEpson(int palavra);
QString TextoPortaEpson(int codigo);
QString TextoParametroEpson(int codigo, const QString& campo);

// The Epson agent's exchange in the installation's agent folder: old replies cleared, one command line sent,
// its reply awaited (a watched folder, each wait bounded; then the operator is asked whether to go on). The
// reply's status digit (0 carried out), or 1 when the operator stops waiting.
void ApagaRetornoEpson();
void EnviaEPAgente(const QString& comando);
int TrataRetornoEpson(TFVendaRiziza& v);
// The bound of one wait for the agent's reply (30 seconds unless set).
void DefineEsperaEPAgente(int ms);

// A refusal of the item's values before anything is sent: the notice, the header and focus back at the product.
[[noreturn]] void RecusaItem(TFVendaRiziza& v, const QString& texto);

// The pause of "4.18.037" between fiscal steps (500 ms when unset), never longer than 5 seconds.
void PausaEntreItens();
// A value as the printer reads it: formatted with `mascara` ("0.000"), its decimal separator removed and
// the integer written with zeros on the left to `largura` digits (1,5 with "0.000" and 7 gives 0001500).
QString Digitos(double valor, const QString& mascara, int largura);
// Rounded to the cent.
double Centavos(double valor);
// A text cut or padded with spaces to `largura`.
QString Cortado(const QString& s, int largura);
// The payment form's code on the printers that take it as two digits (COB_CODIGO read as a number, "00"
// when it is none).
QString CodigoForma(const QVariantMap& cobranca);
// The code (COB_CODIGO) of the payment form of that description; empty when there is none.
QString CodigoDaForma(TFVendaRiziza& v, const QString& descricao);
// A general parameter of the suite ("4.18.037").
QString Parametro(const char* codigo);
// A column of a row as trimmed text.
QString Texto(const QVariantMap& linha, const char* coluna);

// The item's values as every printer takes them (code, description, tax code, unit, price), from the product
// row the entry resolved. The printer's item total must be the recorded one: what the rounded price times the
// quantity exceeds the item total goes as the item's discount, what it falls short as its surcharge; a
// covenant or birthday discount is printed as such (the list or promotional price less the discount).
struct ValoresItem {
  QString codigo, descricao, estendida, complementar, aliquota, unidade;
  double unitario = 0;     // the unit price printed
  bool tresCasas = false;  // the unit price has three decimals
  double ajuste = 0;       // > 0 the item's discount, < 0 its surcharge
};
ValoresItem ValoresDoItem(TFVendaRiziza& v, const ItemEntregue& item);

// The sale's coupon state once the printer opened a coupon numbered `NumeroCupomFiscal`: no item, payment or
// subtotal on it yet.
void CupomIniciado(TFVendaRiziza& v);
// The coupon state once the coupon was closed or cancelled.
void CupomEncerrado(TFVendaRiziza& v);

// The emulated printer behind a model's library in the sale's devices (`Membro`, as &DeviceSet::sweda); null
// when a real library is bound.
template <class Emulada, auto Membro, class Venda = TFVendaRiziza>
vd::devices::FiscalPrinterCore* Emulador(const Venda& v) {
  auto* e = dynamic_cast<Emulada*>((v.devices.*Membro).get());
  return e ? &e->core() : nullptr;
}

// The seller line every closing message starts with: the seller's name filled with blanks to `larguraNome`, the
// whole cut to `largura`.
QString LinhaVendedor(const TFVendaRiziza& v, int largura = 48, int larguraNome = 18);
// The approximate taxes of the order as a closing message starts with them, for lines of `largura` columns: the
// amounts on the first line, the source and the key (a "|" after it) on the second, in short words when the whole
// text is wider than `largura`. Empty when the order carries no federal tax.
QString LinhaTributosAproximados(TFVendaRiziza& v, int largura);
// What the closing messages are made of: the shop's message (INF_CLIENTE), the order's notes and the sale's
// customer (name, address, number, district, city, CPF/CNPJ, IE), empty when the customer is not found or does
// not take its data on the coupon (CLI_DADOSCLICUPOM "False").
struct DadosMensagem {
  QString mensagem, obs;
  std::optional<Row> cliente;
};
DadosMensagem DadosMensagemCupom(TFVendaRiziza& v);

// The person the customer authorised to buy, the dependant chosen for the sale: named on the debt acknowledgement
// (empty when the customer buys).
QString NomeAutorizado(const TFVendaRiziza& v);
// The calls of one non-fiscal document of a maker (a linked voucher or a managerial report): each true when
// the printer accepted it.
struct DocumentoECF {
  std::function<bool()> abre;  // empty when the first line opens the document
  std::function<bool(const QString&)> linha;
  std::function<bool()> fecha;
};
struct DocumentosECF {
  DocumentoECF vinculado, relatorio;
};
// The debt acknowledgement of a credit sale after the coupon closed, in a linked voucher ("CDC") or a
// managerial report ("REL. GERENCIAL") as "4.18.327" says. A refusal asks whether to try again, and from the
// second attempt on the text goes into a managerial report; nothing here aborts the payment. A model with lines
// of its own gives them in `linhasDoModelo`.
void ConfissaoDivida(TFVendaRiziza& v, const PagamentoCupom& p, const DocumentoECF& vinculado,
                     const DocumentoECF& relatorio, const QStringList& linhasDoModelo = {});

// The text of a Urano 2EFC return code or printer state; empty for the codes that show nothing.
QString TextoRetornoUrano(int codigo);

// The text of a Dataregis MFD library error code; empty for the codes that show nothing.
QString TextoErroDataregisMFD(int codigo);
// Shows the text of a Dataregis MFD error code; a time-out while a card payment of the closing awaits
// confirmation undoes the card.
void VerDataregisMFD(TFVendaRiziza& v, int codigo);
// The drawer pulse through a channel of its own.
void AbreGavetaDataregisMFD(TFVendaRiziza& v);

// The retry rule of the printers that take a command again while it fails: `envia` is called until it
// answers true, 22 times at most; true when the command went through.
bool ComRetentativas(const std::function<bool()>& envia);
// A command that kept failing through its retries: the operator is told the printer did not take it, input
// is free again, the field (and the product header for an item) back for the retry; silent abort.
[[noreturn]] void ComandoNaoAceito(TFVendaRiziza& v, QWidget* campo, bool cabecalhoProduto = false);

// The text of a Quattro error code of its reply file; empty for the codes that show nothing.
QString TextoErroQuattro(const QString& codigo);

// The Daruma library's coupon steps and the check every call's result goes through: a result other than 1 is
// "Erro de comunicação com a impressora"; otherwise the printer's extended error, when there is one, shows its
// text in a box titled "Erro Daruma" (a code without a text shows nothing) and the step aborts silently.
void TrataRetornoDaruma(TFVendaRiziza& v, int resultado);
// The text of a Daruma extended error code; empty for a code the table does not hold.
QString TextoErroDaruma(int codigo);
ItemCupom ImprimeItemDaruma(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                            const CompradorCupom& comprador);
FechamentoCupom ImprimeFinalDaruma(TFVendaRiziza& v, const PagamentoCupom& pagamento, const Row& cobranca);
// The coupon counter the printer reports; 0 when it cannot be read.
int CCFDaruma(TFVendaRiziza& v);

// What the Elgin branch takes from the Daruma one.
// The printer's tax index of the item's rate (`aliquota`, the department or its reduced rate): the department's
// DFIS_INDICE, or the code itself when the department has no row. A blank index, or a missing reduced-rate row
// (`semReduzida` the text), refuses the item.
QString IndiceDepartamento(TFVendaRiziza& v, const ItemEntregue& item, const QString& aliquota,
                           const QString& semReduzida);
// The closing message: with the customer's block (when the customer takes it; the address with its district when
// `comBairro`, `rgIe` before the RG/IE), the shop's message, the order's notes and the seller line, in 48-column
// lines joined into one text.
struct MensagemFechamento {
  QString texto;
  bool comCliente = false;
};
MensagemFechamento MensagemFechamentoDaruma(TFVendaRiziza& v, bool comBairro, const QString& rgIe);
// The debt acknowledgement's lines: the text, the coupon's number when `comCupom`, the amount still due, four
// blank lines, the signature and the customer.
QStringList LinhasConfissaoDaruma(TFVendaRiziza& v, const PagamentoCupom& p, bool comCupom);
// The statement's managerial report of the printers that send every line whatever the one before answered
// (after `pausaLinhaMs`), then four blank lines and the close only while the last result was not 0 and the
// status byte ST1 is below 128. Each result goes into `retorno`.
struct RelatorioPorLinhas {
  std::function<int(const QString&)> linha;
  std::function<int()> st1;
  std::function<int()> fecha;
  int pausaLinhaMs = 0;
};
void RelatorioTodasAsLinhas(const QStringList& linhas, const RelatorioPorLinhas& relatorio, int& retorno);

// The Elgin check of a call's result: true for 1; otherwise the printer's error number and text ("Erro Nº " +
// number, CR LF, text) in a box titled "Erro Elgin", keyboard and mouse free, and false. It never aborts: the
// caller decides.
bool TrataRetornoElgin(TFVendaRiziza& v, int resultado);
// The coupon counter the printer reports; 0 when it cannot be read.
int CCFElgin(TFVendaRiziza& v);

// The card undo of a printer that stopped answering while a card payment of this sale awaits confirmation.
void DesfazCartaoPendente(TFVendaRiziza& v);

}  // namespace riziza::ecf
