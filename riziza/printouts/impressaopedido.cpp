/*
 * Prints the order of a counter sale as text on the station's printer port and runs the sequence
 * of prints offered when the sale closes. A text print loads the order's rows, adds the screen's
 * values where its layout needs them, opens the port and sends the bytes that a layout function
 * builds. ImprimePedido picks the layout from the installation's order type and ends with the
 * booklet offer. At the close, PedidoDoFechamento chooses between those text prints and the report
 * templates, then goes on to booklet, drawer and promissory note. Flags in venda.sale carry state
 * between these steps, so their order matters.
 */
#include "riziza/printouts/impressaopedido.h"

#include <QDir>
#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/devices/textprinter.h"
#include "platform/report/textpdf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_emissao.h"
#include "riziza/obs.h"
#include "riziza/printouts/cupomcompleto.h"
#include "riziza/printouts/cupomcompletotermica.h"
#include "riziza/printouts/cupompeso.h"
#include "riziza/printouts/dadosrelatorio.h"
#include "riziza/printouts/extratocliente.h"
#include "riziza/printouts/modeloscript.h"
#include "riziza/printouts/pedidoexpress.h"
#include "riziza/printouts/pedidomodelo1.h"
#include "riziza/printouts/recibos.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza::impressao {

namespace {

const QString kNaoPronta = QStringLiteral("A impressora não esta pronta para impressão, deseja tentar novamente?");
const QString kCaminhoInvalido = QStringLiteral(
    "CAMINHO INVÁLIDO! VERIFIQUE O CAMINHO PARA IMPRESSÃO EM UTILITÁRIOS/PARÂMETROS DO SISTEMA/CONT. RELATÓRIOS");

// The customer code typed on the form goes along with the order number. An empty result makes each
// print return before it asks the operator anything or opens a port.
std::optional<DadosPedido> carrega(const TFVendaRiziza& venda, const QString& pedido) {
  return CarregaPedido(venda.db(), venda.sessao().Empresa, pedido, venda.VPedv_Cliente->text().trimmed());
}

// Sends the document and closes the port; a port left open by a failure is closed by its owner.
void envia(vd::devices::PrinterChannel& porta, const QByteArray& bytes) {
  porta.write(bytes);
  porta.flush();
  porta.close();
}

// The screen's values, the driver and plate when the installation asks for them on each copy (and the
// printout prints them), and the due date of the order's last payment row.
TelaVenda telaDoPedido(const TFVendaRiziza& venda, const DadosPedido& d, bool motorista = true) {
  // CupomCompleto, CupomCompletoTermica and CupomPeso call this with the port already open, so an
  // operator who gave up on the printer is not asked for driver and plate. PedidoExpress and
  // ImprimeCupomTermico call it before opening. CupomPeso passes false for `motorista`, which
  // skips both questions whatever the parameter says.
  TelaVenda t = TelaDaVenda(venda);
  if (motorista && d.parametro(QStringLiteral("4.18.326")) == u"Sim") {
    t.motorista = ::funcoes::CaixaEntrada(QStringLiteral("VENDRINO"), QStringLiteral("Digite o Motorista"));
    t.placa = ::funcoes::CaixaEntrada(QStringLiteral("VENDRINO"), QStringLiteral("Digite a Placa"));
  }
  // The test protects back(), which must not be called on an empty list. An order without payment
  // rows keeps the field's initial value, so a layout cannot count on a due date.
  if (!d.pagamentos.empty()) t.vencimento = asDate(d.pagamentos.back().value(QStringLiteral("PEDVV_VENCDATA")));
  return t;
}

}  // namespace

// Thirty attempts make one round, and a yes to the question starts another, with no limit on
// rounds. A no gives a null pointer, which the caller must test before writing. Only PrinterError
// is retried; another exception leaves at once.
std::unique_ptr<vd::devices::PrinterChannel> AbrePortaComTentativas(const QString& porta) {
  while (true) {
    for (int tentativa = 1; tentativa <= 30; ++tentativa) {
      try {
        return AbrePortaTexto(porta);
      } catch (const vd::devices::PrinterError&) {
        // The pause falls between attempts, not after the last one: a round waits 29 times one
        // second, then the question comes immediately.
        if (tentativa < 30) vd::sleeper().sleepMs(1000);
      }
    }
    // The sale may have input blocked while it prints; the gate has to be open for the operator to
    // answer the question.
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao, kNaoPronta)) return nullptr;
  }
}

