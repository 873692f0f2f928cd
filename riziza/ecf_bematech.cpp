// The BEMATECH branch of the coupon routines, its return check and the readers of the library's files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// Both constants are Windows paths and go through mapWindowsPath before the file system sees them.
const QString kIniSistema = QStringLiteral("C:\\Windows\\System32\\BemaFI32.ini");
const QString kPastaRetornoPadrao = QStringLiteral("C:\\dravo\\bematechmfd");

vd::devices::BematechLibrary& bema(TFVendaRiziza& v) {
  return *v.devices.bematech;
}

// The first line's first 20 characters of a return file, as an integer.
std::optional<int> numeroDoRetorno(const QString& arquivo) {
  // A missing file, an empty line and text that is not a number all give nullopt, which keeps them
  // apart from a real zero. A first line of "000123" gives 123.
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QString linha = vd::cp1252::decode(f.readLine()).left(20).trimmed();
  bool ok = false;
  const int n = linha.toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// After each step the port is closed and the library's status file read; a printer unfit to go on sends
// the operator back to the field of the step.
void fechaEVerifica(TFVendaRiziza& v, QWidget* campo) {
  // The port is closed before the check, so the abort below does not leave it open. A null campo
  // skips the focus and still aborts.
  bema(v).Bematech_FI_FechaPortaSerial();
  if (!VerificaStatusRet()) {
    if (campo) campo->setFocus();
    vd::abortSilently();
  }
}

}  // namespace

