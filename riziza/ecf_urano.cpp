// The URANO 2EFC branch of the coupon routines: named functions of the maker's library, each answering a code
// (0 and 33 success). Every routine opens the library on the printer's port and finishes it at its end, so the
// library is never left open between two steps.
#include <QCoreApplication>
#include <QLineEdit>
#include <cmath>
#include <type_traits>

#include "platform/core/format.h"
#include "platform/devices/urano.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/painelaviso.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::ecf {

namespace {

constexpr int kSemCupom = 118, kVendendo = 119, kPagando = 120;

vd::devices::UranoLibrary& urano(TFVendaRiziza& v) {
  return *v.devices.urano;
}

bool sucesso(int codigo) {
  return codigo == 0 || codigo == 33;
}

// A code's text in the sale's error box; the codes without a text show nothing.
void mostra(TFVendaRiziza& v, int codigo) {
  v.dev.RetornoUrano = codigo;
  vd::inputGate().unblock();
  const QString texto = TextoRetornoUrano(codigo);
  if (!texto.isEmpty()) ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
}

// Finishes the library; a failure of the finishing is shown, the routine goes on.
void finaliza(TFVendaRiziza& v) {
  const int r = urano(v).FinalizaDLL();
  if (!sucesso(r)) mostra(v, r);
}

// A refused step: its code, then the finishing's, and the operator back at the step's field.
[[noreturn]] void recusa(TFVendaRiziza& v, int codigo, QWidget* campo) {
  mostra(v, codigo);
  finaliza(v);
  v.pnlAguarde->hide();
  if (campo) campo->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
  vd::abortSilently();
}

// One call of the step: its code kept, a failure refusing the step.
void ver(TFVendaRiziza& v, int codigo, QWidget* campo) {
  v.dev.RetornoUrano = codigo;
  if (!sucesso(codigo)) recusa(v, codigo, campo);
}

// Opens the library on the workstation's port; a failure refuses the step without finishing it.
void inicializa(TFVendaRiziza& v, QWidget* campo) {
  const int r = urano(v).InicializaDLL(v.estacao().PortaImpressora);
  v.dev.RetornoUrano = r;
  if (sucesso(r)) return;
  mostra(v, r);
  v.pnlAguarde->hide();
  if (campo) campo->setFocus();
  vd::abortSilently();
}

// A register read as a number; nullopt when the library refused it.
std::optional<int> registrador(TFVendaRiziza& v, const char* numero) {
  QString valor(25, u' ');
  const int r = urano(v).LeRegistrador(QString::fromLatin1(numero), valor);
  v.dev.RetornoUrano = r;
  if (!sucesso(r)) return std::nullopt;
  bool ok = false;
  const int n = valor.trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

QString seis(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The four 42-character lines of the closing message: the customer's data when the customer prints them,
// else the installation's message.
QString mensagemFechamento(TFVendaRiziza& v) {
  const auto inf = v.db().selectFirst(QStringLiteral("MENSAGEM"), QStringLiteral("FROM INF_CLIENTE"));
  const QString mensagem = inf ? asText(inf->value(QStringLiteral("MENSAGEM"))) : QString();
  auto parte = [&](int i) { return Cortado(mensagem.mid(i * 42, 42), 42); };
  const auto c = v.db().selectFirst(
      QStringLiteral("CLI_RAZAO, CLI_ENDERECO, CLI_NUMERO, CLI_BAIRRO, CLI_CGCCPF, CLI_IE, CLI_DADOSCLICUPOM"),
      QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  QStringList linhas;
  if (c && Texto(*c, "CLI_DADOSCLICUPOM") != u"False") {
    linhas << Cortado(QStringLiteral("Nome: ") + Texto(*c, "CLI_RAZAO"), 42)
           << Cortado(QStringLiteral("Endereco: ") +
                          QStringList{Texto(*c, "CLI_ENDERECO"), Texto(*c, "CLI_NUMERO"), Texto(*c, "CLI_BAIRRO")}
                              .join(u' ')
                              .trimmed(),
                      42);
    if (!parte(2).trimmed().isEmpty() && !parte(3).trimmed().isEmpty())
      linhas << parte(2) << parte(3);
    else
      linhas << Cortado(QStringLiteral("CGC CPF:") + Texto(*c, "CLI_CGCCPF"), 42)
             << Cortado(QStringLiteral("IE RG: ") + Texto(*c, "CLI_IE"), 42);
  } else {
    for (int i = 0; i < 4; ++i) linhas << (parte(i).trimmed().isEmpty() ? QString() : parte(i));
  }
  return linhas.join(QString());
}

void voucher(TFVendaRiziza& v, const PagamentoCupom& p) {
  auto& lib = urano(v);
  const auto cliente =
      v.db().selectFirst(QStringLiteral("CLI_CGCCPF"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                         {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  const QString cgc = cliente ? Texto(*cliente, "CLI_CGCCPF") : QString();
  // Each call after a pause; a refusal shows its code and ends the voucher, the sale goes on.
  auto passo = [&](int codigo) {
    v.dev.RetornoUrano = codigo;
    if (sucesso(codigo)) return true;
    mostra(v, codigo);
    return false;
  };
  auto pausa = [] { vd::sleeper().sleepMs(500); };
  QStringList linhas{
      QStringLiteral("Reconheco a exatidao do debito abaixo e comprometo me a liquida-lo no vencimento."),
      QStringLiteral("Cupom Fiscal N: ") + v.dev.NumeroCupomFiscal.trimmed(),
      QStringLiteral("Valor Pendente: ") + vd::formatFloat(u",0.00", p.ValorPendenteVinculado)};
  QStringList depois{QStringLiteral("Assinatura:_______________________________"),
                     QStringLiteral("Cliente: ") + v.VPedv_Cliente->text().trimmed() + u'/' + v.PCliente->text(),
                     QStringLiteral("CPF/CNPJ: ") + cgc};
  if (const QString autorizado = NomeAutorizado(v); !autorizado.isEmpty())
    depois << QStringLiteral("Autorizado: ") + autorizado;
  pausa();
  if (!passo(lib.EmiteVinculado(v.dev.NumeroCupomFiscal, QStringLiteral("01")))) return;
  for (const QString& l : linhas) {
    pausa();
    if (!passo(lib.LinhasLivres(l))) return;
  }
  pausa();
  if (!passo(lib.AvancaLinhas(QStringLiteral("03")))) return;
  for (const QString& l : depois) {
    pausa();
    if (!passo(lib.LinhasLivres(l))) return;
  }
  pausa();
  passo(lib.FinalizaRelatorio(v.panel(3)));
}

}  // namespace

ItemCupom ImprimeItemUrano(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem, const CompradorCupom&) {
  auto& lib = urano(v);
  ItemCupom r;
  inicializa(v, v.VPedvi_Produto);
  const int estado = lib.EstadoImpressora();
  ver(v, estado == kSemCupom || estado == kVendendo ? 0 : estado, v.VPedvi_Produto);
  if (estado == kSemCupom) {
    // The coming item opens the coupon: its number follows the last document's.
    v.pnlAguarde->setText(QStringLiteral("Abrindo Cupom, Aguarde..."));
    v.pnlAguarde->show();
    const auto ultimo = registrador(v, "18");
    if (!ultimo) recusa(v, v.dev.RetornoUrano, v.VPedvi_Produto);
    v.dev.NumeroCupomFiscal = seis(*ultimo + 1);
    CupomIniciado(v);
    r.AbriuCupom = true;
  }
  if (primeiroItem || estado == kSemCupom) v.dev.CupomAberto = true;
  r.Coo = v.dev.NumeroCupomFiscal;

  const ValoresItem val = ValoresDoItem(v, item);
  const QString quantidade = vd::formatFloat(u"000.000", item.Qtde);
  const QString preco = val.tresCasas ? Digitos(item.ValorUnit, QStringLiteral("0.000"), 8)
                                      : Digitos(item.ValorUnit, QStringLiteral("0.00"), 8);
  ver(v,
      lib.VendaItem(val.codigo, val.descricao.trimmed(), quantidade, preco, val.aliquota, val.unidade,
                    val.tresCasas ? QStringLiteral("1") : QStringLiteral("0")),
      v.VPedvi_Produto);
  r.NumeroItem = ++v.dev.ItensCupom;
  v.pnlAguarde->hide();
  vd::inputGate().unblock();
  finaliza(v);
  return r;
}

FechamentoCupom ImprimeFinalUrano(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  auto& lib = urano(v);
  inicializa(v, v.VPedvv_Cobranca);
  const int estado = lib.EstadoImpressora();
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso && estado == kVendendo) {
    const double a = Centavos(p.AcrescimoDesconto);
    const QString centavos = QString::number(qRound64(std::abs(a) * 100.0));
    if (a != 0) {
      vd::sleeper().sleepMs(1500);
      ver(v,
          a > 0 ? lib.AcrescimoSubtotal(QStringLiteral("0"), QStringLiteral(" "), centavos)
                : lib.DescontoSubtotal(QStringLiteral("0"), QStringLiteral(" "), centavos),
          v.VPedvv_Cobranca);
    }
    v.dev.SubtotalImpresso = true;
    vd::sleeper().sleepMs(1500);
  }
  const QString forma = Texto(cobranca, "COB_CODIGO");
  const QString valor = Digitos(Centavos(p.Valor) * 100.0, QStringLiteral("0"), 10);
  const QString registro = forma + u'|' + valor;
  if (v.dev.PagamentoImpresso != registro) {
    // A printer that is neither selling nor taking payments cannot take this one: the payment is refused with
    // the printer's state rather than recorded without being on the coupon.
    const int agora = estado == kVendendo || estado == kPagando ? estado : lib.EstadoImpressora();
    ver(v, agora == kVendendo || agora == kPagando ? 0 : agora, v.VPedvv_Cobranca);
    ver(v, lib.Pagamento(forma, QStringLiteral(" "), valor, QStringLiteral("1")), v.VPedvv_Cobranca);
    v.dev.PagamentoImpresso = registro;
    vd::sleeper().sleepMs(1500);
  }
  if (Centavos(p.Restante) > 0) {
    vd::sleeper().sleepMs(500);
    v.pnlAguarde->hide();
    finaliza(v);
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  v.pnlAguarde->setText(QStringLiteral("Finalizando Cupom, Aguarde..."));
  v.pnlAguarde->show();
  const int gaveta = lib.AbreGaveta();
  if (!sucesso(gaveta)) {
    // The coupon stays open for the operator to try the payment again.
    mostra(v, gaveta);
    v.pnlAguarde->hide();
    finaliza(v);
    vd::abortSilently();
  }
  vd::sleeper().sleepMs(1500);
  ver(v, lib.Propaganda(QStringLiteral("0"), mensagemFechamento(v)), v.VPedvv_Cobranca);
  vd::sleeper().sleepMs(2500);
  ver(v, lib.FechaCupom(v.panel(3)), v.VPedvv_Cobranca);
  CupomEncerrado(v);
  const auto ccf = registrador(v, "19");
  FechamentoCupom r{true, ccf.value_or(0)};
  v.dev.NumeroCCF = r.NumeroCCF;
  if (p.ValorPendenteVinculado > 0) voucher(v, p);
  vd::sleeper().sleepMs(500);
  if (sucesso(lib.AvancaLinhas(QStringLiteral("09")))) {
    vd::sleeper().sleepMs(500);
    v.pnlAguarde->hide();
  }
  finaliza(v);
  return r;
}

namespace {

// A routine of its own around one call: the library opened and finished.
template <class F>
auto sessao(TFVendaRiziza& v, QWidget* campo, F&& f) {
  inicializa(v, campo);
  if constexpr (std::is_void_v<decltype(f())>) {
    f();
    finaliza(v);
  } else {
    auto r = f();
    finaliza(v);
    return r;
  }
}

void CancelaItemUrano(TFVendaRiziza& v, int numeroItem) {
  sessao(v, v.VPedvi_Produto,
         [&] { ver(v, urano(v).CancelaItem(QStringLiteral(" "), QString::number(numeroItem)), v.VPedvi_Produto); });
}

void CancelaCupomUrano(TFVendaRiziza& v) {
  sessao(v, nullptr, [&] { ver(v, urano(v).CancelaCupom(), nullptr); });
  CupomEncerrado(v);
}

void AbreGavetaUrano(TFVendaRiziza& v) {
  sessao(v, nullptr, [&] {
    const int r = urano(v).AbreGaveta();
    if (!sucesso(r)) mostra(v, r);
  });
}

std::optional<QString> CupomAbertoUrano(TFVendaRiziza& v) {
  return sessao(v, nullptr, [&]() -> std::optional<QString> {
    const int estado = urano(v).EstadoImpressora();
    if (estado != kVendendo && estado != kPagando) return std::nullopt;
    const auto coo = registrador(v, "18");
    return seis(coo.value_or(0));
  });
}

int CCFUrano(TFVendaRiziza& v) {
  return sessao(v, nullptr, [&] { return registrador(v, "19").value_or(0); });
}

std::optional<QString> UltimoCooUrano(TFVendaRiziza& v) {
  return sessao(v, nullptr, [&]() -> std::optional<QString> {
    const auto coo = registrador(v, "18");
    if (!coo) recusa(v, v.dev.RetornoUrano, nullptr);
    return seis(*coo);
  });
}

// "0" the X reading, "1" the Z reduction: printed only on 33; the paper fed after it, whose failure is shown. The
// screen's panel tells the report until the paper feed; a failure before it puts the focus on the screen's button.
void relatorioUrano(TFVendaRiziza& v, const TelaRelatorio& tela, const QString& tipo, const QString& aviso) {
  PainelAviso painel(tela.aviso, aviso);
  QCoreApplication::processEvents();
  QWidget* botao = tela.botao && tela.botao->isVisible() ? tela.botao : nullptr;
  inicializa(v, botao);
  const int r = urano(v).Relatorio_XZ(tipo);
  v.dev.RetornoUrano = r;
  if (r != 33) recusa(v, r, botao);
  painel.esconde();
  const int avanco = urano(v).AvancaLinhas(QStringLiteral("09"));
  if (!sucesso(avanco)) mostra(v, avanco);
  finaliza(v);
}

void LeituraXUrano(TFVendaRiziza& v, const TelaRelatorio& tela) {
  relatorioUrano(v, tela, QStringLiteral("0"), kAvisoLeituraX);
}

void ReducaoZUrano(TFVendaRiziza& v, const TelaRelatorio& tela) {
  relatorioUrano(v, tela, QStringLiteral("1"), kAvisoReducaoZ);
}

void HorarioVeraoUrano(TFVendaRiziza& v, bool verao) {
  sessao(v, nullptr, [&] {
    ver(v, urano(v).ProgramaRelogio(verao ? QStringLiteral("1") : QStringLiteral("2"), QStringLiteral(" "),
                                     QStringLiteral(" ")),
        nullptr);
  });
}

// The register's last coupon: only a printer without a coupon (then its last one) or with one open cancels; the paper
// is then fed for the next coupon.
void CancelaUltimoCupomUrano(TFVendaRiziza& v, const CancelamentoCupom& c) {
  QWidget* botao = c.tela.botao && c.tela.botao->isVisible() ? c.tela.botao : nullptr;
  inicializa(v, botao);
  const int estado = urano(v).EstadoImpressora();
  if (estado != kSemCupom && estado != kVendendo && estado != kPagando) {
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("O estado atual da impressora não permite a execução deste comando!"),
                   QStringLiteral("Venda Balcão"), vd::BoxIcon::Error);
    finaliza(v);
    if (botao) botao->setFocus();
    vd::abortSilently();
  }
  ver(v, urano(v).CancelaCupom(), botao);
  // The coupon is cancelled: a feed the printer refuses is told, and the order still follows its coupon.
  if (const int r = urano(v).AvancaLinhas(QStringLiteral("09")); !sucesso(r)) mostra(v, r);
  finaliza(v);
  CupomEncerrado(v);
}

}  // namespace

const ModeloECF kUrano{
    "URANO 2EFC",           ImprimeItemUrano,  ImprimeFinalUrano,
    CancelaItemUrano,       CancelaCupomUrano, AbreGavetaUrano,
    CupomAbertoUrano,       CCFUrano,          Emulador<vd::devices::EmulatedUrano, &DeviceSet::urano>,
    UltimoCooUrano,         nullptr,           nullptr,
    LeituraXUrano,          ReducaoZUrano,     HorarioVeraoUrano,
    CancelaUltimoCupomUrano};

}  // namespace riziza::ecf
