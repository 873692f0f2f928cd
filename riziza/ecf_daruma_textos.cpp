// The Daruma printer's extended error texts, by the code its library reports.
#include <QHash>

#include "riziza/ecf_p.h"

namespace riziza::ecf {

// Turns the numeric error code of the Daruma printer into the Portuguese message shown for it. The
// codes and texts sit in one constant table inside the function, so the lookup has no other state
// and no call has to come before it. A code goes in, the table is searched once, and either the
// matching text or an empty string comes out; nothing is printed, logged or thrown here. The
// caller therefore decides what to do with a code that has no text.
QString TextoErroDaruma(int codigo) {
  // The table is built on the first call and kept until the program ends, so later calls only pay
  // for the lookup. Being const, it can be read from several places without one call changing what
  // another sees. The codes are not contiguous: 8, 9 and 16, for instance, have no entry, which is
  // why this is a hash and not an array indexed by code. Keep each code unique, since a repeated
  // key in the list would leave just one of its texts. Texts 75 and 76 carry carriage returns that
  // break them into lines.
  static const QHash<int, QString> t{
      {1, QStringLiteral("Método disponível somente em modo Manutenção")},
      {2, QStringLiteral("Erro durante a gravação da Memória Fiscal")},
      {3, QStringLiteral("Memória Fiscal esgotada")},
      {4, QStringLiteral("Erro no relógio interno da IF")},
      {5, QStringLiteral("Falha mecânica na IF")},
      {6, QStringLiteral("Erro durante a leitura da Memória Fiscal")},
      {7, QStringLiteral("Metodo permitido apenas em modo fiscal (IF sem jmper)")},
      {10, QStringLiteral("Documento sendo emitido")},
      {11, QStringLiteral("Documento não foi aberto")},
      {12, QStringLiteral("Não existe documento a cancelar")},
      {13, QStringLiteral("Dígito não numérico não esperado, foi encontrado nos Parâmetros do Método")},
      {14,
       QStringLiteral("Não há mais memória disponível para esta operação/Não há nenhuma posição de méria disponível.")},
      {15, QStringLiteral("Item a cancelar não foi encontrado")},
      {17, QStringLiteral("\"Estouro\" de capacidade numérica (overflow)")},
      {18, QStringLiteral("Selecionado totalizador tributado com alíquota de imposto não definida")},
      {19, QStringLiteral("Memória Fiscal vazia")},
      {20, QStringLiteral("Não existem campos que requerem atualização")},
      {21, QStringLiteral("Detectado proximidade do final da bobina de papel")},
      {22, QStringLiteral("Cupom de Redução Z já foi emitido. IF inoperante até 0:00h do próximo dia")},
      {23, QStringLiteral("Redução Z do período anterior ainda pendente. IF inoperante")},
      {24, QStringLiteral("Valor de desconto ou acréscimo inválido (limitado a 100%)")},
      {25, QStringLiteral("Caráctere inválido foi encontrado nos Parâmetros dos Métodos")},
      {26, QStringLiteral("Médoto não pode ser executado")},
      {27, QStringLiteral("Impressora fora de Linha/Nenhum periférico conectado a interface auxiliar")},
      {28, QStringLiteral("Foi encontrado um campo em zero")},
      {29, QStringLiteral("Documento anterior não foi Cupom Fiscal. Não pode emitir Cupom Adicional")},
      {30, QStringLiteral("Acumulador Não Fiscal selecionado não é válido ou não está disponível")},
      {31, QStringLiteral("Não pode autenticar. Excedeu quatro repetições ou não é permitida nesta fase")},
      {32, QStringLiteral("Cupom adicional inibido por configuração")},
      {35, QStringLiteral("Relógio Interno Inoperante")},
      {36, QStringLiteral("Versão do firmware gravada na Memória Fiscal não é a esperada")},
      {37, QStringLiteral("Alíquota de imposto informada já está carregada na memória")},
      {38, QStringLiteral("Forma de pagamento selecionada não é válida")},
      {39, QStringLiteral("Erro na seqüência de fechamento do Cupom Fiscal")},
      {40, QStringLiteral("IF em Jornada Fiscal. Alteração da configuração não é permitida")},
      {41, QStringLiteral("Data inválida. Data fornecida é inferior à última gravada na Memória Fiscal")},
      {42, QStringLiteral("Leitura X inicial ainda não foi emitida")},
      {43, QStringLiteral("Não pode emitir Comprovante Vinculado")},
      {44, QStringLiteral(
               "Cupom de Orçamento não permitido para este estabelecimento(Mensagem do Aplicativo Não Programada)")},
      {45, QStringLiteral("Campo obrigatório em branco")},
      {48, QStringLiteral("Não pode estornar")},
      {49, QStringLiteral("Forma de pagamento indicada não encontrada")},
      {50, QStringLiteral("Fim da bobina de papel")},
      {51, QStringLiteral("Nenhum usuário cadastrado na MF")},
      {52, QStringLiteral("MF não instalada ou não inicializada")},
      {56, QStringLiteral("Documento já aberto")},
      {61, QStringLiteral("Queda de energia durante a emissão de Cupom Fiscal")},
      {75, QStringLiteral("Operação com ISS não permitida (Se a sua impressora for uma FS600 ou FS2100T, então "
                          "será\rpreciso ter uma inscrição municipal gravada em sua impressora para que seja possível "
                          "programar/utilizar\ralíquota de serviço).")},
      {76, QStringLiteral("Desconto em ISS não permitido neste ECF (a programação deverá ser feita por meio de "
                          "intervenção\rtécnica e caso o Estado permita)")},
      {77, QStringLiteral("Acréscimo em IOF inibido")},
      {80, QStringLiteral("Periférico na interface auxiliar não pode ser reconhecido")},
      {81, QStringLiteral("Solicitado preenchimento de cheque de banco desconhecido")},
      {82, QStringLiteral("Solicitado transmissão de mensagem nula pela interface auxiliar")},
      {83, QStringLiteral("Extenso do cheque não cabe no espaço disponível")},
      {84, QStringLiteral("Erro na comunicação com a interface auxiliar")},
      {85, QStringLiteral("Erro no dígito verificador durante comunicação com a PertoCheck")},
      {87, QStringLiteral("Parâmetros do Método: inválido para o campo de data do cheque")},
      {90, QStringLiteral("Sequência de validação de número de série inválida")},
      {180, QStringLiteral("Mensagem do aplicativo não programada.")},
      {181, QStringLiteral("Não é possivel realizar Redução Z entre 00:00am e 02:00am")},
  };
  // A code outside the table gives a default-constructed QString, so the result can be tested with
  // isEmpty(): 10 returns "Documento sendo emitido", while 0, 8 or a negative number returns an
  // empty string. The lookup does not insert the missing code, which operator[] on a modifiable
  // hash would do. The text is returned by value, but Qt shares string data implicitly, so no
  // characters are copied.
  return t.value(codigo);
}

}  // namespace riziza::ecf
