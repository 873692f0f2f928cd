// The DATAREGIS MFD and TERMOPRINTER branch of the coupon routines: the command library opens a channel on the
// printer's port, takes named parameters, executes a command by name and answers an error code and a reply.
// Every step opens its own channel and closes it at its end.
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/devices/dataregismfd.h"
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

constexpr int kTexto = 7, kDecimal = 6, kCodigo = 0;
constexpr int kTempoEsgotado = 11010;

vd::devices::DLLG2Library& dllg2(TFVendaRiziza& v) {
  return *v.devices.dllg2;
}

bool termoprinter(const TFVendaRiziza& v) {
  return v.estacao().ModeloImpressora.trimmed() == u"TERMOPRINTER";
}

void pausaTermoprinter(const TFVendaRiziza& v) {
  if (termoprinter(v)) vd::sleeper().sleepMs(100);
}

// A decimal number in its shortest text with the sale's comma (1,5; 12,5; 21,9).
QString decimal(double valor) {
  return vd::formatFloat(u"0.####", valor);
}

[[noreturn]] void abandona(TFVendaRiziza& v, QWidget* campo) {
  vd::inputGate().unblock();
  v.pnlAguarde->hide();
  if (campo) campo->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
  vd::abortSilently();
}

// The boxes of the fiscal operations (day reports, clock) carry a title of their own.
const QString kTituloErroOperacoes = QStringLiteral("VENDRINO - Venda Balcão (ERRO) ");

void erroDriver(const QString& texto, const QString& titulo = ::funcoes::kTituloVendaBalcao) {
  vd::inputGate().unblock();
  vd::messageBox(texto, titulo, vd::BoxIcon::Error);
}

struct Param {
  const char* nome;
  QString valor;
  int tipo;
};

// One channel of a step: opened on the workstation's port, closed when the step ends (also when it aborts).
class Canal {
 public:
  // `pausaOcupadaMs`: the wait before each new try of a command the printer is still busy with.
  // `erroInicio`: the text when the driver does not start; `titulo`: the title of the channel's own boxes.
  Canal(TFVendaRiziza& v, QWidget* campo, int pausaOcupadaMs,
        const QString& erroInicio = QStringLiteral("Erro ao iniciar driver de comunicação"),
        const QString& titulo = ::funcoes::kTituloVendaBalcao)
      : v_(v), campo_(campo), pausa_(pausaOcupadaMs), titulo_(titulo) {
    auto& lib = dllg2(v);
    canal_ = lib.DLLG2_IniciaDriver(v.estacao().PortaImpressora);
    v.dev.CanalDLLG2 = canal_;
    if (canal_ < 0) {
      erroDriver(erroInicio, titulo_);
      abandona(v, campo);
    }
    v.dev.RetornoDLLG2 = lib.DLLG2_DefineTimeout(canal_, v.estacao().TimeOutDataregis);
    lib.DLLG2_SetaArquivoLog(vd::programFile(QStringLiteral("LogECFQuick.txt")));
  }
  ~Canal() {
    if (canal_ >= 0) dllg2(v_).DLLG2_EncerraDriver(canal_);
  }
  Canal(const Canal&) = delete;
  Canal& operator=(const Canal&) = delete;

  void fecha() {
    const int r = dllg2(v_).DLLG2_EncerraDriver(canal_);
    canal_ = -1;
    v_.dev.RetornoDLLG2 = r;
    if (r < 0) erroDriver(QStringLiteral("Erro ao encerrar conexão com canal informado"), titulo_);
  }

  // The command with its parameters; the printer's error code (0 when carried out). A channel the library does
  // not know, or a printer still busy after the tries, abandons the step.
  int executa(const QString& comando, const std::vector<Param>& params = {}) {
    auto& lib = dllg2(v_);
    lib.DLLG2_LimpaParams(canal_);
    for (const Param& p : params) lib.DLLG2_AdicionaParam(canal_, QString::fromLatin1(p.nome), p.valor, p.tipo);
    int r = lib.DLLG2_ExecutaComando(canal_, comando);
    for (int tentativa = 0; r == 0 && tentativa < 10; ++tentativa) {
      if (pausa_ > 0) vd::sleeper().sleepMs(pausa_);
      r = lib.DLLG2_ExecutaComando(canal_, comando);
    }
    v_.dev.RetornoDLLG2 = r;
    if (r < 0) {
      erroDriver(QStringLiteral("Identificador de Canal Inválido"), titulo_);
      lib.DLLG2_LimpaParams(canal_);
      abandona(v_, campo_);
    }
    if (r == 0) {
      erroDriver(QStringLiteral("Existe um comando em execução, impossível executar"), titulo_);
      lib.DLLG2_LimpaParams(canal_);
      fecha();
      abandona(v_, campo_);
    }
    return lib.DLLG2_ObtemCodErro(canal_);
  }

