// The DIGIARTE branch of the coupon routines: named functions of the maker's library, each answering 0 on
// success, a failing call taken again up to 21 more times; the printer's status string tells whether a
// coupon is open and which of its conditions stop the sale.
#include <QLineEdit>
#include <cmath>

#include "platform/core/format.h"
#include "platform/devices/digiarte.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza::ecf {

namespace {

constexpr int kCondicao = 100;

vd::devices::DigiarteLibrary& digiarte(TFVendaRiziza& v) {
  return *v.devices.digiarte;
}

// The status string's positions that stop the sale, in the order they are shown.
const std::pair<int, const char*> kCondicoes[] = {
    {3, "Redução Z Pendente."},
    {5, "Em Intervenção Fiscal."},
    {9, "Em Leitura da memória fiscal."},
    {10, "Em Leitura X."},
    {11, "Em Redução Z."},
    {18, "Pouco Papel."},
    {19, "Temperatura da cabeça alta."},
    {20, "Erro Mecânico."},
    {21, "Erro irrecuperável."},
    {22, "Buffer FULL."},
    {24, "Tampa aberta."},
    {25, "Leitura X Pendente."},
    {26, "Documento para validação detectado."},
    {27, "Esperando inserção do documento para validação."},
    {28, "Modo validação selecionado."},
    {29, "Fim de Papel."},
    {30, "Cheque detectado."},
    {31, "Esperando inserção do cheque."},
    {32, "Modo cheque selecionado."},
};

std::optional<QString> leStatus(TFVendaRiziza& v) {
  QString status(64, u' ');
  if (digiarte(v).TransStatus(0, status) != 0) return std::nullopt;
  return status;
}

QChar posicao(const QString& s, int n) {
  return n <= s.size() ? s[n - 1] : QChar();
}

// The digit at `n` of the status string; every condition found set is shown and makes the result 100; a
// status that cannot be read gives 0.
int TrataStatusDigiarte(TFVendaRiziza& v, int n) {
  const auto status = leStatus(v);
  int r = 0;
  if (status) {
    r = posicao(*status, n).digitValue();
    for (const auto& [p, texto] : kCondicoes) {
      if (posicao(*status, p) != u'1') continue;
      vd::inputGate().unblock();
      ::funcoes::MensagemRiziza(QString::fromUtf8(texto), QStringLiteral("E"));
      r = kCondicao;
    }
  }
  vd::sleeper().sleepMs(2000);
  return r;
}

[[noreturn]] void abandona(TFVendaRiziza& v, QWidget* campo) {
  vd::inputGate().unblock();
  if (campo) campo->setFocus();
  vd::abortSilently();
}

void verificaCondicoes(TFVendaRiziza& v, QWidget* campo) {
  if (TrataStatusDigiarte(v, 1) == kCondicao) abandona(v, campo);
}

// A call with the retry rule; still failing gives the operator the field back.
void chamada(TFVendaRiziza& v, QWidget* campo, const std::function<int()>& f) {
  if (!ComRetentativas([&] { return f() == 0; })) ComandoNaoAceito(v, campo, campo == v.VPedvi_Produto);
}

QString coo(const QString& status) {
  return status.mid(32, 6);
}
int ccf(const QString& status) {
  return status.mid(38, 6).toInt();
}

// The closing text: the customer's data in eight lines of 48 when the customer prints them on the coupon
// ("S432"), else the installation's message and the salesperson in lines of 40 ("S336").
std::pair<QString, QString> fechamento(TFVendaRiziza& v) {
  const auto inf = v.db().selectFirst(QStringLiteral("MENSAGEM"), QStringLiteral("FROM INF_CLIENTE"));
  const QString mensagem = inf ? asText(inf->value(QStringLiteral("MENSAGEM"))) : QString();
  const auto c = v.db().selectFirst(
      QStringLiteral("CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CIDADE, CLI_CGCCPF, CLI_IE, "
                     "CLI_DADOSCLICUPOM"),
      QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  if (c && Texto(*c, "CLI_DADOSCLICUPOM") != u"False") {
    auto l = [](const QString& s) { return Cortado(s, 48); };
    const QString texto = l(QStringLiteral("Nome: ") + Texto(*c, "CLI_RAZAO")) +
                          l(QStringLiteral("CPF/CNPJ: ") + Texto(*c, "CLI_CGCCPF")) +
                          l(QStringLiteral("RG/IE: ") + Texto(*c, "CLI_IE")) +
                          l(QStringLiteral("Endereco: ") + Texto(*c, "CLI_ENDERECO") + u' ' + Texto(*c, "CLI_NUMERO")) +
                          l(QStringLiteral("Bairro: ") + Texto(*c, "CLI_BAIRRO")) +
                          l(QStringLiteral("Cidade: ") + Texto(*c, "CLI_CIDADE")) + l(mensagem.mid(80, 40)) +
                          l(mensagem.mid(120, 40)) + QString(48, u' ');
    return {QStringLiteral("S432"), texto};
  }
  QString texto = QString(48, u' ') + QString(3, u' ');
  for (int i = 0; i < 4; ++i) texto += Cortado(mensagem.mid(i * 40, 40), 40) + QString(8, u' ');
  texto += Cortado(QStringLiteral("Vendedor: ") + v.panel(3), 40) + QString(5, u' ') + QString(48, u' ');
  return {QStringLiteral("S336"), texto};
}

}  // namespace

ItemCupom ImprimeItemDigiarte(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                              const CompradorCupom& comprador) {
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    const int aberto = TrataStatusDigiarte(v, 8);
    if (aberto == kCondicao) abandona(v, v.VPedvi_Produto);
    if (aberto == 0)
      chamada(v, v.VPedvi_Produto,
              [&] { return digiarte(v).AbreCupomFiscalCPF_CNPJ(comprador.CpfCnpj.leftJustified(28, u' ')); });
    vd::sleeper().sleepMs(2000);
    const auto status = leStatus(v);
    v.dev.NumeroCupomFiscal = status ? coo(*status) : QStringLiteral("000000");
    CupomIniciado(v);
    r.AbriuCupom = true;
  }
  r.Coo = v.dev.NumeroCupomFiscal;
  verificaCondicoes(v, v.VPedvi_Produto);
  const ValoresItem val = ValoresDoItem(v, item);
  // The item's discount (or surcharge) is what makes the printed total the recorded one.
  const QString descricao = ::funcoes::TiraAcento(Cortado(val.descricao, 20));
  chamada(v, v.VPedvi_Produto, [&] {
    return digiarte(v).VendaItem(0, Digitos(item.Qtde, QStringLiteral("0.000"), 6),
                                 Digitos(val.unitario, QStringLiteral("0.00"), 11), val.aliquota,
                                 val.ajuste < 0 ? 'A' : 37, Digitos(std::abs(val.ajuste), QStringLiteral("0.00"), 4),
                                 val.unidade.left(2), val.codigo, 48, descricao, QString());
  });
  v.sale.ContadorItensDigiarte += 1;
  r.NumeroItem = ++v.dev.ItensCupom;
  return r;
}

