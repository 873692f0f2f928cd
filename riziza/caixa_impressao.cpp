#include "riziza/caixa_impressao.h"

#include "platform/core/clock.h"
#include "platform/devices/dataregismfd.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_p.h"
#include "riziza/printouts/caixa_texto.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

using impressao::OperacaoCaixa;

std::optional<OperacaoCaixa> operacao(const QString& nome) {
  if (nome == u"ABERTURA") return OperacaoCaixa::Abertura;
  if (nome == u"SANGRIA") return OperacaoCaixa::Sangria;
  if (nome == u"REFORÇO") return OperacaoCaixa::Reforco;
  if (nome == u"RECEBIMENTO") return OperacaoCaixa::Recebimento;
  if (nome == u"FECHAMENTO") return OperacaoCaixa::Fechamento;
  return std::nullopt;
}

void imprimeTexto(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const auto& est = venda.estacao();
  const impressao::ImpressoraTextoCaixa imp{est.EspacoEntreCuponsPadrao, est.GuilhotinaImpressoraPadrao,
                                            est.ModeloImpressoraPadrao.toUpper()};
  const QByteArray bytes = impressao::TextoCaixaPadrao(venda.db(), op, d, imp);
  auto porta = impressao::AbrePortaTexto(venda.ws.PortaImpressoraTexto);
  porta->write(bytes);
  porta->close();
}

void imprimeBematech(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  auto& bema = *venda.devices.bematech;
  if (op == OperacaoCaixa::Abertura) {
    Ver(venda, bema.Bematech_FI_RelatorioGerencial(impressao::RelatorioAberturaBematech(d)));
  } else if (op == OperacaoCaixa::Fechamento) {
    for (const QString& t : impressao::RelatorioFechamentoBematech(venda.db(), d))
      Ver(venda, bema.Bematech_FI_RelatorioGerencial(t));
  } else {
    return;
  }
  Ver(venda, bema.Bematech_FI_FechaRelatorioGerencial());
}

// The Urano 2EFC library: opened on the fiscal printer's port, the lines one call each, the report ended with
// the operator's code. A refused call shows the printer's text, then the finishing's, and the operation is not
// recorded.
void imprimeUrano(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const auto passos = impressao::PassosCaixaUrano(op, d);
  if (passos.empty()) return;
  auto& urano = *venda.devices.urano;
  const auto aceito = [](int r) { return r == 0 || r == 33; };
  const auto mostra = [&](int r) {
    venda.dev.RetornoUrano = r;
    const QString texto = ecf::TextoRetornoUrano(r);
    if (texto.isEmpty()) return;
    vd::inputGate().unblock();
    ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
  };
  const auto confere = [&](int r) {
    venda.dev.RetornoUrano = r;
    if (aceito(r)) return;
    mostra(r);
    mostra(urano.FinalizaDLL());
    vd::abortSilently();
  };
  const int inicio = urano.InicializaDLL(venda.estacao().PortaImpressora);
  if (!aceito(inicio)) {
    mostra(inicio);
    vd::abortSilently();
  }
  for (const impressao::PassoCaixa& p : passos)
    confere(p.tipo == impressao::PassoCaixa::Tipo::Linha ? urano.LinhasLivres(p.texto) : urano.AvancaLinhas(p.texto));
  confere(urano.FinalizaRelatorio(d.funcionario));
  confere(urano.AvancaLinhas(QStringLiteral("09")));
  mostra(urano.FinalizaDLL());
}

// The Epson managerial report, directly through the library or through EPAgente's folder. A report the
// printer does not open stops the operation; the close is checked and shown without stopping.
void imprimeEpson(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const QStringList linhas = impressao::RelatorioCaixaEpson(venda.db(), op, d);
  if (linhas.isEmpty()) return;
  const int corte = venda.estacao().GuilhotinaEpson ? 1 : 0;
  if (venda.ws.UsaEPAgente) {
    const auto envia = [&](const QString& comando) {
      ecf::ApagaRetornoEpson();
      vd::sleeper().sleepMs(500);
      ecf::EnviaEPAgente(comando);
      if (ecf::TrataRetornoEpson(venda) == 0) return;
      ecf::VerEpson(venda, 4, true);
      vd::abortSilently();
    };
    envia(QStringLiteral("EPSON_NaoFiscal_Abrir_Relatorio_Gerencial|01|"));
    for (const QString& l : linhas) envia(QStringLiteral("EPSON_NaoFiscal_Imprimir_Linha|") + l + u'|');
    envia(QStringLiteral("EPSON_NaoFiscal_Fechar_Relatorio_Gerencial|") + QString::number(corte) + u'|');
    return;
  }
  // The library's state call answers non-zero while its port is open.
  auto& epson = *venda.devices.epson;
  const auto fechaPorta = [&] {
    if (epson.EPSON_Serial_Obter_Estado_Com() != 0) epson.EPSON_Serial_Fechar_Porta();
  };
  if (epson.EPSON_Serial_Obter_Estado_Com() == 0) {
    epson.EPSON_Serial_Abrir_PortaEx();
    ecf::VerEpson(venda, 2, true);
  }
  epson.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(QStringLiteral("1"));
  if (ecf::VerEpson(venda, 4, true) != 0) {
    fechaPorta();
    vd::abortSilently();
  }
  for (const QString& l : linhas) epson.EPSON_NaoFiscal_Imprimir_Linha(l);
  epson.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(corte);
  ecf::VerEpson(venda, 4, true);
  fechaPorta();
}