  // The command; an error code shows its text and abandons the step.
  void exige(const QString& comando, const std::vector<Param>& params = {}) {
    const int erro = executa(comando, params);
    if (erro != 0) {
      VerDataregisMFD(v_, erro);
      abandona(v_, campo_);
    }
  }

  // The value of the last command's reply: from its 14th character.
  QString resposta() { return dllg2(v_).DLLG2_ObtemRetornos(canal_, 10).mid(13).trimmed(); }

  // An integer of the printer ("EstadoFiscal", "COO", "CCF").
  QString le(const QString& nome) {
    exige(QStringLiteral("LeInteiro"), {{"NomeInteiro", nome, kTexto}});
    return resposta();
  }
  // The coupon counter, 0 when the printer does not give it: read after the closing, when nothing may abandon
  // the payment any more.
  int ccf() { return executa(QStringLiteral("LeInteiro"), {{"NomeInteiro", QStringLiteral("CCF"), kTexto}}) == 0
                         ? resposta().toInt()
                         : 0; }

 private:
  TFVendaRiziza& v_;
  QWidget* campo_;
  int pausa_;
  QString titulo_;
  int canal_ = -1;
};

QString seis(const QString& numero) {
  return QStringLiteral("%1").arg(numero.toInt(), 6, 10, QLatin1Char('0'));
}

// The state before the coupon, with a report or voucher left open closed first.
QString estadoParaCupom(TFVendaRiziza& v) {
  Canal c(v, v.VPedvi_Produto, 0);
  QString estado = c.le(QStringLiteral("EstadoFiscal"));
  if (estado == u"32" || estado == u"64") {
    c.exige(QStringLiteral("EncerraDocumento"));
    estado = c.le(QStringLiteral("EstadoFiscal"));
  }
  c.fecha();
  pausaTermoprinter(v);
  return estado;
}