namespace ecf {

// Opens the coupon if this is its first item, reads the coupon number if it is still unknown, then
// sends the item and checks the printer. The state in v.dev records how far the coupon got, so a
// call repeated after an abort resumes from there. Failures leave by silent abort, so a returned
// ItemCupom means the item was sent and the status allowed going on.
ItemCupom ImprimeItemBematech(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                              const CompradorCupom& comprador) {
  auto& lib = bema(v);
  const bool mfd = v.estacao().ImpressoraMFD;
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    lib.Bematech_FI_AbrePortaSerial();
    Ver(v, mfd ? lib.Bematech_FI_AbreCupomMFD(comprador.CpfCnpj, comprador.Nome.left(30), comprador.Endereco)
               : lib.Bematech_FI_AbreCupom(comprador.CpfCnpj));
    // The printer holds the coupon from here on: when its number cannot be read now, the item tried again goes
    // on this coupon and reads the number first, never opening a second coupon.
    v.dev.NumeroCupomFiscal.clear();
    // This copies NumeroCupomFiscal into CooCupomPBM, so the number is cleared first or the
    // previous coupon's number would be carried over. It also sets CupomAberto, which together
    // with the empty number leads into the reading block below.
    CupomIniciado(v);
    r.AbriuCupom = true;
  } else if (v.dev.CupomAberto && v.dev.NumeroCupomFiscal.isEmpty()) {
    lib.Bematech_FI_AbrePortaSerial();
  }
  if (v.dev.CupomAberto && v.dev.NumeroCupomFiscal.isEmpty()) {
    // The buffer of seven blanks is only handed to the call; the number itself is taken from the
    // library's return file by LeRetornoBematech.
    QString numero(7, u' ');
    Ver(v, lib.Bematech_FI_NumeroCupom(numero));
    v.dev.NumeroCupomFiscal = v.dev.CooCupomPBM = LeRetornoBematech();
    PausaEntreItens();
    fechaEVerifica(v, v.VPedvi_Produto);
  }
  r.Coo = v.dev.NumeroCupomFiscal;
  if (v.estacao().NumeroFabricacao.trimmed().isEmpty()) {
    ::funcoes::MensagemSistema(QStringLiteral(
        "Informe o número de fabricação da IF antes de continuar. Para isso, antes de iniciar o cupom, tecle em F8 "
        "(Operações) e vá na opção Configuração!"));
    v.TrataCabecalho(QStringLiteral("PRODUTO"));
    v.VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
  // The port is opened again here because reading the number ends in fechaEVerifica, which closes
  // it.
  lib.Bematech_FI_AbrePortaSerial();
  PausaEntreItens();

  const ValoresItem val = ValoresDoItem(v, item);
  // Seven digits with the decimal comma removed: a quantity of 1,5 is sent as 0001500.
  const QString qtde = Digitos(item.Qtde, QStringLiteral("0.000"), 7);
  const double unitario = val.unitario, ajuste = val.ajuste;
  const bool tresCasas = val.tresCasas;
  // Description extensions go out ahead of the sale command because the library applies them to
  // the next item sold.
  if (!val.estendida.isEmpty()) Ver(v, lib.Bematech_FI_AumentaDescricaoItem(val.estendida));
  if (!val.complementar.trimmed().isEmpty()) Ver(v, lib.Bematech_FI_AumentaDescricaoItem(val.complementar));
  const QString comando = Parametro("4.18.235").trimmed();
  if (comando == u"Item") {
    Ver(v, lib.Bematech_FI_VendeItem(
               val.codigo, val.descricao, val.aliquota, QStringLiteral("F"), qtde, tresCasas ? 3 : 2,
               Digitos(unitario, tresCasas ? QStringLiteral("0.000") : QStringLiteral("0.00"), 8), QStringLiteral("$"),
               ajuste == 0 ? QStringLiteral("0000") : vd::formatFloat(u"0.00", -ajuste)));
  } else {
    // "ItemDepartamento", also when the parameter is missing: an item is never recorded unprinted.
    const QString preco = tresCasas ? Digitos(unitario, QStringLiteral("0.000"), 8)
                                    : Digitos(unitario, QStringLiteral("0.00"), 7) + QStringLiteral("0");
    const QString zero = QStringLiteral("0000000000");
    // The price carries three implied decimals in both forms: 12,34 becomes 0001234 plus a final
    // 0, the same digits as 12,340. The two amounts after the quantity are surcharge and discount,
    // and at most one differs from zero. A list total of 10,00 sold for 9,00 has ajuste 1,00, so
    // the surcharge is zeros and the discount is 0000000100.
    Ver(v, lib.Bematech_FI_VendeItemDepartamento(val.codigo, val.descricao, val.aliquota, preco, qtde,
                                                 ajuste < 0 ? Digitos(-ajuste, QStringLiteral("0.00"), 10) : zero,
                                                 ajuste > 0 ? Digitos(ajuste, QStringLiteral("0.00"), 10) : zero,
                                                 QStringLiteral("  "), val.unidade));
  }
  // Ver has let the sale command through, so the item counts as printed. Counting before the
  // status check keeps the number in step with the printer even when that check aborts.
  r.NumeroItem = ++v.dev.ItensCupom;
  PausaEntreItens();
  fechaEVerifica(v, v.VPedvi_Produto);
  return r;
}

// Supplies the open, line and close steps as callbacks for ConfissaoDivida. They report success as
// a bool instead of going through Ver, because a failure there leads to a question and another
// attempt rather than an abort. The callbacks keep a reference to v and their own copy of forma.
DocumentosECF DocumentosBematech(TFVendaRiziza& v, const QString& forma) {
  // Only 1 counts as accepted. The raw code is still stored for whoever reads RetornoBematech
  // later.
  auto aceito = [&v](int rc) {
    v.dev.RetornoBematech = rc;
    return rc == 1;
  };
  DocumentosECF d;
  d.vinculado = {
      [&v, forma, aceito] {
        auto& lib = bema(v);
        lib.Bematech_FI_AbrePortaSerial();
        return aceito(v.estacao().ImpressoraMFD
                          ? lib.Bematech_FI_AbreComprovanteNaoFiscalVinculadoMFD(forma, {}, {}, {}, {}, {})
                          : lib.Bematech_FI_AbreComprovanteNaoFiscalVinculado(forma, {}, {}));
      },
      [&v, aceito](const QString& l) { return aceito(bema(v).Bematech_FI_UsaComprovanteNaoFiscalVinculado(l)); },
      [&v, aceito] { return aceito(bema(v).Bematech_FI_FechaComprovanteNaoFiscalVinculado()); }};
  // The opening step is left empty: the management report starts with its first line, and
  // ConfissaoDivida skips an opener that is not set.
  d.relatorio = {{},
                 [&v, aceito](const QString& l) { return aceito(bema(v).Bematech_FI_RelatorioGerencial(l)); },
                 [&v, aceito] { return aceito(bema(v).Bematech_FI_FechaRelatorioGerencial()); }};
  return d;
}

namespace {

// The debt acknowledgement's documents on this library.
void confissaoDivida(TFVendaRiziza& v, const PagamentoCupom& p, const QString& forma) {
  const DocumentosECF d = DocumentosBematech(v, forma);
  ConfissaoDivida(v, p, d.vinculado, d.relatorio);
}

}  // namespace

// Runs once for each payment of the coupon. The first call starts the closing with the surcharge
// or discount, each call registers its payment, and the call that leaves nothing outstanding ends
// the coupon and reads its counter. SubtotalImpresso and PagamentoImpresso mark steps the printer
// has already accepted, so a payment tried again after an abort does not repeat them.
FechamentoCupom ImprimeFinalBematech(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  auto& lib = bema(v);
  const bool mfd = v.estacao().ImpressoraMFD;
  lib.Bematech_FI_AbrePortaSerial();
  PausaEntreItens();
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    // Rounding first makes a residue such as 0.001 count as no adjustment. Positive is a surcharge
    // ("A") and negative a discount ("D"), sent without its sign: -5,00 goes out as
    // 00000000000500.
    const double a = Centavos(p.AcrescimoDesconto);
    if (a > 0) {
      const QString valor = Digitos(a, QStringLiteral("0.00"), 13);
      Ver(v, mfd ? lib.Bematech_FI_IniciaFechamentoCupomMFD("A", "$", valor, QStringLiteral("0000000000000"))
                 : lib.Bematech_FI_IniciaFechamentoCupom("A", "$", valor));
    } else if (a == 0) {
      Ver(v, mfd ? lib.Bematech_FI_IniciaFechamentoCupomMFD("A", "$", "0000", "0000")
                 : lib.Bematech_FI_IniciaFechamentoCupom("A", "$", "0000"));
    } else {
      const QString valor = Digitos(-a, QStringLiteral("0.00"), 14);
      Ver(v, mfd ? lib.Bematech_FI_IniciaFechamentoCupomMFD("D", "$", QStringLiteral("00000000000000"), valor)
                 : lib.Bematech_FI_IniciaFechamentoCupom("D", "$", valor));
    }
    // Set only once Ver has let the command through, so a failed start is tried again and an
    // accepted one is not.
    v.dev.SubtotalImpresso = true;
    PausaEntreItens();
  }
  const QString forma = Cortado(Texto(cobranca, "COB_DESCRICAO") + QString(22, u' '), 16);
  const QString valor = Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 14);
  const QString descricao =
      Texto(cobranca, "COB_TIPOCOB") == u"AP" ? QStringLiteral("À Prazo") : QStringLiteral("À Vista");
  // Name and amount identify the payment last accepted, for example "DINHEIRO|00000000001000" for
  // 10,00. A retry with the same pair skips the command, while a changed method or amount is sent.
  const QString registro = forma.trimmed() + u'|' + valor;
  if (v.dev.PagamentoImpresso != registro) {
    Ver(v, mfd ? lib.Bematech_FI_EfetuaFormaPagamentoMFD(forma, valor, QStringLiteral("1"), descricao)
               : lib.Bematech_FI_EfetuaFormaPagamento(forma, valor));
    v.dev.PagamentoImpresso = registro;
    PausaEntreItens();
  }
  // With money still to be paid the coupon stays open and the empty result tells the caller so.
  // The record is cleared only after the status check passes: an abort keeps it for the retry, and
  // a later payment with the same method and amount is not mistaken for a repetition.
  if (Centavos(p.Restante) > 0) {
    fechaEVerifica(v, v.VPedvv_Cobranca);
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  // Blank message lines are dropped, and the others are cut or filled to 48 columns so that each
  // starts on a new printed line without separators.
  QString mensagem = LinhaVendedor(v);
  for (const QString& l : p.Mensagem) mensagem += l.trimmed().isEmpty() ? QString() : Cortado(l, 48);
  Ver(v, lib.Bematech_FI_TerminaFechamentoCupom(mensagem));
  // The printer has finished the coupon, so the local state is reset before the counter and the
  // debt document, whose problems must not make it look open again.
  CupomEncerrado(v);
  FechamentoCupom r{true, RetornaCCF(v)};
  v.dev.NumeroCCF = r.NumeroCCF;
  PausaEntreItens();
  if (p.ValorPendenteVinculado > 0) confissaoDivida(v, p, forma.trimmed());
  // The coupon is closed: what the status file says now is shown, and the payment goes on to be recorded.
  lib.Bematech_FI_FechaPortaSerial();
  VerificaStatusRet();
  return r;
}