// A channel of the Dataregis MFD and Termoprinter command library for one printout, ended when the printout
// ends (also when it stops).
class CanalCaixaDLLG2 {
 public:
  explicit CanalCaixaDLLG2(TFVendaRiziza& v) : v_(v), lib_(*v.devices.dllg2) {
    canal_ = lib_.DLLG2_IniciaDriver(v.estacao().PortaImpressora);
    v.dev.CanalDLLG2 = canal_;
    if (canal_ < 0) erro(QStringLiteral("Erro ao iniciar porta de comunicação"));
  }
  ~CanalCaixaDLLG2() {
    if (canal_ >= 0) lib_.DLLG2_EncerraDriver(canal_);
  }
  CanalCaixaDLLG2(const CanalCaixaDLLG2&) = delete;
  CanalCaixaDLLG2& operator=(const CanalCaixaDLLG2&) = delete;

  // The command with its parameters: the printer's error code. A channel the library does not know, or a
  // printer busy through ten more tries half a second apart, stops the printout.
  int executa(const QString& comando, const std::vector<std::tuple<QString, QString, int>>& params = {}) {
    lib_.DLLG2_LimpaParams(canal_);
    for (const auto& [nome, valor, tipo] : params) lib_.DLLG2_AdicionaParam(canal_, nome, valor, tipo);
    int r = lib_.DLLG2_ExecutaComando(canal_, comando);
    for (int tentativa = 0; r == 0 && tentativa < 10; ++tentativa) {
      vd::sleeper().sleepMs(500);
      r = lib_.DLLG2_ExecutaComando(canal_, comando);
    }
    v_.dev.RetornoDLLG2 = r;
    if (r < 0) {
      lib_.DLLG2_LimpaParams(canal_);
      erro(QStringLiteral("Identificador de Canal Inválido"));
    }
    if (r == 0) {
      lib_.DLLG2_LimpaParams(canal_);
      encerra();
      erro(QStringLiteral("Existe um comando em execução, impossível executar"));
    }
    return lib_.DLLG2_ObtemCodErro(canal_);
  }
  // The command; an error code shows its text and stops the printout.
  void exige(const QString& comando, const std::vector<std::tuple<QString, QString, int>>& params = {}) {
    if (const int e = executa(comando, params); e != 0) {
      ecf::VerDataregisMFD(v_, e);
      vd::abortSilently();
    }
  }
  // The code of the named managerial report, defined on the printer when it is new; empty when the printer
  // would not define it.
  QString gerencial(const QString& nome) {
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
      if (tentativa > 0) vd::sleeper().sleepMs(1000);
      if (executa(QStringLiteral("DefineGerencial"), {{QStringLiteral("NomeGerencial"), nome, 7}}) == 0)
        return lib_.DLLG2_ObtemRetornos(canal_, 10).mid(13).trimmed().left(2);
    }
    return {};
  }
  void encerra() {
    const int r = lib_.DLLG2_EncerraDriver(canal_);
    canal_ = -1;
    if (r < 0) mostra(QStringLiteral("Erro ao encerrar conexão com canal informado"));
  }

 private:
  static void mostra(const QString& texto) {
    vd::inputGate().unblock();
    vd::messageBox(texto, QStringLiteral("VENDRINO - Venda Balcão (ERRO) "), vd::BoxIcon::Error);
  }
  [[noreturn]] static void erro(const QString& texto) {
    mostra(texto);
    vd::abortSilently();
  }
  TFVendaRiziza& v_;
  vd::devices::DLLG2Library& lib_;
  int canal_ = -1;
};

