#include "riziza/orbe_vinculados.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <functional>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/orbe_formas.h"
#include "riziza/printouts/caixa_posprinter.h"
#include "riziza/tcentre_beneficio.h"
#include "riziza/tef_sitef.h"
#include "riziza/vendariziza.h"
#include "shared/datapacket.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza::UOrbeFuncoes {

namespace {

using vd::devices::OrbeECF;

const QString kFuncionalCard = QStringLiteral("FUNCIONAL CARD");
const QString kModulo = QStringLiteral("Venda Balcão");
// How long the printer may keep silent after a cut before the voucher is given up to the operator's question.
constexpr int kPerguntasEmLinha = 30;

QString dinheiro(double valor) {
  return vd::formatFloat(u",0.00", valor);
}

QString mensagemDe(const std::exception& e) {
  return QString::fromUtf8(e.what());
}

// The Funcional Card sale as its client left it: one row per item, the totals repeated on each.
struct VendaFuncional {
  QList<::funcoes::RegistroDataPacket> itens;
  ::funcoes::RegistroDataPacket totais;  // the last row
  double total = 0, desconto = 0;
  QString campo(const char* nome) const { return totais.value(QString::fromLatin1(nome)); }
  double valor(const char* nome) const {
    return ::funcoes::NumeroDataPacket(totais, QString::fromLatin1(nome)).value_or(0);
  }
};

// Reads the sale file of the print kind (a reprint's own); a missing one is told and ends the operation.
VendaFuncional leVendaFuncional(TFVendaRiziza& v) {
  const bool segundaVia = v.sale.SegundaViaFuncional;
  const QString arquivo = ::funcoes::PastaFuncionalCard() + u'\\' +
                          (segundaVia ? QStringLiteral("SEGUNDAVIAFUNCIONAL.XML") : QStringLiteral("FUNCIONALCARD.XML"));
  const QString local = vd::mapWindowsPath(arquivo);
  if (!QFileInfo(local).isFile()) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Não foi possível encontrar o XML (\"") +
        (segundaVia ? QStringLiteral("SEGUNDA VIA FUNCIONAL") : kFuncionalCard) + QStringLiteral("\") no local ") +
        arquivo + QStringLiteral(" Por Favor Verifique!"));
    vd::abortSilently();
  }
  VendaFuncional venda;
  venda.itens = ::funcoes::LeDataPacket(local);
  if (venda.itens.isEmpty()) return venda;
  venda.totais = venda.itens.last();
  const auto total = ::funcoes::NumeroDataPacket(venda.totais, QStringLiteral("AUX_vlValorTotal"));
  const auto desconto = ::funcoes::NumeroDataPacket(venda.totais, QStringLiteral("AUX_DescontoTotalCompra"));
  if (!total || !desconto)
    ::funcoes::MensagemSistema(QStringLiteral("Erro ao posicionar o XML no local correto: ") +
                               QStringLiteral("Valor inválido no arquivo ") + arquivo);
  venda.total = total.value_or(0);
  venda.desconto = desconto.value_or(0);
  return venda;
}

// How the voucher is laid out on the road that prints it.
struct LayoutFuncional {
  bool estreito = false;           // the 40 columns of the Sweda printers
  bool extensoDuasLinhas = false;  // the amount in words split over two lines
  bool brancoAntesDoNome = false;  // a blank line between the notice and the card's name (first copy)
  int brancosPrimeira = 4;         // blank lines after the first copy's name line
  int hifens = 48;                 // the wide item table's rule
  int brancosSegunda = 1;          // blank lines after the second copy's name line
};

const QString kBranco = QStringLiteral(" ");

QStringList brancos(int n) {
  return QStringList(n, kBranco);
}

