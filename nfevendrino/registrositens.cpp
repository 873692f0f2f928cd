// The item records of the TXT file: H (number and additional text), I (product and amounts, with the
// invoice's freight, insurance, other charges and discount spread over the items), J (vehicle), L01 (fuel)
// and M, then the ICMS group (registrosicms.cpp) and the item's other taxes.
#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/textotxt.h"
#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Rounds to two decimals before amounts are summed or written, so that running sums add what the
// file shows.
double centavos(double v) {
  return vd::roundDecimalText(v, 2);
}

// Here the identifier brings its own bar, as in "H|"; nothing is put between it and the first
// value.
QString juntos(const QString& identificador, const QStringList& valores) {
  return identificador + valores.join(u'|');
}

}  // namespace

// Writes the records of each item in a fixed order: H, I, the optional J and L01, M, then the
// taxes. On the way it fills somas_, from which RegistrosFechamento later takes its messages and
// sums, so this method must run first. Without a company it returns no lines.
QStringList GeradorTXT::RegistrosItens(const Linha& nota) {
  QStringList linhas;
  if (!empresa()) return linhas;
  const Linha emp = *empresa();
  const vd::ResultSet itens = itensDaNota(a_.NumeroNota.trimmed());
  // Insurance and other charges are divided by every row of the invoice, whatever its product (the list holds
  // them all unless the installation lists the items by company and number alone).
  const int linhasNota =
      !tipoEmpresaP()
          ? int(itens.rows.size())
          : c_.selectValue(QStringLiteral("SELECT COUNT(*) FROM NFITENS WHERE NFI_EMPRESA = :E AND NFI_CODIGO = :N "
                                          "AND NFI_TIPO = :T"),
                           {{"E", a_.Empresa}, {"N", a_.NumeroNota.trimmed()}, {"T", a_.TipoNota}})
                .toInt();
  // Freight already given to earlier items. registroI adds to it by reference and uses it on the
  // last row to settle the difference from the invoice's total.
  double somaFrete = 0;
  // Cleared before the loop because the item methods only add to it; a second generation would
  // otherwise start from the sums of the first.
  somas_ = {};
  for (int i = 0; i < itens.rows.size(); ++i) {
    const Linha item(itens, i);
    const int numero = i + 1;  // a skipped item keeps its number
    const auto produto = this->produto(item.s("NFI_PRODUTO"));
    if (!produto) continue;
    QString adicional = item.s("NFI_DADOSADICIONAIS");
    // The product's complementary description comes before the text typed on the item.
    if (parametroSim("4.18.348")) adicional = TextoLimpo(produto->s("PRO_COMPLEDES")) + u' ' + adicional;
    linhas << juntos(QStringLiteral("H|"), {QString::number(numero), adicional});
    linhas << registroI(nota, item, *produto, linhasNota, i + 1 == itens.rows.size(), somaFrete);
    if (parametroSim("4.18.274")) {
      const QString j = registroJ(item);
      if (!j.isEmpty()) linhas << j;
    }
    const auto nat = natureza(item.s("NFI_NATUREZAOPERACAO"));
    if (nat && nat->s("NAT_TRATAANP").trimmed() == u"S") linhas << registroL01(*produto, emp);
    linhas << QStringLiteral("M");
    // Writes no line. It collects the messages and the deferred ICMS that record Z tells later.
    textosDoItem(item);
    linhas << registrosICMS(nota, item, emp);
    linhas << registrosTributosItem(nota, item, *produto);
    const QString codigo = produto->s("PRO_ADINF").trimmed();
    // A code shared by several products brings its text once. It is remembered only after its text
    // was found.
    if (!codigo.isEmpty() && !somas_.CodigosAdicionais.contains(codigo)) {
      const auto adinf =
          umaLinha(c_, QStringLiteral("SELECT ANF_DESCRICAO FROM ADINF WHERE ANF_CODIGO = :C"), {{"C", codigo}});
      if (adinf) {
        somas_.Adicionais += u' ' + adinf->s("ANF_DESCRICAO");
        somas_.CodigosAdicionais.insert(codigo);
      }
    }
  }
  return linhas;
}

