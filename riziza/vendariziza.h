#pragma once
// TFVendaRiziza: the counter-sale form, the hub every subsystem of the sale program reads and writes.
// Its member definitions are split by concern: vendariziza.cpp (screen), vendariziza_create.cpp
// (creation: configuration, connections, devices), vendariziza_activate.cpp (activation and the
// logins), vendariziza_timers.cpp (timers, closing, rounding), vendariziza_cliente.cpp (new sale and
// the customer field), minikeyboard.cpp (the mini-keyboard map).
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/data/table.h"
#include "platform/devices/bematech.h"
#include "platform/devices/daruma.h"
#include "platform/devices/dataregis.h"
#include "platform/devices/dataregismfd.h"
#include "platform/devices/digiarte.h"
#include "platform/devices/drawer.h"
#include "platform/devices/elgin.h"
#include "platform/devices/fiscalprinter.h"
#include "platform/devices/mp2032.h"
#include "platform/devices/orbechq.h"
#include "platform/devices/orbeecf.h"
#include "platform/devices/orbegav.h"
#include "platform/devices/pinpadtc.h"
#include "platform/devices/quattro.h"
#include "platform/devices/scale.h"
#include "platform/devices/serialpacket.h"
#include "platform/devices/sitefemulado.h"
#include "platform/devices/sweda.h"
#include "platform/devices/urano.h"
#include "riziza/comandosvenda.h"
#include "riziza/db.h"
#include "riziza/ecf_inicio.h"
#include "riziza/gravacaovenda.h"
#include "riziza/state.h"
#include "riziza/tef.h"
#include "riziza/telasvenda.h"
#include "shared/contexto.h"

namespace riziza {

class TFEntradaB;
class TFVendedor;
class TFEntradaPersonalizada;
class TFSenhaRiziza;
class TFDescanso;
namespace gravacao {
struct TotaisPedido;
}
}  // namespace riziza
namespace vd {
class FocusController;
}
namespace riziza {

// The devices the sale form drives; emulators unless a program binds real ones.
struct DeviceSet {
  // The Bematech library: the emulated printer of the installation folder, opened at its first call.
  std::shared_ptr<vd::devices::BematechLibrary> bematech = std::make_shared<vd::devices::EmulatedBematech>();
  std::shared_ptr<vd::devices::EpsonLibrary> epson = std::make_shared<vd::devices::EmulatedEpson>();
  std::shared_ptr<vd::devices::DarumaLibrary> daruma = std::make_shared<vd::devices::EmulatedDaruma>();
  std::shared_ptr<vd::devices::ElginLibrary> elgin = std::make_shared<vd::devices::EmulatedElgin>();
  std::shared_ptr<vd::devices::PrinterPresence> impressoras = std::make_shared<vd::devices::EmulatedPrinterPresence>();
  std::shared_ptr<vd::devices::ScaleLibrary> balanca = std::make_shared<vd::devices::EmulatedScale>();
  std::shared_ptr<vd::devices::Drawer> gaveta = std::make_shared<vd::devices::EmulatedDrawer>();
  // The Orbe fiscal-printer component over the emulated printer of the installation folder.
  std::shared_ptr<vd::devices::OrbeECF> orbe = std::make_shared<vd::devices::EmulatedOrbeECF>(QString());
  // The virtual non-fiscal printer the component drives on a workstation without a fiscal printer; the company's
  // register gives its tax numbers and header (none until then: no sample number is ever printed).
  std::shared_ptr<vd::devices::OrbeECFVirtualNaoFiscal> orbeVirtual =
      std::make_shared<vd::devices::OrbeECFVirtualNaoFiscal>();
  std::shared_ptr<vd::devices::OrbeGAV> orbeGav = std::make_shared<vd::devices::OrbeGAV>();
  // The cheque component printing on the Orbe printer's cheque station.
  std::shared_ptr<vd::devices::OrbeCHQ> orbeChq = std::make_shared<vd::devices::OrbeCHQ>();
  std::shared_ptr<vd::devices::DataregisLibrary> dataregis = std::make_shared<vd::devices::EmulatedDataregis>();
  std::shared_ptr<vd::devices::SwedaLibrary> sweda = std::make_shared<vd::devices::EmulatedSweda>();
  std::shared_ptr<vd::devices::UranoLibrary> urano = std::make_shared<vd::devices::EmulatedUrano>();
  std::shared_ptr<vd::devices::QuattroLibrary> quattro = std::make_shared<vd::devices::EmulatedQuattro>();
  std::shared_ptr<vd::devices::DigiarteLibrary> digiarte = std::make_shared<vd::devices::EmulatedDigiarte>();
  std::shared_ptr<vd::devices::DLLG2Library> dllg2 = std::make_shared<vd::devices::EmulatedDLLG2>();
  // The Bematech receipt printer's library (its cutter).
  std::shared_ptr<vd::devices::MP2032Library> mp2032 = std::make_shared<vd::devices::EmulatedMP2032>();
  // The Balmak scale's serial port and its packets (STX ... ETX).
  std::shared_ptr<vd::devices::SerialPacketPort> balmak = std::make_shared<vd::devices::SerialPacketPort>();
  // The SiTef card client: no client library exists here, so ours, which approves every card and charges none
  // (it says so on the screen), tracing into "CliSiTef.log" of the program folder.
  std::shared_ptr<vd::devices::ClienteSiTef> sitef =
      std::make_shared<vd::devices::EmulatedSiTef>(QStringLiteral("CliSiTef.log"));
  // The Transaction Centre's pin pad ("PinPad TRNCENTRE=True"): ours, which reads no card until one is passed on it.
  std::shared_ptr<vd::devices::PinPadTrnCentre> pinPadTrnCentre =
      std::make_shared<vd::devices::EmulatedPinPadTrnCentre>();
};

class TFVendaRiziza : public QWidget {
  Q_OBJECT
 public:
  explicit TFVendaRiziza(DeviceSet devices = {}, QWidget* parent = nullptr);
  ~TFVendaRiziza() override;

