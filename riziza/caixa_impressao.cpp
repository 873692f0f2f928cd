#include "riziza/caixa_impressao.h"

#include <functional>
#include <utility>

#include "platform/core/clock.h"
#include "platform/devices/dataregismfd.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_orbe.h"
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
  if (op == OperacaoCaixa::Reforco) {
    Ver(venda, bema.Bematech_FI_Suprimento(impressao::ValorSuprimentoSangria(d.valor), QStringLiteral("Dinheiro")));
    return;
  }
  if (op == OperacaoCaixa::Sangria) {
    Ver(venda, bema.Bematech_FI_Sangria(impressao::ValorSuprimentoSangria(d.valor)));
    return;
  }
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
  const auto passos = impressao::PassosCaixaLivres(op, d, impressao::LeiauteLivreCaixa::Urano);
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

// The Epson managerial report (opening, closing) or the printer's change fund and bleed, directly through the
// library or through EPAgente's folder. A report the printer does not open, or a change fund or bleed it
// refuses, stops the operation; the report's close is checked and shown without stopping.
void imprimeEpson(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const bool movimento = op == OperacaoCaixa::Reforco || op == OperacaoCaixa::Sangria;
  const QStringList linhas = impressao::RelatorioCaixaPorLinhas(venda.db(), op, d, impressao::RelatorioLinhasCaixa::Epson);
  if (linhas.isEmpty() && !movimento) return;
  const QString centavos = impressao::ValorSuprimentoSangria(d.valor, true);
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
    if (movimento) {
      envia((op == OperacaoCaixa::Reforco ? QStringLiteral("EPSON_NaoFiscal_Fundo_Troco|")
                                           : QStringLiteral("EPSON_NaoFiscal_Sangria|")) +
            centavos + QStringLiteral("|2|"));
      return;
    }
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
  const auto exige = [&] {
    if (ecf::VerEpson(venda, 4, true) == 0) return;
    fechaPorta();
    vd::abortSilently();
  };
  if (epson.EPSON_Serial_Obter_Estado_Com() == 0) {
    epson.EPSON_Serial_Abrir_PortaEx();
    ecf::VerEpson(venda, 2, true);
  }
  if (movimento) {
    if (op == OperacaoCaixa::Reforco)
      epson.EPSON_NaoFiscal_Fundo_Troco(centavos, 2);
    else
      epson.EPSON_NaoFiscal_Sangria(centavos, 2);
    exige();
    fechaPorta();
    return;
  }
  epson.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(QStringLiteral("1"));
  exige();
  for (const QString& l : linhas) epson.EPSON_NaoFiscal_Imprimir_Linha(l);
  epson.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(corte);
  ecf::VerEpson(venda, 4, true);
  fechaPorta();
}

// A maker's library as the cash printouts use it: the managerial report one line per call, the change fund and
// the bleed, and the check every result goes through.
struct BibliotecaCaixa {
  impressao::RelatorioLinhasCaixa modelo;
  std::function<void(int)> confere;
  std::function<int()> abre, fecha;
  std::function<int(const QString&)> linha, suprimento, sangria;
};

void imprimePorLinhas(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d,
                      const BibliotecaCaixa& b) {
  const QString valor = impressao::ValorSuprimentoSangria(d.valor);
  if (op == OperacaoCaixa::Reforco) return b.confere(b.suprimento(valor));
  if (op == OperacaoCaixa::Sangria) return b.confere(b.sangria(valor));
  const QStringList linhas = impressao::RelatorioCaixaPorLinhas(venda.db(), op, d, b.modelo);
  if (linhas.isEmpty()) return;
  b.confere(b.abre());
  for (const QString& l : linhas) b.confere(b.linha(l));
  b.confere(b.fecha());
}

// Daruma: every result goes through the Daruma check, which stops the operation on a refusal.
void imprimeDaruma(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  auto& lib = *venda.devices.daruma;
  imprimePorLinhas(venda, op, d,
                   {impressao::RelatorioLinhasCaixa::Daruma, [&](int r) { ecf::TrataRetornoDaruma(venda, r); },
                    [&] { return lib.Daruma_FI_AbreRelatorioGerencial(); },
                    [&] { return lib.Daruma_FI_FechaRelatorioGerencial(); },
                    [&](const QString& l) { return lib.Daruma_FI_RelatorioGerencial(l); },
                    [&](const QString& v) { return lib.Daruma_FI_Suprimento(v, QStringLiteral("   ")); },
                    [&](const QString& v) { return lib.Daruma_FI_Sangria(v); }});
}

