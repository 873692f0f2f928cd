// The QUATTRO branch of the coupon routines: one library call, TXRX, takes a command of the printer's dotted
// language and leaves the printer's answer in "RespAPF.Txt"; a command whose exchange fails is sent again,
// unchanged, up to 21 more times. The printer cancels only its last item.
#include <QFile>
#include <QLineEdit>
#include <cmath>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/quattro.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::ecf {

namespace {

constexpr int kTempo = 120, kTempoGaveta = 200;

QString arquivoResposta() {
  return vd::programFile(QStringLiteral("RespAPF.Txt"));
}

// One exchange. The reply file of the command before is removed first, so that the reply read afterwards is
// never an older command's.
bool troca(TFVendaRiziza& v, const QString& comando, int tempo) {
  QFile::remove(arquivoResposta());
  const int porta = v.estacao().PortaImpressora.mid(3, 1).toInt();
  return v.devices.quattro->TXRX(porta, tempo, comando) == 0;
}

// The command sent by the retry rule; true when an exchange went through.
bool envia(TFVendaRiziza& v, const QString& comando, int tempo = kTempo) {
  return ComRetentativas([&] { return troca(v, comando, tempo); });
}

QString resposta() {
  QFile f(arquivoResposta());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return vd::cp1252::decode(f.readLine()).remove(u'\r').remove(u'\n');
}

QChar posicao(const QString& texto, int n) {
  return n <= texto.size() ? texto[n - 1] : QChar();
}

void erro(const QString& texto) {
  vd::inputGate().unblock();
  ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
}

// The printer's answer to the last command: 1 (after showing it) when the printer reported a problem.
int TrataRetornoAPF() {
  const QString r = resposta();
  if (posicao(r, 3) == u'P') {
    if (posicao(r, 2) == u'-') {
      erro(QStringLiteral("Papel da Bobina acabou."));
      return 1;
    }
    if (posicao(r, 6) == u'1') {
      erro(QStringLiteral("Impressora Desligada."));
      return 1;
    }
    if (posicao(r, 6) == u'5') {
      erro(QStringLiteral("Sem Papel."));
      return 1;
    }
    return 0;
  }
  if (r.mid(6, 4) == u"ERRO") {
    const QString codigo = r.mid(20, 2);
    if (codigo == u"28") return 0;
    const QString texto = TextoErroQuattro(codigo);
    if (!texto.isEmpty()) erro(texto);
    return 1;
  }
  return 0;
}

[[noreturn]] void abandona(TFVendaRiziza& v, QWidget* campo) {
  vd::inputGate().unblock();
  if (campo) campo->setFocus();
  vd::abortSilently();
}

// A command with its retries and the reply's check: a reported problem or a command that never went through
// gives the operator the field back.
void comando(TFVendaRiziza& v, const QString& texto, QWidget* campo, int tempo = kTempo) {
  const bool foi = envia(v, texto, tempo);
  if (foi && TrataRetornoAPF() == 1) abandona(v, campo);
  if (!foi) ComandoNaoAceito(v, campo, campo == v.VPedvi_Produto);
}

// The printer's state (".23"), its reply kept for the counters. A state that cannot be read is a printer that
// is off, never one taken as ready.
QString estado(TFVendaRiziza& v, QWidget* campo) {
  if (!envia(v, QStringLiteral(".23"))) {
    erro(QStringLiteral("Impressora Desligada."));
    abandona(v, campo);
  }
  const QString r = resposta();
  if (TrataRetornoAPF() == 1) abandona(v, campo);
  return r;
}

// The state read only to learn the counters: nothing shown, nothing abandoned.
std::optional<QString> leEstado(TFVendaRiziza& v) {
  if (!envia(v, QStringLiteral(".23"))) return std::nullopt;
  const QString r = resposta();
  return posicao(r, 3) == u'P' ? std::optional<QString>(r) : std::nullopt;
}

bool cupomAberto(const QString& estado) {
  return posicao(estado, 8) == u'A';
}
QString coo(const QString& estado) {
  return estado.mid(9, 6);
}
int ccf(const QString& estado) {
  return estado.mid(16, 6).toInt();
}

// The closing text: the customer's name with the order's number when the installation prints the customer on
// the coupon, then the installation's message in four lines of 40.
QString mensagemFechamento(TFVendaRiziza& v) {
  const auto inf = v.db().selectFirst(QStringLiteral("MENSAGEM"), QStringLiteral("FROM INF_CLIENTE"));
  const QString mensagem = inf ? Texto(*inf, "MENSAGEM") : QString();
  QString linhas[4];
  for (int i = 0; i < 4; ++i) linhas[i] = Cortado(mensagem.mid(i * 40, 40), 40);
  const auto cliente =
      v.db().selectFirst(QStringLiteral("CLI_RAZAO"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                         {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  const auto paramp = v.db().selectFirst(QStringLiteral("PAR_CLIENTEIF"), QStringLiteral("FROM PARAMP"));
  if (cliente && paramp && Texto(*paramp, "PAR_CLIENTEIF") == u"True") {
    const QString nome = Texto(*cliente, "CLI_RAZAO") + QString(33, u' ');
    return QStringLiteral(".121") + nome.left(33) + u' ' + v.sale.NumeroPedido + u'1' + QString(40, u' ') + u'1' +
           linhas[0] + u'1' + linhas[1] + u'1' + linhas[2] + u'1' + linhas[3];
  }
  return QStringLiteral(".121") + linhas[0] + u'2' + linhas[1] + u'3' + linhas[2] + u'4' + linhas[3];
}

}  // namespace

ItemCupom ImprimeItemQuattro(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem, const CompradorCupom&) {
  ItemCupom r;
  estado(v, v.VPedvi_Produto);
  if (primeiroItem && !v.dev.CupomAberto) {
    comando(v, QStringLiteral(".17"), v.VPedvi_Produto);
    v.dev.NumeroCupomFiscal = coo(estado(v, v.VPedvi_Produto));
    CupomIniciado(v);
    r.AbriuCupom = true;
  }
  r.Coo = v.dev.NumeroCupomFiscal;
  const ValoresItem val = ValoresDoItem(v, item);
  // Every try sends the recorded total: a retry never prints the item at another value than the order keeps.
  const QString texto = QStringLiteral(".01") + val.codigo + Digitos(item.Qtde, QStringLiteral("0.000"), 7) +
                        Digitos(val.unitario, QStringLiteral("0.00"), 9) +
                        Digitos(Centavos(item.ValorTotal), QStringLiteral("0.00"), 12) + Cortado(val.descricao, 24) +
                        Cortado(val.aliquota, 3);
  comando(v, texto, v.VPedvi_Produto);
  r.NumeroItem = ++v.dev.ItensCupom;
  return r;
}

FechamentoCupom ImprimeFinalQuattro(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  estado(v, v.VPedvv_Cobranca);
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    // The sale's discount or surcharge totals the coupon, so that the coupon's total is the order's.
    const double a = Centavos(p.AcrescimoDesconto);
    if (a != 0)
      comando(v, QStringLiteral(".11") + (a < 0 ? u'D' : u'A') + Digitos(std::abs(a), QStringLiteral("0.00"), 12),
              v.VPedvv_Cobranca);
    v.dev.SubtotalImpresso = true;
  }
  const QString forma = CodigoForma(cobranca);
  const QString registro = forma + u'|' + Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 12);
  if (v.dev.PagamentoImpresso != registro) {
    comando(v, QStringLiteral(".10") + forma + Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 12),
            v.VPedvv_Cobranca);
    v.dev.PagamentoImpresso = registro;
  }
  if (Centavos(p.Restante) > 0) {
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  estado(v, v.VPedvv_Cobranca);
  // The coupon is always closed, with the customer's lines or the installation's message alone.
  comando(v, mensagemFechamento(v), v.VPedvv_Cobranca);
  CupomEncerrado(v);
  FechamentoCupom r{true, ccf(leEstado(v).value_or(QString()))};
  v.dev.NumeroCCF = r.NumeroCCF;
  return r;
}

namespace {

// The printer cancels its last item still on the coupon, whatever the number.
void CancelaItemQuattro(TFVendaRiziza& v, int) {
  estado(v, v.VPedvi_Produto);
  const bool foi = envia(v, QStringLiteral(".04"));
  if (foi && TrataRetornoAPF() == 1) abandona(v, v.VPedvi_Produto);
  if (!foi) {
    erro(QString::fromUtf8("Não foi possível cancelar este item. Tente Novamente."));
    v.TrataCabecalho(QStringLiteral("PRODUTO"));
    abandona(v, v.VPedvi_Produto);
  }
}

void CancelaCupomQuattro(TFVendaRiziza& v) {
  estado(v, nullptr);
  comando(v, QStringLiteral(".05"), nullptr);
  CupomEncerrado(v);
}

void AbreGavetaQuattro(TFVendaRiziza& v) {
  estado(v, nullptr);
  comando(v, QStringLiteral(".21"), nullptr, kTempoGaveta);
}

std::optional<QString> CupomAbertoQuattro(TFVendaRiziza& v) {
  const auto e = leEstado(v);
  return e && cupomAberto(*e) ? std::optional<QString>(coo(*e)) : std::nullopt;
}

int CCFQuattro(TFVendaRiziza& v) {
  return ccf(leEstado(v).value_or(QString()));
}

std::optional<QString> UltimoCooQuattro(TFVendaRiziza& v) {
  return coo(estado(v, nullptr));
}

// One exchange for a day report or the clock. A report the printer did not take is told, not passed over as
// printed.
void comandoDoDia(TFVendaRiziza& v, const QString& texto) {
  if (!troca(v, texto, kTempo)) ComandoNaoAceito(v, nullptr);
  if (TrataRetornoAPF() == 1) abandona(v, nullptr);
}

void LeituraXQuattro(TFVendaRiziza& v, const TelaRelatorio&) {
  comandoDoDia(v, QStringLiteral(".13"));
}

void ReducaoZQuattro(TFVendaRiziza& v, const TelaRelatorio&) {
  comandoDoDia(v, QStringLiteral(".14"));
}

// One command switches the clock either way.
void HorarioVeraoQuattro(TFVendaRiziza& v, bool) {
  comandoDoDia(v, QStringLiteral(".36"));
}

}  // namespace

const ModeloECF kQuattro{"QUATTRO",
                         ImprimeItemQuattro,
                         ImprimeFinalQuattro,
                         CancelaItemQuattro,
                         CancelaCupomQuattro,
                         AbreGavetaQuattro,
                         CupomAbertoQuattro,
                         CCFQuattro,
                         Emulador<vd::devices::EmulatedQuattro, &DeviceSet::quattro>,
                         UltimoCooQuattro,
                         nullptr,
                         nullptr,
                         LeituraXQuattro,
                         ReducaoZQuattro,
                         HorarioVeraoQuattro};

}  // namespace riziza::ecf