// The legal text of the item's situation, once per run of equal situations, and its deferred ICMS.
void GeradorTXT::textosDoItem(const Linha& item) {
  // Noted before the test for a blank situation, so a service without one still allows the
  // invoice's service text in record Z.
  if (item.s("NFI_PRODUTOSERVICO") == u"S") somas_.Servico = true;
  const QString situacao = item.s("NFI_SITUACAO");
  if (situacao.trimmed().isEmpty()) return;
  const auto sit =
      umaLinha(c_, QStringLiteral("SELECT STRI_MENSAGEMNF FROM SITTRIB WHERE STRI_CODIGO = :C"), {{"C", situacao}});
  const QString mensagem = sit ? sit->s("STRI_MENSAGEMNF") : QString();
  if (!mensagem.trimmed().isEmpty()) {
    // The first situation that has a message becomes the current one, which lets the next test
    // accept it.
    if (somas_.UltimoCST.trimmed().isEmpty()) somas_.UltimoCST = situacao;
    // While the text is still blank the current situation supplies it. Later items of the same
    // situation match neither branch and add nothing.
    if (situacao == somas_.UltimoCST && somas_.MensagemCST.trimmed().isEmpty()) {
      somas_.MensagemCST += mensagem;
      somas_.UltimaMensagem = mensagem;
    } else if (situacao != somas_.UltimoCST && mensagem != somas_.UltimaMensagem) {
      // A new situation adds its message unless the wording equals the last one added. Situations
      // with messages A, B and A again give "ABA", because the comparison looks back one message
      // and not at the whole text.
      somas_.UltimoCST = situacao;
      somas_.MensagemCST += mensagem;
      somas_.UltimaMensagem = mensagem;
    }
  }
  // Counts the tax at the full rate on the gross amount, before discounts: 10 units at 100 with
  // 18% add 180. registroZ subtracts the ICMS actually charged to find the deferred part.
  if (parametroSim("4.18.174"))
    somas_.ICMSDiferido += item.d("NFI_QTDE") * item.d("NFI_VLRUNIT") * item.d("NFI_ALIQUOTAICMS") / 100;
}

// Gathers the item's tax data once and hands it to the record methods. The order of the calls is
// the order of the lines in the file: U, UA, the IPI group, P, then PIS and COFINS.
QStringList GeradorTXT::registrosTributosItem(const Linha& nota, const Linha& item, const Linha& produto) {
  TributosItem t;
  // Loaded before everything else because record U already needs the ISS, PIS and COFINS rates.
  // The rule amounts in the same structure are filled further down, after U and UA are written, so
  // those two cannot rely on them.
  t.dados = CarregaPisCofinsIpiItem(c_, tipoBanco_, a_.Empresa, nota, item, item.s("NFI_NATUREZAOPERACAO"));
  QStringList linhas;
  if (item.s("NFI_PRODUTOSERVICO") == u"S") linhas << registroU(nota, item, produto, t);
  // A return is known by the invoice's own flag or by its nature. UA is then written only for an
  // item that has an IPI rate.
  const bool devolucao = nota.s("NF_DEVOLUCAO").trimmed() == u"True" || NaturezaDevolucao(c_, nota.s("NF_NATUREZA"));
  if (devolucao && item.d("NFI_ALIQUOTAIPI") != 0) linhas << registroUA(item);
  t.porRegra = UsaTributacaoES(c_, tipoBanco_);
  if (t.porRegra) {
    t.tes = RetornaTES(c_, 1, a_.Empresa, tipoBanco_, item.s("NFI_CODIGO"), item.s("NFI_PRODUTO"),
                       nota.s("NF_IDTIPOES"), item.s("NFI_TIPO"));
    t.valores = CalculaImpostosItem(c_, item.s("NFI_EMPRESA"), item.s("NFI_CODIGO"), item.s("NFI_TIPO"),
                                    item.v("NFI_SEQI").toInt(), 1, tipoBanco_, item.s("NFI_PRODUTO"));
  }
  linhas << registrosIPI(nota, item, produto, t);
  const QString importacao = registroP(item);
  if (!importacao.isEmpty()) linhas << importacao;
  linhas << registrosPISCOFINS(nota, item, t);
  return linhas;
}

bool GeradorTXT::produtoComBico(const QString& produto) const {
  return umaLinha(c_, QStringLiteral("SELECT BICO_PRODUTO FROM BICOS WHERE BICO_EMPRESA = :E AND BICO_PRODUTO = :P"),
                  {{"E", a_.Empresa}, {"P", produto}})
      .has_value();
}