// Elgin: a refusal is shown and the operation goes on.
void imprimeElgin(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  auto& lib = *venda.devices.elgin;
  imprimePorLinhas(venda, op, d,
                   {impressao::RelatorioLinhasCaixa::Elgin, [&](int r) { ecf::TrataRetornoElgin(venda, r); },
                    [&] { return lib.Elgin_AbreRelatorioGerencial(); },
                    [&] { return lib.Elgin_FechaRelatorioGerencial(); },
                    [&](const QString& l) { return lib.Elgin_RelatorioGerencial(l); },
                    [&](const QString& v) { return lib.Elgin_Suprimento(v, QString()); },
                    [&](const QString& v) { return lib.Elgin_Sangria(v); }});
}

// The Dataregis printout as report lines, 200 ms apart. A line the printer refuses shows its reason and ends the
// printout there (the report ended), as does a report the printer will not end; the operation is not recorded.
void imprimeDataregis(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const auto passos = impressao::PassosCaixaLivres(op, d, impressao::LeiauteLivreCaixa::Dataregis);
  if (passos.empty()) return;
  auto& lib = *venda.devices.dataregis;
  const auto para = [&] {
    vd::inputGate().unblock();
    vd::abortSilently();
  };
  bool titulo = true;
  for (const impressao::PassoCaixa& p : passos) {
    const int r = venda.TrataRetornoDataRegis(lib.IF_Imp_Relatorio(QStringLiteral("00"), p.texto));
    vd::sleeper().sleepMs(200);
    if (r < 0) {
      lib.IF_Relatorio_Termina();
      para();
    }
    if (!std::exchange(titulo, false)) continue;
    const QString versao = venda.estacao().VersaoEprom.trimmed();
    if (versao == u"XX.03") {
      vd::inputGate().unblock();
      vd::messageBox(QStringLiteral("Aguarde a impressão da Leitura X e pressione OK para continuar"),
                     QStringLiteral("Venda Balcão"), vd::BoxIcon::Information);
    } else if (versao == u"XX.05") {
      vd::sleeper().sleepMs(2000);
    }
  }
  if (venda.TrataRetornoDataRegis(lib.IF_Relatorio_Termina()) < 0) para();
}

// The Digiarte bleed after its X reading, as non-fiscal lines of 48 columns. A refused call stops the operation.
void imprimeDigiarte(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  const auto passos = impressao::PassosCaixaLivres(op, d, impressao::LeiauteLivreCaixa::Digiarte);
  if (passos.empty()) return;
  auto& lib = *venda.devices.digiarte;
  const auto exige = [&](int r) {
    if (r == 0) return;
    vd::inputGate().unblock();
    ::funcoes::MensagemRiziza(QStringLiteral("A impressora fiscal não executou o comando (retorno %1).").arg(r), QStringLiteral("E"));
    vd::abortSilently();
  };
  exige(lib.LeituraX(1));
  for (const impressao::PassoCaixa& p : passos) exige(lib.ImprimeLinhaNaoFiscal(48, p.texto));
  exige(lib.EncerraCupomNaoFiscal());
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
  d.cobranca = i.cobranca;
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
  // A receipt without the card component prints on the receipt printer, set up as a SAT workstation's.
  if (i.modelo == u"NFC-e" || i.modelo == u"SAT" || (i.modelo == u"ORBE" && *op == OperacaoCaixa::Recebimento))
    impressao::ImprimeCaixaPosPrinter(venda.db(), i.modelo != u"NFC-e", *op, d);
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
  else if (i.modelo == u"DATAREGIS")
    imprimeDataregis(venda, *op, d);
  else if (i.modelo == u"DARUMA")
    imprimeDaruma(venda, *op, d);
  else if (i.modelo == u"ELGIN")
    imprimeElgin(venda, *op, d);
  else if (i.modelo == u"DIGIARTE")
    imprimeDigiarte(venda, *op, d);
  else if (i.modelo == u"ORBE")
    UOrbeFuncoes::ImprimeMovimentoCaixa(venda, *op, d);
}

}  // namespace riziza
