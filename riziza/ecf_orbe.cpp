// The ORBE branch of the coupon routines: the fiscal-printer component of the sale form, whose every refusal
// is an exception carrying the printer's text.
#include <QCursor>
#include <QGuiApplication>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/devices/fiscalcore.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/orbe_vinculados.h"
#include "riziza/orbefuncoes.h"
#include "riziza/tcentre_beneficio.h"
#include "riziza/tef_sitef.h"
#include "riziza/vendariziza.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/parametros.h"
#include "shared/produtos.h"
#include "shared/tributos.h"

namespace riziza {

namespace {

vd::devices::OrbeECF& orbe(TFVendaRiziza& v) {
  return *v.devices.orbe;
}

// The coupon counter after the closing; 0 when it cannot be read.
int ccfOrbe(TFVendaRiziza& v) {
  try {
    bool ok = false;
    const int n = orbe(v).NumCCF().trimmed().toInt(&ok);
    return ok ? n : 0;
  } catch (const vd::devices::FiscalPrinterError&) {
    return 0;
  }
}

// The printer's refusal shown as it came, then the step stops with nothing of it recorded.
[[noreturn]] void recusa(const vd::devices::FiscalPrinterError& e) {
  ::funcoes::MensagemRiziza(QStringLiteral("Impressora fiscal: ") + QString::fromStdString(e.what()),
                            QStringLiteral("E"));
  vd::abortSilently();
}

template <class F>
auto comando(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const vd::devices::FiscalPrinterError& e) {
    recusa(e);
  }
}

// The busy cursor while the printer works on a long step, restored on every way out.
struct CursorOcupado {
  CursorOcupado() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~CursorOcupado() { QGuiApplication::restoreOverrideCursor(); }
  CursorOcupado(const CursorOcupado&) = delete;
  CursorOcupado& operator=(const CursorOcupado&) = delete;
};

// Leaves the printer free for a new coupon: a pending Z reduction only with the operator's yes; any other
// state is corrected. A coupon already open is taken as the sale's own.
void liberaParaCupom(TFVendaRiziza& v) {
  auto& ecf = orbe(v);
  const vd::devices::EstadoOrbe antes = comando([&] { return ecf.Estado(); });
  try {
    ecf.TestaPodeAbrirCupom();
    return;
  } catch (const vd::devices::FiscalPrinterError&) {
  }
  if (antes == vd::devices::EstadoOrbe::Venda) return;
  const bool requerZ = antes == vd::devices::EstadoOrbe::RequerZ;
  if (requerZ && !::funcoes::PerguntaSimNao(QStringLiteral("Confirmação"),
                                            QStringLiteral("Impressora requer uma Redução Z, deseja emitir agora?"),
                                            vd::MsgDlgType::Confirmation, true))
    vd::abortSilently();
  CursorOcupado cursor;
  // The Epson MFD takes the pending reduction as a reduction of its own, and opens its new day with an X reading.
  const bool epsonMFD = requerZ && ecf.ModeloStr() == u"Epson MFD";
  if (epsonMFD)
    comando([&] { ecf.ReducaoZ(QTime()); });
  else
    comando([&] { ecf.CorrigeEstadoErro(true); });
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::AcionaGuilhotina(v);
  if (epsonMFD) {
    UOrbeFuncoes::AguardaECFEmLinha(v, 3);
    comando([&] { ecf.LeituraX(); });
    UOrbeFuncoes::AcionaGuilhotina(v);
  }
}

// The customer named on the coupon: name and address only with a document.
CompradorCupom comprador(TFVendaRiziza& v, const CompradorCupom& c) {
  if (c.CpfCnpj.trimmed().isEmpty()) return {};
  return {c.CpfCnpj.trimmed(), c.Nome.trimmed().left(30), c.Endereco};
}

void abreCupom(TFVendaRiziza& v, const CompradorCupom& c) {
  auto& ecf = orbe(v);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  liberaParaCupom(v);
  if (comando([&] { return ecf.Estado(); }) != vd::devices::EstadoOrbe::Livre) {
    // The sale never goes on without its coupon.
    ::funcoes::MensagemRiziza(QStringLiteral("A impressora fiscal não está livre para abrir o cupom."),
                              QStringLiteral("E"));
    vd::abortSilently();
  }
  if (ecf.FiscNET()) {
    comando([&] { ecf.PulaLinhas(ecf.LinhasEntreCupons()); });
  }
  const CompradorCupom quem = comprador(v, c);
  const QDateTime inicio = vd::clock().now();
  comando([&] { ecf.AbreCupom(quem.CpfCnpj, quem.Nome, quem.Endereco); });
  v.dev.NumeroCupomFiscal = comando([&] { return ecf.NumCupom(); });
  ecf::CupomIniciado(v);
  UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Tempo da abertura do cupom COO") + v.dev.NumeroCupomFiscal +
                                    QStringLiteral(" : ") + UOrbeFuncoes::SegundosDesde(inicio) +
                                    QStringLiteral(" segundos"));
}

