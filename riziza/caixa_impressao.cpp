#include "riziza/caixa_impressao.h"

#include "platform/core/clock.h"
#include "riziza/ecf_cupom.h"
#include "riziza/printouts/caixa_texto.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"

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
}

}  // namespace riziza
