// The Epson printer's texts: the result codes of its commands, the bits of its status word, its library's
// port results and its parameter errors.
#include <QHash>

#include "riziza/ecf_p.h"

namespace riziza::ecf {

namespace {

// Keys are the full 16-bit result codes as positive ints, up to 0x900C (36876). The code must
// arrive unsigned: 0x800A held in a signed 16-bit variable becomes -32758, misses its entry and
// ends as the fallback text of TextoComandoEpson. Numbers skipped between entries, such as 0x0216,
// take that same path.
const QHash<int, QString>& textosComando() {
  // Built once, at the first call, and kept until the program ends. A code written twice in the
  // list would not stop the build: QHash keeps the later text, so look for the number before
  // adding a row. Wording may repeat under different codes (0x0908 and 0x0E0B share one), hence a
  // text cannot be turned back into its code.
  static const QHash<int, QString> t{
      {0x0001, QStringLiteral("Erro interno")},
      {0x0002, QStringLiteral("Erro de iniciação do equipamento")},
      {0x0003, QStringLiteral("Erro de processo interno")},
      {0x0101, QStringLiteral("Comando inválido para o estado atual")},
      {0x0102, QStringLiteral("Comando inválido para o documento atual")},
      {0x0106, QStringLiteral("Comando aceito apenas fora de intervenção")},
      {0x0107, QStringLiteral("Comando aceito apenas dentro de intervenção")},
      {0x0108, QStringLiteral("Comando inválido durante processo de scan")},
      {0x0109, QStringLiteral("Excesso de intervenções")},
      {0x0201, QStringLiteral("Comando com frame inválido")},
      {0x0202, QStringLiteral("Comando inválido")},
      {0x0203, QStringLiteral("Campos em excesso")},
      {0x0204, QStringLiteral("Campos em falta")},
      {0x0205, QStringLiteral("Campo não opcional")},
      {0x0206, QStringLiteral("Campo alfanumérico inválido")},
      {0x0207, QStringLiteral("Campo alfabético inválido")},
      {0x0208, QStringLiteral("Campo numérico inválido")},
      {0x0209, QStringLiteral("Campo binário inválido")},
      {0x020A, QStringLiteral("Campo imprimível inválido")},
      {0x020B, QStringLiteral("Campo hexadecimal inválido")},
      {0x020C, QStringLiteral("Campo data inválido")},
      {0x020D, QStringLiteral("Campo hora inválido")},
      {0x020E, QStringLiteral("Campo com atributos de impressão inválidos")},
      {0x020F, QStringLiteral("Campo booleano inválido")},
      {0x0210, QStringLiteral("Campo com tamanho inválido")},
      {0x0211, QStringLiteral("Extensão de comando inválida")},
      {0x0212, QStringLiteral("Código de barra não permitido")},
      {0x0213, QStringLiteral("Atributos de impressão não permitidos")},
      {0x0214, QStringLiteral("Atributos de impressão inválidos")},
      {0x0215, QStringLiteral("Código de barras incorretamente definido")},
      {0x0217, QStringLiteral("Comando invalido para a porta selecionada")},
      {0x0301, QStringLiteral("Erro de hardware")},
      {0x0302, QStringLiteral("Impressora não está pronta")},
      {0x0303, QStringLiteral("Erro de Impressão")},
      {0x0304, QStringLiteral("Falta de papel")},
      {0x0305, QStringLiteral("Pouco papel disponível")},
      {0x0306, QStringLiteral("Erro em carga ou expulsão do papel")},
      {0x0307, QStringLiteral("Característica não suportada pela impressora")},
      {0x0308, QStringLiteral("Erro de display")},
      {0x0309, QStringLiteral("Seqüência de scan inválida")},
      {0x030E, QStringLiteral("Erro de leitura do microcódigo")},
      {0x0401, QStringLiteral("Número de série inválido")},
      {0x0402, QStringLiteral("Requer dados de fiscalização já configurados")},
      {0x0501, QStringLiteral("Data / Hora não configurada")},
      {0x0502, QStringLiteral("Data inválida")},
      {0x0503, QStringLiteral("Data em intervalo inválido")},
      {0x0504, QStringLiteral("Nome operador inválido")},
      {0x0505, QStringLiteral("Número de caixa inválido")},
      {0x0508, QStringLiteral("Dados de Cabeçalho ou rodapé inválidos")},
      {0x0509, QStringLiteral("Excesso de fiscalização")},
      {0x050D, QStringLiteral("Meio de pagamento já definido")},
      {0x050E, QStringLiteral("Meio de pagamento inválido")},
      {0x050F, QStringLiteral("Descrição do meio de pagamento inválido")},
      {0x0510, QStringLiteral("Valor máximo de desconto inválido")},
      {0x0513, QStringLiteral("Logotipo do usuário inválido")},
      {0x0514, QStringLiteral("Seqüência de logotipo inválido")},
      {0x0515, QStringLiteral("Configuração de display inválida")},
      {0x0516, QStringLiteral("Dados do MICR inválidos")},
      {0x0517, QStringLiteral("Campo de endereço inválido")},
      {0x0518, QStringLiteral("Nome da loja não definido")},
      {0x0519, QStringLiteral("Dados fiscais não definidos")},
      {0x051D, QStringLiteral("Senha de fiscalização inválida")},
      {0x051E, QStringLiteral("Último documento deve ser uma redução Z")},
      {0x051F, QStringLiteral("Símbolo da moeda igual ao atualmente cadastrado")},
      {0x0520, QStringLiteral("Identificação da alíquota não cadastrada")},
      {0x0521, QStringLiteral("Alíquota não cadastrada")},
      {0x0601, QStringLiteral("Memória de Fita-detalhe esgotada")},
      {0x0605, QStringLiteral("Número de série invalido para a Memória de Fita-detalhe")},
      {0x0606, QStringLiteral("Memória de Fita-detalhe não iniciada")},
      {0x0607, QStringLiteral("Memória de Fita-detalhe não pode estar iniciada")},
      {0x0608, QStringLiteral("Número de série da Memória de Fita-detalhe não confere")},
      {0x0609, QStringLiteral("Erro Interno na Memória de Fita-detalhe")},
      {0x0701, QStringLiteral("Valor inválido para o número do registro")},
      {0x0702, QStringLiteral("Valor inválido para o número do item")},
      {0x0703, QStringLiteral("Intervalo inválido para a leitura da MFD")},
      {0x0704, QStringLiteral("Número de usuário inválido para MFD")},
      {0x0801, QStringLiteral("Comando inválido com jornada fiscal fechada")},
      {0x0802, QStringLiteral("Comando inválido com jornada fiscal aberta")},
      {0x0803, QStringLiteral("Memória Fiscal esgotada")},
      {0x0804, QStringLiteral("Jornada fiscal deve ser fechada")},
      {0x0805, QStringLiteral("Não há meios de pagamento definidos")},
      {0x0806, QStringLiteral("Excesso de meios de pagamento utilizados na jornada fiscal")},
      {0x0807, QStringLiteral("Jornada fiscal sem movimento de vendas")},
      {0x0808, QStringLiteral("Intervalo de jornada fiscal inválido")},
      {0x0809, QStringLiteral("Existem mais dados para serem lidos")},
      {0x080D, QStringLiteral("Limite máximo do período fiscal atingido")},
      {0x080E, QStringLiteral("Limite máximo do período fiscal não atingido")},
      {0x080F, QStringLiteral("Abertura da jornada fiscal não permitida")},
      {0x0901, QStringLiteral("Valor muito grande")},
      {0x0902, QStringLiteral("Valor muito pequeno")},
      {0x0903, QStringLiteral("Itens em excesso")},
      {0x0904, QStringLiteral("Alíquotas em excesso")},
      {0x0905, QStringLiteral("Desconto ou acréscimos em excesso")},
      {0x0906, QStringLiteral("Meios de pagamento em excesso")},
      {0x0907, QStringLiteral("Item não encontrado")},
      {0x0908, QStringLiteral("Meio de pagamento não encontrado")},
      {0x0909, QStringLiteral("Total nulo")},
      {0x090F, QStringLiteral("Alíquota não encontrada")},
      {0x0910, QStringLiteral("Alíquota inválida")},
      {0x0911, QStringLiteral("Excesso de meios de pagamento com CDC")},
      {0x0912, QStringLiteral("Meio de pagamento com CDC já emitido")},
      {0x0913, QStringLiteral("Meio de pagamento com CDC ainda não emitido")},
      {0x0914, QStringLiteral("Leitura da Memória Fiscal – intervalo CRZ inválido")},
      {0x0915, QStringLiteral("Leitura da Memória Fiscal – intervalo de data inválido")},
      {0x0A01, QStringLiteral("Operação não permitida após desconto / acréscimo")},
      {0x0A02, QStringLiteral("Operação não permitida após registro de pagamentos")},
      {0x0A03, QStringLiteral("Tipo de item inválido")},
      {0x0A04, QStringLiteral("Linha de descrição em branco")},
      {0x0A05, QStringLiteral("Quantidade muito pequena")},
      {0x0A06, QStringLiteral("Quantidade muito grande")},
      {0x0A07, QStringLiteral("Total do item com valor muito alto")},
      {0x0A08, QStringLiteral("Operação não permitida antes do registro de pagamentos")},
      {0x0A09, QStringLiteral("Registro de pagamento incompleto")},
      {0x0A0A, QStringLiteral("Registro de pagamento finalizado")},
      {0x0A0B, QStringLiteral("Valor pago inválido")},
      {0x0A0C, QStringLiteral("Valor de desconto ou acréscimo não permitido")},
      {0x0A0E, QStringLiteral("Valor não pode ser zero")},
      {0x0A0F, QStringLiteral("Operação não permitida antes do registro de itens")},
      {0x0A11, QStringLiteral("Cancelamento de desconto e acréscimo somente para item atual")},
      {0x0A12, QStringLiteral("Não foi possível cancelar último Cupom Fiscal")},
      {0x0A13, QStringLiteral("Último Cupom Fiscal não encontrado")},
      {0x0A14, QStringLiteral("Último Comprovante Não-Fiscal não encontrado")},
      {0x0A15, QStringLiteral("Cancelamento de CDC necessária")},
      {0x0A16, QStringLiteral("Número de item em Cupom Fiscal inválido")},
      {0x0A17, QStringLiteral("Operação somente permitida após subtotalização")},
      {0x0A18, QStringLiteral("Operação somente permitida durante a venda de itens")},
      {0x0A19, QStringLiteral("Operação não permitida em item com desconto ou acréscimo")},
      {0x0A1A, QStringLiteral("Dígitos de quantidade inválidos")},
      {0x0A1B, QStringLiteral("Dígitos de valor unitário inválido")},
      {0x0A1C, QStringLiteral("Não há desconto ou acréscimo a cancelar")},
      {0x0A1D, QStringLiteral("Não há item para cancelar")},
      {0x0A1E, QStringLiteral("Desconto ou acréscimo somente no item atual")},
      {0x0A1F, QStringLiteral("Desconto ou acréscimo já efetuado")},
      {0x0A20, QStringLiteral("Desconto ou acréscimo nulo não permitido")},
      {0x0A21, QStringLiteral("Valor unitário inválido")},
      {0x0A22, QStringLiteral("Quantidade inválida")},
      {0x0A23, QStringLiteral("Código de item inválido")},
      {0x0A24, QStringLiteral("Descrição inválida")},
      {0x0A25, QStringLiteral("Operação de desconto ou acréscimo não permitida")},
      {0x0A26, QStringLiteral("Mensagem promocional já impressa")},
      {0x0A27, QStringLiteral("Linhas adicionais não podem ser impressas")},
      {0x0A28, QStringLiteral("Dados do consumidor já impresso")},
      {0x0A29, QStringLiteral("Dados do consumidor somente no fim do documento")},
      {0x0A2A, QStringLiteral("Dados do consumidor somente no inicio do documento")},
      {0x0A2B, QStringLiteral("Comando Inválido para o item")},
      {0x0E01, QStringLiteral("Número de linhas em documento excedido")},
      {0x0E02, QStringLiteral("Número do relatório inválido")},
      {0x0E03, QStringLiteral("Operação não permitida após registro de itens")},
      {0x0E04, QStringLiteral("Registro de valor nulo não permitido")},
      {0x0E05, QStringLiteral("Não há desconto a cancelar")},
      {0x0E06, QStringLiteral("Não há acréscimo a cancelar")},
      {0x0E07, QStringLiteral("Operação somente permitida após subtotalização")},
      {0x0E08, QStringLiteral("Operação somente permitida durante registro de itens")},
      {0x0E09, QStringLiteral("Operação não-fiscal inválida")},
      {0x0E0A, QStringLiteral("Último comprovante Não-Fiscal não encontrado")},
      {0x0E0B, QStringLiteral("Meio de pagamento não encontrado")},
      {0x0E0C, QStringLiteral("Não foi possível imprimir nova via")},
      {0x0E0D, QStringLiteral("Não foi possível realizar reimpressão")},
      {0x0E0E, QStringLiteral("Não foi possível imprimir nova parcela")},
      {0x0E0F, QStringLiteral("Não há mais parcelas a imprimir")},
      {0x0E10, QStringLiteral("Registro de item Não-Fiscal inválido")},
      {0x0E11, QStringLiteral("Desconto ou acréscimo já efetuado")},
      {0x0E12, QStringLiteral("Valor de desconto ou acréscimo inválido")},
      {0x0E13, QStringLiteral("Não foi possível cancelar o item")},
      {0x0E14, QStringLiteral("Itens em excesso")},
      {0x0E15, QStringLiteral("Operação Não-Fiscal não cadastrada")},
      {0x0E16, QStringLiteral("Excesso de relatórios / operações não-fiscais cadastradas")},
      {0x0E17, QStringLiteral("Relatório não encontrado")},
      {0x0E18, QStringLiteral("Comando não permitido")},
      {0x0E19, QStringLiteral("Comando não permitido em operações não-fiscais para movimento de monetário")},
      {0x0E1A, QStringLiteral("Comando permitido apenas em operações não-fiscais para movimento de monetário")},
      {0x0E1B, QStringLiteral("Número de parcelas inválido para a emissão de CCD")},
      {0x0E1C, QStringLiteral("Operação não fiscal já cadastrada")},
      {0x0E1D, QStringLiteral("Relatório gerencial já cadastrado")},
      {0x0E1E, QStringLiteral("Relatório Gerencial Inválido")},
      {0x3001, QStringLiteral("Configuração de cheque não registrada")},
      {0x3002, QStringLiteral("Configuração de cheque não encontrada")},
      {0x3003, QStringLiteral("Valor do cheque já impresso")},
      {0x3004, QStringLiteral("Nominal ao cheque já impresso")},
      {0x3005, QStringLiteral("Linhas adicionais no cheque já impressa")},
      {0x3006, QStringLiteral("Autenticação já impressa")},
      {0x3007, QStringLiteral("Número máximo de autenticações já impressa")},
      {0x300A, QStringLiteral("Número de área de recorte inválido")},
      {0x300B, QStringLiteral("Scanner não preparado")},
      {0x300C, QStringLiteral("Qualidade de Logotipo não suportada pela impressora")},
      {0x500C, QStringLiteral("Número máximo de meios de pagamento já definidos")},
      {0x510A, QStringLiteral("Número seqüencial do ECF inválido")},
      {0x510B, QStringLiteral("Simbologia do GT inválida, devem ser todos diferentes")},
      {0x510C, QStringLiteral("Número de CNPJ inválido")},
      {0x800A, QStringLiteral("Não existem mais dados para serem lidos")},
      {0x800B, QStringLiteral("Não pode abrir jornada fiscal")},
      {0x800C, QStringLiteral("Não pode fechar jornada fiscal")},
      {0x900C, QStringLiteral("Tipo de pagamento não definido")},
  };
  return t;
}

}  // namespace

// Three outcomes: an empty string for 0, the table's text for a listed code, and a general text
// for the rest. So 0x0304 gives "Falta de papel" and 0x0216, which has no entry, gives "Erro
// desconhecido". The number is not put into the text; a caller that wants it shown or logged must
// keep it.
QString TextoComandoEpson(int codigo) {
  // Zero has to be caught before the lookup. The table has no entry for it, so without this line a
  // command that ended with 0 would be reported as "Erro desconhecido".
  if (codigo == 0) return {};
  // value() takes the fallback as its second argument and inserts nothing on a miss. Without that
  // argument a miss would return an empty string, which looks just like the answer for 0 and would
  // hide the error.
  return textosComando().value(codigo, QStringLiteral("Erro desconhecido"));
}

// The word is a set of independent flags, so several texts may come back at once, joined in table
// order. For 0xC008 the bits 0x8000, 0x4000 and 0x0008 match and the result is
// "Impressora(Offline) - Erro de impressão - Sem papel - ". In the other functions here a code
// selects a single text.
QString TextoPalavraEstadoEpson(int palavra) {
  // Row order is output order, from the highest bit down, so moving a row changes the message.
  // Each text carries its own separator at the end, which lets the loop append without knowing
  // whether another one follows; a new row needs it too.
  static const std::pair<int, const char*> bits[] = {{0x8000, "Impressora(Offline) - "},
                                                     {0x4000, "Erro de impressão - "},
                                                     {0x2000, "Tampa superior aberta - "},
                                                     {0x0100, "Aguardando retirada do papel - "},
                                                     {0x0080, "Aguardando inserção do papel - "},
                                                     {0x0008, "Sem papel - "},
                                                     {0x0002, "Sem papel - "}};
  // Stays empty when no listed bit is set. An empty result therefore does not prove that the word
  // was 0: 0x0004, for example, has no row and leaves no trace in the text.
  QString t;
  // The mask looks at one bit and ignores the rest, so a word sign-extended from 16 bits still
  // works: -32768 has bit 0x8000 set and gives the offline text. The literals are UTF-8 bytes, and
  // fromUtf8 keeps letters such as "ã" whole; fromLatin1 would turn each into two characters.
  for (const auto& [bit, texto] : bits)
    if (palavra & bit) t += QString::fromUtf8(texto);
  // The last separator is left on: 0x2000 alone returns "Tampa superior aberta - ". A caller that
  // shows the text by itself or compares it has to reckon with that ending.
  return t;
}

// Results are compared as whole values, although 1, 2, 4 and 0x10 look like flags. 5 is a result
// of its own ("Velocidade inválida.") and not 4 with 1, and 3 has no case, so it gets the default
// text. Testing bits as TextoPalavraEstadoEpson does would give wrong messages.
QString TextoPortaEpson(int codigo) {
  switch (codigo) {
    case 0x0000:
      return {};
    case 0x0001:
      return QStringLiteral("Porta já está aberta.");
    case 0x0002:
      return QStringLiteral("Porta usada por outra aplicação.");
    case 0x0004:
      return QStringLiteral("Número de porta inválido.");
    case 0x0005:
      return QStringLiteral("Velocidade inválida.");
    // The case is hexadecimal, decimal 16; a decimal 10 does not match it and falls to the
    // default.
    case 0x0010:
      return QStringLiteral("String não está vazia ou contém hora inválida.");
    // Catches the numbers without a case, negative ones included, so a non-zero result gives a
    // non-empty text. A further result code would show up as an internal error until it gets its
    // own case.
    default:
      return QStringLiteral("Erro interno da biblioteca.");
  }
}

// Builds the message from a fixed prefix, the caller's field name and the text of the code. With
// codigo 2 and campo "Data" the result is "Campo com erro: Data String com data inválida."; with
// codigo 9 it is "Campo com erro: Data Erro não mapeado.".
QString TextoParametroEpson(int codigo, const QString& campo) {
  // Zero returns before campo is looked at, so a caller may pass the field name with any result
  // and still get an empty text when there was no error.
  if (codigo == 0) return {};
  // The position gives the code: element 0 belongs to code 1 and element 5 to code 6. Inserting or
  // reordering a line shifts the meaning of those after it, and a text appended at the end stays
  // out of reach until the upper limit of the range check below is raised too. The leading space
  // in each text separates it from the field name.
  static const char* textos[] = {" Campo deve ser um ponteiro para string.",
                                 " String com data inválida.",
                                 " String com hora inválida.",
                                 " String não está vazia ou contém data inválida.",
                                 " String não está vazia ou contém hora inválida.",
                                 " String não pode ser vazia."};
  // The range is tested before the array is read, since an index outside 0 to 5 would be undefined
  // behaviour. Code 6 reads element 5, the last one, while 7 or -1 takes the unmapped text. Zero
  // has already left the function.
  const QString resto =
      codigo >= 1 && codigo <= 6 ? QString::fromUtf8(textos[codigo - 1]) : QStringLiteral(" Erro não mapeado.");
  // campo is joined with +, so a percent sign in it is ordinary text and not a placeholder. An
  // empty campo is accepted and leaves two spaces after the colon, one from the prefix and one
  // from the code's text.
  return QStringLiteral("Campo com erro: ") + campo + resto;
}

}  // namespace riziza::ecf