void CancelaItemBematech(TFVendaRiziza& v, int numeroItem) {
  auto& lib = bema(v);
  lib.Bematech_FI_AbrePortaSerial();
  vd::sleeper().sleepMs(500);
  // The item number goes as three digits, so item 7 is sent as 007.
  Ver(v, lib.Bematech_FI_CancelaItemGenerico(QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'))));
  vd::sleeper().sleepMs(500);
  lib.Bematech_FI_FechaPortaSerial();
  // Done by hand instead of through fechaEVerifica because the product field is also emptied
  // before it takes the focus.
  if (!VerificaStatusRet()) {
    v.VPedvi_Produto->clear();
    v.VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
}

void CancelaCupomBematech(TFVendaRiziza& v) {
  auto& lib = bema(v);
  lib.Bematech_FI_AbrePortaSerial();
  Ver(v, lib.Bematech_FI_CancelaCupom());
  // The open state is dropped before the status check, because the cancellation has already been
  // accepted and an abort below would otherwise leave the coupon marked as open.
  CupomEncerrado(v);
  fechaEVerifica(v, nullptr);
}

// The last coupon's cancellation: its credit or debit voucher reversed first, the order's buyer named on the
// reversal and on the cancellation. A printer with no voucher to reverse does not carry the reversal out (a
// result the check lets through) and the coupon is cancelled at once.
void CancelaUltimoCupomBematech(TFVendaRiziza& v, const CancelamentoCupom& c) {
  auto& lib = bema(v);
  Ver(v, lib.Bematech_FI_AbrePortaSerial());
  // When the order or its customer is not found, name, document and address stay empty and the
  // cancellation goes on without them.
  const auto cli = v.db().selectFirst(
      QStringLiteral("CLI_RAZAO, CLI_CGCCPF, CLI_ENDERECO, CLI_NUMERO"),
      QStringLiteral("FROM PEDIVE JOIN CLIENTE ON CLI_CODIGO = PEDV_CLIENTE WHERE PEDV_EMPRESA = :E AND "
                     "PEDV_NUMERO = :P"),
      {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("P"), c.pedido}});
  const QString nome = cli ? Texto(*cli, "CLI_RAZAO").left(30) : QString();
  const QString cpf = cli ? Texto(*cli, "CLI_CGCCPF") : QString();
  const QString endereco =
      cli ? Texto(*cli, "CLI_ENDERECO") + QStringLiteral(" Nº ") + Texto(*cli, "CLI_NUMERO") : QString();
  const int estorno = lib.Bematech_FI_EstornoNaoFiscalVinculadoMFD(cpf, nome, endereco);
  Ver(v, estorno);
  // Only 1 means the reversal was carried out and its document needs closing. The code is kept in
  // estorno because Ver also returns normally for codes without a text.
  if (estorno == 1) Ver(v, lib.Bematech_FI_FechaComprovanteNaoFiscalVinculado());
  Ver(v, v.estacao().ImpressoraMFD ? lib.Bematech_FI_CancelaCupomMFD(cpf, nome, endereco)
                                   : lib.Bematech_FI_CancelaCupom());
  CupomEncerrado(v);
  fechaEVerifica(v, nullptr);
}

std::optional<QString> CupomAbertoBematech(TFVendaRiziza& v) {
  auto& lib = bema(v);
  lib.Bematech_FI_AbrePortaSerial();
  int flags = 0;
  Ver(v, lib.Bematech_FI_FlagsFiscais(flags));
  std::optional<QString> coo;
  // Only the lowest bit tells of an open coupon: flags of 5 lead to reading the number, flags of 4
  // do not. As Ver aborts on the failures it knows, an empty result is not how those are reported.
  if (flags & 1) {
    QString numero(7, u' ');
    Ver(v, lib.Bematech_FI_NumeroCupom(numero));
    coo = LeRetornoBematech();
  }
  lib.Bematech_FI_FechaPortaSerial();
  return coo;
}

std::optional<QString> UltimoCooBematech(TFVendaRiziza& v) {
  auto& lib = bema(v);
  lib.Bematech_FI_AbrePortaSerial();
  QString numero(7, u' ');
  Ver(v, lib.Bematech_FI_NumeroCupom(numero));
  lib.Bematech_FI_FechaPortaSerial();
  // The result holds a value even when the return file cannot be read; it is then "000000".
  return LeRetornoBematech();
}

void AbreGavetaBematech(TFVendaRiziza& v) {
  auto& lib = bema(v);
  lib.Bematech_FI_AbrePortaSerial();
  Ver(v, lib.Bematech_FI_AcionaGaveta());
  fechaEVerifica(v, nullptr);
}

// Each line cut or filled to 48 columns after a pause, the status read after each; four blank lines and the
// close only while the printer answers and has paper.
void RelatorioGerencialBematech(TFVendaRiziza& venda, const QStringList& linhas) {
  auto& ecf = *venda.devices.bematech;
  int& retorno = venda.dev.RetornoBematech;
  int ack = 0, st1 = 0, st2 = 0;
  // The printer's own answer decides the first line, not whatever command ran before the statement.
  retorno = ecf.Bematech_FI_RetornoImpressora(ack, st1, st2);
  // Captured by reference, so each call judges the latest answer. Status values from 128 up have
  // the paper-end bit set: 64 lets printing go on, 128 and 192 stop it.
  const auto pronta = [&] { return retorno != 0 && st1 < 128; };
  for (const QString& linha : linhas) {
    vd::sleeper().sleepMs(200);
    // Once retorno is 0, nothing in this loop changes it and the remaining lines are skipped. The
    // paper status is read again after each line, so printing can resume when paper is back.
    if (pronta()) retorno = ecf.Bematech_FI_RelatorioGerencial(linha.leftJustified(48, u' ', true));
    ecf.Bematech_FI_RetornoImpressora(ack, st1, st2);
  }
  vd::sleeper().sleepMs(2500);
  if (!pronta()) return;
  for (int i = 0; i < 4; ++i) {
    vd::sleeper().sleepMs(200);
    retorno = ecf.Bematech_FI_RelatorioGerencial(QString(48, u' '));
    ecf.Bematech_FI_RetornoImpressora(ack, st1, st2);
  }
  if (pronta()) retorno = ecf.Bematech_FI_FechaRelatorioGerencial();
}

namespace {

// The fiscal operations screen's check of a library result: its own text for a printer that does not answer,
// the library's for the other failures; a failure ends the operation. Paper warnings go through the status file.
void verOperacao(int codigo) {
  if (codigo == 64 || codigo == 128) return;
  const QString texto = codigo == 0 ? QStringLiteral("Erro de comunicação.") : TextoRetornoBematech(codigo);
  // No text means success or a code TextoRetornoBematech does not list; both let the operation
  // continue.
  if (texto.isEmpty()) return;
  ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
  vd::abortSilently();
}

// One command of the fiscal operations screen between the port's opening and closing, then the status file.
template <class F>
void operacaoBematech(TFVendaRiziza& v, F&& comando) {
  auto& lib = bema(v);
  verOperacao(lib.Bematech_FI_AbrePortaSerial());
  verOperacao(comando(lib));
  verOperacao(lib.Bematech_FI_FechaPortaSerial());
  if (!VerificaStatusRet()) vd::abortSilently();
}

void LeituraXBematech(TFVendaRiziza& v, const TelaRelatorio&) {
  operacaoBematech(v, [](vd::devices::BematechLibrary& l) { return l.Bematech_FI_LeituraX(); });
}

// The day of the status bar and the time of the clock.
void ReducaoZBematech(TFVendaRiziza& v, const TelaRelatorio&) {
  operacaoBematech(v, [&](vd::devices::BematechLibrary& l) {
    const int r =
        l.Bematech_FI_ReducaoZ(v.panel(6), vd::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
    // The pause comes between the command and the port's closing, and before the result is judged,
    // so it also runs after a failed command.
    vd::sleeper().sleepMs(1000);
    return r;
  });
}

// One command switches the clock either way.
void HorarioVeraoBematech(TFVendaRiziza& v, bool) {
  operacaoBematech(v, [](vd::devices::BematechLibrary& l) { return l.Bematech_FI_ProgramaHorarioVerao(); });
}

}  // namespace

// The entries are matched to the fields of ModeloECF by position. Several share a signature, such
// as CupomAbertoBematech and UltimoCooBematech, so swapping them would compile without complaint.
const ModeloECF kBematech{"BEMATECH",
                          ImprimeItemBematech,
                          ImprimeFinalBematech,
                          CancelaItemBematech,
                          CancelaCupomBematech,
                          AbreGavetaBematech,
                          CupomAbertoBematech,
                          RetornaCCF,
                          Emulador<vd::devices::EmulatedBematech, &DeviceSet::bematech>,
                          UltimoCooBematech,
                          RelatorioGerencialBematech,
                          DocumentosBematech,
                          LeituraXBematech,
                          ReducaoZBematech,
                          HorarioVeraoBematech,
                          CancelaUltimoCupomBematech};

}  // namespace ecf

// The empty default is the signal to go on, used for success and for codes not listed. Giving a
// code a text here therefore also makes Ver and verOperacao end the operation on it, apart from
// the paper codes they treat separately.
QString TextoRetornoBematech(int codigo) {
  switch (codigo) {
    case 0:
      return QStringLiteral("Impressora Não Responde.");
    case -2:
      return QStringLiteral("Parâmetro inválido na função.");
    case -3:
      return QStringLiteral("Alíquota não programada.");
    case -4:
      return QStringLiteral(
          "O arquivo de inicialização BemaFI32.dll não foi encontrado no diretório do sistema do Windows");
    case -5:
      return QStringLiteral("Erro ao abrir a porta de comunicação.");
    case -9:
      return QStringLiteral("Erro ao fechar a porta");
    case -27:
      return QStringLiteral("Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)");
    case -36:
      return QStringLiteral("Forma de Pagamento não finalizada.");
    case 64:
      return QStringLiteral("Pouco Papel");
    case 128:
      return QStringLiteral("Fim de Papel");
    default:
      return {};
  }
}

// Judges the result of one library command for the coupon routines. A code with a text is shown
// and ends the operation through a silent abort, so statements after a Ver call run only if the
// code was let through. Low paper (64) is shown but does not stop the sale, while paper end (128)
// does.
void Ver(TFVendaRiziza& v, int codigo) {
  v.dev.RetornoBematech = codigo;
  const QString texto = TextoRetornoBematech(codigo);
  if (!texto.isEmpty()) ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
  // The pending card is undone before the abort below, which would otherwise skip it. Only a
  // printer that does not answer triggers this.
  if (codigo == 0) ecf::DesfazCartaoPendente(v);
  if (!texto.isEmpty() && codigo != 64) vd::abortSilently();
}

// True means the operation may go on. A missing file or a blank first line counts as nothing to
// report; a file that exists but cannot be opened throws. Each unfit line and each low-paper
// warning is shown, and the last line decides the result.
bool VerificaStatusRet() {
  QFile f(vd::programFile(QStringLiteral("STATUS.RET")));
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("Não foi possível ler " + f.fileName().toStdString());
  QString conteudo = vd::cp1252::decode(f.readAll());
  conteudo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList linhas = conteudo.split(u'\n');
  // A closing line break leaves an empty piece after the split; left in, it would be shown as an
  // unfit status.
  if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
  if (linhas.first().trimmed().isEmpty()) return true;
  bool resultado = true;
  for (const QString& l : linhas) {
    // The text is compared from the twelfth character on, past an 11-character prefix. A line too
    // short for that matches neither text, so it is shown whole and counts as unfit.
    if (l.mid(11, 20).compare(QStringLiteral("Cupom Fiscal Aberto!"), Qt::CaseInsensitive) == 0) {
      resultado = true;
    } else if (l.mid(11, 12).compare(QStringLiteral("Pouco Papel!"), Qt::CaseInsensitive) == 0) {
      ::funcoes::MensagemRiziza(l.mid(11, 12), QStringLiteral("E"));
      resultado = true;
    } else {
      ::funcoes::MensagemRiziza(l, QStringLiteral("E"));
      resultado = false;
    }
  }
  return resultado;
}

QString LeRetornoBematech() {
  const QString sistema = vd::mapWindowsPath(kIniSistema);
  const QString local = vd::programFile(QStringLiteral("BemaFI32.ini"));
  // The system's ini file wins over the one in the program folder; with neither, ini stays empty
  // and the default folder is used.
  const QString ini = QFileInfo::exists(sistema) ? sistema : QFileInfo::exists(local) ? local : QString();
  QString pasta =
      ini.isEmpty() ? QString() : vd::IniFile(ini).readString(QStringLiteral("Sistema"), QStringLiteral("Path"));
  if (pasta.trimmed().isEmpty()) {
    pasta = kPastaRetornoPadrao;
    // The default is written back in its Windows form, so the next read finds the folder set.
    // Without an ini file there is nowhere to store it.
    if (!ini.isEmpty()) vd::IniFile(ini).writeString(QStringLiteral("Sistema"), QStringLiteral("Path"), pasta);
    QDir().mkpath(vd::mapWindowsPath(pasta));
  }
  const auto n = numeroDoRetorno(vd::mapWindowsPath(pasta.trimmed()) + QStringLiteral("/Retorno.txt"));
  // Padded to six digits: 123 becomes "000123", and a return file that is missing or not numeric
  // gives "000000".
  return QStringLiteral("%1").arg(n.value_or(0), 6, 10, QLatin1Char('0'));
}

// Gives the coupon counter as a number, with 0 standing for unknown. Models without MFD are asked
// for the coupon number instead. The code is kept locally and does not go through Ver, so a failed
// read does not abort a coupon that is already closed.
int RetornaCCF(TFVendaRiziza& v) {
  QString numero(7, u' ');
  const int lido = v.estacao().ImpressoraMFD ? bema(v).Bematech_FI_ContadorCupomFiscalMFD(numero)
                                             : bema(v).Bematech_FI_NumeroCupom(numero);
  const QString ini = vd::mapWindowsPath(kIniSistema);
  if (!QFileInfo::exists(ini)) {
    // The gate may still be blocked by the running sale, and the notice needs input to be
    // dismissed.
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(QStringLiteral("Atenção!\rArquivo não localizado no seguinte caminho: ") + kIniSistema +
                               QStringLiteral("\rPor favor Verifique."));
    return 0;
  }
  // A read the library did not do leaves an earlier call's number in the return file (the coupon's number
  // after its opening): the counter is then unknown, not that number.
  if (lido != 1) return 0;
  const QString pasta = vd::IniFile(ini).readString(QStringLiteral("Sistema"), QStringLiteral("Path")).trimmed();
  return numeroDoRetorno(vd::mapWindowsPath(pasta) + QStringLiteral("/Retorno.txt")).value_or(0);
}

}  // namespace riziza