// Chooses the barcode in three steps: a product listed in BICOS has its code padded, a weighed
// product gets a code built from the prefix and its number, and the rest keep the code stored on
// the item.
QString GeradorTXT::RetornaCodigoBarras(const QString& produto, const QString& codigoBarra) {
  const auto pro = this->produto(produto);
  if (produtoComBico(produto)) {
    bool ok = false;
    // A numeric code is filled with zeros to 13 digits, "789" becoming "0000000000789". Blank or
    // non-numeric text cannot be padded, so the code in the product's register is used.
    const qulonglong n = codigoBarra.trimmed().toULongLong(&ok);
    return ok ? QString::number(n).rightJustified(13, u'0') : (pro ? pro->s("PRO_CODIGOBARRA") : QString());
  }
  // Any value but the text "False" counts as weighed, a blank one included.
  if (pro && pro->s("PRO_PESAVEL") != u"False") {
    const QString prefixo =
        c_.selectValue(c_.selectFirst(1, QStringLiteral("PAR_PREFIXOBARRAS"), QStringLiteral("FROM PARAMP")))
            .toString();
    // No code can be built without the prefix, so the user is told where to register it and the
    // run is aborted.
    if (prefixo.trimmed().isEmpty()) {
      funcoes::MensagemSistema(
          QStringLiteral("Prefixo do Código de Barras não Cadastrado\rFavor Cadastrar em "
                         "Parâmetros do Sistema"));
      vd::abortSilently();
    }
    bool ok = false;
    const qulonglong n = produto.trimmed().toULongLong(&ok);
    // The number is padded to 12 digits and its last nine are kept. Product 1234 gives
    // "000001234", and with prefix "200" the data is "200000001234".
    const QString doze = QString::number(ok ? n : 0).rightJustified(12, u'0');
    const QString dados = prefixo + doze.mid(3, 9);
    int soma = 0;
    // The EAN-13 check digit: weights 1 and 3 alternate from the left. For "200000001234" the sum
    // is 6 + 18 = 24, so the digit is 6. The outer remainder turns 10 into 0 when the sum is a
    // multiple of ten. The weights fit twelve digits of data, which takes a three-digit prefix.
    for (int i = 0; i < dados.size(); ++i) soma += dados[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return dados + QString::number((10 - soma % 10) % 10);
  }
  return codigoBarra;
}

// Finds the item's grid and colour by its barcode. The inner joins need both to be registered, or
// nothing is returned. Each name brings its leading " - ", because registroI appends the result
// straight to the description.
QString GeradorTXT::nomesGrade(const Linha& item) {
  const QString codigo = item.s("NFI_CODIGOBARRA").trimmed();
  if (codigo.isEmpty()) return {};
  const auto grade = umaLinha(
      c_,
      QStringLiteral("SELECT G.GRG_DESCRICAO, C.CRG_DESCRICAO FROM PRODUTOG P JOIN GRADEG G ON G.GRG_EMPRESA = "
                     "P.PRG_EMPRESA AND G.GRG_CODIGO = P.PRG_GRADE JOIN CORG C ON C.CRG_EMPRESA = P.PRG_EMPRESA AND "
                     "C.CRG_CODIGO = P.PRG_COR WHERE P.PRG_EMPRESA = :E AND P.PRG_PRODUTO = :P AND "
                     "P.PRG_CODIGOBARRAS = :B"),
      {{"E", a_.Empresa}, {"P", item.s("NFI_PRODUTO")}, {"B", codigo}});
  if (!grade) return {};
  QString t;
  const QString g = LimpaCaracteres(grade->s("GRG_DESCRICAO").trimmed());
  const QString c = LimpaCaracteres(grade->s("CRG_DESCRICAO").trimmed());
  if (!g.isEmpty()) t += QStringLiteral(" - ") + g;
  if (!c.isEmpty()) t += QStringLiteral(" - ") + c;
  return t;
}

// Writes the product line and spreads the invoice's charges over the items. It changes state
// beyond its result: somaFrete grows with each goods item and somas_.DescontoNFCe with its
// discount, so it must be called once per item and in the order of the rows.
QString GeradorTXT::registroI(const Linha& nota, const Linha& item, const Linha& produto, int linhas, bool ultimo,
                              double& somaFrete) {
  const bool nfce = a_.TipoNota == u"NC";
  const bool mercadoria = item.s("NFI_PRODUTOSERVICO") == u"P";
  const double qtde = item.d("NFI_QTDE"), vu = item.d("NFI_VLRUNIT");
  TItensNFCe pedido;
  if (nfce)
    pedido = RetornaValoresItemNFCe(c_, a_.Empresa, a_.NumeroNota.trimmed(), a_.TipoNota, item.v("NFI_SEQI").toInt(),
                                    item.s("NFI_PRODUTO"), vu, item.d("NFI_VLRTOTAL"));
  // An NFC-e shows the unit price worked out for the sale, and the product amount follows it. The
  // freight and discount percentages below still apply to the item's stored price.
  const double unitario = nfce ? pedido.ValorUnitario : vu;

  QString descricao = TextoLimpo(item.s("NFI_DESCRICAO"));
  const QString lote = TextoLimpo(item.s("NFI_LOTE"));
  if (!lote.isEmpty()) descricao += QStringLiteral(" (LOTE: ") + lote + u')';
  descricao += nomesGrade(item);

  // Stays an empty field unless the parameter asks for it and the classification is found.
  QString ncm;
  if (parametroSim("4.18.180"))
    if (const auto cf = umaLinha(c_, QStringLiteral("SELECT CFIS_NUMERO FROM CLASFIS WHERE CFIS_CODIGO = :C"),
                                 {{"C", item.s("NFI_CLASFIS")}}))
      ncm = cf->s("CFIS_NUMERO").left(8);

  QString frete;
  if (mercadoria) {
    // A share by percentage is worked out for freight type 0. With other types the shares are
    // zero, and the invoice's freight lands whole on the last row through the remainder.
    const double parte = nota.s("NF_TIPOFRETE") == u"0" ? centavos(qtde * vu * nota.d("NF_PORFRETE") / 100) : 0;
    somaFrete += parte;
    double resto = 0;
    const double total = nota.d("NF_VLRFRETE");
    // Shares of 33.33 on three items make 99.99 against a total of 100.00, so the last one takes
    // 0.01 more and shows 33.34. The sums are compared as text with two decimals, so that binary
    // noise does not count as a difference.
    if (ultimo && vd::floatToStrF(somaFrete, 2) != vd::floatToStrF(total, 2) && total != 0) resto = total - somaFrete;
    if (parte > 0 || resto != 0) frete = decimal(parte + resto);
  }
  const double seguro = nota.d("NF_VALORSEGURO");
  // Divided equally by row, not by value: 100 over 4 rows puts 25.00 on each. The test on the row
  // count prevents a division by zero.
  const QString vSeg = seguro > 0 && linhas > 0 ? decimal(centavos(seguro / linhas)) : QString();
  // Both percentages apply to the same gross amount and do not compound: 1000 with 7% and 10%
  // gives 170, not 163.
  const double descontoBruto = qtde * vu * nota.d("NF_DESCSUFRAMA") / 100 + qtde * vu * nota.d("NF_PORDESCONTO") / 100;
  QString desconto;
  if (centavos(descontoBruto) + pedido.Desconto > 0)
    desconto = mercadoria ? decimal(descontoBruto + pedido.Desconto) : QStringLiteral("0.00");
  if (mercadoria) somas_.DescontoNFCe += pedido.Desconto;
  const double outrasNota = nota.d("NF_OUTRASDESPESAS");
  // The equal share of the invoice's other charges is rounded first, then the item's own surcharge
  // is added. Charges of 30 over 3 rows with a surcharge of 2 give 12.
  const double outras = (outrasNota > 0 && linhas > 0 ? centavos(outrasNota / linhas) : 0) + pedido.Acrescimo;
  const QString vOutro = outrasNota > 0 || pedido.Acrescimo > 0 ? decimal(outras) : QString();

  // Ten empty values hold the places of the import data, so the purchase order fields after them
  // keep their position when the item has no import row.
  QStringList importacao(10);
  if (const auto di = importacaoDoItem(item)) {
    auto data = [&](const char* coluna) {
      const QDate d = di->v(QString::fromLatin1(coluna)).toDate();
      return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    // The order is the layout's and there must be ten values, as in the empty list. A null
    // discount stays empty instead of reading as zero.
    importacao = {di->s("NFII_NUMDOCTOIMPORTACAO"),
                  data("NFII_DATAREGISTRO"),
                  di->s("NFII_LOCALDESEMBARACO"),
                  di->s("NFII_UFDESEMBARACO"),
                  data("NFII_DATADESEMBARACO"),
                  di->s("NFII_CODIGOEXPORTADOR"),
                  di->s("NFII_NUMEROADICAO"),
                  di->s("NFII_NUMEROSEQUENCIAL"),
                  di->s("NFII_CODFABRICANTE"),
                  di->nulo("NFII_DESCONTOITEM") ? QString() : vd::floatToStr(di->d("NFII_DESCONTOITEM"))};
  }
  const QString ean = RetornaCodigoBarras(item.s("NFI_PRODUTO"), item.s("NFI_CODIGOBARRA"));
  // Barcode, unit, quantity and unit price appear twice: the layout asks for a commercial and a
  // taxable set, and here both are the same. The first field is the internal product code when the
  // parameter is set to no, and the factory code otherwise.
  QStringList campos{parametroNao("4.18.307") ? item.s("NFI_PRODUTO") : produto.s("PRO_CODIGOFABRICA"),
                     ean,
                     descricao,
                     ncm,
                     QString(),
                     item.s("NFI_NATUREZAOPERACAO"),
                     item.s("NFI_UNIDADE"),
                     decimal(qtde),
                     decimal(unitario),
                     decimal(qtde * unitario),
                     ean,
                     item.s("NFI_UNIDADE"),
                     decimal(qtde),
                     decimal(unitario),
                     frete,
                     vSeg,
                     desconto,
                     vOutro,
                     mercadoria ? QStringLiteral("1") : QStringLiteral("0")};
  campos << importacao << item.s("NFI_PEDCOMPFORN") << item.s("NFI_ITEMPEDCOMPFORN");
  return juntos(QStringLiteral("I|"), campos);
}

// Returns empty text for an item without a vehicle row, and the caller then writes no line. The
// key includes the item's sequence, so two vehicles of one product are told apart.
QString GeradorTXT::registroJ(const Linha& item) {
  const auto v = umaLinha(c_,
                          QStringLiteral("SELECT * FROM NFITENSAUTOMOVEL WHERE NFIA_EMPRESA = :E AND NFIA_CODIGO = :N "
                                         "AND NFIA_TIPO = :T AND NFIA_SEQI = :S AND NFIA_PRODUTO = :P"),
                          {{"E", a_.Empresa},
                           {"N", a_.NumeroNota.trimmed()},
                           {"T", a_.TipoNota},
                           {"S", item.v("NFI_SEQI")},
                           {"P", item.s("NFI_PRODUTO")}});
  if (!v) return {};
  // Coded fields go through an integer, so a null column is written as 0, while the plain text
  // fields leave it empty.
  auto inteiro = [&](const char* coluna) { return QString::number(v->v(QString::fromLatin1(coluna)).toInt()); };
  auto s = [&](const char* coluna) { return v->s(QString::fromLatin1(coluna)); };
  return juntos(QStringLiteral("J|"), {s("NFIA_TIPOOPERACAO"),
                                       s("NFIA_CHASSIVEICULO"),
                                       s("NFIA_CODCORMONTADORA"),
                                       s("NFIA_DESCRICAOCOR"),
                                       s("NFIA_POTENCIAMOTOR"),
                                       s("NFIA_CM3"),
                                       s("NFIA_PESOLIQUIDO").remove(u','),
                                       s("NFIA_PESOBRUTO"),
                                       s("NFIA_NUMEROSERIE"),
                                       inteiro("NFIA_TIPOCOMBUSTIVEL"),
                                       s("NFIA_NUMEROMOTOR"),
                                       s("NFIA_CMKG"),
                                       s("NFIA_DISTANCIAEIXO"),
                                       s("NFIA_RENAVAM"),
                                       s("NFIA_ANOMODELO"),
                                       s("NFIA_ANOFABRICACAO"),
                                       s("NFIA_TIPOPINTURA"),
                                       inteiro("NFIA_TIPOVEICULO"),
                                       inteiro("NFIA_ESPECIE"),
                                       s("NFIA_CONDICAOVIN"),
                                       inteiro("NFIA_CONDICAOVEICULO"),
                                       s("NFIA_CODMARCAMODELO")}) +
         u'|';
}

// The mixture percentage stays empty when the product has no ANP code or the code is not
// registered, which keeps it distinct from a registered zero. The state written is the issuing
// company's, not the recipient's.
QString GeradorTXT::registroL01(const Linha& produto, const Linha& empresa) {
  const QString anp = produto.s("PRO_CODIGOANP");
  QString mistura;
  if (!anp.trimmed().isEmpty())
    if (const auto r = umaLinha(c_, QStringLiteral("SELECT PROANP_PMIXGN FROM PRODUTOSANP WHERE PROANP_CODIGO = :C"),
                                {{"C", anp}}))
      mistura = decimal(r->d("PROANP_PMIXGN"));
  return juntos(QStringLiteral("L01|"), {anp, QString(), QString(), empresa.s("EMP_ESTADO"), mistura}) + u'|';
}

}  // namespace nfevendrino