// The Dataregis MFD and Termoprinter managerial report, named after the operation, then the paper cut when the
// workstation asks for it and the drawer opened.
void imprimeDLLG2(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const QStringList textos = impressao::TextosCaixaDLLG2(op, d);
  if (textos.isEmpty()) return;
  {
    CanalCaixaDLLG2 canal(venda);
    const QString codigo = canal.gerencial(impressao::TituloOperacaoCaixa(op));
    canal.exige(QStringLiteral("AbreGerencial"), {{QStringLiteral("CodGerencial"), codigo, 0}});
    for (const QString& t : textos) canal.exige(QStringLiteral("ImprimeTexto"), {{QStringLiteral("TextoLivre"), t, 7}});
    canal.exige(QStringLiteral("EncerraDocumento"));
    if (venda.estacao().GuilhotinaDataregis) {
      const int e =
          canal.executa(QStringLiteral("CortaPapel"), {{QStringLiteral("TipoCorte"), QStringLiteral("1"), 0}});
      vd::sleeper().sleepMs(500);
      if (e != 0) ecf::VerDataregisMFD(venda, e);
    }
    canal.encerra();
  }
  venda.Panel8Click();
}

// The Sweda printout after the X reading, each command 300 ms after the last and its reply kept; an X reading
// the printer refuses stops the operation.
void imprimeSweda(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const QStringList comandos = impressao::ComandosCaixaSweda(op, d, venda.estacao().ImpressoraMFD ? 55 : 40);
  if (comandos.isEmpty()) return;
  const QString esc(1, QChar(0x1b));
  auto& sweda = *venda.devices.sweda;
  venda.dev.RetornoSweda = sweda.EnviaComando(esc + QStringLiteral(".13S}"));
  vd::sleeper().sleepMs(1000);
  const QString& leitura = venda.dev.RetornoSweda;
  if (!leitura.startsWith(QLatin1String(".+")) && leitura != u".-P006}") {
    vd::inputGate().unblock();
    ::funcoes::MensagemRiziza(QStringLiteral("Leitura X Erro: ") + leitura, QStringLiteral("E"));
    vd::abortSilently();
  }
  for (const QString& c : comandos) {
    venda.dev.RetornoSweda = sweda.EnviaComando(esc + c);
    vd::sleeper().sleepMs(300);
  }
}

}  // namespace

impressao::DadosImpressaoCaixa DadosDaImpressao(const TFVendaRiziza& venda, const ImpressaoCaixa& i) {
  impressao::DadosImpressaoCaixa d;
  d.empresa = i.empresa;
  d.caixa = i.caixa;
  d.funcionario = i.funcionario;
  d.nomeFuncionario = i.nomeFuncionario;
  d.nota = i.nota;
  d.valor = i.valor;
  d.dataTrabalho = i.data;
  d.agora = vd::clock().now();
  d.firebird = venda.db().isFirebird();
  if (const CalculoFechamento* f = i.fechamento) {
    d.divergencia = f->Divergencia;
    d.valorOperacao = i.valorOperacao;
    d.dataLivro = f->data;
    d.dataVendas = f->data;
    for (const LinhaFechamento& l : f->linhas) d.linhas.push_back({l.descricao, l.valor});
  }
  return d;
}

void ImprimeCaixa(TFVendaRiziza& venda, const ImpressaoCaixa& i) {
  const auto op = operacao(i.operacao);
  if (!op) return;
  const impressao::DadosImpressaoCaixa d = DadosDaImpressao(venda, i);
  if (i.modelo == u"NFC-e" || i.modelo == u"SAT")
    impressao::ImprimeCaixaPosPrinter(venda.db(), i.modelo == u"SAT", *op, d);
  else if (i.modelo == u"PADRÃO" && *op != OperacaoCaixa::Recebimento)
    imprimeTexto(venda, *op, d);
  else if (i.modelo == u"BEMATECH")
    imprimeBematech(venda, *op, d);
  else if (i.modelo == u"EPSON")
    imprimeEpson(venda, *op, d);
  else if (i.modelo == u"DATAREGIS MFD" || i.modelo == u"TERMOPRINTER")
    imprimeDLLG2(venda, *op, d);
  else if (i.modelo == u"SWEDA")
    imprimeSweda(venda, *op, d);
  else if (i.modelo == u"URANO 2EFC")
    imprimeUrano(venda, *op, d);
}

}  // namespace riziza