namespace {

// The customer's instalment statement offered after a coupon, when the installation wants it and the
// order has payment rows.
void ofereceExtrato(TFVendaRiziza& venda, const DadosPedido& dados) {
  if (dados.parametro(QStringLiteral("4.18.386")) != u"Sim" || dados.pagamentos.empty()) return;
  vd::inputGate().unblock();
  if (::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao,
                                QStringLiteral("Você deseja imprimir o recibo das parcelas ?")))
    ImprimeExtratoCliente(venda, QStringLiteral("N"));
}

}  // namespace

QString PastaImpressao() {
  return vd::programFile(QStringLiteral("Impressao"));
}

// Makes a single attempt. A PrinterError from here is retried by AbrePortaComTentativas and turned
// into a notice by ImprimeCupomTermico, while in PedidoExpress and the thermal booklet it goes up
// to the caller. The PDF test ignores case and surrounding blanks, so " pedido.PDF " counts as a
// PDF. In that case the wrapper takes ownership of the opened channel and is returned in its
// place.
std::unique_ptr<vd::devices::PrinterChannel> AbrePortaTexto(const QString& porta) {
  vd::devices::PrinterPortOptions opcoes;
  opcoes.spoolFolder = PastaImpressao();
  auto canal = vd::devices::openPrinterPort(porta, opcoes);
  // A port naming a PDF file is a printer whose paper is that document.
  if (porta.trimmed().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
    return vd::report::pdfTextPrinter(std::move(canal));
  return canal;
}

// The context holds a pointer to the sale's database and a log callback that refers to the form,
// so it must not outlive `venda`. The output is left at its default, the preview with no
// destination; a caller wanting a PDF or a printer sets `saida` itself.
ContextoImpressao ContextoDaVenda(TFVendaRiziza& venda) {
  ContextoImpressao ctx;
  ctx.db = &venda.db();
  ctx.empresa = venda.sessao().Empresa;
  ctx.usuario = venda.sessao().UsuarioLogado;
  ctx.pastaPrograma = vd::programFolder();
  ctx.hoje = vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy"));
  ctx.registraLog = [&venda](const QString& pedido, const QString& cliente, const QString& texto) {
    venda.gravacao->LogOperacao(venda, pedido, cliente, texto, QStringLiteral("Venda Balcão"));
  };
  return ctx;
}

// Takes a snapshot, so the layouts work from plain values and never touch the form. The clock is
// read once here, which gives all parts of one printout the same time. Driver, plate and due date
// are not filled; telaDoPedido adds them.
TelaVenda TelaDaVenda(const TFVendaRiziza& v) {
  TelaVenda t;
  t.caixa = v.panel(1);
  t.operadorCodigo = v.panel(3);
  t.operadorNome = v.panel(4);
  t.dataVenda = v.panel(6);
  t.painelCliente = v.PCliente->text();
  t.clienteDigitado = v.VPedv_Cliente->text().trimmed();
  t.negociacao = v.sale.Negociacao;
  t.dependente = v.sale.NomeDependente;
  t.descricaoTipoComanda = v.sale.DescricaoTipoComanda;
  bool numerica = false;
  // A numeric command is padded to six digits: "42" becomes "000042", and a number longer than six
  // digits is kept whole. Text that is not a number, such as "A12" or an empty string, passes
  // through as it stands.
  const int comanda = v.sale.NumeroComanda.trimmed().toInt(&numerica);
  t.numeroComanda = numerica ? QStringLiteral("%1").arg(comanda, 6, 10, QLatin1Char('0')) : v.sale.NumeroComanda;
  t.acrescimoDesconto = TFVendaRiziza::valorCampo(v.VPedv_PorDesconto);
  // The amount field serves both surcharge and discount; this flag tells the layout which of the
  // two it is.
  t.desconto = v.ws.AcrescimoDesconto == u"D";
  t.percentual = v.sale.AcrescimoDescontoPercentual;
  t.troco = v.sale.TrocoVenda;
  t.agora = vd::clock().now();
  t.condensado = v.estacao().ModoCondensado;
  t.linhasEntreCupons = v.estacao().EspacoEntreCupons;
  t.guilhotina = v.estacao().GuilhotinaImpressoraPadrao;
  t.espacoEntreCupons = v.estacao().EspacoEntreCuponsPadrao;
  t.modeloImpressora = v.estacao().ModeloImpressora;
  t.guilhotinaEpson = v.estacao().GuilhotinaEpson;
  return t;
}

void CupomCompleto(TFVendaRiziza& venda, const QString& pedido) {
  const auto dados = carrega(venda, pedido);
  if (!dados) return;
  if (auto porta = AbrePortaComTentativas(venda.ws.PortaImpressoraTexto)) {
    const TelaVenda tela = telaDoPedido(venda, *dados);
    // The overload taking data and screen values only builds the bytes; the one taking the form,
    // where this call stands, does the loading, asking and sending. The other prints here are
    // paired the same way.
    envia(*porta, impressao::CupomCompleto(*dados, tela));
  }
  // The finishing step runs also when the operator gave up on the printer.
  ofereceExtrato(venda, *dados);
}

void CupomCompletoTermica(TFVendaRiziza& venda, const QString& pedido) {
  const auto dados = carrega(venda, pedido);
  if (!dados) return;
  // Giving up on the printer ends this printout with nothing else done.
  auto porta = AbrePortaComTentativas(venda.ws.PortaImpressoraTexto);
  if (!porta) return;
  const TelaVenda tela = telaDoPedido(venda, *dados);
  // The cut is either part of the bytes or made by the printer's library. Only the second case
  // needs the extra calls after each part.
  const bool biblioteca = CorteDaTermica(tela) == CorteTermica::Biblioteca;
  for (const QByteArray& parte : impressao::CupomCompletoTermica(*dados, tela)) {
    // Each part is flushed before the cut. The library reaches the printer through calls of its
    // own, so text still held in the channel would come out on the wrong side of the cut.
    porta->write(parte);
    porta->flush();
    // The library's answers are not read: an uncut paper does not stop the coupon.
    if (biblioteca) {
      auto& mp2032 = *venda.devices.mp2032;
      mp2032.IniciaPorta(venda.ws.PortaImpressoraTexto);
      mp2032.AcionaGuilhotina(0);
      mp2032.FechaPorta();
    }
  }
  porta->close();
  ofereceExtrato(venda, *dados);
  // The printer question and the statement offer may have opened the gate, so it is closed again
  // before returning.
  vd::inputGate().block();
}

void CupomPeso(TFVendaRiziza& venda, const QString& pedido) {
  const auto dados = carrega(venda, pedido);
  if (!dados) return;
  auto porta = AbrePortaComTentativas(venda.ws.PortaImpressoraTexto);
  if (!porta) return;
  envia(*porta, impressao::CupomPeso(*dados, telaDoPedido(venda, *dados, false)));
}

void PedidoExpress(TFVendaRiziza& venda, const QString& pedido, int vias) {
  const auto dados = carrega(venda, pedido);
  if (!dados) return;
  const TelaVenda tela = telaDoPedido(venda, *dados);
  // Copies are made here only when they were asked for at the close: with the parameter at "Sim",
  // `vias` 3 gives 3 and 0 gives 1. Otherwise one call makes one copy and ImprimePedido repeats
  // the call, so counting `vias` here too would multiply the copies.
  int copias = dados->parametro(QStringLiteral("4.18.110")) == u"Sim" ? std::max(vias, 1) : 1;
  // An installation without the due-date setting asks the copies here, one unless told otherwise.
  if (!dados->parametros.contains(QStringLiteral("4.18.064"))) {
    vd::inputGate().unblock();
    bool numero = false;
    copias = ::funcoes::CaixaEntrada(::funcoes::kTituloSistema,
                                     QStringLiteral("Informe a quantidade de vias a serem impressas..."),
                                     QStringLiteral("1"))
                 .trimmed()
                 .toInt(&numero);
    // The answer replaces the count worked out above. Text that is not a whole number gives one
    // copy, but a typed 0 is a valid number and the loop below then prints nothing.
    if (!numero) copias = 1;
  }
  if (dados->pagamentos.empty()) {
    vd::inputGate().unblock();
    if (!::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao,
                                   QStringLiteral("Este pedido não tem vencimentos, mesmo assim deseja imprimir?"),
                                   vd::MsgDlgType::Error))
      return;
  }
  bool vencimentos = false;
  if (dados->parametro(QStringLiteral("4.18.064")) == u"Sim") {
    vd::inputGate().unblock();
    vencimentos =
        ::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao, QStringLiteral("Deseja imprimir os vencimentos?"));
  }
  // A port that fails ends the print with its error: the copies not printed yet are lost.
  const QString& porta = venda.ws.PortaImpressoraTexto;
  // Each pass opens, sends and closes the port by itself; the temporary channel lives until envia
  // returns. The form feed, when the installation wants it, goes as a separate job after each
  // copy.
  for (int i = 0; i < copias; ++i) {
    if (dados->clienteEncontrado) envia(*AbrePortaTexto(porta), impressao::PedidoExpress(*dados, tela, vencimentos));
    if (dados->parametro(QStringLiteral("4.18.011")) == u"Sim")
      envia(*AbrePortaTexto(porta), QByteArray(1, vd::devices::esc::FF) + "\r\n");
  }
}

