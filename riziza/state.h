#pragma once
// The state of the sale form, grouped by how long it lives. Every subsystem of the sale program reads
// and writes these fields by name; tests read them directly.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>

#include "platform/core/currency.h"

namespace riziza {

// Read from the workstation's configuration files when the form is created.
struct WorkstationSettings {
  QString TipoBanco;        // "VENDRINOfb" Firebird, else the local engine
  QString TipoBancoSessao;  // copy taken at creation; the entry events branch on it
  QString UsuarioBanco;
  QString SenhaBanco;
  QString CaminhoApp;
  QString CaminhoSistema;
  QString ArquivoRelatorioPedido;
  QString PastaRelatorioCupom;
  QString PastaBin;
  QString PastaRelatorioPedido;
  QString PastaPromissoria;
  QString PastaCarne;
  QString AcrescimoDesconto;
  QString UsaDesconto;
  QString MascaraValorUnitario = QStringLiteral("0.00");
  QString PortaImpressoraTexto = QStringLiteral("LPT1");
  // The device settings of "IMPFIS.TXT" are held once, in the common routines' context
  // (TFVendaRiziza::estacao()).
  bool UsaEPAgente = false;
  int EsperaTermoprinter = 0;
  QString SerieSAT;
  bool ValidaServidorSAT = false;
  QString TipoTEF;
  QString MsgPadraoPinPad;
  bool GavetaOrbe = false;
  int LinhasEntreCupons = 0;
  // Scales
  QString SerialToledo, BaudRateToledo, ParidadeToledo, DataBitsToledo, DisponibilizacaoToledo, DirPesoToledo;
  QString PortaSerialUrano, ModeloBalancaUrano, ModoOperacaoUrano;
  // Screen saver
  int TempoDescanso = 0;
  QString TeclasCobranca;
};

// The mini-keyboard map loaded from "MINITECLADO.TXT".
struct MiniKeyboardMap {
  QString TeclaLeituraX, TeclaSubTotal, TeclaSetaEsquerda, TeclaSetaDireita, TeclaCancelaItem, TeclaAbreVenda,
      TeclaConsultaItem, TeclaSelecionaCliente, TeclaSelecionaProduto, TeclaVirgula, TeclaApagaCaracter,
      TeclaAbreGaveta, TeclaMultiplicaItem, TeclaDescontoItem, TeclaTrocaVendedor, TeclaImprimeCheque, TeclaOperacoes,
      TeclaSairSistema, TeclaProduto1, TeclaProduto2, TeclaProduto3, TeclaProduto4, TeclaAbreCaixa;
  QString MiniProduto1, MiniProduto2, MiniProduto3, MiniProduto4;
  QString MiniCobranca1, MiniCobranca2, MiniCobranca3, MiniCobranca4;
  QString TeclaCobranca1, TeclaCobranca2, TeclaCobranca3, TeclaCobranca4;
  bool AbreCliente1 = false, AbreCliente2 = false, AbreCliente3 = false, AbreCliente4 = false;
};

// Who works at the counter: written by the logins.
struct LoginSession {
  // The company, register and user are the common routines' (TFVendaRiziza::sessao()), and so is whether the
  // user sells only the products related to him (TemProdutoUsuario).
  QString UsuarioAnterior;
  QString DataMovimento;
  bool PrimeiraAtivacao = false;
  int ContadorDescanso = 0;
  bool ContandoDescanso = false;
  // The configurable product lookup's last search (filter kind, category, code or brand, text), kept between
  // its openings.
  QString ConsultaProdutoFiltro, ConsultaProdutoCategoria, ConsultaProdutoCodigo, ConsultaProdutoTexto;
};

// The sale under way; reset when a new sale starts.
struct CurrentSale {
  QString NumeroPedido, PedidoAtual, PedidoFechamento, PedidoRetomado, OrcamentoRecuperado;
  QString FaseEntrada;
  QString EtapaEntrada;
  QString UltimoPedidoGravado;
  QString ClienteUltimoPedido;
  QString Placa, Negociacao, TabelaPrecoIndice, TipoPrecoNegociacao, ClienteNegociacao;
  QString CnpjCpfCupom, TipoComanda, TipoComandaVenda, NumeroComanda, DescricaoTipoComanda, ModoImportacaoComanda;
  QString CodigoDependente, NomeDependente, EnderecoEntrega, TelefoneEmpresa, ProdutosListaNegra;
  QString MarcaEstoqueLiberado;  // "VESTOQUE" once a supervisor released a sale beyond the stock in this order
  QString FormOrigemConsulta, ChamadorDependente, ChamadorConsultaPedido, ModoConsultaProduto, ModoImpressaoFast;
  QString PreAutorizacaoTrn, CooPharmaLink;
  QString ClienteConsultaComanda;  // the customer a lookup opened from the tab lookup was left on
  bool PreVendaPrazo = false;      // the pre-sale handed over was finalised at its instalment prices
  bool RecuperaPedido = false, GravaCabecalho = false, NovoNumeroPedido = false, AcrescimoDescontoPercentual = false;
  bool TefEmAndamento = false, VendaPopular = false, ImportandoComanda = false, NoCampoCliente = false;
  bool RetornaPagamento = false, CarneImpresso = false, OrcamentoConsultado = false, NotaPelaConsultaPedido = false;
  bool ChecaLimiteCredito = false, PrimeiroProduto = false, HabilitaTrnCentre = false, HabilitaEPharma = false;
  bool VendaEPharma = false, HabilitaPharmaLink = false, VendaPharmaLink = false, NegociacaoCancelada = false;
  bool ClienteConfirmado = false, PreVendaAtiva = false, PreVendaFinalizada = false, GavetaLiberada = false;
  bool CupomTEFCancelado = false, CupomTEFPendente = false, RelatorioTEFPendente = false, PagamentoTEFNoECF = false;
  bool CobrancaOculta = false, ClientePorCobranca = false;
  // The operator entered the payment box or the sale's discount field (the product field's keys clear it): an
  // empty order is then refused with a notice, the first time only sent back to the customer.
  bool EntrouFinalizacao = false;
  // The card payment approved by the dial-up manager (TefEmAndamento): its payment form and voucher lines,
  // printed, confirmed or undone after the coupon.
  QString CobrancaTEF;
  QStringList ComprovanteTEF;
  // The Transaction Centre card payment (PagamentoTrnPendente): its transaction's NSU, payment form, amount and
  // the payment and effect voucher lines, printed, confirmed or annulled after the coupon (TrnAnulada).
  // A sale under a Transaction Centre agreement (HabilitaTrnCentre) keeps in CupomEfetivacaoTrn the voucher of the
  // effect of its products and in ValorSubsidio the benefit; ComprovanteTCPendente is set once that voucher is done
  // at the coupon's close (printed or given up).
  bool PagamentoTrnPendente = false, TrnAnulada = false, ComprovanteTCPendente = false;
  QString NsuTrnCentre, CobrancaTrn;
  vd::Currency ValorPagamentoTrn;
  QStringList CupomPagamentoTrn, CupomEfetivacaoTrn;
  // The vouchers a pharmacy benefit leaves for after the fiscal document, each announced by its flag until a print
  // routine clears it: Farmácia Popular, e-Pharma (with the sale's text and the transaction naming its voucher file),
  // PharmaLink (with its text) and Funcional Card (a reprint when SegundaViaFuncional; CobrancaFuncional the payment
  // form of its sales).
  bool VinculadoFPPendente = false, VinculadoEPharmaPendente = false, VinculadoPharmaLinkPendente = false;
  bool VinculadoFuncionalPendente = false, SegundaViaFuncional = false;
  QString TextoEPharma, TransacaoEPharma, TextoVinculadoPharmaLink;
  // The e-Pharma sale whose documents the printer reprints or cancels: its order and NSU.
  QString PedidoEPharma, NSUEPharma;
  QString CobrancaFuncional = QStringLiteral("FUNCIONAL CARD");
  vd::Currency AcrescimoDescontoVenda;
  vd::Currency TrocoVenda;
  // The correction factor of the payment form typed before the first payment, and whether the surcharge
  // in force came from it (it then follows the payment form until a payment is recorded).
  double FatorCorrecaoCobranca = 1;
  bool AcrescimoPelaCobranca = false;
  double TotalItensLista = 0, TotalPedidoAtual = 0, ValorNotaGerada = 0, ValorSubsidio = 0, ValorFuncionalCard = 0;
  double ContadorItensDigiarte = 0;
  int SequenciaItem = 0, ItensComandaImportados = 0, SequenciaComanda = 0, IdTabelaPreco = 0;
  struct ResultadoConsultaComandaRec {
    QString Empresa, TipoComanda, NumeroComanda;
    int Sequencia = 0;
  } ResultadoConsultaComanda;
  // The payments of the sale: what the last recorded payment left (its change, its due dates, the change
  // given under another form or as a contra-vale) and whether the order was closed.
  struct PagamentoVendaRec {
    vd::Currency ValorTroco;          // change of the last payment
    vd::Currency ValorTrocoCobranca;  // change recorded under the form's change form
    vd::Currency ValorContraVale;     // change given as a contra-vale voucher (set by the printer's close)
    bool EmiteContraVale = false;
    // A SAT sale's payment: its change, and whether a payment form of the sale gives the change as a contra-vale
    // (set by the change's reckoning, cleared with the sale).
    double TrocoPagamento = 0;
    bool HabilitaContraVale = false;
    QString MensagemContraVale, CobrancaTroco;
    QDate DataVencimento, DataVencimentoTabela;
    bool PagamentoRegistrado = false;
    vd::Currency ValorPendenteVinculado;
    double TotalFinalizacao = 0;
    QString PedidoFechado;      // the order the close finished (its header, document number and postings)
    QString ImpressoSemGravar;  // "order|form|amount" registered on the printer, its rows not yet written
    QString RedeSemGravar, NsuSemGravar;  // the SiTef card of that payment, for its rows
  } pagamento;
};

// The item being entered.
struct CurrentItem {
  QString CodigoBusca, UltimoProduto, ProdutoCancelar, ObservacaoItem, DescricaoAlterada, DescricaoComplementada;
  QString DescricaoServico, TabelaServico;
  QString ProAlteraNomeProdVenda, ProBloqueiaDesconto, ProDesctoConv, ProGrupo;
  double ProValorVista = 0, ValorPromocao = 0, DescontoConvenio = 0, DescontoAniversario = 0, ValorServico = 0;
  double UltimaQtde = 0, DescontoItemInformado = 0, DescontoItem = 0;
  bool PrecoPromocional = false, QtdeVisitada = false, QtdeAntesProduto = false;
  QDateTime HoraGravouItem, HoraNovoItem;
  int TentativasPeso = 0;
  int SequenciaGravada = 0;   // the sequence the recording gave the last item
  int SequenciaCancelar = 0;  // with ProdutoCancelar: the line the item-cancel dialog chose
  // The product and grade rows the resolution read for the item (column -> value).
  QVariantMap Produto, ProdutoGrade;
  // The tab item being sold while a tab is brought into the sale.
  QVariantMap ItemComanda;
};

// What the devices and the card manager last answered.
struct DeviceAnswers {
  int RetornoBematech = 0, RetornoEpson = 0, CanalDLLG2 = 0, RetornoDLLG2 = 0, RetornoUrano = 0, RetornoElgin = 0,
      RetornoDaruma = 0;
  QString RetornoSweda, BufferSweda;
  bool FinalizandoTEFSweda = false;
  // The Sweda card voucher: its print failed, and the trace of the ST200's blocks.
  bool ErroSweda = false;
  QStringList LogSweda;
  QString MensagemCupom1, MensagemCupom2, MensagemCupom3, MensagemCupom4;
  QString MensagemTEF, RedeTEF, NSUTEF, ValorTEF;
  // The fiscal coupon in progress: its number (COO) and copy for the pharmacy benefit, the items the
  // printer accepted on it, the counter read at its closing; a payment is being registered.
  QString NumeroCupomFiscal, CooCupomPBM;
  int ItensCupom = 0, NumeroCCF = 0;
  bool FechandoCupom = false;
  // When the recording of the item being printed began (the "ORBE" trace tells the time since).
  QDateTime InicioItem;
  // What the printer already holds of a step that was refused later on (by the printer or the database),
  // so that the step, tried again, does not print it twice: the coupon opened, the subtotal printed, the
  // payment ("form|cents") registered but not yet recorded.
  bool CupomAberto = false, SubtotalImpresso = false;
  QString PagamentoImpresso;
  // Items printed whose rows the database then refused, still to be taken off the open coupon (the
  // printer did not answer the cancel): each printer step of the sale takes them off first.
  QList<int> ItensADesfazer;
  // The Epson printer: its port (0 open or a reply read; else closed or no reply from the agent) and the
  // agent's last reply line.
  int EstadoPortaEpson = 0;
  QString RetornoEPAgente;
};

// The screen values that the other subsystems read: the twelve status panels and the fiscal mark.
struct ScreenState {
  std::array<QString, 12> StatusBar1{
      QStringLiteral("Caixa"), {}, QStringLiteral("Operador"), {}, {}, QStringLiteral("Data"), {},
      QStringLiteral("Hora"),  {}, QStringLiteral("Cliente"),  {}, {}};
  QString Caption = QStringLiteral("[0009] VENDRINO - Venda Balcão");
  bool ModoCancelamento = false;  // the F7 captions are red while it is on
};

}  // namespace riziza
