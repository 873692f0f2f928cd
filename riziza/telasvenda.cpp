/*
 * Maps a name to an action: abre looks it up in telas_ and either runs the callable found there or
 * shows the text that indisponivel composes. The description table serves only that text, so an
 * entry in it does not make a name available, and a registered name needs no entry.
 */
#include "riziza/telasvenda.h"

#include "platform/ui/inputgate.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// What the operator is told each one is.
const std::pair<const char*, const char*> kDescricoes[] = {
    {"TFMovimentoCaixaRiziza", "A tela de Movimento de Caixa"},
    {"TFCons_PedidoB", "A consulta de pedidos de vendas"},
    {"TFCons_ClientesB", "A consulta de clientes"},
    {"TFCons_Clientes", "A consulta de clientes"},
    {"TFCons_ProdutoB", "A consulta de produtos"},
    {"TFCons_ProdutoCustB", "A consulta de produto parametrizável"},
    {"TFTiraTeima", "O Tira Teima"},
    {"TFIF", "A tela de Operações IF"},
    {"LeituraX", "A Leitura X"},
    {"TFCheque", "A impressão de cheques"},
    {"TFControleChequesB", "O controle de cheques"},
    {"TFGerResumoVendas", "O resumo de vendas"},
    {"Panel11Click", "A seleção de convênio de farmácia"},
    {"TFDesconto", "O desconto no item"},
    {"TFDependente", "A escolha de dependentes"},
    {"TFNegociaB", "A escolha da negociação"},
    {"TFDadosVenda", "A tela de dados da venda"},
    {"Cancela", "O cancelamento de item"},
    {"GravaPagamento", "A gravação do pagamento"},
    {"GavetaImpressora", "A abertura da gaveta pela impressora fiscal"},
    {"GavetaPosPrinter", "A abertura da gaveta pela impressora de recibos"},
    {"ConsultaComanda", "A consulta de comandas"},
    {"ImpressaoCaixa", "A impressão das operações de caixa"},
    {"RecargaCelular", "A recarga de celular pelo gerenciador de cartões"},
    {"TFRNotaFiscalRB", "A impressão da nota fiscal"},
    {"TFNotaB", "A tela de Emissão de Nota Fiscal"},
    {"TFGeraNFB", "A tela de Geração de Notas Fiscais"},
    {"TFDescargaPDV", "A descarga do PDV"},
    {"TEFAdministrativo", "O gerenciamento do TEF"},
    {"GerenciarNFCeSAT", "O gerenciamento de NFC-e e CF-e SAT"},
    {"TFOperacoesFuncional", "As operações do Funcional Card"},
    {"FarmaciaPopular", "O programa Farmácia Popular"},
};

}  // namespace

// The name must match exactly, case included: "TFIF" gives "A tela de Operações IF ainda não está
// disponível nesta versão.", while "tfif" finds no entry and opens the sentence itself.
QString TelasVenda::indisponivel(const QString& nome) {
  QString oQue = nome;
  // The names in the table are distinct, so at most one entry replaces the text. Names are plain
  // ASCII, but descriptions carry accents and need the UTF-8 conversion.
  for (const auto& [n, d] : kDescricoes)
    if (nome == QLatin1String(n)) oQue = QString::fromUtf8(d);
  return oQue + QStringLiteral(" ainda não está disponível nesta versão.");
}

void TelasVenda::abre(const QString& nome) const {
  // Done ahead of the lookup, so both the screen and the notice start with the gate unblocked.
  vd::inputGate().unblock();
  // The second test catches a name registered with an empty function, which would throw
  // std::bad_function_call if run; it gets the notice instead, although registrada answers true
  // for it.
  if (const auto it = telas_.constFind(nome); it != telas_.constEnd() && *it) {
    (*it)();
    return;
  }
  ::funcoes::MensagemRiziza(indisponivel(nome), QStringLiteral("I"));
}

}  // namespace riziza