// The lines both copies share: card, date and authorisation, the totals and the amount in words, the payment split.
QStringList linhasDaCompra(const VendaFuncional& f, const LayoutFuncional& l) {
  const double aPagar = f.total - f.desconto;
  const double percentual = f.total != 0 ? f.desconto / f.total * 100 : 0;
  QStringList r{QStringLiteral("CARTÃO: ") + f.campo("AUX_Cartao"),
                QStringLiteral("DATA: ") + f.campo("AUX_Data") + QStringLiteral("   HORA: ") + f.campo("AUX_Hora"),
                QStringLiteral("AUTORIZAÇÃO: ") + f.campo("AUX_NumAutorizacao"),
                kBranco,
                QStringLiteral("TOTAL DA COMPRA: ") + dinheiro(f.total),
                QStringLiteral("DESCONTO: ") + dinheiro(f.desconto) + QStringLiteral(" (") + dinheiro(percentual) +
                    QStringLiteral("%)"),
                QStringLiteral("TOTAL A PAGAR: ") + dinheiro(aPagar)};
  const QString extenso = ::funcoes::ValorPorExtenso(aPagar).toUpper();
  if (l.extensoDuasLinhas)
    r << u'(' + extenso.left(39) << extenso.mid(39, 40) + u')';
  else
    r << u'(' + extenso + u')';
  r << QStringLiteral("VALOR A PAGAR A VISTA: ") + dinheiro(f.valor("AUX_PgtoVista"))
    << QStringLiteral("VALOR A PAGAR NO CARTÃO: ") + dinheiro(f.valor("AUX_PgtoCartao"));
  return r;
}

QStringList cabecalhoFarmacia(const VendaFuncional& f) {
  return {QStringLiteral("Farmácia ") + f.campo("AUX_Farmacia"),
          QStringLiteral("CNPJ: ") + ::funcoes::FormataCpfCnpj(f.campo("AUX_CNPJ"), QStringLiteral("J"))};
}

QStringList primeiraVia(const VendaFuncional& f, const LayoutFuncional& l) {
  QStringList r{kBranco, QStringLiteral("1a VIA"), kBranco};
  r << cabecalhoFarmacia(f) << kBranco << QStringLiteral("COMPROVANTE DE VENDA 1a - VIA - USUÁRIO");
  r << linhasDaCompra(f, l);
  r << kBranco << kBranco << QStringLiteral("** NÃO É VÁLIDO COMO CUPOM FISCAL **");
  if (l.brancoAntesDoNome) r << kBranco;
  r << QStringLiteral("                 FUNCIONAL CARD") << brancos(l.brancosPrimeira);
  return r;
}

// A value of the narrow table: right-aligned in 7, or, when its text does not fit, without separators and as is.
QString celulaEstreita(double valor) {
  const QString t = dinheiro(valor);
  return t.size() > 7 ? vd::formatFloat(u"#.00", valor) : t.rightJustified(7);
}

QStringList tabelaItens(const VendaFuncional& f, const LayoutFuncional& l) {
  QStringList r;
  if (l.estreito)
    r << QStringLiteral("ITENS          QUANT DE:    POR:   %DESC") << QString(40, u'-');
  else
    r << QStringLiteral("ITENS             QUANT   DE:     POR:    %DESC") << QString(l.hifens, u'-');
  for (const auto& item : f.itens) {
    auto numero = [&](const char* campo) {
      return ::funcoes::NumeroDataPacket(item, QString::fromLatin1(campo)).value_or(0);
    };
    const double qtde = numero("AUX_Quantidade");
    const double de = qtde * numero("AUX_ValorProdBase");
    const double por = numero("AUX_VlrUnitario");
    const double desconto = de != 0 ? 100 - por / de * 100 : 0;
    const QString descricao = item.value(QStringLiteral("AUX_DescricaoProduto"));
    if (l.estreito)
      r << descricao.left(13).leftJustified(13) + celulaEstreita(qtde) + celulaEstreita(de) + celulaEstreita(por) +
               dinheiro(desconto).rightJustified(6);
    else
      r << descricao.left(15).leftJustified(17) + dinheiro(qtde).rightJustified(6) + dinheiro(de).rightJustified(9) +
               dinheiro(por).rightJustified(8) + dinheiro(desconto).rightJustified(7);
  }
  return r;
}

QStringList segundaVia(const VendaFuncional& f, const LayoutFuncional& l) {
  QStringList r{QStringLiteral("2a VIA"), kBranco};
  r << cabecalhoFarmacia(f) << kBranco << QStringLiteral("COMPROVANTE DE VENDA 2a-VIA-CREDENCIADO");
  r << linhasDaCompra(f, l) << kBranco;
  r << tabelaItens(f, l);
  r << kBranco << kBranco << QStringLiteral("RECONHEÇO A DIVIDA E AUTORIZO O DESCONTO")
    << QStringLiteral("DO VALOR NA FORMA PREVISTA") << brancos(3) << QString(40, u'_')
    << QStringLiteral("               ASSINATURA ") << kBranco << QStringLiteral("RG:______________________")
    << brancos(2) << QStringLiteral("                FUNCIONAL CARD") << brancos(l.brancosSegunda);
  return r;
}