// The size and colour of the grade bar code the item was sold by, after the product's short name; empty for a
// product without grade or a bar code of no grade row.
QString descricaoDaGrade(TFVendaRiziza& v, const ItemEntregue& item) {
  const QString barra = item.CodigoBusca.trimmed();
  if (ecf::Texto(item.ProdutoLinha, "PRO_TRATAGRADE") != u"True" || barra.isEmpty()) return {};
  const auto g = v.db().selectFirst(
      QStringLiteral("GG.GRG_DESCRICAO, CG.CRG_DESCRICAO"),
      QStringLiteral("FROM PRODUTOG G LEFT JOIN GRADEG GG ON GG.GRG_EMPRESA = G.PRG_EMPRESA AND GG.GRG_CODIGO = "
                     "G.PRG_GRADE LEFT JOIN CORG CG ON CG.CRG_EMPRESA = G.PRG_EMPRESA AND CG.CRG_CODIGO = G.PRG_COR "
                     "WHERE G.PRG_EMPRESA = :E AND G.PRG_CODIGOBARRAS = :B"),
      {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("B"), barra}});
  if (!g) return {};
  QString d = ecf::Texto(item.ProdutoLinha, "PRO_NOMEREDUZIDO");
  for (const char* coluna : {"GRG_DESCRICAO", "CRG_DESCRICAO"})
    if (!g->value(QString::fromLatin1(coluna)).isNull()) d += QStringLiteral(" - ") + ecf::Texto(*g, coluna);
  return d;
}

// The item's description as the component prints it: the short name cut to 26 columns, or, printed whole, the
// name with the presentation ("4.18.050"), the complemented name ("4.18.291" "Sim, Complementar") or the grade's
// size and colour.
QString descricaoOrbe(TFVendaRiziza& v, const ItemEntregue& item, const ecf::ValoresItem& val) {
  QString d = val.descricao.trimmed().left(26);
  if (!val.estendida.isEmpty()) d = val.estendida;
  const bool altera = ecf::Texto(item.ProdutoLinha, "PRO_ALTERANOMEPRODVENDA") == u"True";
  if (altera && ecf::Parametro("4.18.291") == u"Sim, Complementar" && !val.complementar.trimmed().isEmpty())
    d = val.complementar;
  if (const QString grade = descricaoDaGrade(v, item); !grade.trimmed().isEmpty()) d = grade;
  return d;
}

// What the component would refuse, or print wrong, is refused before it is sent, each with its own notice.
void confereItem(TFVendaRiziza& v, const vd::devices::ItemOrbe& it) {
  if (it.codigo.trimmed().isEmpty())
    ecf::RecusaItem(v, QStringLiteral("O Código do produto está em branco! Não é possível vender este ítem!"));
  if (it.descricao.trimmed().isEmpty())
    ecf::RecusaItem(v, QStringLiteral("O nome reduzido do produto está em branco! Não é possível vender este ítem!"));
  if (it.quantidade <= 0)
    ecf::RecusaItem(v, QStringLiteral("A quantidade do produto está em branco! Não é possível vender este ítem!"));
  if (it.unidade.trimmed().isEmpty())
    ecf::RecusaItem(v,
                    QStringLiteral("A unidade de medida do produto está em branco! Não é possível vender este ítem!"));
  if (it.unitario <= 0)
    ecf::RecusaItem(v, QStringLiteral("O Valor do produto está em branco! Não é possível vender este ítem!"));
  if (it.aliquota.trimmed().isEmpty())
    ecf::RecusaItem(
        v, QStringLiteral("O Departamento Fiscal do produto está em branco! Não é possível vender este ítem!"));
}

