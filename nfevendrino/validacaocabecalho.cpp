// The invoice header's checks: company, recipient (customer or supplier), CFOP, export and return data.
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/textotxt.h"

namespace nfevendrino {

namespace {

// A null column counts as not positive, so callers need no null test of their own.
bool positivo(const Linha& l, const char* coluna) {
  return !l.nulo(QString::fromLatin1(coluna)) && l.d(QString::fromLatin1(coluna)) > 0;
}

}  // namespace

// Runs the header checks in the order in which their lines should be read: company, recipient,
// CFOP. A finding in one group does not stop the next one, so a single pass gathers the problems
// of all three. When the company row is not found, its checks are skipped without a line here.
void GeradorTXT::ValidaCabecalho(const Linha& nota) {
  info(QStringLiteral("Validando nota fiscal Nº: ") + nota.s("NF_NUMERO"));
  if (const auto emp = empresa()) {
    info(QStringLiteral("Empresa: ") + a_.Empresa + QStringLiteral(" - ") + emp->s("EMP_RAZAO"));
    validaEmpresa(*emp);
  }
  if (Vazio(nota.s("NF_CLIENTE")))
    erro(QStringLiteral("Campo CLIENTE da nota fiscal não preenchido por favor verifique!"));
  // NF_CLIENTE holds the recipient's code in both cases; this test decides whether it is looked up
  // among the suppliers or the customers. Exactly one of the two checks runs.
  if (destinatarioFornecedor(nota))
    validaFornecedor(nota);
  else
    validaCliente(nota);
  validaCfop(nota);
}

void GeradorTXT::validaEmpresa(const Linha& e) {
  // Pairs each required column with the label shown to the user. The labels carry accents and are
  // read as UTF-8, while the column names are plain ASCII.
  const struct {
    const char* coluna;
    const char* campo;
  } obrigatorios[] = {{"EMP_RAZAO", "RAZÃO SOCIAL"}, {"EMP_INSCRICAO", "INSCRIÇÃO ESTADUAL"},
                      {"EMP_CGC", "CNPJ"},           {"EMP_ENDERECO", "ENDEREÇO"},
                      {"EMP_NUMERO", "NÚMERO"},      {"EMP_BAIRRO", "BAIRRO"},
                      {"EMP_CIDADE", "CIDADE"},      {"EMP_ESTADO", "ESTADO"}};
  for (const auto& o : obrigatorios)
    if (Vazio(e.s(QString::fromLatin1(o.coluna))))
      erro(QStringLiteral("Campo ") + QString::fromUtf8(o.campo) +
           QStringLiteral(" do cadastro de empresa não preenchido por favor verifique!"));
  if (!Vazio(e.s("EMP_CIDADE"))) {
    const auto cid = cidade(e.s("EMP_CIDADE"), e.s("EMP_ESTADO"));
    // Either code is enough: the error comes when both the municipality code and the country code
    // are null. A city that is not found gives no line here.
    if (cid && cid->nulo("CID_CODMUNIBGE") && cid->nulo("CID_CODPAIS"))
      erro(QStringLiteral("Campo CÓD. IBGE do cadastro de cidade da empresa não preenchido por favor verifique!"));
  }
  if (!Vazio(e.s("EMP_ESTADO"))) {
    const auto est = estado(e.s("EMP_ESTADO"));
    if (est && Vazio(est->s("EST_CODUFIBGE")))
      erro(QStringLiteral("Campo CÓD. IBGE da tabela de Estados não preenchido por favor verifique!"));
  }
  // One series is required per run, chosen by the note type. Any type other than "NF" is held to
  // the NFC-e series.
  if (a_.TipoNota == u"NF" && Vazio(e.s("EMP_SERIENF")))
    erro(QStringLiteral("Campo SERIE da NF-e no cadastro de empresa não está preenchido. Por favor verifique!"));
  if (a_.TipoNota != u"NF" && Vazio(e.s("EMP_SERIENFCE")))
    erro(QStringLiteral("Campo SERIE da NFC-e no cadastro de empresa não está preenchido. Por favor verifique!"));
}

void GeradorTXT::validaCliente(const Linha& nota) {
  const QString codigo = nota.s("NF_CLIENTE");
  // A blank code skips the lookup and leaves no customer. ValidaCabecalho has already reported the
  // blank, so the "not found" error below is kept for codes that are filled but unknown.
  const auto cli = Vazio(codigo) ? std::nullopt : cliente(codigo);
  // A positive SUFRAMA discount makes the sale an exempt one, which needs the customer's SUFRAMA
  // registration and CFOP 6109 or 6110. Both rules are tested independently, so one invoice can
  // get both errors.
  if (positivo(nota, "NF_DESCSUFRAMA") && cli) {
    if (Vazio(cli->s("CLI_SUFRAMA")))
      erro(
          QStringLiteral("Rejeição: Inscrição SUFRAMA deve ser informada no cadastro do cliente em venda com "
                         "isenção para ZFM (NT 2011/004)"));
    const QString cfop = nota.s("NF_NATUREZA").trimmed();
    if (cfop != u"6109" && cfop != u"6110")
      erro(QStringLiteral("Rejeição:  O CFOP de operação isenta para ZFM deve ser 6109 ou 6110 (NT 2011/004)"));
  }
  if (!Vazio(codigo) && !cli)
    erro(QStringLiteral("CLIENTE da nota fiscal não encontrado no cadastro de clientes por favor verifique!"));
  // The checks below read the customer's row, so without one they cannot run. Problems in the
  // invoice's own name or address fields then stay unreported until the customer is found.
  if (!cli) return;
  const bool exterior = cli->s("CLI_ESTADO").trimmed() == u"EX";
  const bool nfce = a_.TipoNota == u"NC";
  if (Vazio(nota.s("NF_CLIRAZAO")))
    erro(QStringLiteral("NOME/RAZÃO SOCIAL do cliente não encontrado na nota fiscal por favor verifique!"));
  // The tax number is required for a domestic recipient of an NF-e. Recipients abroad and NFC-e
  // buyers may go without it.
  if (!exterior && !nfce && Vazio(nota.s("NF_CLICGC")))
    erro(QStringLiteral("CNPJ/CPF do cliente não encontrado na nota fiscal por favor verifique!"));
  if (exterior && !nfce && !Vazio(nota.s("NF_CLIIE")))
    erro(
        QStringLiteral("Informada a IE do destinatário para operação com destinatário no Exterior. Por favor "
                       "verifique!"));
  // An NF-e to a recipient abroad may carry no state registration at all, as tested above. On an
  // NFC-e the same field may hold a passport or other foreign document, so its characters are
  // checked instead.
  if (exterior && nfce && !Vazio(nota.s("NF_CLIIE")) && !ValidaCaracteresIEExterior(nota.s("NF_CLIIE").trimmed()))
    erro(QStringLiteral(
        "O IE do destinatário está informado com caracteres inválidos para operação para o Exterior. No campo IE do "
        "cliente para operação com o exterior ou para comprador estrangeiro, informar o número do passaporte ou "
        "outro documento legal para identificar a pessoa estrangeira. (campo aceita valor nulo, numeros, letras "
        "maiúsculas e minúsculas e o conjunto de caracteres a seguir [:.+-/()]). Por favor verifique!"));
  const QString indicador = cli->s("CLI_INDIEDEST").trimmed();
  // An indicator of "0" counts as not informed, just like a blank. The case goes out as an alert
  // and not as an error, since the text speaks of a possible failure at transmission.
  if (a_.TipoNota == u"NF" && cli->s("CLI_TIPOCGCCPF").trimmed() == u"J" && (indicador.isEmpty() || indicador == u"0"))
    alerta(QStringLiteral(
        "Indicador da IE do Destinatário não informado para o cliente. A falta de preenchimento poderá acarregar "
        "erro na transmissão da NFe. Para corrigir entre em Cadastro--> Cliente--> Consulte o cliente --> Paleta "
        "Parâmetros--> Campo: [Ind. IE. Dest]. Após isso tente transmitir a NFe novamente."));
  if (Vazio(nota.s("NF_CLIENDERECO")))
    erro(QStringLiteral("ENDEREÇO do cliente não encontrado na nota fiscal por favor verifique!"));
  // A blank number in the customer's register is accepted when the invoice names an address code
  // in NF_CODENDERECO.
  if (Vazio(cli->s("CLI_NUMERO")) && Vazio(nota.s("NF_CODENDERECO")))
    erro(QStringLiteral("NÚMERO do endereço do cliente não encontrado no cadastro de clientes por favor verifique!"));
  validaEnderecoDestinatario(nota, QStringLiteral("cliente"));
  // The state comes from the customer's register and not from NF_CLIUF, so the register decides
  // whether the domestic or the foreign phone rule applies.
  validaTelefone(nota, cli->s("CLI_ESTADO").trimmed());
}

void GeradorTXT::validaFornecedor(const Linha& nota) {
  const QString codigo = nota.s("NF_CLIENTE");
  // Same pattern as for customers: a blank code gives no supplier and no second error, an unknown
  // code gives an error, and both end the supplier checks.
  const auto forn = Vazio(codigo) ? std::nullopt : fornecedor(codigo);
  if (!Vazio(codigo) && !forn)
    erro(QStringLiteral("FORNCEDOR da nota fiscal não encontrado no cadastro de forncedor por favor verifique!"));
  if (!forn) return;
  const bool exterior = forn->s("FOR_ESTADO").trimmed() == u"EX";
  if (Vazio(nota.s("NF_CLIRAZAO")))
    erro(QStringLiteral("NOME/RAZÃO SOCIAL do forncedor não encontrado na nota fiscal por favor verifique!"));
  // A tax number of 14 characters, the length of an unpunctuated CNPJ, marks the supplier as a
  // company. The customer check reads a person-type column for this instead.
  if (a_.TipoNota == u"NF" && forn->s("FOR_CGC").size() == 14 && Vazio(forn->s("FOR_INDIEDEST")))
    alerta(QStringLiteral(
        "Indicador da IE do Destinatário não informado para o fornecedor. A falta de preenchimento poderá acarregar "
        "erro na transmissão da NFe. Para corrigir entre em Cadastro--> Fornecedor--> Consulte o Fornecedor --> "
        "Paleta Fornecedores--> Campo: [Ind. IE. Dest]. Após isso tente transmitir a NFe novamente."));
  // Unlike the customer check, this one makes no exception for an NFC-e: a domestic supplier needs
  // the tax number under either note type.
  if (!exterior && Vazio(nota.s("NF_CLICGC")))
    erro(QStringLiteral("CNPJ/CPF do forncedor não encontrado na nota fiscal por favor verifique!"));
  if (exterior && !Vazio(nota.s("NF_CLIIE")))
    erro(
        QStringLiteral("Informada a IE do destinatário para operação com destinatário no Exterior. Por favor "
                       "verifique!"));
  if (Vazio(nota.s("NF_CLIENDERECO")))
    erro(QStringLiteral("ENDEREÇO do forncedor não encontrado na nota fiscal por favor verifique!"));
  // The number must be in the supplier's register; no address code on the invoice replaces it, as
  // it can for a customer.
  if (Vazio(forn->s("FOR_NUMERO")))
    erro(
        QStringLiteral("NÚMERO do endereço do forncedor não encontrado no cadastro de forncedor por favor verifique!"));
  validaEnderecoDestinatario(nota, QStringLiteral("forncedor"));
  validaTelefone(nota, forn->s("FOR_ESTADO").trimmed());
}

// District, city and state of the recipient's address on the invoice; `quem` names the recipient in the lines.
void GeradorTXT::validaEnderecoDestinatario(const Linha& nota, const QString& quem) {
  if (Vazio(nota.s("NF_CLIBAIRRO")))
    erro(QStringLiteral("BAIRRO do ") + quem + QStringLiteral(" não encontrado na nota fiscal por favor verifique!"));
  if (Vazio(nota.s("NF_CLICIDADE"))) {
    erro(QStringLiteral("CIDADE do ") + quem + QStringLiteral(" não encontrado na nota fiscal por favor verifique!"));
  } else if (estado(nota.s("NF_CLIUF"))) {
    // The city is searched together with its state, so the search waits until the state itself is
    // known. Otherwise a wrong state would also be reported as a wrong city.
    const auto cid = cidade(nota.s("NF_CLICIDADE"), nota.s("NF_CLIUF"));
    if (!cid)
      erro(QStringLiteral("CIDADE do ") + quem +
           QStringLiteral(" não encontrado no cadastro de cidades por favor verifique!"));
    else if (cid->nulo("CID_CODMUNIBGE") && cid->nulo("CID_CODPAIS"))
      erro(QStringLiteral("Campo CÓD. IBGE do cadastro de cidade do ") + quem +
           QStringLiteral(" não preenchido por favor verifique!"));
  }
  // Tested apart from the city chain, so an invoice without city and state gets both errors.
  if (Vazio(nota.s("NF_CLIUF"))) erro(QStringLiteral("ESTADO(UF) não encontrado na nota fiscal por favor verifique!"));
}

// The parameter `estado` hides the lookup method of the same name inside this function.
void GeradorTXT::validaTelefone(const Linha& nota, const QString& estado) {
  const QString t = nota.s("NF_CLITELEFONE");
  if (estado != u"EX") {
    if (SomenteNumeros(t.mid(1, 10).trimmed()).isEmpty())
      erro(QStringLiteral("TELEFONE não encontrado na nota fiscal por favor verifique!"));
    // The first ten characters must all be digits: "1134567890" passes, while "11345678" yields
    // eight and is reported. A blank phone gets the error above and not this one.
    if (!Vazio(t.mid(1, 10)) && SomenteNumeros(t.left(10).trimmed()).size() < 10)
      erro(QStringLiteral("TELEFONE não preenchido corretamente na nota fiscal por favor verifique!"));
  } else if (!Vazio(t) && t.size() < 10) {
    // Abroad the phone is optional, but once given it needs at least ten characters of whatever
    // kind, since foreign formats vary.
    erro(
        QStringLiteral("Telefone informado para operação com destinatário no Exterior, mas a quantidade de digitos "
                       "do telefone está irregular. Por favor verifique!"));
  }
}

void GeradorTXT::validaCfop(const Linha& nota) {
  const QString cfop = nota.s("NF_NATUREZA");
  const QString servico = nota.s("NF_NATUREZASERVICO");
  // Either a goods CFOP or a service CFOP satisfies this check; an invoice may carry both.
  if (Vazio(cfop) && Vazio(servico))
    erro(QStringLiteral("Campo CFOP da nota fiscal não preenchido por favor verifique!"));
  // An export is an exit (operation "1") to state "EX" on a note that is not an NFC-e. It must
  // name both the state and the place where the goods leave the country.
  const bool exportacao =
      nota.s("NF_CLIUF").trimmed() == u"EX" && a_.TipoOperacao == u"1" && nota.s("NF_TIPO").trimmed() != u"NC";
  if (exportacao && Vazio(nota.s("NF_UFSAIDAPAIS")))
    erro(QStringLiteral("Sigla da UF de Embarque ou de transposição de fronteira não informado por favor verifique!"));
  if (exportacao && Vazio(nota.s("NF_XLOCEXPORTA")))
    erro(
        QStringLiteral("Descrição do Local de Embarque ou de transposição de fronteira não informado por favor "
                       "verifique!"));
  // Stays empty for a blank or unknown CFOP. The tests below that read the row therefore ask for
  // `nat` first.
  const auto nat = Vazio(cfop) ? std::nullopt : natureza(cfop);
  if (!Vazio(cfop) && !nat)
    erro(QStringLiteral("Campo CFOP :") + cfop +
         QStringLiteral(" da nota fiscal não está cadastrada no sistema por favor verifique!"));
  // This test and its mirror below compare exact letters, so a CFOP registered without an
  // operation passes both and is reported further down as incomplete.
  if (nat && nat->s("NAT_OPERACAO") == u"E" && a_.TipoOperacao == u"1")
    erro(QStringLiteral("Campo CFOP :") + cfop +
         QStringLiteral(" da nota fiscal está cadastrada como operação de Entrada. Essa nota está sendo emitida com "
                        "operação de Saída"));
  if (nat && nat->s("NAT_OPERACAO") == u"S" && a_.TipoOperacao == u"0")
    erro(QStringLiteral("Campo CFOP :") + cfop +
         QStringLiteral(" da nota fiscal está cadastrada como operação de Saída. Essa nota está sendo emitida com "
                        "operação de Entrada"));
  const QString devolucaoCfop = nat ? nat->s("NAT_HABILITADEVOLMERC") : QString();
  // Two opposite mismatches. An invoice marked as a return whose CFOP is not enabled for returns
  // gets an alert. A CFOP that is enabled needs at least one referenced document in NFISCALREF,
  // whether or not the invoice is marked, and gets an error without it. The query runs in this
  // second case alone, because the conditions before it must hold first.
  if (nota.s("NF_DEVOLUCAO").trimmed() == u"True" && nat && (devolucaoCfop == u"False" || Vazio(devolucaoCfop))) {
    alerta(QStringLiteral("ALERTA! Campo CFOP :") + cfop +
           QStringLiteral(" relacionado a nota fiscal não está cadastrada no sistema como devolução!") +
           QStringLiteral(" Caso a CFOP não seja de devolução poderá ocasionar uma possível falha no envio da Nota "
                          "Fiscal"));
  } else if (nat && devolucaoCfop == u"True" &&
             c_.select(
                   QStringLiteral("SELECT * FROM NFISCALREF WHERE NFR_EMPRESA=:EMPRESA AND NFR_NUMERO=:NUMERO "
                                  "AND NFR_TIPO=:TIPO"),
                   {{"EMPRESA", nota.s("NF_EMPRESA")}, {"NUMERO", nota.s("NF_NUMERO")}, {"TIPO", nota.s("NF_TIPO")}})
                 .rows.isEmpty()) {
    erro(QStringLiteral("NF de devolução de mercadoria não possui documento fiscal referenciado"));
  }
  const auto natServico = Vazio(servico) ? std::nullopt : natureza(servico);
  if (!Vazio(servico) && !natServico)
    erro(QStringLiteral("ALERTA!! Campo CFOP :") + servico +
         QStringLiteral(" da nota fiscal não está cadastrada no sistema por favor verifique!"));
  if (nat && Vazio(nat->s("NAT_OPERACAO")))
    erro(QStringLiteral("Campo NATUREZA DA OPERAÇÃO não informado no cadastro da CFOP:") + cfop +
         QStringLiteral("  por favor verifique!"));
  if (natServico && Vazio(natServico->s("NAT_OPERACAO")))
    erro(QStringLiteral("Campo NATUREZA DA OPERAÇÃO não informado no cadastro da CFOP:") + servico +
         QStringLiteral("  por favor verifique!"));
  // Applies to domestic recipients; for state "EX" the field may hold a longer foreign document.
  if (nota.s("NF_CLIUF").trimmed() != u"EX" && nota.s("NF_CLIIE").size() > 14)
    erro(QStringLiteral("Campo IE do cliente da nota fiscal incorreto por favor verifique!"));
}

}  // namespace nfevendrino