// The printer's answer awaited after a cut, half a second first, then once a second for a bounded while.
void aguardaEmLinha(OrbeECF& ecf) {
  vd::sleeper().sleepMs(500);
  for (int i = 0; !ecf.EmLinha(1); ++i) {
    if (i >= kPerguntasEmLinha) throw vd::devices::FiscalPrinterError("Impressora não responde.");
    vd::sleeper().sleepMs(1000);
  }
}

enum class Desfecho { Impresso, Repetir, Cancelado };

// A copy the printer failed: told, the printer deactivated, and the operator asked whether to start again.
Desfecho falhaNaVia(TFVendaRiziza& v, int via, const std::exception& e) {
  OrbeECF& ecf = *v.devices.orbe;
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(QStringLiteral("Erro ao tentar imprimir %1a via do vinculado: ").arg(via) + mensagemDe(e));
  ecf.Desativar();
  const bool repete = ::funcoes::PerguntaSimNao(
      QStringLiteral("VENDRINO"),
      QStringLiteral("A impressora ") + ecf.ModeloStr() + QStringLiteral(" não está pronta.\n\nDeseja tentar novamente?"));
  try {
    ecf.FechaRelatorio();
  } catch (const std::exception&) {
  }
  if (repete) return Desfecho::Repetir;
  ::funcoes::MensagemSistema(QStringLiteral("Impressão Cancelada com Sucesso!"));
  return Desfecho::Cancelado;
}

// The two copies on the printer: `abre` opens the document, `linha` prints one line; the paper is cut after the
// first copy and the document closed after the second.
Desfecho imprimeVias(TFVendaRiziza& v, const QStringList& primeira, const QStringList& segunda,
                     const std::function<void()>& abre, const std::function<void(const QString&)>& linha) {
  OrbeECF& ecf = *v.devices.orbe;
  try {
    vd::inputGate().block();
    // A retry finds the printer as the failure left it: deactivated.
    if (!ecf.Ativo()) ecf.Ativar();
    abre();
    for (const QString& l : primeira) linha(l);
    ecf.CortaPapel(true);
    aguardaEmLinha(ecf);
  } catch (const std::exception& e) {
    return falhaNaVia(v, 1, e);
  }
  try {
    for (const QString& l : segunda) linha(l);
    ecf.FechaRelatorio();
  } catch (const std::exception& e) {
    return falhaNaVia(v, 2, e);
  }
  return Desfecho::Impresso;
}

void auditaImpressao(TFVendaRiziza& v, const VendaFuncional& f) {
  const QString usuario = v.sessao().UsuarioLogado;
  if (v.sale.SegundaViaFuncional) {
    if (v.gravacao)
      v.gravacao->LogOperacao(v, v.sale.NumeroPedido, kBranco,
                              QStringLiteral("Impressão de Segunda Via do Comprovante Funcional Card pelo usuário: ") +
                                  usuario + QStringLiteral("Num. de Autorização ") + f.campo("AUX_NumAutorizacao"),
                              kModulo);
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(QStringLiteral("Segunda Via do FUNCIONAL CARD impressa com sucesso!"));
    return;
  }
  if (v.gravacao)
    v.gravacao->LogOperacao(v, v.sale.NumeroPedido, v.VPedv_Cliente->text().trimmed(),
                            QStringLiteral("Impressão do Comprovante Funcional Card pelo usuário: ") + usuario, kModulo);
  vd::inputGate().unblock();
}

bool erroImpressaoTEF(TFVendaRiziza& v) {
  auto* s = v.findChild<SiTefVenda*>(QString(), Qt::FindDirectChildrenOnly);
  return s && s->ErroImpressaoTEF;
}

// Prints `linhas` on a voucher printer of the sale form and clears `pendente` however the print ends.
void imprimeComprovante(TFVendaRiziza& v, const QStringList& linhas, int vias, bool* pendente) {
  struct Limpa {
    bool* p;
    ~Limpa() {
      if (p) *p = false;
    }
  } limpa{pendente};
  auto impressora = CriaImpressaoConvenio(v);
  impressora->Comprovante = linhas;
  impressora->SetVias(vias);
  impressora->Imprimir();
}

// A text as a voucher of one entry; none for a blank text.
QStringList textoUnico(const QString& texto) {
  return texto.trimmed().isEmpty() ? QStringList() : QStringList{texto};
}

}  // namespace