// This layout uses only the order's data, so neither screen values nor driver and plate are
// collected. An order whose customer was not found ends here before the port is tried.
void PedidoModelo1(TFVendaRiziza& venda, const QString& pedido) {
  const auto dados = carrega(venda, pedido);
  if (!dados || !dados->clienteEncontrado) return;
  if (auto porta = AbrePortaComTentativas(venda.ws.PortaImpressoraTexto))
    envia(*porta, impressao::PedidoModelo1(*dados));
}

void ImprimeCupomTermico(TFVendaRiziza& venda, const QString& pedido, ModeloTermico modelo) {
  const auto dados = carrega(venda, pedido);
  if (!dados) return;
  const TelaVenda tela = telaDoPedido(venda, *dados);
  if (!dados->clienteEncontrado) return;
  std::unique_ptr<vd::devices::PrinterChannel> porta;
  try {
    // Unlike the other coupons, this one does not retry: the first failure shows the path notice
    // and ends the print.
    porta = AbrePortaTexto(venda.ws.PortaImpressoraTexto);
  } catch (const vd::devices::PrinterError&) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(kCaminhoInvalido);
    // The code after this block uses `porta` without testing it, so it relies on this call not
    // returning.
    vd::abortSilently();
  }
  // Logged only now: a coupon whose printer could not be reached was not printed.
  const QString cliente = dados->texto(dados->pedido, "PEDV_CLIENTE");
  venda.gravacao->LogOperacao(venda, pedido, cliente,
                              QStringLiteral("Impressão de Pedido Cupom Térmico Bematech ") + pedido +
                                  QStringLiteral(" Cliente ") + cliente + QStringLiteral(" ocorrida em ") +
                                  vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy")),
                              QStringLiteral("Venda Balcão"));
  envia(*porta, CupomTermico(*dados, tela, modelo));
}