// The printer's tax index of the item: with "4.18.579" "Sim", a product with a tax-base reduction whose department
// has a rate goes at the index of the department holding the reduced rate (none: the item is refused), any other at
// its department's.
QString aliquotaOrbe(TFVendaRiziza& v, const ItemEntregue& item, const ecf::ValoresItem& val, const QString& descricao) {
  const double reducao = item.ProdutoLinha.value(QStringLiteral("PRO_REDBASECALCULO")).toDouble();
  if (reducao > 0 && ecf::Parametro("4.18.579") == u"Sim") {
    const auto depto = v.db().selectFirst(QStringLiteral("DFIS_ALIQUOTA"),
                                          QStringLiteral("FROM DEPTOFIS WHERE DFIS_CODIGO = :C"),
                                          {{QStringLiteral("C"), ecf::Texto(item.ProdutoLinha, "PRO_DEPTOFIS")}});
    const double aliquota = depto ? depto->value(QStringLiteral("DFIS_ALIQUOTA")).toDouble() : 0;
    if (aliquota > 0) {
      const ::funcoes::AliquotaReduzida r = ::funcoes::IndiceAliquotaReduzida(reducao, aliquota);
      if (!r.cadastrada)
        ecf::RecusaItem(v, ::funcoes::MensagemAliquotaReduzidaAusente(descricao, reducao, aliquota, r.aliquota));
      return r.indice;
    }
  }
  return ecf::IndiceDepartamento(v, item, val.aliquota,
                                 QStringLiteral("A alíquota reduzida do produto não está cadastrada. Verifique"));
}

// The component's model ordinal of the Epson printers, whose coupon lines are 50 columns wide (48 on the others).
constexpr int kModeloEpson = 13;

int largura(TFVendaRiziza& v) {
  return orbe(v).propriedades.modelo == kModeloEpson ? 50 : 48;
}

// The approximate taxes as the card component's close prints them: the long words and the source and key together.
QString tributosSiTef(TFVendaRiziza& v) {
  ::funcoes::CalculaTributosAproximados(v.sale.NumeroPedido);
  const ::funcoes::Contexto& c = ::funcoes::contexto();
  if (c.TributoFederal <= 0 || c.TributoBase <= 0) return {};
  auto valor = [](double x) { return vd::formatFloat(u",0.00", x); };
  const QString fonte = QStringLiteral("\r\nFonte: ") + c.FonteIBPT + c.ChaveIBPT + u'|';
  const QString inicio = QStringLiteral("Trib aprox R$:") + valor(c.TributoFederal);
  if (c.TributoMunicipal != 0)
    return inicio + QStringLiteral("Fed, ") + valor(c.TributoEstadual) + QStringLiteral("Est, ") +
           valor(c.TributoMunicipal) + QStringLiteral("Mun") + fonte;
  return inicio + QStringLiteral(" Federal e ") + valor(c.TributoEstadual) + QStringLiteral(" Estadual") + fonte;
}

// The first payment finds the printer's state before it subtotals: a printer whose state cannot be read stops the
// payment, with the operator told what to check.
QString estadoAntesDoSubtotal(TFVendaRiziza& v) {
  const QString estado = ::funcoes::EstadoECF();
  if (estado != u"Falha ao ler") return estado;
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(QStringLiteral("Erro ao tentar ler status da impressora fiscal com a seguinte mensagem: ") +
                             estado +
                             QStringLiteral("\rPor favor verifique se ela está ligada, conectada corretamente ao "
                                            "computador e com papel."));
  v.VPedvv_Cobranca->setFocus();
  vd::abortSilently();
}

}  // namespace