FechamentoCupom ImprimeFinalDigiarte(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    verificaCondicoes(v, v.VPedvv_Cobranca);
    // The sale's discount or surcharge totals the coupon, so that the coupon's total is the order's.
    const double a = Centavos(p.AcrescimoDesconto);
    chamada(v, v.VPedvv_Cobranca, [&] {
      return a == 0 ? digiarte(v).TotalizarCupom(64, 37, QStringLiteral("0000"), QString())
                    : digiarte(v).TotalizarCupom(a < 0 ? 'D' : 'A', '$',
                                                 Digitos(std::abs(a), QStringLiteral("0.00"), 12), QString());
    });
    v.dev.SubtotalImpresso = true;
  }
  const QString forma = CodigoForma(cobranca);
  const QString valor = Digitos(Centavos(p.Valor), QStringLiteral("0.00"), 15);
  const QString registro = forma + u'|' + valor;
  if (v.dev.PagamentoImpresso != registro) {
    verificaCondicoes(v, v.VPedvv_Cobranca);
    chamada(v, v.VPedvv_Cobranca, [&] { return digiarte(v).Pagamento(forma, valor, QStringLiteral("0")); });
    v.dev.PagamentoImpresso = registro;
  }
  if (Centavos(p.Restante) > 0) {
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  verificaCondicoes(v, v.VPedvv_Cobranca);
  const auto [modo, texto] = fechamento(v);
  // -98 and below: the printer has nothing left to close.
  if (!ComRetentativas([&] {
        const int r = digiarte(v).FechaCupomFiscal(modo, texto);
        return r == 0 || r <= -98;
      }))
    ComandoNaoAceito(v, v.VPedvv_Cobranca);
  CupomEncerrado(v);
  const auto status = leStatus(v);
  FechamentoCupom r{true, status ? ccf(*status) : 0};
  v.dev.NumeroCCF = r.NumeroCCF;
  return r;
}