// Offers the instalment booklet, at most once per sale after it has been accepted. The checks run
// from the sale's flag to the order's rows, so the operator is asked only when there is something
// to print.
void ImpressaoCarne(TFVendaRiziza& venda, const QString& pedido) {
  if (venda.sale.CarneImpresso) return;
  const auto dados = carrega(venda, pedido);
  if (!dados || ::funcoes::LeParametroG(QStringLiteral("4.18.145")) != u"Sim") return;
  // One open instalment is enough: rows marked "S", "N", "S" bring the question, while rows
  // without any "N", or no rows at all, end without it.
  const bool aberta = std::any_of(dados->pagamentos.begin(), dados->pagamentos.end(),
                                  [&](const Row& r) { return dados->texto(r, "PEDVV_BAIXADOSN") == u"N"; });
  if (!aberta) return;
  vd::inputGate().unblock();
  if (!::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO - Atenção"), QStringLiteral("Deseja imprimir o CARNÊ ?")))
    return;
  // The value must match one of the model names exactly. "Express" and "FastReport" are appended
  // to "ImprimeCarne" to form the name of the screen to open, so renaming a value also changes the
  // screen looked for.
  const QString modelo = ::funcoes::LeParametroG(QStringLiteral("4.18.205"));
  if (modelo == u"ExpressBematech") {
    const auto vias = ::funcoes::LeParametroG(QStringLiteral("4.18.160")).trimmed().toInt();
    if (dados->clienteEncontrado) {
      auto porta = AbrePortaTexto(venda.ws.PortaImpressoraTexto);
      envia(*porta, CarneTermico(*dados, TelaDaVenda(venda), vias));
    }
  } else if (modelo == u"Completo" || modelo == u"Completo sem capa") {
    // The flag is true for "Completo" and false for "Completo sem capa". The output comes from a
    // fresh context, which means the preview.
    ImprimeCarneCompleto(venda, pedido, modelo == u"Completo", ContextoDaVenda(venda).saida);
  } else if (modelo == u"Express" || modelo == u"FastReport") {
    // The other booklet models are printed elsewhere.
    venda.telas.abre(QStringLiteral("ImprimeCarne") + modelo);
  } else {
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("Opção indisponível !"), QStringLiteral("VENDRINO"), vd::BoxIcon::Error);
  }
  // ImprimePedido and PedidoDoFechamento can both reach this function for the same order, and the
  // flag keeps the second call from printing again. A port failure that throws skips this line, so
  // the booklet can still be tried later.
  venda.sale.CarneImpresso = true;
}

