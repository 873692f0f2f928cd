// The checks of an invoice's items (taxation rule, CFOP, fuel and return data, product data, ICMS base
// modality, IPI, PIS and COFINS, services, fiscal classification, NFC-e rules, zero or negative items), then
// the NFC-e's payment forms, the carrier and the date of exit.
#include "nfevendrino/cargatributaria.h"
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/textotxt.h"
#include "nfevendrino/utilitarios.h"
#include "platform/core/clock.h"
#include "shared/contexto.h"

namespace nfevendrino {

namespace {

// Exact comparison, so blanks around the value make it fail; callers trim or cut the text
// beforehand.
bool um(const QString& valor, std::initializer_list<const char*> lista) {
  for (const char* v : lista)
    if (valor == QString::fromLatin1(v)) return true;
  return false;
}

// A one-digit code stored as a number is the two-digit situation ("2" is "02").
QString situacao2(const QString& texto) {
  // An empty text stays empty, which lets callers still recognise a situation that was not
  // informed.
  const QString t = texto.trimmed();
  return t.size() == 1 ? u'0' + t : t;
}

// "5102" as "5.102".
QString cfopFormatado(const QString& cfop) {
  return cfop.left(1) + u'.' + cfop.mid(1, 3);
}

}  // namespace

// Runs the barcode pass over the items first, then the checks of each item, and last the checks
// that belong to the invoice as a whole. An absent company is passed on as an empty row.
void GeradorTXT::ValidaItens(const Linha& nota) {
  const auto emp = empresa();
  const vd::ResultSet itens = itensDaNota(nota.s("NF_NUMERO"));
  // The barcode pass writes its lines straight into Merros and returns how many codes failed, so
  // its count has to be added to the total here.
  QtdeErros += ValidaCodigosBarrasItens();
  // Shared by reference across the loop: any item with an unaccepted CFOP sets it, and the list of
  // valid codes is then shown once instead of after each item.
  bool cfopNFCeInvalida = false;
  for (int i = 0; i < itens.rows.size(); ++i) validaItem(nota, Linha(itens, i), emp ? *emp : Linha(), cfopNFCeInvalida);
  const bool nfce = a_.TipoNota == u"NC";
  if (nfce && cfopNFCeInvalida)
    erro(
        QStringLiteral("Utilizar as seguintes CFOP para operação de NFC-e.: [5.101, 5.102, 5.103, 5.104, 5.115, "
                       "5.405, 5.667, 5.933]."));
  if (nfce) validaPagamentosNFCe();
  validaTransporte(nota);
}

// Settles where the item's tax data comes from (rule, own data or product) and hands that choice
// to the specialised checks, so that they judge the same source. Most checks need the product's
// row; the NFC-e and quantity checks at the end run without it.
void GeradorTXT::validaItem(const Linha& nota, const Linha& item, const Linha& empresa, bool& cfopNFCeInvalida) {
  const QString produtoItem = item.s("NFI_PRODUTO");
  // Tells whether the item has its own NF-e tax data, which outranks the product's. Other
  // databases than Firebird are not queried. The helpers receive just this flag and read the row
  // again when they need its values.
  const bool proprios = tipoBanco_ == funcoes::kBancoFirebird &&
                        retornaNFItensDadosNFe(c_, true,
                                               {item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"), item.s("NFI_TIPO"),
                                                item.v("NFI_SEQI").toInt(), produtoItem})
                            .has_value();
  const bool porRegra = UsaTributacaoES(c_, tipoBanco_);
  TES tes;
  const QString regra = QStringLiteral("Tipo de Entrada e Saída: ") + item.s("NFI_IDTIPOES") + QStringLiteral(" - ");
  if (porRegra) {
    // The invoice's rule id is offered first, and the item's own note type is passed so that
    // another note with the same number is not read instead.
    tes = RetornaTES(c_, 1, a_.Empresa, tipoBanco_, item.s("NFI_CODIGO"), produtoItem, nota.s("NF_IDTIPOES"),
                     item.s("NFI_TIPO"));
    // When no rule was resolved, Tipo keeps its empty initial value and neither direction error
    // appears. Here any operation other than "1" counts as an entry.
    if (a_.TipoOperacao == u"1" && tes.Tipo == u"E")
      erro(regra + tes.Descricao +
           QStringLiteral(" está cadastrada como Entrada, mas a operação dessa Nota Fiscal Eletrônica está como "
                          "Saída. Por favor verifique!"));
    if (a_.TipoOperacao != u"1" && tes.Tipo == u"S")
      erro(regra + tes.Descricao +
           QStringLiteral(" está cadastrada como Saída, mas a operação dessa Nota Fiscal Eletrônica está como "
                          "Entrada. Por favor verifique!"));
    // Under rules the framework code comes from the rule or its exception. Without rules
    // validaProdutoItem gives the matching alert from the product's register.
    if (tes.CEnqIPI.isEmpty() && item.d("NFI_ALIQUOTAIPI") > 0)
      alerta(
          QStringLiteral("Campo IPI - Código de Enquadramento Legal, não informardo no cadastro de TES ou Exceção "
                         "Fiscal. Por padrão será informado 999 - Tributação normal IPI; Outros. Por favor "
                         "verifique!"));
  }
  const QString cfop = item.s("NFI_NATUREZAOPERACAO");
  // Empty for a blank or unknown CFOP; the ANP and direction checks below are then skipped.
  const auto natItem = Vazio(cfop) ? std::nullopt : natureza(cfop);
  if (!Vazio(cfop) && !natItem)
    erro(QStringLiteral("O campo CFOP :") + cfop + QStringLiteral(" informado no produto: ") + produtoItem +
         QStringLiteral(" não está cadastrado no sistema. Por favor verifique!"));
  // `this->` is needed because the local variable takes the name of the lookup method and would
  // otherwise refer to itself. An unregistered product skips the whole block below.
  const auto produto = this->produto(produtoItem);
  if (produto) {
    // A CFOP enabled for ANP data requires an ANP code on the product. The natural gas percentage
    // is looked at for code 210203001 alone, and a zero there gives an alert. An ANP code without
    // a PRODUTOSANP row gives no line.
    if (natItem && natItem->s("NAT_TRATAANP") == u"S") {
      const QString anp = produto->s("PRO_CODIGOANP");
      if (Vazio(anp)) {
        erro(QStringLiteral("Campo CFOP :") + cfop +
             QStringLiteral(" relacionado a nota fiscal está habilitado para Tratar ANP, mas produto: ") + produtoItem +
             QStringLiteral(" está sem essa relação!"));
      } else if (const auto gn =
                     umaLinha(c_, QStringLiteral("SELECT PROANP_PMIXGN FROM PRODUTOSANP WHERE PROANP_CODIGO = :C"),
                              {{"C", anp}});
                 gn && anp == u"210203001" && gn->d("PROANP_PMIXGN") == 0) {
        alerta(QStringLiteral("ALERTA! Campo % de Gás Natural não informado no cadastro do produto : ") + produtoItem +
               QStringLiteral(" por favor verifique!"));
      }
    }
    const auto natNota = natureza(nota.s("NF_NATUREZA"));
    // Either the invoice's own mark or its header CFOP makes the item part of a return. The item's
    // CFOP is not asked.
    const bool devolucao =
        nota.s("NF_DEVOLUCAO").trimmed() == u"True" || (natNota && natNota->s("NAT_HABILITADEVOLMERC") == u"True");
    // A returned item with an IPI rate must state the quantity of the original note and the
    // additional data. With a rate of 0 neither is required.
    if (devolucao && item.d("NFI_ALIQUOTAIPI") != 0) {
      if (item.d("NFI_QTDEORIGNALDEVOL") == 0)
        erro(QStringLiteral("QUANTIDADE DO ITEM DA NOTA ORIGINAL não está informado para este produto: ") +
             produtoItem + QStringLiteral(" por favor verifique!"));
      if (Vazio(item.s("NFI_DADOSADICIONAIS")))
        erro(QStringLiteral("DADOS ADICIONAIS DO ITEM não está informado para este produto: ") + produtoItem +
             QStringLiteral(" por favor verifique!"));
    }
    // The order of these three calls is the order of their lines in the report.
    validaProdutoItem(nota, item, *produto, empresa, porRegra, tes, proprios);
    validaIPIItem(nota, item, *produto, porRegra, tes, proprios);
    validaPISCOFINSItem(item, *produto, porRegra, tes, proprios);
    if (parametroSim("4.18.307") && Vazio(produto->s("PRO_CODIGOFABRICA")))
      erro(QStringLiteral("Parâmetro: 4.18.307 - INFORMAR CODIGO FABRICA NA NFE, habilitado! Código de fabrica não "
                          "informado para este produto: ") +
           produtoItem + QStringLiteral(" por favor verifique!"));
    // Services need two more product fields than goods: the service code and the ISSQN situation.
    if (item.s("NFI_PRODUTOSERVICO") == u"S") {
      if (Vazio(produto->s("PRO_CODSERVICO")))
        erro(QStringLiteral("CÓDIGO DO SERVIÇO não informada para este produto: ") + produtoItem +
             QStringLiteral(" por favor verifique!"));
      if (Vazio(produto->s("PRO_ISSQNSITTRIB")))
        erro(QStringLiteral("Sit. Trib do ISSQN não informada para este produto: ") + produtoItem +
             QStringLiteral(" por favor verifique em Cadastro> Produto> Acabado> Paleta Dados NFe!"));
    }
    // The three tests form a chain in which the first failure speaks alone: a blank code and an
    // unregistered code are errors, while an NCM without approximate tax data is an alert. `cf`
    // stays in scope through the chain and is known to be filled when the last test reads it.
    const QString clasfis = item.s("NFI_CLASFIS");
    if (Vazio(clasfis)) {
      erro(QStringLiteral("Classificação Fiscal não informada para este produto: ") + produtoItem +
           QStringLiteral(" por favor verifique em Cadastro> Produto> Acabado> Paleta Tabelas campo Clas. Fiscal!"));
    } else if (const auto cf = umaLinha(c_, QStringLiteral("SELECT CFIS_NUMERO FROM CLASFIS WHERE CFIS_CODIGO = :C"),
                                        {{"C", clasfis}});
               !cf) {
      erro(QStringLiteral("Classificação Fiscal de código \"") + clasfis +
           QStringLiteral("\", informada para este produto: ") + produtoItem +
           QStringLiteral(" não está cadastrada. Por favor verifique em Cadastro> Produto> Acabado> Paleta Tabelas "
                          "campo Clas. Fiscal!"));
    } else if (!umaLinha(c_, QStringLiteral("SELECT NCM_CODIGO FROM NCMIMPOSTOMETRO WHERE NCM_CODIGO = :N"),
                         {{"N", cf->s("CFIS_NUMERO").trimmed()}})) {
      alerta(QStringLiteral("ALERTA!! A Chave e a Fonte IBPT não foi encontrada para o NCM: ") + cf->s("CFIS_NUMERO") +
             QStringLiteral(" .Portante não será gerado os Valores Aprox. dos tributos para este item, mas a nota será "
                            "gerada corretamente!"));
    }
    if (natItem) {
      const QString inicio = QStringLiteral("Campo CFOP :") + cfopFormatado(cfop) + QStringLiteral(" do Produto: ") +
                             produtoItem + QStringLiteral(" - ") + item.s("NFI_DESCRICAO");
      const QString operacao = natItem->s("NAT_OPERACAO");
      // Repeats the header's direction check with the item's own CFOP, since items may use a
      // different one. Entry is here the exact value "0", unlike in the rule check above.
      if (operacao == u"E" && a_.TipoOperacao == u"1")
        erro(inicio + QStringLiteral(" da nota fiscal está cadastrada como operação de Entrada. Essa nota está sendo "
                                     "emitida com operação de Saída"));
      if (operacao == u"S" && a_.TipoOperacao == u"0")
        erro(inicio + QStringLiteral(" da nota fiscal está cadastrada como operação de Saída. Essa nota está sendo "
                                     "emitida com operação de Entrada"));
    }
  }
  // Stands outside the product block because it reads the item and the company, not the product's
  // row.
  if (a_.TipoNota == u"NC") validaNFCeItem(item, empresa, cfopNFCeInvalida);
  // Quantities or totals of zero or less are tolerated as soon as one of the two parameters is not
  // set to no. With both at no, quantity 0 is reported as a quantity problem and quantity 2 with
  // total 0 as a total problem; quantity is named when both are wrong.
  if (parametroNao("4.18.154") && parametroNao("4.18.466") &&
      (item.d("NFI_QTDE") <= 0 || item.d("NFI_VLRTOTAL") <= 0)) {
    const QString qual = item.d("NFI_QTDE") <= 0 ? QStringLiteral("Campo Quantidade do Produto: ")
                                                 : QStringLiteral("Campo Valor Total do Produto: ");
    info(qual + produtoItem + QStringLiteral(" - ") + item.s("NFI_DESCRICAO") +
         QStringLiteral(" está com seu valor negativo."));
    info(QStringLiteral("Para corrigir exclua o item negativo ou ative o(s) parâmetro(s): "));
    info(QStringLiteral("4.18.154 - TRATA DEVOLUÇÃO COMO DESCONTO NA NF = Sim ou "));
    // The explanation takes several info lines, and this last one goes through `erro`, so the
    // whole block is a single error.
    erro(
        QStringLiteral("4.18.466 - AGREGA ÍTENS NA NF CLIENTE MARCAR/PEDIDO DE VENDAS E EXCLUI ITEM COM QUANTIDADE "
                       "ZERO = Sim"));
  }
}

void GeradorTXT::validaProdutoItem(const Linha& nota, const Linha& item, const Linha& produto, const Linha& empresa,
                                   bool porRegra, const TES& tes, bool proprios) {
  const QString p = item.s("NFI_PRODUTO");
  const QString fim = QStringLiteral(" por favor verifique!");
  // Reports a blank item column by its text, followed by the product code and the common ending.
  auto faltando = [&](const char* coluna, const QString& texto) {
    if (Vazio(item.s(QString::fromLatin1(coluna)))) erro(texto + p + fim);
  };
  faltando("NFI_CODIGOBARRA", QStringLiteral("CÓDIGO DE BARRAS não informado para este produto: "));
  bool numero = false;
  // The conversion is used just to see whether the code is numeric. An empty text fails it too, so
  // an item without barcode gets both this error and the one above. The check digit is tested
  // elsewhere, in ValidaCodigosBarrasItens.
  item.s("NFI_CODIGOBARRA").trimmed().toULongLong(&numero);
  if (!numero)
    erro(QStringLiteral("CÓDIGO DE BARRAS inválido para este produto: ") + p +
         QStringLiteral(", este código deve conter apenas números, por favor verifique!"));
  faltando("NFI_DESCRICAO", QStringLiteral("DESCRIÇÃO não informado para este produto: "));
  // Skipped under rules, where validaItem has already judged the rule's own framework code.
  if (!porRegra && item.d("NFI_ALIQUOTAIPI") > 0 && Vazio(produto.s("PRO_IPICENQ")))
    alerta(
        QStringLiteral("Campo IPI - Código de Enquadramento Legal, não informardo no cadastro de Produto, paleta --> "
                       "Dados NFe. Por padrão será informado 999 - Tributação normal IPI; Outros. Por favor "
                       "verifique!"));
  // The wording depends on whether customer and company are in the same state, so both rows are
  // needed. Without either of them a blank CFOP gives no line here.
  if (const auto cli = Vazio(nota.s("NF_CLIENTE")) ? std::nullopt : cliente(nota.s("NF_CLIENTE"));
      cli && !empresa.s("EMP_CODIGO").isEmpty() && Vazio(item.s("NFI_NATUREZAOPERACAO")))
    erro((cli->s("CLI_ESTADO") == empresa.s("EMP_ESTADO")
              ? QStringLiteral("NATUREZA OPERAÇÃO(CFOP) não informado para este produto: ")
              : QStringLiteral("NATUREZA OPERAÇÃO(CFOP) FORA DO ESTADO não informado para este produto: ")) +
         p + fim);
  faltando("NFI_UNIDADE", QStringLiteral("UNIDADE COMERCIAL não informado para este produto: "));
  faltando("NFI_VLRUNIT", QStringLiteral("VALOR UNITÁRIO não informado para este produto: "));
  faltando("NFI_VLRTOTAL", QStringLiteral("VALOR TOTAL não informado para este produto: "));
  const QString situacao = item.s("NFI_SITUACAO");
  if (Vazio(situacao)) {
    erro(QStringLiteral("SITUAÇÃO TRIBUTÁRIA não informada para este produto: ") + p + fim);
  } else {
    // The origin digit plus at least two digits of situation make three characters. A short text
    // is also looked up in SITTRIB, so it can be reported as both incorrect and unregistered.
    if (situacao.size() < 3) erro(QStringLiteral("SITUAÇÃO TRIBUTÁRIA incorreta para este produto: ") + p + fim);
    if (!umaLinha(c_, QStringLiteral("SELECT STRI_CODIGO FROM SITTRIB WHERE STRI_CODIGO = :C"), {{"C", situacao}}))
      erro(QStringLiteral("SITUAÇÃO TRIBUTÁRIA: ") + situacao +
           QStringLiteral("não cadastrada em Tabelas -> Sit. Tributária por favor verifique!"));
  }

  // The ICMS base modality the situation needs, by the company's regime.
  QString modalidade, modalidadeST;
  // Under rules both texts stay empty and are not used, as the checks below read the modality from
  // `tes`.
  if (!porRegra) {
    const auto dados = proprios ? retornaNFItensDadosNFe(c_, true,
                                                         {item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"),
                                                          item.s("NFI_TIPO"), item.v("NFI_SEQI").toInt(), p})
                                : std::nullopt;
    // Own data stores a numeric key that generic table 1 turns into text (table 2 for
    // substitution); the product stores the text itself. Once own data exists it decides alone: an
    // empty result does not fall back to the product.
    modalidade =
        dados ? RetornaTabGenericaI(c_, 1, dados->modBCICMS.toInt()).trimmed() : produto.s("PRO_MODBCICMS").trimmed();
    modalidadeST = dados ? RetornaTabGenericaI(c_, 2, dados->modBCICMSST.toInt()).trimmed()
                         : produto.s("PRO_MODBCICMSST").trimmed();
  }
  const QString regra = QStringLiteral("Tipo de Entrada e Saída: ") + item.s("NFI_IDTIPOES") + QStringLiteral(" - ") +
                        tes.Descricao + QStringLiteral(", relacionada ao produto: ");
  // Both readings skip the origin digit. "060" gives CST "60", and "0202" gives CSOSN "202" but
  // also the misleading CST "20", so the company's regime must choose which of the two is used.
  const QString cst = situacao.mid(1, 2), csosn = situacao.mid(1, 3);
  // Keeps a blank situation, already reported above, from causing further errors.
  const bool temSituacao = !Vazio(situacao);
  // A company whose EMP_CRT is "1" is read by CSOSN in the other branch; any other value is read
  // by CST here.
  if (empresa.s("EMP_CRT") != u"1") {
    // The two lists have no code in common, so of the four modality errors below at most one is
    // given per item. Example: "010" is CST 10 and needs the substitution modality, not the plain
    // one.
    const bool proprio = um(cst, {"00", "20", "51"}), st = um(cst, {"10", "30", "70", "90"});
    const QString icms = QStringLiteral("MODALIDADE DE DETER. DA BC DO ICMS incorreta ");
    const QString icmsST = QStringLiteral("MODALIDADE DE DETER. DA BC DO ICMS ST incorreta ");
    if (temSituacao && porRegra && proprio && Vazio(tes.ModBCICMS))
      erro(icms + QStringLiteral("no cadastro de ") + regra + p + fim);
    if (temSituacao && porRegra && st && Vazio(tes.ModBCICMSST))
      erro(icmsST + QStringLiteral("no cadastro de ") + regra + p + fim);
    if (temSituacao && !porRegra && proprio && modalidade.isEmpty())
      erro(icms + QStringLiteral("para o produto: ") + p + fim);
    if (temSituacao && !porRegra && st && modalidadeST.isEmpty())
      erro(icmsST + QStringLiteral("para o produto: ") + p + fim);
    // The base reduction is read from the item itself, with or without rules. It must be filled
    // for these situations, but a zero is not tested here.
    if (um(cst, {"20", "51", "70", "90"}) && Vazio(item.s("NFI_REDBASECALCULO")))
      erro(QStringLiteral("RED. BASE CÁLCULO incorreta para este produto: ") + p + fim);
  } else if (temSituacao && um(csosn, {"201", "202"})) {
    // In this regime a modality is asked for CSOSN 201 and 202 alone, and it is the substitution
    // one.
    const QString icmsST = QStringLiteral("MODALIDADE DE DETER. DA BC DO ICMS ST incorreta ");
    if (porRegra && Vazio(tes.ModBCICMSST))
      erro(icmsST + QStringLiteral("no cadastro de ") + regra + produto.s("PRO_CODIGO") + fim);
    if (!porRegra && modalidadeST.isEmpty())
      erro(icmsST + QStringLiteral("para este produto: ") + produto.s("PRO_CODIGO") + fim);
  }

  // The CEST an NF-e's item under substitution needs from its classification. The situation is read as the
  // company's regime writes it: a Simples Nacional "0101" is CSOSN 101, no CST 10.
  const bool substituicao =
      empresa.s("EMP_CRT") != u"1" ? um(cst, {"10", "30", "70", "90"}) : um(csosn, {"201", "202", "900"});
  // The tests run from left to right, so the classification is queried only for an NF-e item under
  // substitution. The rule also depends on the environment and today's date: outside its validity
  // a blank CEST is accepted.
  if (temSituacao && substituicao && a_.TipoNota == u"NF" &&
      RetornaCEST(c_, item.s("NFI_CLASFIS"), RetornaNCM(c_, item.s("NFI_CLASFIS"))).isEmpty() &&
      VigenciaNT2015003(opcoes.producao, 2015003, vd::clock().now().date())) {
    info(QStringLiteral("CEST - Código Especificador da Substituição Tributária não informado na Classificação "
                        "Fiscal: ") +
         item.s("NFI_CLASFIS") + QStringLiteral(" relacionada ao produto: ") + produto.s("PRO_CODIGO") +
         QStringLiteral(". Entre no menu: Cadastro--> Tabelas--> Tabelas Genéricas--> Paleta Clas. Fiscal, localize "
                        "a classificação acima. Cadastrar a CEST correta."));
    erro(QStringLiteral("OBS: Caso não saiba qual a CEST correta entre em contato com sua contabilidade e peça o "
                        "código CEST do NCM: ") +
         RetornaNCM(c_, item.s("NFI_CLASFIS")));
  }
}

// Writes a framed block into Merros: a separator before the first bad code, one line per bad code,
// then the instructions and a closing separator. With no bad code nothing is written and 0 is
// returned.
int GeradorTXT::ValidaCodigosBarrasItens() {
  // Weighable goods get a code built at writing; fuel keeps the pump's. Items of a product that is not
  // registered are the other checks' concern.
  const QString separador(157, u'-');
  int invalidos = 0;
  for (const Linha& item : itensDoTipo()) {
    const auto pro = item.nulo("NFI_PRODUTO") ? std::nullopt : produto(item.s("NFI_PRODUTO"));
    // Only products marked "False" as weighable go on; an item without product code or with an
    // unregistered product leaves here as well.
    if (!pro || !IgualNoBanco(pro->s("PRO_PESAVEL"), u"False")) continue;
    if (produtoComBico(item.s("NFI_PRODUTO"))) continue;
    const QString codigo = item.s("NFI_CODIGOBARRA");
    // Passing the same code twice reduces the test to the digits and their check digit.
    // "7891234567895" passes because its weighted sum of 135 asks for a 5; ending in 4 it would be
    // reported.
    if (CodigoBarrasValido(codigo, codigo)) continue;
    // The counter is compared before it grows, so the opening separator is written once, ahead of
    // the first finding.
    if (invalidos++ == 0) Merros << QString() << separador;
    Merros << QStringLiteral("O CÓD. BARRAS (EAN) do Produto: ") + item.s("NFI_PRODUTO") + QStringLiteral(" - ") +
                  item.s("NFI_DESCRICAO") + QStringLiteral(" é INVÁLIDO! ---> ") + codigo;
  }
  if (invalidos > 0)
    Merros << QString()
           << QStringLiteral(
                  "Para corrigir o(s) produto(s) acima, entre no Cadastro do Produto, corrija o código de "
                  "barras e grave a alteração.")
           << (a_.TipoNota == u"NC"
                   ? QStringLiteral("Após isso entre no Retaguarda - Menu--> Operações--> Nota Fiscal--> Manutenção de "
                                    "Nota Fiscal--> Selecione o tipo: Nota Fiscal - Consulta de NFC-e. Consulte a NF "
                                    "desejada, exclua o Item da NF e o lance novamente.")
                   : QStringLiteral("Após isso entre no Retaguarda - Menu--> Operações--> Nota Fiscal--> Manutenção de "
                                    "Nota Fiscal--> Selecione o tipo: Nota Fiscal - Consultar Nota Fiscal pelo Número. "
                                    "Consulte a NF desejada, exclua o Item da NF e o lance novamente."))
           << separador;
  return invalidos;
}

// Checks the IPI situation of an item that has an IPI rate: it must exist, suit its framework code
// and be one that calculates IPI. The header's CFOP decides whether the exit or the entry
// situation is read.
void GeradorTXT::validaIPIItem(const Linha& nota, const Linha& item, const Linha& produto, bool porRegra,
                               const TES& tes, bool proprios) {
  if (item.d("NFI_ALIQUOTAIPI") == 0) return;
  auto natNota = natureza(nota.s("NF_NATUREZA"));
  // An invoice with services alone has no usable goods CFOP, so the service CFOP gives the
  // direction. If neither is registered, or the operation is not "S" or "E", there is no direction
  // and the checks end silently.
  if (!natNota) natNota = natureza(nota.s("NF_NATUREZASERVICO"));
  if (!natNota) return;
  const bool saida = natNota->s("NAT_OPERACAO") == u"S";
  if (!saida && natNota->s("NAT_OPERACAO") != u"E") return;
  const QString p = item.s("NFI_PRODUTO");
  const QString sentido = saida ? QStringLiteral("SAÍDA") : QStringLiteral("ENTRADA");
  QString cst, texto, codigo;
  if (porRegra) {
    // The raw text serves to see whether a situation was informed, the two-digit form to compare
    // it with the lists: a stored "0" becomes "00".
    texto = tes.CSTIPI.trimmed();
    cst = situacao2(texto);
    codigo = tes.CEnqIPI;
  } else {
    const auto dados = proprios ? retornaNFItensDadosNFe(c_, true,
                                                         {item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"),
                                                          item.s("NFI_TIPO"), item.v("NFI_SEQI").toInt(), p})
                                : std::nullopt;
    // Generic table 4 holds the exit situations and table 3 the entry ones. As with the modality,
    // existing own data is used even when it leads to an empty text.
    if (dados)
      texto =
          RetornaTabGenericaI(c_, saida ? 4 : 3, (saida ? dados->cstIPISaida : dados->cstIPIEntrada).toInt()).trimmed();
    else
      texto = produto.s(saida ? "PRO_STIPISAIDA" : "PRO_STIPIENTRADA").trimmed();
    // These texts begin with the two-digit code, so the first two characters are compared. The
    // framework code comes from the product even when the situation came from own data.
    cst = texto.left(2);
    codigo = produto.s("PRO_IPICENQ");
  }
  const QString regra =
      QStringLiteral("Tipo de Entrada e Saída: ") + item.s("NFI_IDTIPOES") + QStringLiteral(" - ") + tes.Descricao;
  const QString inicio = QStringLiteral("CÓD. SITUAÇÃO TRIBUTÁRIA IPI ") + sentido;
  // A missing situation gives this error alone, since an empty code matches none of the lists
  // tested afterwards. The framework range is skipped for entries under rules, for a blank code
  // and for the general code 999.
  if (texto.isEmpty()) {
    erro(inicio +
         (porRegra
              ? QStringLiteral(" não informada no cadastro de ") + regra + QStringLiteral(", relacionada ao produto: ")
              : QStringLiteral(" não informada para este produto: ")) +
         p + QStringLiteral(" por favor verifique!"));
  } else if ((saida || !porRegra) && !codigo.isEmpty() && codigo != u"999") {
    validaEnquadramento(codigo, cst, p);
  }
  // An item with a rate contradicts a situation that calculates no IPI. An exit at 5% with CST 53
  // is reported, while CST 50 or 99 is accepted.
  if (saida ? um(cst, {"51", "52", "53", "54", "55"}) : um(cst, {"01", "02", "03", "04", "05"})) {
    const QString relacionado = saida ? QStringLiteral(", relacionada ao  produto: ")  // two blanks, as shown
                                      : QStringLiteral(", relacionada ao produto: ");
    erro(inicio +
         (porRegra ? QStringLiteral(" informado no cadastro de ") + regra + relacionado
                   : QStringLiteral(" informado para o produto: ")) +
         p + QStringLiteral(" não tem calculo de IPI. Por favor verifique!"));
  }
}

// The IPI legal framework code must lie in the range of its situation's family.
void GeradorTXT::validaEnquadramento(const QString& codigo, const QString& cst, const QString& produto) {
  const QString inicio = QStringLiteral("Campo IPI - Código de Enquadramento Legal: ") + codigo +
                         QStringLiteral(", informado para este produto: ") + produto;
  bool ok = false;
  // Decimal conversion ignores leading zeros, so "001" is read as 1 and falls within the range 1
  // to 99.
  const int n = codigo.trimmed().toInt(&ok);
  if (!ok) {
    // A code that is no number is told as a finding; the validation goes on.
    erro(inicio + QStringLiteral(", não é um número. Por favor verifique!"));
    return;
  }
  // Each family joins the entry and the exit code of the same treatment, such as 02 and 52 for
  // exemption, with the lowest and highest framework code it allows, both included.
  const struct {
    std::initializer_list<const char*> csts;
    int de, ate;
    const char* fim;
  } familias[] = {
      {{"02", "52"},
       301,
       399,
       ", está com CST de Isenção e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (301, 399)."},
      {{"04", "54"},
       1,
       99,
       ", está com CST de Imunidade e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (001, 099)."},
      {{"05", "55"},
       101,
       199,
       ", está com CST de Suspensão e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (101, 199)."},
      {{"00", "50"},
       601,
       999,
       ", está com CST Tributada e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (601, 999)."},
      {{"01", "51"},
       601,
       999,
       ", está com CST Tributada com Alíquota Zero e Código de Enquadramento incompatível (CST - IPI). Faixa válida: "
       "(601, 999)."},
      {{"03", "53"},
       601,
       999,
       ", está com CST Não Tributada e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (601, 999)."},
      {{"49", "99"},
       601,
       999,
       ", está com CST Outras Operações e Código de Enquadramento incompatível (CST - IPI). Faixa válida: (601, "
       "999)."},
  };
  // No situation stands in two families, so the first match settles the question. CST 52 with code
  // 320 passes and with 450 is reported against 301 to 399. A situation outside the table gives no
  // finding.
  for (const auto& f : familias)
    if (um(cst, f.csts)) {
      if (n < f.de || n > f.ate) erro((inicio + QString::fromUtf8(f.fim)).trimmed());
      return;
    }
}

// Requires a PIS and a COFINS situation. Under rules it asks the rule alone and returns; otherwise
// it searches the own data or the product and then the item's CFOP.
void GeradorTXT::validaPISCOFINSItem(const Linha& item, const Linha& produto, bool porRegra, const TES& tes,
                                     bool proprios) {
  const QString p = item.s("NFI_PRODUTO");
  if (porRegra) {
    // Names the register the user has to correct: the fiscal exception when one replaced the
    // rule's values, otherwise the rule itself.
    const QString fonte = tes.ExcecaoAplicada ? QStringLiteral("Exceção Fiscal com Grupo Trib. Produto: ") +
                                                    tes.DadosExcecao.GrupoTributario + QStringLiteral(", Sequência: ") +
                                                    QString::number(tes.DadosExcecao.Sequencia)
                                              : QStringLiteral("Tipo de Entrada e Saída: ") + item.s("NFI_IDTIPOES") +
                                                    QStringLiteral(" - ") + tes.Descricao;
    for (const auto& [cst, nome] : {std::pair{tes.CSTPIS, "PIS"}, std::pair{tes.CSTCOFINS, "COFINS"}})
      if (Vazio(cst))
        erro(QStringLiteral("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO ") + QString::fromLatin1(nome) +
             QStringLiteral(" não informada no cadastro de ") + fonte + QStringLiteral(", relacionada ao produto: ") +
             p + QStringLiteral(" por favor verifique!"));
    return;
  }
  const auto dados = proprios ? retornaNFItensDadosNFe(c_, true,
                                                       {item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"), item.s("NFI_TIPO"),
                                                        item.v("NFI_SEQI").toInt(), p})
                              : std::nullopt;
  // Tables 5 and 6 translate the PIS and COFINS keys of the own data. The exit situation is read
  // here whatever the direction of the invoice.
  const QString pis =
      dados ? RetornaTabGenericaI(c_, 5, dados->cstPISSaida.toInt()).trimmed() : produto.s("PRO_STPIS").trimmed();
  const QString cofins =
      dados ? RetornaTabGenericaI(c_, 6, dados->cstCOFINSSaida.toInt()).trimmed() : produto.s("PRO_STCOFINS").trimmed();
  const QString cfop = item.s("NFI_NATUREZAOPERACAO");
  const auto nat = Vazio(cfop) ? std::nullopt : natureza(cfop);
  const QString quem = Vazio(cfop) ? produto.s("PRO_CODIGO") : p;
  auto semSituacao = [&](const QString& texto, const char* coluna, const char* nome) {
    // The CFOP is the last source, so the error comes when it has no situation either. A blank
    // product situation with a filled NAT_STPIS is therefore accepted.
    if (texto.isEmpty() && (!nat || Vazio(nat->s(QString::fromLatin1(coluna)))))
      erro(QStringLiteral("CÓDIGO DE SITUAÇÃO TRIBUTÁRIA DO ") + QString::fromLatin1(nome) +
           QStringLiteral(" não informada para este produto: ") + quem + QStringLiteral(" por favor verifique!"));
  };
  semSituacao(pis, "NAT_STPIS", "PIS");
  // Placed between the two calls so that its line appears between the PIS and the COFINS ones.
  // Under rules this point is not reached.
  if (Vazio(item.s("NFI_PRODUTOSERVICO")))
    erro(QStringLiteral("Produto está sem informação se ele é Produto(P) ou Serviço (S): ") + produto.s("PRO_CODIGO") +
         QStringLiteral(" por favor verifique!"));
  semSituacao(cofins, "NAT_STCOFINS", "COFINS");
}

// Tests the CFOP against the codes accepted for an NFC-e, then the situation by the company's
// regime, then whether the two suit each other. A bad CFOP does not stop the other tests, so one
// item can get several lines.
void GeradorTXT::validaNFCeItem(const Linha& item, const Linha& empresa, bool& cfopNFCeInvalida) {
  const QString c = item.s("NFI_NATUREZAOPERACAO").trimmed();
  const QString produto = item.s("NFI_PRODUTO") + QStringLiteral(" - ") + item.s("NFI_DESCRICAO");
  const QString campoCFOP =
      QStringLiteral("Campo CFOP :") + cfopFormatado(item.s("NFI_NATUREZAOPERACAO")) + QStringLiteral(" do Produto: ");
  if (!um(c, {"5101", "5102", "5103", "5104", "5115", "5405", "5667", "5933"})) {
    // Tells ValidaItens to print the list of accepted codes after the last item; the flag is not
    // cleared here, so an earlier item's finding is kept.
    cfopNFCeInvalida = true;
    erro(campoCFOP + produto + QStringLiteral(" não é válida para operação de NFC-e."));
  }
  const QString situacao = item.s("NFI_SITUACAO").trimmed();
  // Sales CFOPs go with the accepted situations other than prior substitution, and the group below
  // goes with CST 60 or CSOSN 500.
  const bool venda = um(c, {"5101", "5102", "5103", "5104", "5115"});
  const bool substituicao = um(c, {"5405", "5656", "5667"});
  const QString cfopVenda = QStringLiteral("CFOP válida para CST acima: 5.101 / 5.102 / 5.103 / 5.104 / 5.115.");
  const QString cfopST = QStringLiteral("CFOP válida para CST acima: 5.405 / 5.656 / 5.103 / 5.667.");
  // Gives two lines for one problem: the mismatch as information, then the valid CFOPs as the
  // error.
  auto cfopDaSituacao = [&](const QString& codigo, const QString& valida) {
    info(campoCFOP + produto + QStringLiteral(" não é válida para operação de NFC-e com as seguintes CST: ") + codigo);
    erro(valida);
  };
  if (empresa.s("EMP_CRT") != u"1") {
    const QString cst = situacao.mid(1, 2);
    // An unaccepted CST prints the valid list and leaves the pairing with the CFOP untested. Among
    // the accepted ones, CST 60 with CFOP 5405 passes, while CST 60 with 5102 is a mismatch.
    if (!um(cst, {"00", "20", "40", "41", "60", "90"})) {
      info(QStringLiteral("Campo CST: ") + cst + QStringLiteral(" do Produto: ") + produto +
           QStringLiteral(" não é válida para operação de NFC-e."));
      // 24 blanks are the length of "Relação de CST válidas: ", which lines the following entries
      // up under the first. The CSOSN list below needs 26.
      const QString recuo(24, u' ');
      info(QStringLiteral("Relação de CST válidas: 00-Tributada integralmente; "));
      info(recuo + QStringLiteral("20-Com redução da Base de Cálculo;"));
      info(recuo + QStringLiteral("40-Isenta;"));
      info(recuo + QStringLiteral("41-Não tributada;"));
      info(recuo + QStringLiteral("60-ICMS cobrado anteriormente por substituição tributária; "));
      erro(QStringLiteral("Exceção: Aceitar CST=90-Outros, a critério da UF"));
    } else if (cst != u"60" && !venda) {
      cfopDaSituacao(cst, cfopVenda);
    } else if (cst == u"60" && !substituicao) {
      cfopDaSituacao(cst, cfopST);
    }
    return;
  }
  const QString csosn = situacao.mid(1, 3);
  // Same scheme as for CST, with the three-digit code. After the list of valid codes the method
  // returns, so neither the pairing nor the alert below follows.
  if (!um(csosn, {"102", "103", "300", "400", "500", "900"})) {
    info(QStringLiteral("Campo CST: ") + csosn + QStringLiteral(" do Produto: ") + produto +
         QStringLiteral(" não é válida para operação de NFC-e."));
    const QString recuo(26, u' ');
    info(QStringLiteral("Relação de CSOSN válidas: 102-Tributação SN sem permissão de crédito;"));
    info(recuo + QStringLiteral("103-Tributação SN, com isenção para faixa de receita bruta;"));
    info(recuo + QStringLiteral("300-Imune;"));
    info(recuo + QStringLiteral("400-Não tributada pelo Simples Nacional;"));
    info(recuo + QStringLiteral("00-ICMS cobrado anteriormente por substituição tributária ou por antecipação; "));
    erro(QStringLiteral("Exceção: Aceitar CSOSN=900-Outros, a critério da UF."));
    return;
  }
  // The two tests exclude each other through the 500, so at most one mismatch is told per item.
  if (csosn != u"500" && !venda) cfopDaSituacao(csosn, cfopVenda);
  if (csosn == u"500" && !substituicao) cfopDaSituacao(csosn, cfopST);
  // Independent of the pairing: 103 and 400 are valid here, but acceptance depends on the issuer's
  // state, hence an alert.
  if (um(csosn, {"103", "400"}))
    alerta(QStringLiteral("ALERTA! Campo CSOSN :") + csosn + QStringLiteral(" do Produto: ") + produto +
           QStringLiteral(" pode não ser aceita a critério da UF emitente."));
}

void GeradorTXT::validaPagamentosNFCe() {
  // The inner join drops an instalment whose collection type is not registered in COBRA. If that
  // leaves no row, the note is reported as having no instalments.
  const vd::ResultSet pagamentos =
      c_.select(QStringLiteral("SELECT COB_DESCRICAO, COB_FORMPAGNFCE FROM NFVENCS INNER JOIN COBRA ON "
                               "(COB_DESCRICAO = NFV_COBRANCA) WHERE NFV_EMPRESA = :EMPRESA AND NFV_NF = :NF AND "
                               "NFV_TIPO = :TIPO"),
                {{"EMPRESA", a_.Empresa}, {"NF", a_.NumeroNota.trimmed()}, {"TIPO", a_.TipoNota}});
  if (pagamentos.rows.isEmpty()) {
    erro(
        QStringLiteral("Nota Fiscal sem vencimentos gerados. É obrigatório a geração de vencimentos para essa "
                       "documento fiscal."));
    return;
  }
  for (int i = 0; i < pagamentos.rows.size(); ++i) {
    const Linha pg(pagamentos, i);
    // Tested for each instalment, so a collection type used three times without an NFC-e payment
    // form is reported three times.
    if (Vazio(pg.s("COB_FORMPAGNFCE")))
      erro(QStringLiteral("Cobrança: ") + pg.s("COB_DESCRICAO") +
           QStringLiteral(", está sem vinculo com Form. Pag. NFC-e. Entre em VENDRINO Retaguarda no menu: Cadastro--> "
                          "Tabelas--> Cadastro de Cobrança: Localize a Cobranca desejada, vincule a Form. Pag. NFC-e "
                          "e clique em Gravar"));
  }
}

// The freight type is required on every note, while the carrier is optional: its checks apply once
// a code is given and found.
void GeradorTXT::validaTransporte(const Linha& nota) {
  if (Vazio(nota.s("NF_TIPOFRETE")))
    erro(QStringLiteral("Campo TIPO FRETE da nota fiscal não preenchido por favor verifique!"));
  const QString codigo = nota.s("NF_TRANSPORTADORA");
  // The query also runs for a blank code, so the error tests that follow ask for the code or for a
  // found row before they speak.
  const auto transp = umaLinha(c_, QStringLiteral("SELECT * FROM TRANSP WHERE TRA_CODIGO = :C"), {{"C", codigo}});
  if (!Vazio(codigo) && !transp)
    erro(
        QStringLiteral("TRANSPORTADORA da nota fiscal não encontrada no cadastro de transportadora por favor "
                       "verifique!"));
  if (!Vazio(codigo) && transp && Vazio(transp->s("TRA_RAZAO")))
    erro(QStringLiteral("Campo RAZÃO não encontrado no cadastro de transportadora por favor verifique!"));
  // One column holds both tax numbers; the person type chooses whether its absence is reported as
  // CNPJ or as CPF. With another person type a blank number passes.
  if (transp && transp->s("TRA_TIPOPESSOA") == u"J" && Vazio(transp->s("TRA_CGC")))
    erro(QStringLiteral("Campo CNPJ não encontrado no cadastro de transportadora por favor verifique!"));
  if (transp && transp->s("TRA_TIPOPESSOA") == u"F" && Vazio(transp->s("TRA_CGC")))
    erro(QStringLiteral("Campo CPF não encontrado no cadastro de transportadora por favor verifique!"));
  // Null and blank are both treated as no date. The line is information, not an error, because the
  // note can be generated without an exit date.
  if (nota.nulo("NF_DATASAIDA") || Vazio(nota.s("NF_DATASAIDA")))
    info(
        QStringLiteral("ALERTA!! Campo DATA DE SAÍDA da nota fiscal não preechida por favor verifique, mas a nota "
                       "será gerada corretamente!"));
}

}  // namespace nfevendrino
