// The DATAREGIS branch of the coupon routines (the older printers): one library function per operation on the
// port the sale screen opened, every result through the sale form's Dataregis check. The printer opens the
// coupon with its first item and closes it by itself when the payments reach its total.
#include <QLineEdit>

#include "platform/core/format.h"
#include "platform/devices/dataregis.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::ecf {

namespace {

// Carries a sale through the older printers: items, payments, receipt, cancellations and day
// reports, each a call on the library held by the sale form. An item reads the printer's state
// first, fixes the coupon number if none is open, then sells; payments follow until nothing
// remains, which ends the coupon. The form's dev record links these steps, holding the coupon
// number, the item count and what was already paid. A refused step leaves through abandona, so
// code after a check runs only on success. The library pointer must be set before any of this
// runs.
vd::devices::DataregisLibrary& dataregis(TFVendaRiziza& v) {
  return *v.devices.dataregis;
}

QString versao(const TFVendaRiziza& v) {
  return v.estacao().VersaoEprom.trimmed();
}

// The two versions differ in how the last document number is read, in the unit sent with an item
// and in the width of a payment's value.
bool versaoConhecida(const TFVendaRiziza& v) {
  return versao(v) == u"XX.03" || versao(v) == u"XX.05";
}

// Never returns: it ends in a silent abort, and callers rely on that by writing no return or break
// after it. Input and the waiting panel are restored first, because the steps after the failed one
// will not run. A null field is accepted, and a widget that is not a line edit gets focus without
// selection.
[[noreturn]] void abandona(TFVendaRiziza& v, QWidget* campo, bool cabecalhoProduto = false) {
  vd::inputGate().unblock();
  v.pnlAguarde->hide();
  if (cabecalhoProduto) v.TrataCabecalho(QStringLiteral("PRODUTO"));
  if (campo) campo->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
  vd::abortSilently();
}

// A result through the check; a negative one refuses the step.
void ver(TFVendaRiziza& v, int resultado, QWidget* campo) {
  if (v.TrataRetornoDataRegis(resultado) < 0) abandona(v, campo);
}

[[noreturn]] void recusaEstado(TFVendaRiziza& v, const QString& texto) {
  ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
  abandona(v, v.VPedvi_Produto, true);
}

QString seis(int n) {
  // Pads with zeros to six digits, so 123 becomes "000123"; a longer number is kept whole, not
  // cut.
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The fiscal counters: the COO at characters 44-49, the CCF at 50-54; nullopt when they cannot be read.
std::optional<std::pair<int, int>> contadores(TFVendaRiziza& v) {
  // The buffer is sized before the call because the reply is written into it; 54 characters reach
  // exactly to the end of the CCF (index 49 plus 5).
  QString texto(54, u' ');
  if (dataregis(v).IF_Le_ContFisc(texto) < 0) return std::nullopt;
  bool cooOk = false, ccfOk = false;
  const int coo = texto.mid(43, 6).toInt(&cooOk), ccf = texto.mid(49, 5).toInt(&ccfOk);
  // Without a COO the whole reading fails, while an unreadable CCF only becomes 0.
  if (!cooOk) return std::nullopt;
  return std::make_pair(coo, ccfOk ? ccf : 0);
}

// The last document's number read the firmware's way.
int ultimoDocumento(TFVendaRiziza& v) {
  // XX.03 gets the number from the serial X reading, at characters 100-105 of its reply; other
  // versions use the counters, at 44-49.
  if (versao(v) == u"XX.03") {
    QString texto(355, u' ');
    ver(v, dataregis(v).IF_LeituraX_Serial(QStringLiteral("S"), texto), v.VPedvi_Produto);
    return texto.mid(99, 6).toInt();
  }
  QString texto(54, u' ');
  ver(v, dataregis(v).IF_Le_ContFisc(texto), v.VPedvi_Produto);
  return texto.mid(43, 6).toInt();
}

}  // namespace

ItemCupom ImprimeItemDataregis(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem, const CompradorCupom&) {
  auto& lib = dataregis(v);
  // A firmware this routine has no formats for would print nothing while the item is recorded: the item is
  // refused until the installation names the printer's firmware.
  if (!versaoConhecida(v))
    recusaEstado(v, QStringLiteral("A versão da Epron da impressora (\"") + versao(v) +
                        QStringLiteral("\") não é XX.03 nem XX.05: informe a versão em IMPFIS.TXT (\"Versão da "
                                       "Epron=\"). O item não foi impresso."));
  if (primeiroItem) {
    v.pnlAguarde->setText(QStringLiteral("Abrindo Cupom, Aguarde..."));
    v.pnlAguarde->show();
  }
  QString status(7, u' ');
  // The buffer starts blank, so a reply still blank after an accepted call means that no state
  // arrived.
  ver(v, lib.IF_Le_Status(status), v.VPedvi_Produto);
  if (status.trimmed().isEmpty()) recusaEstado(v, QStringLiteral("Falha ao obter estado interno da impressora"));
  ItemCupom r;
  // The first letter decides: L has no coupon open and starts one, V continues the open one. The
  // refusing cases need no break because recusaEstado does not return.
  switch (status[0].unicode()) {
    case 'A':
      recusaEstado(v, QStringLiteral("É necessário imprimir uma Leitura X!"));
    case 'O':
      recusaEstado(v, QStringLiteral("É necessário imprimir uma Redução Z!"));
    case 'L':
      // The coupon does not exist in the printer until its first item is sold, so its number is
      // predicted: last document 122 gives "000123". This must stay before IF_Vende_Item.
      v.dev.NumeroCupomFiscal = seis(ultimoDocumento(v) + 1);
      CupomIniciado(v);
      r.AbriuCupom = true;
      break;
    case 'V':
      break;
    default:
      recusaEstado(v, QStringLiteral("O estado da impressora é inválido para venda!"));
  }
  r.Coo = v.dev.NumeroCupomFiscal;

  const ValoresItem val = ValoresDoItem(v, item);
  const bool x03 = versao(v) == u"XX.03";
  // The price format and the decimals argument of the sale call both follow tresCasas and must
  // change together.
  const QString preco = val.tresCasas ? Digitos(item.ValorUnit, QStringLiteral("0.000"), 9)
                                      : Digitos(item.ValorUnit, QStringLiteral("0.00"), 9);
  ver(v,
      lib.IF_Vende_Item(val.codigo, val.aliquota, Digitos(item.Qtde, QStringLiteral("0.000"), 6), preco,
                        val.tresCasas ? QStringLiteral("3") : QStringLiteral("2"), QStringLiteral("0000"),
                        x03 ? val.unidade : QStringLiteral("00"), QStringLiteral("D"), QStringLiteral("T"),
                        Cortado(val.descricao, 23), QStringLiteral(" ")),
      v.VPedvi_Produto);
  // Counted only after the printer accepted the item, so a refused one uses up no number.
  r.NumeroItem = ++v.dev.ItensCupom;
  vd::sleeper().sleepMs(500);
  v.pnlAguarde->hide();
  vd::inputGate().unblock();
  return r;
}

namespace {

// Prints the debt acknowledgement after the coupon has ended. Results of the opening and of each
// line go through the check without stopping the loop.
void recibo(TFVendaRiziza& v, const PagamentoCupom& p, const QString& forma) {
  auto& lib = dataregis(v);
  const auto cliente =
      v.db().selectFirst(QStringLiteral("CLI_CGCCPF"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                         {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  const QString cgc = cliente ? Texto(*cliente, "CLI_CGCCPF") : QString();
  vd::sleeper().sleepMs(1000);
  v.TrataRetornoDataRegis(lib.IF_Imp_Comprovante(forma, QStringLiteral(" ")));
  vd::sleeper().sleepMs(2000);
  QStringList linhas{QStringLiteral("Reconheco a exatidao do debito abaixo e"),
                     QStringLiteral("comprometo me a liquida-lo no vencimento"),
                     QStringLiteral("Valor Pendente: ") + vd::formatFloat(u",0.00", p.ValorPendenteVinculado)};
  // Three text lines, five blank ones and three for signature and customer make 11, or 12 with an
  // authorised person; at 200 ms each, 11 lines take at least 2.2 seconds.
  for (int i = 0; i < 5; ++i) linhas << QStringLiteral(" ");
  linhas << QStringLiteral("Assinatura:_______________________________")
         << QStringLiteral("Cliente: ") + v.VPedv_Cliente->text() + u'/' + cgc << QStringLiteral("CPF/CNPJ: ") + cgc;
  if (const QString autorizado = NomeAutorizado(v); !autorizado.isEmpty())
    linhas << QStringLiteral("Autorizado: ") + autorizado;
  for (const QString& l : linhas) {
    v.TrataRetornoDataRegis(lib.IF_Imp_Relatorio(forma, l));
    vd::sleeper().sleepMs(200);
  }
  ver(v, lib.IF_Vinculado_Termina(), v.VPedvv_Cobranca);
}

}  // namespace

FechamentoCupom ImprimeFinalDataregis(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  auto& lib = dataregis(v);
  v.pnlAguarde->setText(QStringLiteral("Finalizando Cupom, Aguarde..."));
  v.pnlAguarde->show();
  // Zero or less remaining closes the coupon, so an overpayment closes it too.
  const bool fecha = Centavos(p.Restante) <= 0;
  if (v.estacao().UsaGaveta && fecha) v.TrataRetornoDataRegis(lib.IF_Abre_Gaveta());
  const auto cliente = v.db().selectFirst(QStringLiteral("CLI_CGCCPF, CLI_DADOSCLICUPOM"),
                                          QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                          {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  // The customer's document goes to the printer only when the customer is set up for it and has
  // one. A failure is shown and the payment continues.
  if (cliente && Texto(*cliente, "CLI_DADOSCLICUPOM") == u"True" && !Texto(*cliente, "CLI_CGCCPF").isEmpty() &&
      v.TrataRetornoDataRegis(lib.IF_Promo_Cliente(QStringLiteral("VENDA CONSUMIDOR"), Texto(*cliente, "CLI_CGCCPF"))) <
          0)
    ::funcoes::MensagemRiziza(QStringLiteral("Falha ao obter estado interno da impressora"), QStringLiteral("E"));

  const QString forma = Texto(cobranca, "COB_CODIGO");
  const QString catorze = Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 14);
  // The plain payment call takes 14 digits on XX.03 and 13 on XX.05; the call with an adjustment
  // uses the 14-digit form on both.
  const QString valor = versao(v) == u"XX.03"   ? catorze
                        : versao(v) == u"XX.05" ? Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 13)
                                                : QString();
  const QString registro = forma + u'|' + catorze;
  // Remembers the payment last accepted, so repeating the closing after a later failure does not
  // pay it twice in the printer.
  if (v.dev.PagamentoImpresso != registro) {
    // The adjustment goes once, with the first payment: -5.00 is sent as 5.00 with "D", +2.50 as
    // 2.50 with "A".
    const double a = p.PrimeiroPagamento && !v.dev.SubtotalImpresso ? Centavos(p.AcrescimoDesconto) : 0;
    const int r = a == 0 ? lib.IF_Imp_Finalizadora(forma, valor)
                         : lib.IF_Imp_Finalizadora_Ad(forma, catorze, Digitos(std::abs(a), QStringLiteral("0.00"), 14),
                                                      a > 0 ? QStringLiteral("A") : QStringLiteral("D"));
    ver(v, r, v.VPedvv_Cobranca);
    v.dev.SubtotalImpresso = true;
    v.dev.PagamentoImpresso = registro;
  }
  if (!fecha) {
    v.pnlAguarde->hide();
    // Forgotten once a partial payment is complete; otherwise a second payment of the same form
    // and value, such as two of 50.00, would be skipped as a repeat.
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  // The payment that reached the total closed the coupon in the printer.
  CupomEncerrado(v);
  const auto c = contadores(v);
  // Unreadable counters give CCF 0 instead of abandoning, since the coupon is already closed.
  FechamentoCupom r{true, c ? c->second : 0};
  v.dev.NumeroCCF = r.NumeroCCF;
  if (p.ValorPendenteVinculado > 0) recibo(v, p, forma);
  v.pnlAguarde->hide();
  return r;
}

namespace {

void CancelaItemDataregis(TFVendaRiziza& v, int numeroItem) {
  // The item number is sent with three digits: 7 becomes "007".
  ver(v, dataregis(v).IF_Cancela_Item(QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'))), v.VPedvi_Produto);
}

void CancelaCupomDataregis(TFVendaRiziza& v) {
  ver(v, dataregis(v).IF_Cancela_Cupom(), nullptr);
  // Reached only when the printer accepted the cancellation.
  CupomEncerrado(v);
}

void AbreGavetaDataregis(TFVendaRiziza& v) {
  v.TrataRetornoDataRegis(dataregis(v).IF_Abre_Gaveta());
}

std::optional<QString> CupomAbertoDataregis(TFVendaRiziza& v) {
  QString status(7, u' ');
  // An unreadable state and a state other than V both answer that no coupon is open.
  if (dataregis(v).IF_Le_Status(status) < 0 || !status.startsWith(u'V')) return std::nullopt;
  const auto c = contadores(v);
  // An open coupon whose counters cannot be read is still reported, as "000000".
  return seis(c ? c->first : 0);
}

int CCFDataregis(TFVendaRiziza& v) {
  const auto c = contadores(v);
  return c ? c->second : 0;
}

std::optional<QString> UltimoCooDataregis(TFVendaRiziza& v) {
  const auto c = contadores(v);
  if (!c) return std::nullopt;
  return seis(c->first);
}

void LeituraXDataregis(TFVendaRiziza& v, const TelaRelatorio&) {
  ver(v, dataregis(v).IF_LeituraX(), nullptr);
}

void ReducaoZDataregis(TFVendaRiziza& v, const TelaRelatorio&) {
  ver(v, dataregis(v).IF_Leitura_Z(), nullptr);
}

// The register's last coupon: the printer cancels it while a coupon is open ("V") or with none ("L", then its last
// one); a printer whose state cannot be read, or in any other state, is told and cancels nothing.
void CancelaUltimoCupomDataregis(TFVendaRiziza& v, const CancelamentoCupom& c) {
  // A hidden button is replaced by null, so a refusal does not try to focus it.
  QWidget* botao = c.tela.botao && c.tela.botao->isVisible() ? c.tela.botao : nullptr;
  QString status(7, u' ');
  ver(v, dataregis(v).IF_Le_Status(status), botao);
  const bool lido = !status.trimmed().isEmpty();
  if (!lido || (!status.startsWith(u'V') && !status.startsWith(u'L'))) {
    // Input is released before the box so that the operator can answer it.
    vd::inputGate().unblock();
    vd::messageBox(lido ? QStringLiteral("O estado da impressora não permite cancelar o cupom: ") + status.trimmed()
                        : QStringLiteral("Falha ao obter estado interno da impressora"),
                   QStringLiteral("Venda Balcão"), vd::BoxIcon::Error);
    abandona(v, botao);
  }
  ver(v, dataregis(v).IF_Cancela_Cupom(), botao);
  CupomEncerrado(v);
}

void HorarioVeraoDataregis(TFVendaRiziza& v, bool verao) {
  ver(v, dataregis(v).IF_Prog_Hora(verao ? 'A' : 'D'), nullptr);
}

}  // namespace

// The entries are matched by position to the fields of ModeloECF, so their order must follow that
// type. The two nullptr entries are operations this model does not provide; the second is the
// place where the MFD model puts its card voucher documents.
const ModeloECF kDataregis{"DATAREGIS",
                           ImprimeItemDataregis,
                           ImprimeFinalDataregis,
                           CancelaItemDataregis,
                           CancelaCupomDataregis,
                           AbreGavetaDataregis,
                           CupomAbertoDataregis,
                           CCFDataregis,
                           Emulador<vd::devices::EmulatedDataregis, &DeviceSet::dataregis>,
                           UltimoCooDataregis,
                           nullptr,
                           nullptr,
                           LeituraXDataregis,
                           ReducaoZDataregis,
                           HorarioVeraoDataregis,
                           CancelaUltimoCupomDataregis};

}  // namespace riziza::ecf