// False means that the configured type has no text layout, and then nothing is printed, the
// booklet included. True says that a layout was matched, not that paper came out, since the
// operator may have given up on the printer.
bool ImprimePedido(TFVendaRiziza& venda, const QString& pedido, int vias) {
  const auto modelo = venda.db().selectFirst(QStringLiteral("PAR_TIPOPEDIDO"), QStringLiteral("FROM PARAMP"));
  const QString tipo = modelo ? asText(modelo->value(QStringLiteral("PAR_TIPOPEDIDO"))) : QString();
  // The chosen print is kept as a function so that the copy loop is written once. The lambdas
  // capture the parameters by reference, which holds because they run only before this function
  // returns. "Modelo 1" gets an empty one: it counts as a known type but takes no part in the
  // loop.
  std::function<void()> copia;
  if (tipo == u"Cupom")
    copia = [&] { CupomCompleto(venda, pedido); };
  else if (tipo == u"CupomTerm")
    copia = [&] { CupomCompletoTermica(venda, pedido); };
  else if (tipo == u"CupomPeso")
    copia = [&] { CupomPeso(venda, pedido); };
  else if (tipo == u"CupomTermBema")
    copia = [&] { ImprimeCupomTermico(venda, pedido, ModeloTermico::Bematech); };
  else if (tipo == u"CupomTermDaruma")
    copia = [&] { ImprimeCupomTermico(venda, pedido, ModeloTermico::Daruma); };
  else if (tipo == u"CupomFastScript")
    copia = [&] { ImprimePedidoScript(venda, pedido); };
  else if (tipo == u"Express")
    copia = [&] { PedidoExpress(venda, pedido, vias); };
  else if (tipo == u"Modelo 1")
    copia = [] {};
  else
    return false;
  // With the copies asked at the close, the express print makes them all in one call.
  const bool umaChamada = tipo == u"Express" && ::funcoes::LeParametroG(QStringLiteral("4.18.110")) == u"Sim";
  // For `vias` 3, an express print with the copies asked at the close is called once and makes the
  // three itself; other types are called three times. A count of 0 or less still gives one call.
  for (int i = 0; i < (umaChamada ? 1 : std::max(vias, 1)); ++i) copia();
  // The pre-printed form is filled once, after the copies.
  if (tipo == u"Modelo 1") PedidoModelo1(venda, pedido);
  ImpressaoCarne(venda, pedido);
  return true;
}

}  // namespace riziza::impressao