namespace ecf {

QString MensagemFechamentoOrbe(TFVendaRiziza& v, bool sitef) {
  const int w = largura(v);
  QString texto = sitef ? tributosSiTef(v) : LinhaTributosAproximados(v, w);
  const DadosMensagem d = DadosMensagemCupom(v);
  auto pedaco = [w](const QString& s, int i) { return s.mid(i * w, w).trimmed(); };
  const QString vendedor = LinhaVendedor(v, w, 0);
  QStringList linhas;
  if (d.cliente) {
    const Row& c = *d.cliente;
    linhas << QStringLiteral("Nome: ") + Texto(c, "CLI_RAZAO")
           << QStringLiteral("Endereco: ") + Texto(c, "CLI_ENDERECO") + u' ' + Texto(c, "CLI_NUMERO") +
                  u' ' + Texto(c, "CLI_BAIRRO")
           << QStringLiteral("Cidade: ") + Texto(c, "CLI_CIDADE")
           << QStringLiteral("CPF/CNPJ: ") + Texto(c, "CLI_CGCCPF") + QStringLiteral(" RG/IE: ") +
                  Texto(c, "CLI_IE")
           << d.mensagem.mid(80, w) << vendedor << pedaco(d.obs, 0) << pedaco(d.obs, 1);
  } else {
    for (int i = 0; i < 4; ++i) linhas << pedaco(d.mensagem, i);
    linhas << vendedor;
    for (int i = 0; i < 4; ++i) linhas << pedaco(d.obs, i);
  }
  bool primeira = true;
  for (const QString& l : linhas) {
    const QString linha = l.left(w);
    if (linha.trimmed().isEmpty()) continue;
    texto += (primeira ? QString() : QStringLiteral("|")) + linha;
    primeira = false;
  }
  texto.replace(QStringLiteral("||"), QStringLiteral("\n"));
  texto.replace(u'|', u'\n');
  if (orbe(v).FiscNET() && !texto.trimmed().isEmpty()) texto = texto.left(sitef ? 384 : 336);
  return texto;
}

ItemCupom ImprimeItemOrbe(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                          const CompradorCupom& comprador) {
  auto& ecf = orbe(v);
  auto segundos = [](const QDateTime& desde) {
    return UOrbeFuncoes::SegundosDesde(desde) + QStringLiteral(" segundos");
  };
  auto agora = [] { return vd::clock().now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); };
  UOrbeFuncoes::GravaLogOrbe(
      v, QStringLiteral("Edit1 - Tempo para entrar na função do ORBE : ") + segundos(v.dev.InicioItem));
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    abreCupom(v, comprador);
    r.AbriuCupom = true;
  }
  r.Coo = v.dev.NumeroCupomFiscal;
  const ValoresItem val = ValoresDoItem(v, item);
  vd::devices::ItemOrbe it;
  it.codigo = val.codigo;
  it.descricao = descricaoOrbe(v, item, val);
  it.aliquota = aliquotaOrbe(v, item, val, it.descricao);
  it.unidade = val.unidade;
  it.quantidade = item.Qtde;
  it.unitario = val.unitario;
  it.descontoAcrescimo = val.ajuste < 0 ? -val.ajuste : val.ajuste;
  it.tipo = val.ajuste > 0 ? QStringLiteral("D") : val.ajuste < 0 ? QStringLiteral("A") : QString();
  confereItem(v, it);
  UOrbeFuncoes::GravaLogOrbe(
      v, QStringLiteral("Tempo após ler o produto e antes de vender o item: ") + segundos(v.dev.InicioItem));
  UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Inicio venda item: ") + agora());
  const QDateTime inicio = vd::clock().now();
  comando([&] { ecf.VendeItem(it); });
  UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Fim venda item: ") + agora());
  UOrbeFuncoes::GravaLogOrbe(
      v, QStringLiteral("Tempo da Venda do item ") + it.codigo + QStringLiteral(": ") + segundos(inicio));
  r.NumeroItem = ++v.dev.ItensCupom;
  return r;
}