  // State, grouped by lifetime.
  WorkstationSettings ws;
  ConfiguracaoOrbe orbeSetup;  // "EcfSetup.ini" of an "ORBE" workstation
  MiniKeyboardMap mini;
  LoginSession login;
  CurrentSale sale;
  CurrentItem item;
  DeviceAnswers dev;
  ScreenState screen;
  DeviceSet devices;
  TTEF TEF1;
  // The workstation's device settings and who works at the counter (company, register, user): held once,
  // in the common routines' context, which this form and the routines read alike.
  ::funcoes::ConfiguracaoDispositivos& estacao() const { return ::funcoes::contexto().dispositivos; }
  ::funcoes::Contexto& sessao() const { return ::funcoes::contexto(); }

  // Connections: the main database and the bank list.
  std::unique_ptr<Database> Conexao;
  std::unique_ptr<Database> ConexaoBanco;
  Database& db() const { return *Conexao; }

  // Controls addressed by name.
  QLabel* LbClienteProd;
  QLabel* PCliente;
  QLabel* PProduto;
  QLineEdit* VPedv_Cliente;
  QLineEdit* VPedvi_Produto;
  QLineEdit* VPedvi_Qtde;
  QLineEdit* VPedvi_ValorUnit;
  QLineEdit* VPedvi_ValorTotal;
  QLineEdit* VPedv_PorDesconto;
  QLabel* Label37;
  QGroupBox* GroupBox2;
  QGroupBox* GroupBox3;
  QGroupBox* GroupBox4;
  QGroupBox* GroupBox5;
  QComboBox* VPedvv_Cobranca;
  QLineEdit* VPedvv_Valor;
  QLabel* Label8;
  QLabel* Pagamento;
  QPlainTextEdit* MemItens;
  QLabel* PTotal;
  QLabel* PTroco;
  QLabel* PSaldo;
  QLabel* PVista;
  QLabel* PPrazo;
  QLabel* PDesconto;
  QLabel* PMensagem;
  QLabel* pnlAguarde;
  QLabel* PMsgEcfTef;
  // The progress panel of the Transaction Centre steps of the sale and its text.
  QFrame* PMsgTrn;
  QLabel* LblMsg;
  // The card client's messages: to the operator (Label42, lMensagemOperador) and to the customer (Label43,
  // lMensagemCliente), each in its panel inside pMensagemTEF, inside PAuxMensagemTEF.
  QFrame *PAuxMensagemTEF, *pMensagemTEF, *pMensagemOperador, *pMensagemCliente;
  QLabel *Label42, *Label43, *lMensagemOperador, *lMensagemCliente;
  QFrame* PStatus;
  QLineEdit* Edit1;
  QFrame* Panel1;
  QFrame* Panel8;
  QFrame* Panel5 = nullptr;  // "Alt+S Sair"
  std::array<QLabel*, 12> StatusBar1{};
  QTimer* Timer1;
  QTimer* Timer2;
  QTimer* Timer3;
  QTimer* Timer4;
  QTimer* Timer5;
  QTimer* Timer6;
  QTimer* Timer7;