std::optional<QStringList> LinhasDoArquivo(const QString& relativo) {
  QFile f(vd::programFile(relativo));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QStringList linhas = vd::cp1252::decode(f.readAll()).split(u'\n');
  if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
  for (QString& l : linhas)
    if (l.endsWith(u'\r')) l.chop(1);
  return linhas;
}

// A text that is no number prints the two copies rather than losing the voucher.
int ViasConvenio() {
  bool ok = false;
  const int vias = ::funcoes::LeParametroG(QStringLiteral("4.18.204")).trimmed().toInt(&ok);
  return ok ? vias : 2;
}

void ImprimeVinculadoFuncional(TFVendaRiziza& v) {
  auto& s = v.sale;
  vd::inputGate().block();
  if (!s.VinculadoFuncionalPendente) return;
  // Whatever happens, the item fields are enabled again and the voucher is no longer pending. A reprint returns
  // the screen to a new sale here; after a coupon's close the close does that once the payment is recorded, so
  // that no new sale starts under a payment still being written.
  struct Final {
    TFVendaRiziza& v;
    bool reimpressao;
    ~Final() {
      if (reimpressao) v.FocusEnter();
      for (QLineEdit* e : {v.VPedvi_Qtde, v.VPedvi_ValorUnit, v.VPedvi_ValorTotal, v.VPedvi_Produto})
        e->setEnabled(true);
      v.sale.VinculadoFuncionalPendente = v.sale.SegundaViaFuncional = false;
      vd::inputGate().unblock();
    }
  } final{v, s.SegundaViaFuncional};
  const VendaFuncional f = leVendaFuncional(v);
  OrbeECF& ecf = *v.devices.orbe;
  QString indice;
  if (const auto cob = v.db().selectFirst(QStringLiteral("COB_CODIGO, COB_DESCRICAO"),
                                          QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                                          {{QStringLiteral("D"), s.CobrancaFuncional}}))
    indice = LocalizaFormaPagamento(v, asText(cob->value(QStringLiteral("COB_CODIGO"))),
                                    asText(cob->value(QStringLiteral("COB_DESCRICAO"))))
                 .value_or(QString());
  const QString modo = ::funcoes::LeParametroG(QStringLiteral("4.18.327")).trimmed();
  const bool gerencial = modo == u"REL. GERENCIAL" || s.SegundaViaFuncional || erroImpressaoTEF(v);
  if (!gerencial && modo != u"CDC") return;
  LayoutFuncional l;
  l.estreito = l.extensoDuasLinhas = ecf.propriedades.modelo == vd::devices::kModeloOrbeSweda;
  // The managerial report: a blank line before the card's name and one copy after the other in one report; the
  // linked coupon: the coupon's form for the amount paid, more paper after each copy.
  l.brancoAntesDoNome = gerencial;
  l.brancosPrimeira = gerencial ? 4 : 5;
  l.hifens = gerencial ? 48 : 47;
  l.brancosSegunda = gerencial ? 1 : 6;
  std::function<void()> abre;
  std::function<void(const QString&)> linha;
  if (gerencial) {
    abre = [&] {
      ecf.CorrigeEstadoErro(true);
      ecf.AbreRelatorioGerencial(0);
    };
    linha = [&](const QString& t) { ecf.LinhaRelatorioGerencial(t); };
  } else {
    abre = [&] {
      aguardaEmLinha(ecf);
      ecf.AbreCupomVinculado(v.dev.NumeroCupomFiscal, indice, f.total - f.desconto);
    };
    linha = [&](const QString& t) { ecf.LinhaCupomVinculado(t); };
  }
  Desfecho d;
  do {
    d = imprimeVias(v, primeiraVia(f, l), segundaVia(f, l), abre, linha);
  } while (d == Desfecho::Repetir);
  if (d == Desfecho::Impresso) auditaImpressao(v, f);
}

std::unique_ptr<TImpressaoConveniosFarmacia> CriaImpressaoConvenio(TFVendaRiziza& v) {
  auto p = std::make_unique<TImpressaoConveniosFarmacia>(v.db());
  p->SetECF(v.devices.orbe.get());
  p->SetECFVirtual(v.devices.orbeVirtual.get());
  p->SetEmpresa(v.sessao().Empresa);
  p->SetPorta(impressao::LeConfiguracaoPosPrinter(v.estacao().ModeloImpressora == u"SAT").porta);
  p->SetVias(2);
  p->SetLinhasEmBranco(2);
  return p;
}