FechamentoCupom ImprimeFinalOrbe(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  auto& ecf = orbe(v);
  const QDateTime inicio = vd::clock().now();
  UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Bloqueou 18"));
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    // A coupon the printer already holds in its payment phase is not subtotalled twice.
    if (estadoAntesDoSubtotal(v) != u"Pagamento")
      comando([&] { ecf.SubtotalizaCupom(Centavos(p.AcrescimoDesconto)); });
    v.dev.SubtotalImpresso = true;
  }
  const QString forma = Texto(cobranca, "COB_DESCRICAO");
  if (forma == u"FUNCIONAL CARD") {
    v.sale.VinculadoFuncionalPendente = true;
    v.sale.CobrancaFuncional = forma;
  }
  // A payment the printer took is never registered again when the step is tried once more.
  const QString registro = forma + u'|' + QString::number(Centavos(p.Valor), 'f', 2);
  if (v.dev.PagamentoImpresso != registro) {
    comando([&] { ecf.EfetuaPagamento(forma, Centavos(p.Valor), {}); });
    v.dev.PagamentoImpresso = registro;
  }
  if (Texto(cobranca, "COB_IMPRIMEVINCULADO") == u"True") UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Bloqueou 19"));
  if (Centavos(p.Restante) > 0) {
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  // The drawer never stops the close.
  if (v.orbeSetup.AbreGaveta) {
    try {
      ecf.AbreGaveta();
    } catch (const vd::devices::FiscalPrinterError&) {
    }
  }
  const QString mensagem = MensagemFechamentoOrbe(v);
  comando([&] { ecf.FechaCupom(mensagem); });
  CupomEncerrado(v);
  FechamentoCupom r{true, ccfOrbe(v)};
  v.dev.NumeroCCF = r.NumeroCCF;
  if (ecf.FiscNET()) {
    try {
      ecf.PulaLinhas(ecf.LinhasEntreCupons());
    } catch (const vd::devices::FiscalPrinterError&) {
    }
  }
  UOrbeFuncoes::AcionaGuilhotina(v);
  PendenciasConvenioOrbe(v);
  if (v.sale.VinculadoFuncionalPendente) UOrbeFuncoes::ImprimeVinculadoFuncional(v);
  UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Tempo de fechamento do cupom COO") + v.dev.NumeroCupomFiscal +
                                    QStringLiteral(" : ") + UOrbeFuncoes::SegundosDesde(inicio) +
                                    QStringLiteral(" segundos"));
  ::funcoes::AtualizaMensagemECF();
  ContraValeOrbe(v, cobranca, -p.Restante, largura(v));
  // A benefit sale's effect voucher, when this close takes care of it, is the only voucher after the coupon.
  if (ComprovanteEfetivacaoNoFechamento(v, forma, p.Valor)) return r;
  VinculadosConvenioOrbe(v, p, cobranca, largura(v));
  return r;
}

DocumentosECF DocumentosOrbe(TFVendaRiziza& v, const QString& forma) {
  auto aceito = [](auto&& f) {
    try {
      f();
      return true;
    } catch (const vd::devices::FiscalPrinterError&) {
      return false;
    }
  };
  auto* ecf = &orbe(v);
  return {{[=] { return aceito([&] { ecf->AbreCupomVinculado(forma); }); },
           [=](const QString& l) { return aceito([&] { ecf->LinhaCupomVinculado(l); }); },
           [=] { return aceito([&] { ecf->FechaCupomVinculado(); }); }},
          {{},  // the first line opens the report
           [=](const QString& l) { return aceito([&] { ecf->LinhaRelatorioGerencial(l); }); },
           [=] { return aceito([&] { ecf->FechaRelatorio(); }); }}};
}

void CancelaItemOrbe(TFVendaRiziza& v, int numeroItem) {
  comando([&] { orbe(v).CancelaItemFiscal(numeroItem); });
}

void CancelaCupomOrbe(TFVendaRiziza& v) {
  comando([&] { orbe(v).CancelaCupom(); });
  CupomEncerrado(v);
}

void AbreGavetaOrbe(TFVendaRiziza& v) {
  comando([&] { orbe(v).AbreGaveta(); });
}

std::optional<QString> CupomAbertoOrbe(TFVendaRiziza& v) {
  auto& ecf = orbe(v);
  const vd::devices::EstadoOrbe e = comando([&] { return ecf.Estado(); });
  if (e != vd::devices::EstadoOrbe::Venda && e != vd::devices::EstadoOrbe::Pagamento) return std::nullopt;
  return comando([&] { return ecf.NumCupom(); });
}