  // Creation (configuration, connections, devices). False when the program must end.
  bool FormCreate();
  bool terminar() const { return terminar_; }
  void pedeTermino() { terminar_ = true; }
  // The program was told to end (SIGTERM, SIGINT): leaves as the exit question's Yes does, without asking,
  // and no refusing port keeps it open.
  void EncerraSemPerguntar();
  // Activation: unit-price settings, mini keyboard, printer checks and, the first time, the login.
  void FormActivate();
  // The activation's printer check of the workstation's model: opens the port of the libraries that keep it open.
  void verificaImpressora();
  // Shows the login chosen by the general parameters and waits for it.
  void ChamaTelaEntrada();
  // Starts from the saved login, falling back to the login screen when anything does not fit.
  void RizizaSemSenha();
  // The customer field's enter event: a new sale.
  void VPedv_ClienteEnter();
  void DefineModoFiscal(bool fiscal);
  void TrataCabecalho(const QString& etapa);
  void CarregaMiniTeclado();
  // The start-up undo of an unconfirmed card transaction.
  void RecuperaTransacaoTEF();
  // The cash-movement screen's entry point (the mini keyboard's cash key, the common routines).
  void AbreTelaMovimentoCaixa();
  // Shows the message of a failed Dataregis library call (-1 to -5; -3 reads the printer's status for
  // it) in the "Erro Dataregis" box and hides the waiting panel. Returns the result as given.
  int TrataRetornoDataRegis(int resultado);

  // Timers.
  void Timer1Timer();
  void Timer6Timer();
  void Timer7Timer();
  // Tabs (vendariziza_comanda.cpp): the poll of the tab program's hand-over file "COMANDA.TXT", and the
  // tab in the product field brought into the sale at the quantity field.
  void Timer4Timer();
  void ImportaComanda();
  // The default entry header after a tab was refused: the tab or the product, by the parameter.
  void RestauraCabecalhoPadrao();
  // The entry mode a sale starts in (4.18.036: tabs or products by default).
  void DefineModoEntrada();
  // F2 in tab mode: the tab lookup package's choice is kept as the tab to bring in and its number (written without
  // leading zeros when it is a number) goes into the product field.
  void ConsultaComandaBPL();
  // Rounds half away from zero to the given decimals (the suite's rounding of money and quantities).
  static double Arredonda(double valor, int casas);
  // Record filter of the item view: whether an item row with this barcode belongs to the product typed
  // in the product field (by its barcode, or by the product number inside a weighed-item label).
  static bool TPediveiFilterRecord(const QString& produto, const QString& codigoBarra);
  // Orders and quotes brought back (vendariziza_orcamento.cpp): the resale of one stored item row at its
  // stored price (by its bar code as stored, or checked against the product and grade bar codes), the
  // stored order deleted or recalculated for the items left on it, and a stored order typed in quote mode
  // made into the sale. The filter of cancelled orders accepts status "C".
  void VendeItemCtrlO(const Row& linha);
  void VendeItemCtrlOFB(const Row& linha);
  void ExcluiPedidoRetomado();
  void RecalculaPedidoRetomado();
  void ImportaOrcamento();
  void VendeOrcamentoConsultado();
  static bool TPediveCanceladosFilterRecord(const QString& status);

  // How the login screens are shown: a modal run by default; tests drive the dialog instead.
  std::function<void(TFEntradaB&)> mostraLogin;
  std::function<void(TFEntradaPersonalizada&)> mostraLoginPersonalizado;
  // How the supervisor password dialog is shown (a modal run by default).
  std::function<void(TFSenhaRiziza&)> mostraSenha;
  // How the screen saver is shown (a modal run by default).
  std::function<void(TFDescanso&)> mostraDescanso;