void ImprimeVinculadoFP(TFVendaRiziza& v, const QString& pedido) {
  const auto linhas =
      LinhasDoArquivo(QStringLiteral("CupomVinculadoFP/CupomVinculadoFP") + pedido + QStringLiteral(".txt"));
  imprimeComprovante(v, linhas.value_or(QStringList()), ViasConvenio(), &v.sale.VinculadoFPPendente);
}

void ImprimeVinculadoEPharma(TFVendaRiziza& v, const QString& sufixo) {
  auto& s = v.sale;
  struct Limpa {
    QString& texto;
    ~Limpa() { texto.clear(); }
  } limpa{s.TextoEPharma};
  const auto linhas =
      LinhasDoArquivo(QStringLiteral("CupomVincEPharma/CupomVincEPharma") + sufixo + QStringLiteral(".txt"));
  if (!linhas) {
    s.VinculadoEPharmaPendente = false;
    return;
  }
  imprimeComprovante(v, *linhas, 2, &s.VinculadoEPharmaPendente);
}

void ImprimeVinculadoPharmaLink(TFVendaRiziza& v, const QString& texto) {
  if (texto.trimmed().isEmpty()) {
    v.sale.VinculadoPharmaLinkPendente = false;
    return;
  }
  imprimeComprovante(v, textoUnico(texto), 2, &v.sale.VinculadoPharmaLinkPendente);
}

void ImprimeComprovanteTC(TFVendaRiziza& v, const QString& texto) {
  imprimeComprovante(v, textoUnico(texto), 2, nullptr);
}

void ImprimeComprovanteConvenio(TFVendaRiziza& v, const QString& texto) {
  imprimeComprovante(v, textoUnico(texto), ViasConvenio(), &v.sale.VinculadoFuncionalPendente);
}

QStringList MontaComprovanteFuncional(TFVendaRiziza& v) {
  const VendaFuncional f = leVendaFuncional(v);
  QStringList r;
  if (!v.sale.SegundaViaFuncional) return r;
  LayoutFuncional l;
  l.extensoDuasLinhas = true;
  const std::pair<int, QStringList (*)(const VendaFuncional&, const LayoutFuncional&)> vias[] = {{1, primeiraVia},
                                                                                                 {2, segundaVia}};
  for (const auto& [via, monta] : vias) {
    try {
      r << monta(f, l);
    } catch (const std::exception& e) {
      ::funcoes::MensagemSistema(QStringLiteral("Erro ao tentar imprimir %1a via do vinculado: ").arg(via) +
                                 mensagemDe(e));
    }
  }
  return r;
}

void ImprimeVinculados(TFVendaRiziza& v, const QString& empresa, const QString& sufixo) {
  auto& s = v.sale;
  if (v.db().selectFirst(QStringLiteral("PEDFP_PEDIDO"),
                         QStringLiteral("FROM PEDIVEIFP WHERE PEDFP_EMPRESA = :E AND PEDFP_PEDIDO = :P"),
                         {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), sufixo}}))
    ImprimeVinculadoFP(v, sufixo);
  if (s.VinculadoEPharmaPendente) ImprimeVinculadoEPharma(v, sufixo);
  if (s.VinculadoPharmaLinkPendente && !s.TextoVinculadoPharmaLink.trimmed().isEmpty())
    ImprimeVinculadoPharmaLink(v, s.TextoVinculadoPharmaLink);
  else
    s.VinculadoPharmaLinkPendente = false;
  if (!s.CupomEfetivacaoTrn.isEmpty() &&
      DestinoComprovanteEfetivacao(v, v.VPedvv_Cobranca->currentText()).forma) {
    ImprimeComprovanteTC(v, s.CupomEfetivacaoTrn.join(u'\n'));
    s.ComprovanteTCPendente = true;  // done
    s.CupomEfetivacaoTrn.clear();
  }
  if (s.VinculadoFuncionalPendente) ImprimeComprovanteConvenio(v, MontaComprovanteFuncional(v).join(u'\n'));
}

void ImprimePendentesSiTEF(TFVendaRiziza& v, int pagamentosCartao) {
  if (v.estacao().ModeloImpressora != u"SAT" || pagamentosCartao <= 0 || !v.estacao().TEFConectado ||
      v.ws.TipoTEF != u"SiTEF")
    return;
  auto* s = v.findChild<SiTefVenda*>(QString(), Qt::FindDirectChildrenOnly);
  if (s && s->tef().QuantidadeTransacoesPendentes(v.devices.orbe->NumCupom()) > 0) ImprimeCartoesPendentesSiTef(v);
}

}  // namespace riziza::UOrbeFuncoes