namespace {

std::optional<QString> ultimoCooOrbe(TFVendaRiziza& v) {
  try {
    return v.devices.orbe->NumCupom();
  } catch (const vd::devices::FiscalPrinterError&) {
    return std::nullopt;
  }
}

void leituraXOrbe(TFVendaRiziza& v, const TelaRelatorio&) {
  UOrbeFuncoes::VerificaPoucoPapel(v);
  comando([&] { orbe(v).LeituraX(); });
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::AcionaGuilhotina(v);
  ::funcoes::AtualizaMensagemECF();
}

// The time of day the status bar shows, which the operator may send to the printer with the reduction.
QTime horaDoPainel(TFVendaRiziza& v) {
  const QTime t = QTime::fromString(v.panel(8).trimmed(), QStringLiteral("HH:mm:ss"));
  return t.isValid() ? t : vd::clock().now().time();
}

void reducaoZOrbe(TFVendaRiziza& v, const TelaRelatorio&) {
  auto& ecf = orbe(v);
  if (comando([&] { return ecf.Estado(); }) != vd::devices::EstadoOrbe::RequerZ &&
      !::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                 QStringLiteral("A Redução Z pode BLOQUEAR o seu ECF até às 0:00 (meia noite) !\n\n"
                                                "Deseja continuar ?"),
                                 vd::MsgDlgType::Warning))
    vd::abortSilently();
  const bool enviaHora = ::funcoes::LeParametroG(QStringLiteral("4.18.450")) == u"Sim" &&
                         ::funcoes::PerguntaSimNao(QStringLiteral("Confirmação"),
                                                   QStringLiteral("Deseja enviar a hora atual para a ECF ?"),
                                                   vd::MsgDlgType::Confirmation, true);
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  comando([&] { ecf.ReducaoZ(enviaHora ? horaDoPainel(v) : QTime()); });
  vd::sleeper().sleepMs(2000);
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::AcionaGuilhotina(v);
  if (ecf.ModeloStr() == u"Epson MFD")
    comando([&] { ecf.LeituraX(); });
  else
    comando([&] { ecf.CorrigeEstadoErro(true); });
  UOrbeFuncoes::AcionaGuilhotina(v);
  ::funcoes::AtualizaMensagemECF();
}

// The register's last coupon, open or closed: a non-fiscal document left pending goes first (the Sweda and
// FiscNET models have none to cancel; an error there is not this cancellation's), the Daruma MFD models cancel by
// their own command; then the card transactions the SiTef client still holds for the order are cancelled, and the
// paper is fed and cut for the next coupon.
void cancelaUltimoCupomOrbe(TFVendaRiziza& v, const CancelamentoCupom& c) {
  auto& ecf = orbe(v);
  UOrbeFuncoes::AguardaECFEmLinha(v, 3);
  UOrbeFuncoes::VerificaPoucoPapel(v);
  const bool semNaoFiscal = ecf.propriedades.modelo == vd::devices::kModeloOrbeSweda || ecf.FiscNET() ||
                            ecf.ModeloStr().contains(QLatin1String("Sweda"), Qt::CaseInsensitive);
  if (!semNaoFiscal) {
    try {
      ecf.CancelaNaoFiscal();
    } catch (const vd::devices::FiscalPrinterError&) {
    }
  }
  comando([&] { UOrbeFuncoes::CancelaCupomECF(v); });
  CupomEncerrado(v);
  const auto sitef = v.db().selectFirst(QStringLiteral("PEDV_TRANSACAOSITEF"),
                                        QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                        {{QStringLiteral("E"), v.sessao().Empresa}, {QStringLiteral("P"), c.pedido}});
  if (sitef && Texto(*sitef, "PEDV_TRANSACAOSITEF") == u"True") SiTefVenda::de(v).tef().CancelarTransacoesPendentes();
  UOrbeFuncoes::AvancaFiscNET(v);
  UOrbeFuncoes::AcionaGuilhotina(v);
}

// The component has one command for both ways.
void horarioVeraoOrbe(TFVendaRiziza& v, bool) {
  comando([&] { orbe(v).MudaHorarioVerao(); });
}

vd::devices::FiscalPrinterCore* emuladorOrbe(const TFVendaRiziza& v) {
  auto* emulada = dynamic_cast<vd::devices::EmulatedOrbeECF*>(v.devices.orbe.get());
  return emulada ? emulada->impressora() : nullptr;
}

}  // namespace

const ModeloECF kOrbe{"ORBE",
                      ImprimeItemOrbe,
                      ImprimeFinalOrbe,
                      CancelaItemOrbe,
                      CancelaCupomOrbe,
                      AbreGavetaOrbe,
                      CupomAbertoOrbe,
                      ccfOrbe,
                      emuladorOrbe,
                      ultimoCooOrbe,
                      nullptr,
                      DocumentosOrbe,
                      leituraXOrbe,
                      reducaoZOrbe,
                      horarioVeraoOrbe,
                      cancelaUltimoCupomOrbe,
                      true};

}  // namespace ecf
}  // namespace riziza
