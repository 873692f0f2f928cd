/*
 * Answers the card component on behalf of the cash register screen and holds the operator to the
 * choices the current exchange permits. Each menu or field goes to the dialog hook when one is
 * set, otherwise to the standard prompt, and the answer is checked before it is handed back. The
 * public state fields link the calls: what the receipt or top-up sets beforehand decides which
 * menu options are accepted, and ExibeMenu updates two of those flags as the operator chooses.
 * After confirmation the top-up amount and text are taken from the responses.
 */
#include "riziza/caixa_tef.h"

#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/modalresult.h"
#include "riziza/tef_prompts.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza {

namespace {

const QString kRecarga = QStringLiteral("RECARGA DE CELULAR");

// The card client's prompts, the same the sale shows.
TefCaixa::EscolhaMenu menuPadrao(const QString& titulo, const QStringList& opcoes) {
  const RespostaMenuTEF m = PerguntaMenuTEF(nullptr, titulo, opcoes);
  return {m.item, m.voltar};
}

TefCaixa::Campo campoPadrao(const TefCaixa::PedidoCampo& p, const QString& atual) {
  const RespostaCampoTEF c = PerguntaCampoTEF(nullptr, p.titulo, p.minimo, p.maximo, p.tipo, p.operacao, atual);
  return {c.resposta, c.digitado, c.voltar};
}

}  // namespace

ConfiguracaoTefCaixa LeConfiguracaoTefCaixa() {
  const vd::IniFile ini(vd::programFile(QStringLiteral("EcfSetup.ini")));
  ConfiguracaoTefCaixa c;
  // The stored text is turned back to plain here, so ObtemCampo can compare it directly with what
  // was typed.
  c.senhaSupervisor =
      ::funcoes::EmbaralhaTexto(ini.readString(QStringLiteral("TEF"), QStringLiteral("SenhaSupervisor")));
  c.homologacao = ini.readBool(QStringLiteral("TEF"), QStringLiteral("Homologacao"));
  return c;
}

TefCaixa::EscolhaMenu TefCaixa::ExibeMenu(const QString& titulo, const QStringList& opcoes) {
  EscolhaMenu e = mostraMenu ? mostraMenu(titulo, opcoes) : menuPadrao(titulo, opcoes);
  // An index outside the list gives an empty text, which contains no option name, so the checks
  // below treat it like a wrong choice.
  const QString escolhido = e.indice >= 0 && e.indice < opcoes.size() ? opcoes[e.indice].toUpper() : QString();
  if (RecargaEmAndamento) {
    // A top-up lets the operator reach nothing but the top-up option of the first menu.
    if (escolhido.contains(kRecarga)) {
      // Cleared at the first right choice, so the menus that follow are no longer restricted by
      // this flag.
      RecargaEmAndamento = false;
    } else {
      ::funcoes::MensagemSistema(QStringLiteral("Operação não permitida, selecione a opção Recarga de Celular."));
      e.indice = -1;
    }
    // Returns before the payment form check, which therefore applies only to menus shown after the
    // top-up option was taken.
    return e;
  }
  if (!CobrancaRecarga.trimmed().isEmpty() && titulo == u"Selecione a forma de pagamento" &&
      !CobrancaRecargaSelecionada) {
    // Both sides are upper-cased and a partial match is enough: "Dinheiro" accepts an option such
    // as "1 - DINHEIRO". Once matched, the flag above keeps later menus with this title from being
    // checked again.
    if (escolhido.contains(CobrancaRecarga.toUpper())) {
      CobrancaRecargaSelecionada = true;
    } else {
      ::funcoes::MensagemSistema(QStringLiteral("Por favor selecione a cobrança: ") + CobrancaRecarga);
      e.voltar = true;
      e.indice = -1;
    }
  }
  return e;
}

TefCaixa::Campo TefCaixa::ObtemCampo(const PedidoCampo& pedido, const QString& atual) {
  const bool supervisor = pedido.tipo == 500;
  Campo c = mostraCampo ? mostraCampo(pedido.titulo, supervisor, atual) : campoPadrao(pedido, atual);
  // With nothing typed the answer falls back to the value the field already had.
  if (!c.digitado) c.resposta = atual;
  // A supervisor code must match the one configured: none configured, or none typed, releases nothing.
  if (supervisor && c.digitado && !c.voltar &&
      (cfg_.senhaSupervisor.isEmpty() || c.resposta.isEmpty() ||
       !::funcoes::TextosIguais(c.resposta, cfg_.senhaSupervisor))) {
    ::funcoes::MensagemSistema(QStringLiteral("ATENÇÃO! Código do supervisor inválido!"));
    // Only voltar tells of the refusal; resposta and digitado keep what was typed.
    c.voltar = true;
  }
  return c;
}

void TefCaixa::AntesFinalizarRequisicao(MensagemTef& requisicao) const {
  // The acquirer's test text belongs to homologation only: a production request never carries it.
  if (cfg_.homologacao && requisicao.cabecalho == u"CRT")
    requisicao.informacoes.insert(QStringLiteral("777-777"), QStringLiteral("TESTE REDECARD"));
}

void TefCaixa::DepoisConfirmarTransacoes(const std::vector<MensagemTef>& respostas) {
  // Cleared first, so an empty list leaves no amount or text of an earlier top-up behind.
  DescricaoRecarga.clear();
  ValorRecarga = 0;
  for (const MensagemTef& r : respostas) {
    const QString valor = r.informacoes.value(QStringLiteral("591")).trimmed();
    bool ok = false;
    const double v = QString(valor).replace(u',', u'.').toDouble(&ok);
    ValorRecarga = ok ? v : 0;
    DescricaoRecarga = r.informacoes.value(QStringLiteral("590"));
  }
}

QString TefCaixa::SubtotalECF(double subtotalImpressora) const {
  if (PagamentoRegistrado) return QStringLiteral("0");
  // Two decimals with a comma and no thousands separator: 1234.5 becomes "1234,50".
  return QString::number(subtotalImpressora, 'f', 2).replace(u'.', u',');
}

}  // namespace riziza