void abreCupom(TFVendaRiziza& v, const CompradorCupom& comprador) {
  v.pnlAguarde->setText(QStringLiteral("Abrindo Cupom, Aguarde..."));
  v.pnlAguarde->show();
  Canal c(v, v.VPedvi_Produto, 0);
  const auto cli = v.db().selectFirst(QStringLiteral("CLI_RAZAO, CLI_ENDERECO, CLI_DADOSCLICUPOM"),
                                      QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                      {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  std::vector<Param> params;
  const bool dados = cli && Texto(*cli, "CLI_DADOSCLICUPOM") == u"True";
  if (dados && !Texto(*cli, "CLI_ENDERECO").isEmpty())
    params.push_back({"EnderecoConsumidor", Texto(*cli, "CLI_ENDERECO"), kTexto});
  if (!comprador.CpfCnpj.trimmed().isEmpty()) params.push_back({"IdConsumidor", comprador.CpfCnpj.trimmed(), kTexto});
  if (dados && !Texto(*cli, "CLI_RAZAO").isEmpty())
    params.push_back(
        {"NomeConsumidor", Texto(*cli, "CLI_RAZAO") + QStringLiteral(" Venda:") + v.sale.NumeroPedido, kTexto});
  c.exige(QStringLiteral("AbreCupomFiscal"), params);
  // The coupon's number is read from the printer once it is open.
  v.dev.NumeroCupomFiscal = seis(c.le(QStringLiteral("COO")));
  v.pnlAguarde->hide();
  c.fecha();
}

}  // namespace

void VerDataregisMFD(TFVendaRiziza& v, int codigo) {
  vd::inputGate().unblock();
  const QString texto = TextoErroDataregisMFD(codigo);
  if (!texto.isEmpty()) ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
  // A printer that stopped answering while a card payment of the closing awaits confirmation: the card is undone.
  if (codigo == kTempoEsgotado && v.estacao().TEFConectado && v.dev.FechandoCupom) DesfazCartaoPendente(v);
}

ItemCupom ImprimeItemDataregisMFD(TFVendaRiziza& v, const ItemEntregue& item, bool primeiroItem,
                                  const CompradorCupom& comprador) {
  ItemCupom r;
  if (primeiroItem && !v.dev.CupomAberto) {
    if (estadoParaCupom(v) == u"1")
      abreCupom(v, comprador);
    else {
      // A coupon already open takes the item.
      Canal c(v, v.VPedvi_Produto, 0);
      v.dev.NumeroCupomFiscal = seis(c.le(QStringLiteral("COO")));
      c.fecha();
    }
    CupomIniciado(v);
    r.AbriuCupom = true;
  }
  r.Coo = v.dev.NumeroCupomFiscal;

  const ValoresItem val = ValoresDoItem(v, item);
  Canal c(v, v.VPedvi_Produto, 0);
  QString unidade = val.unidade.trimmed();
  if (unidade.isEmpty()) unidade = QStringLiteral("Un");
  // Each command's code is read after it: an item the printer refused is never taken as sold.
  c.exige(QStringLiteral("VendeItem"), {{"CodAliquota", val.aliquota, kCodigo},
                                        {"CodProduto", val.codigo, kTexto},
                                        {"NomeProduto", val.descricao.trimmed(), kTexto},
                                        {"PrecoUnitario", decimal(val.unitario), kDecimal},
                                        {"Quantidade", decimal(item.Qtde), kDecimal},
                                        {"Unidade", unidade, kTexto}});
  r.NumeroItem = ++v.dev.ItensCupom;
  if (val.ajuste > 0)
    c.exige(QStringLiteral("AcresceItemFiscal"),
            {{"Cancelar", QStringLiteral("f"), kCodigo},
             {"ValorAcrescimo", u'-' + vd::formatFloat(u"#0.00", val.ajuste), kDecimal}});
  v.pnlAguarde->hide();
  c.fecha();
  return r;
}

namespace {

QString mensagemFechamento(TFVendaRiziza& v) {
  const DadosMensagem d = DadosMensagemCupom(v);
  const QString& mensagem = d.mensagem;
  const QString& obs = d.obs;
  const auto& c = d.cliente;
  auto vazia = [](const QString& l) { return l.trimmed().isEmpty() ? QString() : l; };
  QString texto = LinhaVendedor(v);
  if (c) {
    auto linha = [](const QString& l) { return Cortado(l, 48); };
    const QString l1 = linha(QStringLiteral("Nome: ") + Texto(*c, "CLI_RAZAO"));
    const QString l2 = linha(QStringLiteral("Endereco: ") + Texto(*c, "CLI_ENDERECO") + u' ' + Texto(*c, "CLI_NUMERO") +
                             u' ' + Texto(*c, "CLI_BAIRRO"));
    const QString l3 = linha(obs);
    const QString l4 = linha(QStringLiteral("Cidade: ") + Texto(*c, "CLI_CIDADE"));
    const QString l5 = linha(QStringLiteral("CPF/CNPJ: ") + Texto(*c, "CLI_CGCCPF") + QStringLiteral("    RG/IE: ") +
                             Texto(*c, "CLI_IE"));
    const QString l6 = vazia(mensagem.mid(80, 40) + QString(8, u' '));
    const QString l7 = vazia(mensagem.mid(120, 40) + QString(8, u' '));
    texto += l1 + l4 + l2 + l5 + l6 + l7 + l3;
  } else {
    for (const QString& fonte : {mensagem, obs})
      for (int i = 0; i < 4; ++i) texto += vazia(Cortado(fonte.mid(i * 40, 40) + QString(40, u' '), 48));
  }
  return texto;
}

// The debt acknowledgement in the managerial report "VINCULADO". The coupon is closed and its payment goes on
// to be recorded: a refusal here is shown, never abandons the payment.
void recibo(TFVendaRiziza& v, Canal& c, const PagamentoCupom& p) {
  auto tenta = [&](const QString& comando, const std::vector<Param>& params) {
    const int erro = c.executa(comando, params);
    if (erro != 0) VerDataregisMFD(v, erro);
    return erro == 0;
  };
  if (!tenta(QStringLiteral("DefineGerencial"), {{"NomeGerencial", QStringLiteral("VINCULADO"), kTexto}})) return;
  const QString indice = c.resposta().left(2);
  if (!tenta(QStringLiteral("AbreGerencial"), {{"CodGerencial", indice, kCodigo}})) return;
  const auto cliente =
      v.db().selectFirst(QStringLiteral("CLI_RAZAO, CLI_CGCCPF"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                         {{QStringLiteral("C"), v.VPedv_Cliente->text().trimmed()}});
  QString texto =
      QStringLiteral("Reconheco a exatidao do debito abaixo e\\ncomprometo me a liquida-lo no vencimento.\\n");
  texto += QStringLiteral("Cupom Fiscal N:") + v.dev.NumeroCupomFiscal + QStringLiteral("\\n");
  texto +=
      QStringLiteral("Valor Pendente: ") + vd::formatFloat(u",0.00", p.ValorPendenteVinculado) + QStringLiteral("\\n");
  texto += QStringLiteral(" \\n \\n \\nAssinatura:_______________________________\\n");
  texto += QStringLiteral("Cliente: ") + v.VPedv_Cliente->text() + u'/' +
           (cliente ? Texto(*cliente, "CLI_RAZAO") : QString()) + QStringLiteral("\\n");
  texto += QStringLiteral("CPF/CNPJ: ") + (cliente ? Texto(*cliente, "CLI_CGCCPF") : QString()) + QStringLiteral("\\n");
  if (const QString autorizado = NomeAutorizado(v); !autorizado.isEmpty())
    texto += QStringLiteral("Autorizado: ") + autorizado + QStringLiteral("\\n");
  if (tenta(QStringLiteral("ImprimeTexto"), {{"TextoLivre", texto, kTexto}}))
    tenta(QStringLiteral("EncerraDocumento"), {});
}

}  // namespace

FechamentoCupom ImprimeFinalDataregisMFD(TFVendaRiziza& v, const PagamentoCupom& p, const Row& cobranca) {
  if (v.estacao().UsaGaveta) AbreGavetaDataregisMFD(v);
  Canal c(v, v.VPedvv_Cobranca, std::clamp(v.estacao().TimeOutDataregis, 0, 30) * 1000);
  if (p.PrimeiroPagamento && !v.dev.SubtotalImpresso) {
    const double a = Centavos(p.AcrescimoDesconto);
    if (a != 0)
      c.exige(QStringLiteral("AcresceSubtotal"), {{"Cancelar", QStringLiteral("False"), kCodigo},
                                                  {"ValorAcrescimo", vd::formatFloat(u"0.00", a), kDecimal}});
    v.dev.SubtotalImpresso = true;
  }
  const QString forma = Texto(cobranca, "COB_CODIGO");
  const QString valor = decimal(Centavos(p.Valor));
  const QString registro = forma + u'|' + valor;
  if (v.dev.PagamentoImpresso != registro) {
    // A payment the printer refused is not recorded.
    c.exige(QStringLiteral("PagaCupom"), {{"CodMeioPagamento", forma, kCodigo}, {"Valor", valor, kDecimal}});
    pausaTermoprinter(v);
    v.dev.PagamentoImpresso = registro;
  }
  if (Centavos(p.Restante) > 0) {
    c.fecha();
    v.dev.PagamentoImpresso.clear();
    return {};
  }
  v.pnlAguarde->setText(QStringLiteral("Finalizando Cupom, Aguarde..."));
  v.pnlAguarde->show();
  const QString mensagem = mensagemFechamento(v);
  if (v.estacao().VersaoEprom.trimmed() == u"Quick") {
    c.exige(QStringLiteral("ImprimeTexto"), {{"TextoLivre", mensagem, kTexto}});
    c.exige(QStringLiteral("EncerraDocumento"));
  } else {
    c.exige(QStringLiteral("EncerraDocumento"),
            {{"Operador", v.panel(1), kTexto}, {"TextoPromocional", mensagem, kTexto}});
  }
  CupomEncerrado(v);
  FechamentoCupom r{true, c.ccf()};
  v.dev.NumeroCCF = r.NumeroCCF;
  if (p.ValorPendenteVinculado > 0) recibo(v, c, p);
  v.pnlAguarde->hide();
  c.fecha();
  pausaTermoprinter(v);
  return r;
}

void AbreGavetaDataregisMFD(TFVendaRiziza& v) {
  Canal c(v, nullptr, 500);
  const int erro = c.executa(QStringLiteral("AbreGaveta"));
  if (erro != 0) VerDataregisMFD(v, erro);
  c.fecha();
  vd::inputGate().unblock();
  vd::sleeper().sleepMs(1000);
}

// The card voucher's documents, each on a channel of its own opened with the document and closed with it. A
// refusal ends the document with the printer's code kept; a channel that cannot start or a printer that stays
// busy was told and ends it as well, so that the operator is asked about another attempt.
DocumentosECF DocumentosDataregisMFD(TFVendaRiziza& v, const QString& forma) {
  TFVendaRiziza* venda = &v;
  auto canal = std::make_shared<std::unique_ptr<Canal>>();
  auto executa = [venda, canal](const QString& comando, const std::vector<Param>& params) {
    if (!*canal) return false;
    try {
      const int erro = (*canal)->executa(comando, params);
      venda->dev.RetornoDLLG2 = erro;
      return erro == 0;
    } catch (const vd::SilentAbort&) {
      canal->reset();
      return false;
    }
  };
  auto abre = [venda, canal, executa](const QString& comando, const std::vector<Param>& params) {
    try {
      *canal = std::make_unique<Canal>(*venda, nullptr, 500);
    } catch (const vd::SilentAbort&) {
      return false;
    }
    return executa(comando, params);
  };
  auto linha = [executa](const QString& l) { return executa(QStringLiteral("ImprimeTexto"), {{"TextoLivre", l, kTexto}}); };
  auto fecha = [venda, canal, executa] {
    const bool ok = executa(QStringLiteral("EncerraDocumento"), {});
    if (ok && venda->estacao().GuilhotinaDataregis)
      executa(QStringLiteral("CortaPapel"), {{"TipoCorte", QStringLiteral("1"), kCodigo}});
    if (*canal) (*canal)->fecha();
    canal->reset();
    return ok;
  };
  const int n = v.TEF1.QuantidadeParcelas;
  const std::vector<Param> credito{{"CodMeioPagamento", CodigoDaForma(v, forma), kCodigo},
                                   {"NumParcelas", QString::number(n > 0 ? n : 1), kCodigo},
                                   {"Valor", decimal(v.TEF1.ValorTotal), kDecimal}};
  DocumentosECF d;
  d.vinculado = {[abre, credito] { return abre(QStringLiteral("AbreCreditoDebito"), credito); }, linha, fecha};
  d.relatorio = {[abre, executa, canal] {
                   if (!abre(QStringLiteral("DefineGerencial"),
                             {{"NomeGerencial", QStringLiteral("COMPROVANTE TEF"), kTexto}}))
                     return false;
                   return executa(QStringLiteral("AbreGerencial"),
                                  {{"CodGerencial", (*canal)->resposta().left(2), kCodigo}});
                 },
                 linha, fecha};
  return d;
}

namespace {

void CancelaItemDataregisMFD(TFVendaRiziza& v, int numeroItem) {
  Canal c(v, v.VPedvi_Produto, 0);
  c.exige(QStringLiteral("CancelaItemFiscal"), {{"NumItem", QString::number(numeroItem), kCodigo}});
  c.fecha();
}

void CancelaCupomDataregisMFD(TFVendaRiziza& v) {
  Canal c(v, nullptr, 0);
  c.exige(QStringLiteral("CancelaCupom"));
  c.fecha();
  CupomEncerrado(v);
}

// The last coupon's cancellation on its own channel, the screen's panel telling it meanwhile and hidden on every
// way out (and before every box). A credit or debit voucher printed last (type "12") is reversed first; after the
// reversal and after the cancel the paper is cut when the workstation cuts (a failed cut is told, not fatal).
void CancelaUltimoCupomDataregisMFD(TFVendaRiziza& v, const CancelamentoCupom& cancelamento) {
  PainelAviso painel(cancelamento.tela.aviso, kAvisoCancelamento);
  QCoreApplication::processEvents();
  const int timeout = v.estacao().TimeOutDataregis;
  Canal c(v, cancelamento.tela.botao, timeout * 1000);
  auto confere = [&](int erro) {
    if (erro == 0) return;
    painel.esconde();
    VerDataregisMFD(v, erro);
    abandona(v, cancelamento.tela.botao);
  };
  // A command whose error is read after a pause the printer needs.
  auto comando = [&](const QString& nome, const std::vector<Param>& params) {
    const int erro = c.executa(nome, params);
    vd::sleeper().sleepMs(timeout * 50);
    confere(erro);
  };
  auto corta = [&] {
    if (!v.estacao().GuilhotinaDataregis) return;
    const int erro = c.executa(QStringLiteral("CortaPapel"), {{"TipoCorte", QStringLiteral("1"), kCodigo}});
    if (erro != 0) {
      painel.esconde();
      VerDataregisMFD(v, erro);
    }
  };
  comando(QStringLiteral("LeInteiro"), {{"NomeInteiro", QStringLiteral("TipoUltimoDocEmitido"), kTexto}});
  if (c.resposta().left(2) == u"12") {
    confere(c.executa(QStringLiteral("LeInteiro"), {{"NomeInteiro", QStringLiteral("COO"), kTexto}}));
    const QString contador = c.resposta();
    comando(QStringLiteral("EstornaCreditoDebito"), {{"COO", contador, kTexto}});
    corta();
  }
  comando(QStringLiteral("CancelaCupom"), {{"Operador", v.panel(1), kTexto}});
  CupomEncerrado(v);
  corta();
  painel.esconde();
  c.fecha();
}

std::optional<QString> CupomAbertoDataregisMFD(TFVendaRiziza& v) {
  Canal c(v, nullptr, 0);
  const QString estado = c.le(QStringLiteral("EstadoFiscal"));
  std::optional<QString> coo;
  if (estado != u"1" && estado != u"32" && estado != u"64") coo = seis(c.le(QStringLiteral("COO")));
  c.fecha();
  return coo;
}

int CCFDataregisMFD(TFVendaRiziza& v) {
  Canal c(v, nullptr, 0);
  const int ccf = c.ccf();
  c.fecha();
  return ccf;
}

std::optional<QString> UltimoCooDataregisMFD(TFVendaRiziza& v) {
  Canal c(v, nullptr, 0);
  const QString coo = seis(c.le(QStringLiteral("COO")));
  c.fecha();
  return coo;
}

// A day report on its own channel, the paper cut after it when the workstation cuts, with the screen's panel
// telling it meanwhile. `pausaOcupadaMs`: the wait between the tries while the printer is busy.
void relatorioDataregisMFD(TFVendaRiziza& v, const TelaRelatorio& tela, const QString& comando, const QString& aviso,
                           const QString& erroInicio, int pausaOcupadaMs) {
  PainelAviso painel(tela.aviso, aviso);
  QCoreApplication::processEvents();
  Canal c(v, nullptr, pausaOcupadaMs, erroInicio, kTituloErroOperacoes);
  // A refusal is told with the panel out of the way.
  auto confere = [&](int erro) {
    if (erro == 0) return;
    painel.esconde();
    VerDataregisMFD(v, erro);
  };
  const int erro = c.executa(comando);
  if (erro != 0) {
    confere(erro);
    abandona(v, nullptr);
  }
  if (v.estacao().GuilhotinaDataregis) {
    const int corte = c.executa(QStringLiteral("CortaPapel"), {{"TipoCorte", QStringLiteral("1"), kCodigo}});
    vd::sleeper().sleepMs(500);
    confere(corte);
  }
  painel.esconde();
  c.fecha();
}

void LeituraXDataregisMFD(TFVendaRiziza& v, const TelaRelatorio& tela) {
  relatorioDataregisMFD(v, tela, QStringLiteral("EmiteLeituraX"), kAvisoLeituraX,
                        QStringLiteral("Erro ao iniciar porta de comunicação"), 0);
}

void ReducaoZDataregisMFD(TFVendaRiziza& v, const TelaRelatorio& tela) {
  relatorioDataregisMFD(v, tela, QStringLiteral("EmiteReducaoZ"), kAvisoReducaoZ,
                        QStringLiteral("Erro ao iniciar driver de comunicação"), 500);
}

void HorarioVeraoDataregisMFD(TFVendaRiziza& v, bool verao) {
  Canal c(v, nullptr, 500, QStringLiteral("Erro ao iniciar driver de comunicação"), kTituloErroOperacoes);
  c.exige(QStringLiteral("AcertaHorarioVerao"),
          {{"EntradaHV", verao ? QStringLiteral("1") : QStringLiteral("0"), kCodigo}});
  c.fecha();
}

}  // namespace

const ModeloECF kDataregisMFD{"DATAREGIS MFD",
                              ImprimeItemDataregisMFD,
                              ImprimeFinalDataregisMFD,
                              CancelaItemDataregisMFD,
                              CancelaCupomDataregisMFD,
                              AbreGavetaDataregisMFD,
                              CupomAbertoDataregisMFD,
                              CCFDataregisMFD,
                              Emulador<vd::devices::EmulatedDLLG2, &DeviceSet::dllg2>,
                              UltimoCooDataregisMFD,
                              nullptr,
                              DocumentosDataregisMFD,
                              LeituraXDataregisMFD,
                              ReducaoZDataregisMFD,
                              HorarioVeraoDataregisMFD,
                              CancelaUltimoCupomDataregisMFD};

// The same library and routines under the other maker's name.
const ModeloECF kTermoprinter = [] {
  ModeloECF m = kDataregisMFD;
  m.nome = "TERMOPRINTER";
  return m;
}();

}  // namespace riziza::ecf