  // New sale and the customer field (vendariziza_cliente.cpp, vendariziza_novavenda_tef.cpp,
  // vendariziza_carga.cpp).
  // First show: notes a card sale that an earlier run left open on the "ORBE" printer.
  void FormShow();
  // Key handlers of the customer field; `key` is a virtual-key code, set to 0 when taken.
  void VPedv_ClienteKeyDown(int& key, Qt::KeyboardModifiers shift);
  void VPedv_ClienteKeyPress(QChar& key);
  // Imports the off-line load files (full paths, sorted).
  void GeraCargaPDV(const QStringList& arquivos);
  // Cancels an order of this register with its reversals (see cancelaPedido).
  void CancelaPedido(const QString& pedido);
  // Whether the item view of the current order holds no rows.
  bool PedidoSemItens();
  // Opens the sale's views when the database has them; each starts restricted to nothing.
  void AbreVisoesVenda();
  // The sale's views: the order headers of the company, and the current order's items, payments,
  // deliveries and commission entries; the cash book.
  std::unique_ptr<vd::Table> TPedive, TPedivei, TPedivev, TAtendim, TContasA, TCaixaLa;
  QLabel* imgFotoPequena = nullptr;
  QString LogoVenda;             // the logo file shown in imgFotoPequena
  QStringList ArquivosCargaPDV;  // the last list handed to GeraCargaPDV
  // Hooks for the dialogs and routines that live elsewhere; the defaults are noted at each.
  std::function<void(TFVendedor&)> mostraVendedor;  // default: a modal run
  // Stands in for every lookup ("TFCons_...") when set (tests of the keys that open them).
  std::function<void(const QString& formulario)> abreConsulta;
  std::function<void(const QStringList& arquivos)> importaCargaPDV;  // default: nothing is imported
  std::function<void(const QString& pedido)> cancelaPedido;          // default: GravacaoRiziza::CancelaPedido
  std::function<void()> encerraPrograma;                             // default: ends the program through the event loop
  // The one-row parameter tables ("INF_CLIENTE", "PARAMP"), read once per sale through the parameter cache.
  std::optional<Row> linhaParametros(const char* tabela) const;
  // Re-applies the state to the widgets that show it (status panels, caption, fiscal mark).
  void atualizaTela();
  QString panel(int i) const { return screen.StatusBar1[i]; }
  void setPanel(int i, const QString& text);
  // The Paradox-style data folder of the local engine.
  QString pastaDados() const;