// The card voucher's documents: the linked voucher of the coupon's payment, asked up to 45 times while the printer
// does not take it (and so its close), the lines in 48 columns after the printer's pause; a managerial report
// opened by its first line for the later attempts. The voucher of a card is judged like the other makers': one
// the printer did not print is not taken as printed.
DocumentosECF DocumentosDigiarte(TFVendaRiziza& v, const QString&) {
  auto* lib = &digiarte(v);
  auto insiste = [](const std::function<int()>& f) {
    for (int tentativa = 0; tentativa < 45; ++tentativa)
      if (f() == 0) return true;
    return false;
  };
  auto linha = [lib](const QString& l) {
    vd::sleeper().sleepMs(700);
    return lib->ImprimeLinhaNaoFiscal(48, l.leftJustified(48)) == 0;
  };
  auto fecha = [lib, insiste] { return insiste([lib] { return lib->EncerraCupomNaoFiscal(); }); };
  DocumentosECF d;
  d.vinculado = {[lib, insiste] { return insiste([lib] { return lib->AbreCupomVinculado(); }); }, linha, fecha};
  d.relatorio = {{}, linha, fecha};
  return d;
}

namespace {

void CancelaItemDigiarte(TFVendaRiziza& v, int numeroItem) {
  vd::sleeper().sleepMs(2000);
  if (!ComRetentativas([&] {
        return digiarte(v).CancelamentoItem(QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'))) == 0;
      })) {
    vd::inputGate().unblock();
    ::funcoes::MensagemRiziza(QString::fromUtf8("Não foi possível cancelar este item. Tente novamente."),
                              QStringLiteral("E"));
    v.TrataCabecalho(QStringLiteral("PRODUTO"));
    abandona(v, v.VPedvi_Produto);
  }
  v.sale.ContadorItensDigiarte -= 1;
}

void CancelaCupomDigiarte(TFVendaRiziza& v) {
  chamada(v, nullptr, [&] { return digiarte(v).CancelaCupomFiscal(); });
  CupomEncerrado(v);
  v.sale.ContadorItensDigiarte = 0;
}

// A drawer that does not open is not reported.
void AbreGavetaDigiarte(TFVendaRiziza& v) {
  ComRetentativas([&] { return digiarte(v).AbrirGaveta(48, 48, 52) == 0; });
}

std::optional<QString> CupomAbertoDigiarte(TFVendaRiziza& v) {
  const auto status = leStatus(v);
  return status && posicao(*status, 8) == u'1' ? std::optional<QString>(coo(*status)) : std::nullopt;
}

int CCFDigiarte(TFVendaRiziza& v) {
  const auto status = leStatus(v);
  return status ? ccf(*status) : 0;
}

std::optional<QString> UltimoCooDigiarte(TFVendaRiziza& v) {
  const auto status = leStatus(v);
  return status ? std::optional<QString>(coo(*status)) : std::nullopt;
}

// A day report or clock change the printer refused is told with its return code, never passed over as done.
void exigeDoDia(int retorno) {
  if (retorno == 0) return;
  vd::inputGate().unblock();
  ::funcoes::MensagemRiziza(QStringLiteral("A impressora fiscal não executou o comando (retorno %1).").arg(retorno),
                            QStringLiteral("E"));
  vd::abortSilently();
}

void LeituraXDigiarte(TFVendaRiziza& v, const TelaRelatorio&) {
  exigeDoDia(digiarte(v).LeituraX(0));
}

void ReducaoZDigiarte(TFVendaRiziza& v, const TelaRelatorio&) {
  exigeDoDia(digiarte(v).ReducaoZ(0));
}

void HorarioVeraoDigiarte(TFVendaRiziza& v, bool verao) {
  exigeDoDia(digiarte(v).ProgramaHorarioVerao(verao ? '+' : '-'));
}

}  // namespace

const ModeloECF kDigiarte{"DIGIARTE",
                          ImprimeItemDigiarte,
                          ImprimeFinalDigiarte,
                          CancelaItemDigiarte,
                          CancelaCupomDigiarte,
                          AbreGavetaDigiarte,
                          CupomAbertoDigiarte,
                          CCFDigiarte,
                          Emulador<vd::devices::EmulatedDigiarte, &DeviceSet::digiarte>,
                          UltimoCooDigiarte,
                          nullptr,
                          DocumentosDigiarte,
                          LeituraXDigiarte,
                          ReducaoZDigiarte,
                          HorarioVeraoDigiarte};

}  // namespace riziza::ecf