namespace riziza::impressao {

// The statement comes first, then the receipts, and the order last, because that step carries on
// to booklet, drawer and promissory note. An exception in one step keeps the following ones from
// running.
void ImprimeFechamento(TFVendaRiziza& venda, const QString& pedido) {
  if (ParametroOuVazio(venda.db(), QStringLiteral("4.18.386")) == u"Sim")
    ImprimeExtratoCliente(venda, QStringLiteral("F"));
  RecibosFechamento(venda, pedido);
  PedidoDoFechamento(venda, pedido);
}

// Without a company row the answer is 1. A stored 0 is returned as 0, and the text print raises it
// to 1 later.
int ViasEmpresa(TFVendaRiziza& venda) {
  const auto emp =
      venda.db().selectFirst(QStringLiteral("EMP_VIAS"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                             {{QStringLiteral("E"), venda.sessao().Empresa}});
  return emp ? int(emp->value(QStringLiteral("EMP_VIAS")).toDouble()) : 1;
}

// `semPergunta` is the answer when the installation does not ask for copies. When it does, the
// company's number is only the suggestion in the box: with 2 stored, accepting gives 2, but
// unreadable text gives 1, not 2. The number is returned as typed, with no lower limit applied.
int ViasDoPedido(TFVendaRiziza& venda, int semPergunta) {
  if (!::funcoes::ParametroIgual(QStringLiteral("4.18.110"), QStringLiteral("Sim"))) return semPergunta;
  vd::inputGate().unblock();
  bool ok = false;
  const int vias = ::funcoes::CaixaEntrada(::funcoes::kTituloSistema,
                                           QStringLiteral("Informe a quantidade de vias a serem impressas..."),
                                           QString::number(ViasEmpresa(venda)))
                       .trimmed()
                       .toInt(&ok);
  return ok ? vias : 1;
}

namespace {

// `inicio` must end with an opening parenthesis, since the text closes it after the type:
// "Impressão de Pedido FAST (" with "Razão" becomes "Impressão de Pedido FAST (Razão) Nº Pedido:
// ...". An order not found is logged with an empty customer.
void AuditaImpressao(TFVendaRiziza& venda, const QString& pedido, const QString& inicio, const QString& tipo) {
  if (!venda.gravacao) return;
  const auto cab = venda.db().selectFirst(QStringLiteral("PEDV_CLIENTE"),
                                          QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                          {{QStringLiteral("E"), venda.sessao().Empresa}, {QStringLiteral("P"), pedido}});
  const QString cliente = cab ? asText(cab->value(QStringLiteral("PEDV_CLIENTE"))).trimmed() : QString();
  venda.gravacao->LogOperacao(venda, pedido, cliente,
                              inicio + tipo + QStringLiteral(") Nº Pedido: ") + pedido + QStringLiteral(" Cliente ") +
                                  cliente + QStringLiteral(" ocorrida em ") +
                                  vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy")),
                              QStringLiteral("Venda Balcão"));
}

// The report models of the order ("FAST"): one model prints at once, several are offered in the popup; then
// the pet-shop statement with the copies, or the "Razão" print once.
void PedidoFast(TFVendaRiziza& venda, const QString& pedido, const QString& tipo) {
  const QStringList modelos = ListaModelosFr3(venda.ws.PastaRelatorioPedido);
  if (modelos.size() == 1) {
    // A single model leaves here, without the popup, the copies question or the audit row at the
    // end of this function.
    venda.ChamaFastPed(modelos.first());
    return;
  }
  venda.Memo1 = modelos;
  // The promissory note uses the same popup with its own mode value; clearing it keeps a value
  // from an earlier sale out of the order's choice.
  venda.sale.ModoImpressaoFast.clear();
  venda.ListaPopUpFast();
  const int vias = ViasDoPedido(venda, 1);
  if (tipo == u"Exp_PetShop") {
    ::riziza::ImprimePedidoPetShop(venda, pedido, vias);
  } else if (tipo == u"Razão") {
    OpcoesAuxRazao opcoes;
    opcoes.tipoPedido = tipo;
    opcoes.usuario = venda.sessao().UsuarioLogado;
    opcoes.liberacoes = venda.ListaLiberacoesPedido(venda.sessao().Empresa, pedido);
    ImprimePedidoRazao(ContextoDaVenda(venda), pedido, opcoes);
  }
  AuditaImpressao(venda, pedido, QStringLiteral("Impressão de Pedido FAST ("), tipo);
}

// The promissory note of the order's open instalments through the installation's report models.
void PromissoriaDoFechamento(TFVendaRiziza& venda, const QString& pedido) {
  if (::funcoes::LeParametroG(QStringLiteral("4.18.206")) != u"FastReport") return;
  // Set before the models are listed, so that the popup opened at the end runs in promissory-note
  // mode and not in the order's.
  venda.sale.ModoImpressaoFast = QStringLiteral("PromissoriaFastReport");
  vd::inputGate().unblock();
  // The joins are inner ones: an order whose company or customer row is missing counts as having
  // no open instalments, and the note is not offered.
  const bool abertas = !venda.db()
                            .select(QStringLiteral("SELECT PEDVV_DOCTO FROM PEDIVE INNER JOIN EMPRESA ON PEDV_EMPRESA = "
                                                   "EMP_CODIGO INNER JOIN CLIENTE ON PEDV_CLIENTE = CLI_CODIGO INNER "
                                                   "JOIN PEDIVEV ON PEDV_NUMERO = PEDVV_NUMEROPED WHERE PEDV_EMPRESA = "
                                                   ":EMPRESA AND PEDV_NUMERO = :PEDIDO AND PEDVV_BAIXADOSN = :BAIXADOSN"),
                                    {{QStringLiteral("EMPRESA"), venda.sessao().Empresa},
                                     {QStringLiteral("PEDIDO"), pedido},
                                     {QStringLiteral("BAIXADOSN"), QStringLiteral("N")}})
                            .empty();
  if (!abertas || !::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao,
                                             QStringLiteral("Você deseja imprimir uma Nota Promissória?")))
    return;
  const QString pasta = venda.ws.PastaPromissoria;
  if (!QDir(pasta).exists()) {
    ::funcoes::MensagemSistema(QStringLiteral("A pasta ") + pasta + QStringLiteral(" não foi encontrada..."));
    return;
  }
  const QStringList modelos = ListaModelosFr3(pasta);
  if (modelos.isEmpty()) {
    ::funcoes::MensagemSistema(
        QStringLiteral("O arquivo necessário para a impressão desse modelo não foi encontrado"));
  } else if (modelos.size() == 1) {
    ImprimeModeloFast(ContextoDaVenda(venda), pasta, modelos.first(), pedido);
  } else {
    // The popup takes its list from Memo1, replacing the order models PedidoFast may have left
    // there.
    venda.Memo1 = modelos;
    venda.ListaPopUpFast();
  }
}

}  // namespace

void PedidoDoFechamento(TFVendaRiziza& venda, const QString& pedido) {
  const auto paramp = venda.db().selectFirst(QStringLiteral("PAR_EMITEPEDIDO, PAR_TIPOPEDIDO"), QStringLiteral("FROM PARAMP"));
  const QString tipo = paramp ? asText(paramp->value(QStringLiteral("PAR_TIPOPEDIDO"))) : QString();
  // This return skips everything below, not just the order print: the booklet, the drawer and the
  // promissory note are left out as well.
  if (venda.estacao().ModeloImpressora == u"NFC-e" || !paramp ||
      asText(paramp->value(QStringLiteral("PAR_EMITEPEDIDO"))) != u"True" || venda.sale.VendaPopular)
    return;
  vd::inputGate().unblock();
  // A no skips only the order print; the steps after this block still run. The permission is
  // demanded after the yes, so an operator who declines does not need it.
  if (::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao, QStringLiteral("Você deseja imprimir um pedido?"))) {
    ::funcoes::ExigePermissao(QStringLiteral("4.19.04.002"));
    // "QUICK" takes the text layouts, any other value the report templates. The default number of
    // copies differs too: the company's here, 1 in PedidoFast.
    if (::funcoes::LeParametroG(QStringLiteral("4.18.244")) == u"QUICK") {
      AuditaImpressao(venda, pedido, QStringLiteral("Impressão de Pedido Resumido ("), tipo);
      const int vias = ViasDoPedido(venda, ViasEmpresa(venda));
      if (tipo == u"Exp_PetShop")
        // The statement asks its note once and makes all its copies in one print.
        ::riziza::ImprimePedidoPetShop(venda, pedido, std::max(vias, 1));
      else
        ImprimePedido(venda, pedido, vias);
    } else {
      PedidoFast(venda, pedido, tipo);
    }
    venda.sale.pagamento.ValorPendenteVinculado = vd::Currency();
  }
  // The text path has already made this offer inside ImprimePedido, and the sale's flag stops a
  // second print. The pet-shop statement, the report templates and a declined order reach the
  // booklet only through this call.
  ImpressaoCarne(venda, pedido);
  // A non-fiscal order on an Orbe printer that drives the drawer: the drawer opens here, since no coupon
  // of that sale opened it. A drawer that fails does not stop the close.
  if (venda.estacao().ModeloImpressora == u"ORBE" && !venda.estacao().ImpressoraConectada && venda.ws.GavetaOrbe) {
    try {
      venda.devices.orbe->AbreGaveta();
    } catch (const std::exception&) {
    }
  }
  PromissoriaDoFechamento(venda, pedido);
}

}  // namespace riziza::impressao