  // Item entry (vendariziza_produto.cpp, _consultaproduto.cpp, _preco.cpp, _balanca.cpp, _quantidade.cpp,
  // _itens.cpp): the product field, the product's resolution and price, the scale, the quantity field, the
  // item total's exit and the sale list.
  void VPedvi_ProdutoEnter();
  void VPedvi_ProdutoExit();
  void VPedvi_QtdeEnter();
  void VPedvi_ValorTotalExit();
  // The rows the entry of one item looks up (product by code or bar code, grade by bar code, negotiation),
  // each read once with every column the entry uses and forgotten when the next item starts.
  std::optional<Row> produtoDoItem(const QString& codigo, const QString& codigoBarra);
  std::optional<Row> gradeDoItem(const QString& codigoBarra);
  std::optional<Row> negociacaoDoItem(const QString& descricao);
  void esqueceLeiturasDoItem();
  // The customer row of the code, kept from item to item: read again once the customer field changes,
  // a new sale begins, the form is activated again or the customer's register is saved.
  std::optional<Row> clienteDoItem(const QString& codigo);
  void esqueceClienteDaVenda();
  // Finds and checks the product of the product field, shows its name and sets its unit price.
  void ConsultaProdutoVenda();
  // The weight of the configured scale into the quantity field.
  void LePesoBalanca();
  // A packet of the Balmak scale: its weight into the quantity field, or one more failed reading.
  void PacoteDados1Packet(const QByteArray& dados);
  // A bar code typed without its leading zero, repaired when no product or grade knows it as typed.
  QString validaCodigoBarraDivergente(const QString& empresa, const QString& codigo);
  // The company's next price table for the sale (Alt+T): the label's new caption; past the last table the
  // sale has none. Firebird only; the right 4.19.04.003 or a supervisor's release while no order exists.
  QString ProximaTabelaPreco(const QString& atual);
  // The customer's own price table for the sale, else the default caption and no table.
  QString TabelaPrecoCliente(const QString& padrao, const QString& cliente);
  // Appends the lines of a recorded item to the sale list and adds it to the list's total.
  void InsItem(const ItemGravado& linha);
  // Recomputes the money panels of the sale from its recorded items.
  void AtualizaTotais();
  // The order's items, their sum, the header's discount and its payments by kind, as the totals panel shows them.
  struct SomasPedido {
    bool lido = false;  // an order number to read
    int itens = 0;
    vd::Currency total, vista, prazo;
    double desconto = 0;
  };
  SomasPedido LeSomasPedido();
  void MostraTotais(const SomasPedido& s);
  // Refuses the item: the message, header "PRODUTO", the focus on the product field (cleared when asked),
  // and the silent abort.
  [[noreturn]] void RecusaProduto(const QString& texto, bool limpa = false);
  // Keys of the sale screen (vendariziza_teclas.cpp): every key press is seen here first, then by the
  // handler of the field that has the focus. `key` is a virtual-key code (0 swallows it).
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
  // The product field's keys (vendariziza_teclasproduto.cpp).
  void VPedvi_ProdutoKeyDown(int& key, Qt::KeyboardModifiers shift);
  void VPedvi_ProdutoKeyPress(QChar& key);
  // The quantity, price and payment fields' keys (vendariziza_teclascampos.cpp).
  void VPedvi_QtdeKeyDown(int& key);
  void VPedvi_ValorUnitKeyDown(int& key);
  void VPedvi_ValorTotalKeyDown(int& key);
  void VPedvi_ValorUnitKeyPress(QChar& key);
  void VPedvi_ValorTotalKeyPress(QChar& key);
  void VPedvv_CobrancaKeyPress(QChar& key);
  void VPedvv_ValorKeyDown(int& key, Qt::KeyboardModifiers shift);
  void VPedvv_ValorEnter();
  // The payment phase (vendariziza_pagamento.cpp): entering the payment form recomputes the totals and
  // proposes what is left to pay, or closes the paid order; after the close Timer2 returns the screen to
  // the next sale (FocusEnter).
  void VPedvv_CobrancaEnter();
  // Entering the payment box: an order without items goes back to the customer field.
  void GroupBox3Enter();
  // The enter event of the hidden field Edit1 in the payment phase ("Vencimentos" or "SemVencimentos"): the
  // payment of the payment fields goes to the recording.
  void Edit1Enter();
  // The sale's discount-or-surcharge field (vendariziza_teclascampos.cpp, vendariziza_camposvalor.cpp):
  // the mini keyboard's editing and payment keys, Ctrl+D / Ctrl+A / Ctrl+5 for its kind and unit while no
  // payment is recorded, Enter turning the amount into the sale's adjustment.
  void VPedv_PorDescontoKeyDown(int& key, Qt::KeyboardModifiers shift);
  void CalculaAcrescimoDescontoVenda();
  // Entering and leaving that field, its limits and F12's repricing (vendariziza_descontovenda.cpp).
  void VPedv_PorDescontoEnter();
  void VPedv_PorDescontoExit();
  // The installation's limit of the kind ("D" discount, "A" surcharge) as a percentage or a value of the items.
  void VerificaLimiteAcrescimoDesconto(const QString& tipo, bool emValor);
  void LiberaAcrescimoDescontoAcima(const QString& tipo, bool emValor);
  void RecalculaValoresUnitarios();
  // The print-model popup (vendariziza_popupfast.cpp): one entry per model file of Memo1; a click prints the
  // current order with it (PopClick: by ModoImpressaoFast the promissory note, the booklet or the order print
  // ChamaFastPed; PopClicks: a script model).
  QStringList Memo1;
  void ListaPopUpFast();
  void ListaPopUpFastPas();
  void PopClick(const QString& arquivo);
  void PopClicks(const QString& arquivo);
  void ChamaFastPed(const QString& modelo);
  // The salespeople who released operations on the order (its PEDIVEATENDIMENTO users): "Liberação: " and their
  // codes separated by ", ", or empty.
  QString ListaLiberacoesPedido(const QString& empresa, const QString& pedido);
  // The item total follows the unit price as it is typed (vendariziza_camposvalor.cpp).
  void VPedvi_ValorUnitChange();
  // The payment value and the discount-or-surcharge field take only Backspace, digits and the comma.
  static void FiltraDigitosValor(QChar& key);
  // Leaving the payment form: before the first payment, a form whose change form exists and whose
  // correction factor is not 1 sets the surcharge |base - base x factor| (items total less the order's
  // discount); a form without it withdraws a surcharge set that way. A card-benefit form outside a
  // card-benefit negotiation is warned about.
  void VPedvv_CobrancaExit();
  double AcrescimoDaCobranca(double fator) const;
  // The payment form's own keys, seen before the form's: F10 prints the order again (right 4.19.04.002),
  // F12 on a closed order opens the document issuing (right 4.19.05.001). A key it handles becomes 0.
  void VPedvv_CobrancaKeyDown(int& key, Qt::KeyboardModifiers shift);
  void Timer2Timer();
  void FocusEnter();
  // The buttons of the sale screen (vendariziza_botoes.cpp); a key and its button run the same handler.
  void Panel4Click();   // F2 Consulta
  void Panel2Click();   // F3 Troca Vendedor
  void Panel10Click();  // F4 Desconto no item
  void Panel7Click();   // F5 Abre Venda
  void Panel8Click();   // F6 Abre Gaveta
  void Panel6Click();   // F8 Operações
  void Panel3Click();   // F11 Consulta Produto
  void Panel5Click();   // Alt+S Sair
  // The customer field's exit (vendariziza_saidacliente.cpp) and the change of customer (Alt+C,
  // vendariziza_trocacliente.cpp).
  void VPedv_ClienteExit();
  void TrocaCliente();
  // Whether a mini-keyboard key matches the configured character (upper case), with the keyboard in use.
  bool TeclaMini(int key, const QString& tecla) const;
  // Paints the F7 captions red while the item-cancel mode is on.
  void DefineModoCancelamento(bool ligado);
  // The screens and operations other parts build, by name (telasvenda.h); lookups also reach the
  // `abreConsulta` hook when a test sets it.
  TelasVenda telas;
  void AbreTela(const QString& nome);
  // The item fields' values as the recording gets them: a text that is no number, or a value outside the
  // field's range, is refused with a message and the focus on the field, never cut.
  double valorItem(QLineEdit* campo, const QString& nome, double minimo, double maximo);
  // The sale's recording (the next stage of the item); tests put a double of their own here.
  std::shared_ptr<GravacaoVenda> gravacao;
  // The statements of the sale in progress, kept prepared from the entry of its products to its close,
  // cancellation or abandonment (the customer field entered again, the form closed) or an idle while.
  ComandosVenda* comandosVenda = nullptr;
  // How the item fields read and show their numbers (comma decimals). A field given the property
  // kCasasDecimais shows that many decimals and keeps the exact value under kValorExato.
  static constexpr const char* kCasasDecimais = "casasDecimais";
  static constexpr const char* kValorExato = "valorExato";
  static double valorCampo(const QLineEdit* campo);
  static void defineCampo(QLineEdit* campo, double valor);

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void montaTela();
  bool abreConexoes();
  // The steps of the creation after the connections, in order.
  void ligaRotinasComunsAoBanco();
  void leAcrescimoDescontoEGaveta();
  void definePastasDoSistema();
  void leConfiguracaoEstacao();
  void preparaImpressoraFiscal();
  void iniciaGerenciadoresCartao();
  void leTeclasCobranca();
  void aplicaAcrescimoCobranca(double valor);
  void retiraAcrescimoCobranca();
  void leArquivosBalanca();
  void preparaBalanca();
  void operadorEpson(const QString& nome);
  void reiniciaDescanso();
  bool terminar_ = false;
  bool semPergunta_ = false;
  bool mostrado_ = false;
  bool novaVenda_ = false;  // the new-sale routine is running (its own focus moves do not restart it)
  QObject* filtroCliente_ = nullptr;
  void RecuperaCupomTEF();
  void ImportaArquivosCarga();
  void LigaRotinasComuns();
  // The steps of a new sale, as the customer field's enter event runs them.
  void instalaFiltroTeclasCliente();
  void leAcrescimoDescontoDaVenda();
  void liberaCamposDoItem();
  void zeraVenda();
  void retomaGerenciadorCartao();
  void restringeCaixaDoDia();
  void voltaAoPagamentoPendente();
  void verificaModoOffLine();
  void limpaTelaDaVenda();
  void preparaComandas();
  void MostraLogoVenda();
  bool ativando_ = false;
  void LigaEntradaItens();
  void AplicaPrecoProduto(const QString& texto, bool caminhoBarra);
  void CompletaEntradaItem();
  void LiberacaoDescontoItem(const QString& supervisor, bool percentual);
  void AbreMovimentoCaixaDaComanda();
  bool pedePesoBalmak();
  QString NumeroComandaDigitado();
  void ClienteDaComanda(const QString& codigo);
  void VendeItemComanda(const Row& item);
  void RevendeItem(double qtde, double unit, double total);
  std::vector<Row> itensDoPedidoRetomado();
  std::optional<bool> produtoServico(const Row& linha);
  bool revendeTodosOsItens();
  bool deveRevender(const Row& linha);
  bool codigoBarraCadastrado(const QString& barra);
  void EncerraPedidoRetomado(const std::vector<Row>& linhas);
  QObject* filtroItens_ = nullptr;
  vd::FocusController* teclas_ = nullptr;
  void LigaTeclas();
  // The sale screen's operations that the keys start (vendariziza_teclas.cpp).
  // F10 and a handed-over tab: the payment phase with the installation's payment form, as named steps.
  void IniciaPagamento();
  bool pagamentoSemItens();
  void confereTotalParaPagamento();
  void abreCaixaFinalizacao();
  QString cobrancaPadraoDoPagamento();
  void confirmaAcrescimoDescontoVenda();
  void entraCobrancaPadrao(const QString& cobranca);
  bool negociacaoFinalizaDireto();
  void finalizaComCobrancaPadrao();
  // The payment box's panels and proposed amount from the order's totals.
  void mostraTotaisPagamento(const gravacao::TotaisPedido& t);
  bool pedidoTemPagamentos();
  // The order's payments made with card or Transaction Centre payment forms.
  int pagamentosComCartao();
  QString cobrancaDaTeclaMini(int key);
  void CancelaItemTecla();
  void VoltaParaProduto();
  void SairSistema();
  void ImprimeCheque();
  void FimFaseItens(int key);
  void ConfirmaPagamento();
  // The salesperson and register dialog, refused once the sale has items.
  void TrocaVendedor();
  void MostraVendedor();
  void ProdutoAtalho(int numero);
  bool MudarCampo();
  bool EmPagamento() const;
  // Leaving the customer field: its checks (vendariziza_saidacliente.cpp).
  bool TrataCaixaSaidaCliente();
  void LimiteCreditoSaidaCliente(const QString& cliente);
  void confereSATSaidaCliente();
  // The off-line CF-e SAT point of sale's server check (vendariziza_servidorpdv.cpp): at the start (origem
  // 0) and, while it is pending, before a sale (origem 1; false: the sale may not start).
  bool ValidaServidorPdvOffLine(int origem);
  bool confereServidorSATPendente();
  void LigaSaidaClientePeloMouse();
  // The customer's restriction notice; a restricted customer goes on only with a supervisor holding the
  // restriction right (asked in the supervisor dialog's restriction mode). Shared by leaving the customer
  // field and the change of customer.
  struct LiberacaoRestricao {
    bool permitido = true;  // false: the sale may not go on with this customer
    bool liberado = false;  // a supervisor's password was given
    QString supervisor;     // who gave it
    bool achado = false;    // the customer falls under the rule
  };
  LiberacaoRestricao ConfereRestricaoCliente(const Row& cli);
  // Instalments of the customer still unpaid more than the company's grace days after their due date, for a
  // customer checked for them: the user's right lets the sale go on, else only a supervisor who holds it
  // ("Pedido Recusado" shown first). Shared by the start of a sale, a tab brought into it and the change of
  // customer; each writes its own audit of a release and handles a refusal.
  LiberacaoRestricao ConfereCarencia(const Row& cli);
  void RegrasClienteInicioVenda(const Row& cliente, const QDate& dataVenda);
  void FocaCliente();
  std::optional<int> cicloTabelaPreco_;  // the last table of the Alt+T cycle
  // The rows read for the item being entered, by table and key; `lidoNoItem` reads one on its first ask.
  QHash<QString, std::optional<Row>> leiturasItem_;
  // The customer row kept for the sale, under the code it was read by.
  std::optional<std::pair<QString, std::optional<Row>>> clienteDaVenda_;
  std::optional<Row> lidoNoItem(const QString& chave, const std::function<std::optional<Row>()>& le);
  friend class TFEntradaB;
  friend class TFVendedor;
  friend class TFEntradaPersonalizada;
  friend class TelaEntrada;
};

}  // namespace riziza
